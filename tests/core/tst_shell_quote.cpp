#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>

#include "core/shell_quote.h"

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
    QTest::newRow("empty") << QByteArray() << QByteArray("''");
    QTest::newRow("space") << QByteArray("a b") << QByteArray("'a b'");
    QTest::newRow("single quote") << QByteArray("it's") << QByteArray("'it'\\''s'");
    QTest::newRow("newline stays on the line") << QByteArray("a\nb") << QByteArray("$'a\\nb'");
    QTest::newRow("control byte and quote") << QByteArray("x\x01'\\") << QByteArray("$'x\\x01\\'\\\\'");
}

void TestShellQuote::forms()
{
    QFETCH(QByteArray, argument);
    QFETCH(QByteArray, quoted);
    QCOMPARE(ShellQuote::quote(argument), quoted);
    QVERIFY(!ShellQuote::quote(argument).contains('\n'));
}

void TestShellQuote::shellReadsBackTheSameBytes_data()
{
    QTest::addColumn<QByteArray>("argument");

    QTest::newRow("dollar and backticks") << QByteArray("$HOME `id` $(id) ${x}");
    QTest::newRow("quotes of both kinds") << QByteArray("\"a\" 'b' \\c");
    QTest::newRow("glob and operators") << QByteArray("*.mp4 ? [a] ; & | < > ( ) # ~ !x");
    QTest::newRow("newline and tab") << QByteArray("line1\nline2\tend\n");
    QTest::newRow("Japanese") << QByteArray("動画 ソース.mp4");
    QTest::newRow("not UTF-8") << QByteArray("\x83\x5c\x81\x5b\x83\x58 \xff.mp4");
    QTest::newRow("escape byte and DEL") << QByteArray("\x1b[31m\x7f");
    QTest::newRow("hex digits after a control byte") << QByteArray("\x01"
                                                                   "ff");
}

void TestShellQuote::shellReadsBackTheSameBytes()
{
    QFETCH(QByteArray, argument);
    const QString bash = QStandardPaths::findExecutable(QStringLiteral("bash"));
    if (bash.isEmpty())
        QSKIP("bash is missing");

    // Two arguments, so that the separation is checked too. The line goes through a file, as
    // bytes that are not UTF-8 would not survive a QString.
    QTemporaryFile script;
    QVERIFY(script.open());
    script.write("printf '%s\\0' " + ShellQuote::join({argument, "-y"}) + '\n');
    script.close();
    QProcess shell;
    shell.start(bash, {script.fileName()});
    QVERIFY(shell.waitForFinished(30000));
    QCOMPARE(shell.exitCode(), 0);
    QCOMPARE(shell.readAllStandardOutput(), argument + '\0' + "-y" + '\0');
}

QTEST_GUILESS_MAIN(TestShellQuote)
#include "tst_shell_quote.moc"
