#pragma once

#include <array>
#include <optional>

#include <QStringList>

#include "core/settings/parameters.h"

/// The command line of the headless batch, as plain values. Parameters that are not given stay
/// empty, so the window's last settings decide them.
struct BatchOptions
{
    std::optional<QString> preset; ///< a row number (1 = the first line of the preset file) or a name
    /// Each parameter given, within its range; a choice as its position (0 = 48000 Hz, 1 = 24000 Hz).
    std::array<std::optional<int>, Parameters::Count> parameters;
    std::optional<QString> outputFolder;
    std::optional<int> fit; ///< 0 = stretch, 1 = pad (PictureFit)
    std::optional<int> jobs;
    bool normalPriority = false; ///< the encoder runs at the program's own priority, not lower
    bool skipExisting = false;
    bool dryRun = false;
    bool commands = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
    QStringList inputs;

    std::optional<int> value(Parameter parameter) const { return parameters[std::size_t(parameter)]; }
    void setValue(Parameter parameter, int value) { parameters[std::size_t(parameter)] = value; }

    friend bool operator==(const BatchOptions &, const BatchOptions &) = default;
};

/// What parsing the command line gave: the options, the warnings for values that were brought
/// into range, or the one reason the command line is refused.
struct BatchOptionsResult
{
    BatchOptions options;
    QStringList warnings;
    QString error; ///< empty when the command line is usable
};

namespace BatchCommandLine {

/// Exit code of a refused command line.
inline constexpr int UsageExitCode = 2;
/// Upper end of --jobs: beyond it only memory grows.
inline constexpr int MaxJobs = 64;

/// Reads the arguments (without the program name). Options take their value as the next
/// argument or after "="; "--" ends the options, so later arguments are inputs even when they
/// begin with "-". Numbers out of range are brought to the nearer end, as the window's controls
/// do, with a warning; malformed values and unknown options are refused.
BatchOptionsResult parse(const QStringList &arguments);

/// The text of --help; defaultJobs is what --jobs is when it is not given.
QString usage(int defaultJobs);

/// The row of the preset list that choice names: a row number counted from the first line of the
/// preset file, or the exact name in the row's first column (the first such row). rows are the
/// lines of the preset file. Returns the list index (the header row is 0), or nothing.
std::optional<int> findPresetRow(const QStringList &rows, const QString &choice);

} // namespace BatchCommandLine
