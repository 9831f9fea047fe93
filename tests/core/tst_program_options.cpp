/*
 * Tests ProgramOptions::parse, which returns the action and the index of the first input argument,
 * and the texts printed for help and version. The data sets out the parsing rules. Only the
 * argument right after the program name can be an option, and it must match exactly. "--help" and
 * "--version" select their action. "--" is skipped, so inputs start at index 2. Anything else,
 * including unknown, Qt-style or prefixed options, is the first input at index 1.
 */
#include <QTest>

#include "core/program/program_options.h"

using namespace Qt::StringLiterals;

// Registers Action so it can be a data column.
Q_DECLARE_METATYPE(ProgramOptions::Action)

class TestProgramOptions : public QObject
{
    Q_OBJECT

private slots:
    void parse_data()
    {
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<ProgramOptions::Action>("action");
        QTest::addColumn<int>("firstInput");
        const auto Run = ProgramOptions::Action::Run;
        // firstInput equals the argument count here, so there are no inputs.
        QTest::newRow("no arguments") << QByteArrayList{"tevaro"} << Run << 1;
        QTest::newRow("files") << QByteArrayList{"tevaro", "a.mp4", "b"} << Run << 1;
        QTest::newRow("help") << QByteArrayList{"tevaro", "--help"} << ProgramOptions::Action::Help << 1;
        // The version action wins even though a file follows it.
        QTest::newRow("version") << QByteArrayList{"tevaro", "--version", "a.mp4"}
                                 << ProgramOptions::Action::Version << 1;
        // "--help" in second place is read as a file, because only the first argument is checked
        // for options.
        QTest::newRow("help after a file is a file")
            << QByteArrayList{"tevaro", "a.mp4", "--help"} << Run << 1;
        QTest::newRow("double dash ends options") << QByteArrayList{"tevaro", "--", "--help"} << Run << 2;
        QTest::newRow("second double dash is a file") << QByteArrayList{"tevaro", "--", "--"} << Run << 2;
        QTest::newRow("unknown option is a file") << QByteArrayList{"tevaro", "--verbose"} << Run << 1;
        // Qt's own options such as -style are not recognised and stay inputs.
        QTest::newRow("qt option is a file") << QByteArrayList{"tevaro", "-style", "x"} << Run << 1;
        QTest::newRow("prefix of an option is a file") << QByteArrayList{"tevaro", "--versions"} << Run << 1;
    }
    void parse()
    {
        QFETCH(QByteArrayList, arguments);
        QFETCH(ProgramOptions::Action, action);
        QFETCH(int, firstInput);
        // The pointers point into the QByteArrays in arguments, which outlive the call; no null
        // pointer is appended, so parse works from the count alone.
        std::vector<const char *> argv;
        for (const QByteArray &argument : std::as_const(arguments))
            argv.push_back(argument.constData());
        const ProgramOptions::Parsed parsed = ProgramOptions::parse(int(argv.size()), argv.data());
        QCOMPARE(parsed.action, action);
        QCOMPARE(parsed.firstInput, firstInput);
    }

    void texts()
    {
        // The version text is the program name, a space and the given version.
        QCOMPARE(ProgramOptions::versionText(u"1.8"_s), u"Tevaro 1.8"_s);
        const QString help = ProgramOptions::helpText(u"tevaro"_s);
        QVERIFY(help.startsWith(u"Usage: tevaro "_s));
        QVERIFY(help.contains(u"--version"_s));
        // The help text ends with a newline, so printing it ends the last line.
        QVERIFY(help.endsWith(u'\n'));
    }
};

QTEST_GUILESS_MAIN(TestProgramOptions)
#include "tst_program_options.moc"
