/*
 * Checks ShellQuote in two ways. forms compares quote against exact expected bytes for a table of
 * arguments. shellReadsBackTheSameBytes builds a one-line script from setup, a printf command and
 * join, and runs it under each POSIX shell found on the PATH. It then requires that the
 * NUL-separated output equal the original arguments byte for byte. QTest calls each _data slot to
 * fill the rows before the test slot of the same name.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>

#include "core/text/shell_quote.h"

class TestShellQuote : public QObject
{
    Q_OBJECT

private slots:
    void forms_data();
    void forms();
    void shellReadsBackTheSameBytes_data();
    void shellReadsBackTheSameBytes();
};

void TestShellQuote::forms_data()
{
    QTest::addColumn<QByteArray>("argument");
    QTest::addColumn<QByteArray>("quoted");

    QTest::newRow("plain") << QByteArray("/v/clip-1.mp4") << QByteArray("/v/clip-1.mp4");
    QTest::newRow("option") << QByteArray("-flags") << QByteArray("-flags");
    QTest::newRow("file prefix") << QByteArray("file:-x.avi") << QByteArray("file:-x.avi");
    // An empty argument must become a pair of quotes; left bare, it would vanish from the command
    // line and shift every later argument.
    QTest::newRow("empty") << QByteArray() << QByteArray("''");
    QTest::newRow("space") << QByteArray("a b") << QByteArray("'a b'");
    // The single quote closes the quoted run, appears escaped as \' and a new run opens: 'it' then
    // \' then 's'.
    QTest::newRow("single quote") << QByteArray("it's") << QByteArray("'it'\\''s'");
    // A newline is expected as the double-quoted expansion "$nl", never as a raw byte, so the
    // quoted text stays on one line.
    QTest::newRow("newline stays on the line") << QByteArray("a\nb") << QByteArray("'a'\"$nl\"'b'");
    // Control bytes become one $(printf ...) substitution with three-digit octal escapes. The
    // quote after them is written as \' and the backslash gets its own single-quoted run.
    QTest::newRow("control bytes and quote")
        << QByteArray("x\x01\x1b'\\") << QByteArray("'x'\"$(printf '\\001\\033')\"\\''\\'");
}

void TestShellQuote::forms()
{
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, quoted);
    QCOMPARE(ShellQuote::quote(argument), quoted);
    // Besides the exact form, a raw newline in any output would split the one-line script that the
    // shell test writes.
    QVERIFY(!ShellQuote::quote(argument).contains('\n'));
}

void TestShellQuote::shellReadsBackTheSameBytes_data()
{
    QTest::addColumn<QString>("shell");
    QTest::addColumn<QByteArray>("argument");

    // Rows cover shell expansion and operator syntax, line breaks, raw bytes that are not UTF-8,
    // and digits or printf format signs right after a control byte, which must not merge into its
    // octal escape.
    const QList<std::pair<const char *, QByteArray>> arguments{
        {"dollar and backticks", "$HOME `id` $(id) ${x}"},
        {"quotes of both kinds", "\"a\" 'b' \\c"},
        {"glob and operators", "*.mp4 ? [a] ; & | < > ( ) # ~ !x"},
        {"newline and tab", "line1\nline2\tend\n"},
        {"newlines only", "\n\n"},
        {"carriage return and escape", "a\r\x1b[31mred\x1b[0m\r\n"},
        {"Japanese", "動画 ソース.mp4"},
        {"not UTF-8", "\x83\x5c\x81\x5b\x83\x58 \xff.mp4"},
        {"escape byte and DEL", "\x1b[31m\x7f"},
        {"octal digits after a control byte", "\x01"
                                              "777"},
        {"printf's own signs after a control byte", "\x01%s%%\\n"},
        {"a quote alone", "'"},
    };
    // Any POSIX shell: dash is Debian's sh, bash a common login shell.
    for (const char *shell : {"dash", "bash"}) {
        // Every shell is paired with every argument, giving rows named like "dash, a quote alone".
        for (const auto &[name, argument] : arguments)
            QTest::addRow("%s, %s", shell, name) << QString::fromLatin1(shell) << argument;
    }
}

void TestShellQuote::shellReadsBackTheSameBytes()
{
    QFETCH(QString, shell);
    QFETCH(QByteArray, argument);
    // findExecutable searches the PATH; a shell that is not installed skips its rows instead of
    // failing them.
    const QString program = QStandardPaths::findExecutable(shell);
    if (program.isEmpty())
        QSKIP("the shell is missing");

    // Two arguments, so that the separation is checked too. The line goes through a file, as
    // bytes that are not UTF-8 would not survive a QString.
    const QList<QByteArray> arguments{argument, "-y"};
    // The format '%s\0' is reused for each argument, so every argument is printed followed by a
    // NUL and the output shows exactly where each one ends.
    const QByteArray line = ShellQuote::setup(arguments) + "printf '%s\\0' " + ShellQuote::join(arguments);
    // The script must be a single line ended by the '\n' added below; a break inside would split
    // the command.
    QVERIFY(!line.contains('\n') && !line.contains('\r'));
    QTemporaryFile script;
    QVERIFY(script.open());
    script.write(line + '\n');
    script.close();
    QProcess run;
    run.start(program, {script.fileName()});
    QVERIFY(run.waitForFinished(30000));
    // Empty standard error proves that no part of the line was read as a separate, failing
    // command.
    QCOMPARE(run.readAllStandardError(), QByteArray());
    QCOMPARE(run.exitCode(), 0);
    QCOMPARE(run.readAllStandardOutput(), argument + '\0' + "-y" + '\0');
}

QTEST_GUILESS_MAIN(TestShellQuote)
#include "tst_shell_quote.moc"
