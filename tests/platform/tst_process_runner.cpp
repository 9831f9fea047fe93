/*
 * Tests QProcessRunner against a helper program whose command-line options script its exit code,
 * crash, output and input. Each test builds a Run. Its constructor starts the runner at once with
 * every spy already attached, and waitForEnd() spins the event loop until finished or
 * failedToStart has arrived. exitCode() and crashed() read the first finished emission, so they
 * are called only after waitForEnd() succeeds.
 */
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "platform/qprocess_runner.h"

using namespace Qt::StringLiterals;

namespace {

// The helper's path comes from a build-time macro that expands to a string literal.
const QString FakeEncoder = QStringLiteral(TEVARO_FAKE_ENCODER);
constexpr int Patience = 60000; // only a bound on waiting, never a measurement

struct Run
{
    QProcessRunner runner;
    QSignalSpy started{&runner, &ProcessRunner::started};
    QSignalSpy finished{&runner, &ProcessRunner::finished};
    QSignalSpy failed{&runner, &ProcessRunner::failedToStart};
    QSignalSpy errorLines{&runner, &ProcessRunner::errorLine};
    QSignalSpy outputLines{&runner, &ProcessRunner::outputLine};

    explicit Run(const QStringList &arguments, const QString &program = FakeEncoder, bool readOutput = false)
    {
        runner.setReadOutput(readOutput);
        // Members are built in declaration order, the runner first and then every spy, before this
        // body runs, so a signal emitted during start() is still recorded.
        runner.start(program, arguments);
    }
    // Takes argument 0 of each emission as bytes, in order; for example, errorLine("frame=1") then
    // errorLine("frame=2") gives {"frame=1", "frame=2"}.
    static QList<QByteArray> lines(const QSignalSpy &spy)
    {
        QList<QByteArray> result;
        for (const QList<QVariant> &emitted : spy)
            result.append(emitted.at(0).toByteArray());
        return result;
    }
    // Either signal ends a run, because a program that never started emits failedToStart and no
    // finished.
    bool ended() const { return !finished.isEmpty() || !failed.isEmpty(); }
    bool waitForEnd()
    {
        // qWaitFor keeps processing events until the predicate holds, and returns false if
        // Patience milliseconds pass first.
        return QTest::qWaitFor([this] { return ended(); }, Patience);
    }
    // Argument 0 of finished is the exit code and argument 1 the crash flag; constFirst() on an
    // empty spy is undefined.
    int exitCode() const { return finished.constFirst().at(0).toInt(); }
    bool crashed() const { return finished.constFirst().at(1).toBool(); }
};

} // namespace

class TestProcessRunner : public QObject
{
    Q_OBJECT

private slots:
    void exitCodeIsReported_data()
    {
        QTest::addColumn<int>("code");
        QTest::newRow("success") << 0;
        QTest::newRow("error") << 1;
        QTest::newRow("other") << 3;
        // 255 is the largest exit status a POSIX process can report.
        QTest::newRow("highest") << 255;
    }
    void exitCodeIsReported()
    {
        QFETCH(int, code);
        Run run({u"--exit"_s, QString::number(code)});
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.started.size(), 1);
        QCOMPARE(run.finished.size(), 1);
        QCOMPARE(run.exitCode(), code);
        QVERIFY(!run.crashed());
        QVERIFY(!run.runner.isRunning());
    }

    void crashIsReported()
    {
#ifdef Q_OS_WIN
        QSKIP("a signal ends no process here");
#endif
        Run run({u"--stderr"_s, u"about to crash"_s, u"--crash"_s});
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.finished.size(), 1);
        QVERIFY(run.crashed());
        QCOMPARE(run.runner.errorTail(), u"about to crash\n"_s);
        QCOMPARE(run.runner.signalName(), u"SIGSEGV"_s);
    }

    // Lines end at "\n" or "\r"; the last may have no end; the output is read only when asked.
    void linesAreReported_data()
    {
        QTest::addColumn<bool>("readOutput");
        QTest::newRow("output discarded") << false;
        QTest::newRow("output read") << true;
    }
    void linesAreReported()
    {
        QFETCH(bool, readOutput);
        Run run({u"--stdout"_s, u"progress=continue\nout_time_us=5\n\nprogress=end"_s, u"--stderr-raw"_s,
                 u"Duration: 00:00:09.00,\nframe=1\rframe=2\r\nlast words"_s},
                FakeEncoder, readOutput);
        QVERIFY(run.waitForEnd());
        // "\r\n" counts as one break, so no empty line appears after "frame=2", and "last words"
        // is reported without a terminator.
        QCOMPARE(Run::lines(run.errorLines),
                 (QList<QByteArray>{"Duration: 00:00:09.00,", "frame=1", "frame=2", "last words"}));
        const QList<QByteArray> output{"progress=continue", "out_time_us=5", "progress=end"};
        // The empty line between "out_time_us=5" and "progress=end" is not reported; without
        // readOutput, no outputLine is emitted at all.
        QCOMPARE(Run::lines(run.outputLines), readOutput ? output : QList<QByteArray>());
    }

    // Megabytes on either channel: a pipe that nobody empties would stall the program.
    void floodsOfOutputNeverStall()
    {
        // readOutput stays false, so the 20,000,000 stdout bytes must be drained and discarded
        // while 200000 stderr lines arrive.
        Run run({u"--stderr-lines"_s, u"200000"_s, u"--stdout-bytes"_s, u"20000000"_s, u"--stderr"_s,
                 u"the last words"_s, u"--exit"_s, u"1"_s});
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.exitCode(), 1);
        const QString tail = run.runner.errorTail();
        // The tail is bounded in local 8-bit bytes, not in characters.
        QVERIFY(tail.toLocal8Bit().size() <= QProcessRunner::TailLimit);
        QVERIFY(
            tail.endsWith(u"noise line 200000 ........................................\nthe last words\n"_s));
        QVERIFY2(tail.startsWith(u"noise line "_s), "the tail starts at a line");
    }

    // A program that reads its input must find it closed, not wait for it forever.
    void inputIsClosed()
    {
        // Exit code 7 is reached only after the helper's read of its input returns.
        Run run({u"--read-stdin"_s, u"--exit"_s, u"7"_s});
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.exitCode(), 7);
    }

    void missingProgramFailsToStart()
    {
        QTemporaryDir dir;
        Run run({}, dir.filePath(u"no-such-program"_s));
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.failed.size(), 1);
        QVERIFY(!run.failed.constFirst().at(0).toString().isEmpty());
        QVERIFY(run.finished.isEmpty());
        // kill() returns false when no process is running.
        QVERIFY(!run.runner.kill());
    }

    void killEndsARun()
    {
        Run run({u"--hang"_s});
        // Waiting for started ensures that kill() meets a live process.
        QTRY_VERIFY_WITH_TIMEOUT(!run.started.isEmpty(), Patience);
        QVERIFY(run.runner.isRunning());
        QVERIFY(run.runner.kill());
        QVERIFY(run.waitForEnd());
        // A killed process is reported as crashed, with SIGKILL as its signal name.
        QVERIFY(run.crashed());
        QCOMPARE(run.runner.signalName(), u"SIGKILL"_s);
        QVERIFY(!run.runner.isRunning());
        QVERIFY2(!run.runner.kill(), "nothing left to kill");
    }

    // No shell in between: every argument arrives as it was given.
    void argumentsArriveExactly()
    {
        QTemporaryDir dir;
        const QString record = dir.filePath(u"args"_s);
        // Spaces, quotes, shell metacharacters, a newline, non-ASCII text, a leading dash and an
        // empty string each have to arrive unchanged.
        const QStringList hostile{u"with space"_s, u"\"quoted\""_s, u"it's"_s,       u"$HOME"_s,
                                  u"`id`"_s,       u"new\nline"_s,  u"日本語.mp4"_s, u"-leading"_s,
                                  u"name:x"_s,     u"a;b|c&d>e"_s,  u"*"_s,          QString()};
        Run run(QStringList{u"--args-to"_s, record} + hostile);
        QVERIFY(run.waitForEnd());
        QCOMPARE(run.exitCode(), 0);
        QFile file(record);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The record ends each argument with a NUL, so the trailing empty QString shows up as an
        // empty piece between the last two NULs, for example "*\0\0" gives "*", "", "".
        QStringList received = QString::fromUtf8(file.readAll()).split(QChar(0));
        received.removeLast(); // after the last terminator
        QCOMPARE(received, hostile);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestProcessRunner)
#include "tst_process_runner.moc"
