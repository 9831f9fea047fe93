/*
 * Reads the program's option from argv[1] alone and builds the help and version texts.
 */
#include "core/program/program_options.h"

#include <cstring>

using namespace Qt::StringLiterals;

namespace ProgramOptions {

Parsed parse(int argc, const char *const *argv)
{
    Parsed parsed;
    // With no arguments the program runs with no inputs, since firstInput stays 1.
    if (argc < 2)
        return parsed;
    const char *first = argv[1];
    // The match is exact and case-sensitive; e.g. "--Help", or "--help" given as the second
    // argument, is an input file.
    if (std::strcmp(first, "--help") == 0)
        parsed.action = Action::Help;
    else if (std::strcmp(first, "--version") == 0)
        parsed.action = Action::Version;
    else if (std::strcmp(first, "--") == 0)
        parsed.firstInput = 2;
    return parsed;
}

QString helpText(const QString &programName)
{
    // %1 appears twice, and arg() fills both places with the program name.
    return u"Usage: %1 [--help | --version]\n"
           "       %1 [--] [FILE | FOLDER]...\n"
           "\n"
           "Converts videos to Motion-JPEG AVI files. Every argument is a file or folder added to\n"
           "the list; a folder adds every file below it.\n"
           "\n"
           "  --help      show this text and exit\n"
           "  --version   show the version and exit\n"
           "  --          end of options: every later argument is a file\n"
           "\n"
           "Options are recognised only as the first argument.\n"_s.arg(programName);
}

QString versionText(const QString &version)
{
    return u"Tevaro "_s + version;
}

} // namespace ProgramOptions
