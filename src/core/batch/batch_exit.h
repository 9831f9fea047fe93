#pragma once

#include <QString>

struct BatchSummary;

/// How the headless batch ends: its exit code and the closing lines it prints.
namespace BatchExit {

inline constexpr int Success = 0;
inline constexpr int Failure = 1;
inline constexpr int Usage = 2;
/// The shell's convention for a program ended by a signal: 128 + the signal's number.
inline constexpr int HungUp = 129;      // SIGHUP
inline constexpr int Interrupted = 130; // SIGINT
inline constexpr int QuitByKey = 131;   // SIGQUIT
inline constexpr int Terminated = 143;  // SIGTERM

/// What stopped the batch from outside, if anything.
enum class Stop
{
    None,
    Interrupt,
    Terminate,
    Hangup,
    Quit
};

/// 0 when every input converted or was skipped because its output existed; 1 when any failed,
/// was skipped for safety or for not being a file, could not start or the batch was aborted;
/// 128 plus the signal's number (129, 130, 131, 143) when a signal stopped it, whatever the
/// items did.
int exitCode(const BatchSummary &summary, Stop stop);

/// One line with the counts: converted, skipped, failed and the total.
QString countsLine(const BatchSummary &summary);

/// The whole closing text: the counts, then every input that needs naming, with the reason.
QString summaryText(const BatchSummary &summary);

} // namespace BatchExit
