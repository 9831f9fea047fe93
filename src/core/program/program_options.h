#pragma once

#include <QString>

/// The program's own command-line options. Only the first argument can be one, so that every
/// file name keeps working as an input: "--help", "--version", or "--", which ends the options
/// (a file named "--help" is then given as "-- --help").
namespace ProgramOptions {

enum class Action
{
    Run,
    Help,
    Version
};

struct Parsed
{
    Action action = Action::Run;
    int firstInput = 1; ///< index in argv of the first input argument
};

Parsed parse(int argc, const char *const *argv);

/// What --help prints.
QString helpText(const QString &programName);
/// What --version prints: "Tevaro 1.8".
QString versionText(const QString &version);

} // namespace ProgramOptions
