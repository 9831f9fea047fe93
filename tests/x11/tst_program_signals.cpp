#include <csignal>

#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include "support/program_folder.h"
#include "support/run_traces.h"
#include "support/tool_run.h"

using namespace Qt::StringLiterals;

// The built program in the middle of a batch, ended from outside: by a logout or a closed
// terminal (a signal it handles) or by SIGKILL (none it sees). Its encoders never outlive it and
// nothing takes an output's name.

namespace {

constexpr int Patience = 120000; // a bound on waiting, never a measurement

} // namespace

class TestProgramSignals : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(u"xdotool"_s).isEmpty())
            QSKIP("xdotool is not installed (scripts/setup installs it)");
        if (QStandardPaths::findExecutable(u"ffmpeg"_s).isEmpty())
            QSKIP("ffmpeg is not installed (scripts/setup installs it)");
    }

    void endedInTheMiddleOfABatch_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::addColumn<bool>("handled"); // else the program is killed without a word
        QTest::newRow("logout (SIGTERM)") << int(SIGTERM) << true;
        QTest::newRow("closed terminal (SIGHUP)") << int(SIGHUP) << true;
        QTest::newRow("Ctrl+C (SIGINT)") << int(SIGINT) << true;
        QTest::newRow("SIGKILL") << int(SIGKILL) << false;
    }
    void endedInTheMiddleOfABatch()
    {
        QFETCH(int, signalNumber);
        QFETCH(bool, handled);

        // The outputs go to the program's folder, where no settings are saved yet.
        ProgramFolder folder;
        const QString program = folder.filePath(u"tevaro"_s);
        QVERIFY(QFile::copy(QStringLiteral(TEVARO_EXECUTABLE), program));
        QTemporaryDir media;
        QProcess make;
        make.start(u"ffmpeg"_s,
                   {u"-nostdin"_s, u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                    u"testsrc=size=64x48:rate=10:duration=1"_s, u"-y"_s, media.filePath(u"clip.mp4"_s)});
        QVERIFY(make.waitForFinished(Patience) && make.exitCode() == 0);
        // A concatenation of the clip thousands of times: a run that only the signal ends.
        QFile list(media.filePath(u"long.mp4"_s));
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("ffconcat version 1.0\n");
        for (int i = 0; i < 3000; ++i)
            list.write("file 'clip.mp4'\n");
        list.close();

        QProcess tevaro;
        tevaro.setProcessChannelMode(QProcess::ForwardedChannels);
        tevaro.start(program, {list.fileName()});
        QVERIFY(tevaro.waitForStarted(Patience));
        auto stop = qScopeGuard([&tevaro] {
            tevaro.kill();
            tevaro.waitForFinished(Patience);
        });
        QString window;
        QDeadlineTimer deadline(Patience);
        while (window.isEmpty() && tevaro.state() == QProcess::Running && !deadline.hasExpired()) {
            window = toolOutput(u"xdotool"_s, {u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Tevaro$"_s})
                         .section(u'\n', 0, 0);
            if (window.isEmpty())
                tevaro.waitForFinished(200);
        }
        QVERIFY(!window.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(toolOutput(u"xdotool"_s, {u"getwindowfocus"_s}), window, Patience);
        toolOutput(u"xdotool"_s,
                   {u"mousemove"_s, u"--window"_s, window, u"200"_s, u"514"_s, u"click"_s, u"1"_s});
        QTRY_VERIFY_WITH_TIMEOUT(partialSize(folder.path()) > 0, Patience);
        const QList<qint64> encoders = childrenOf(tevaro.processId());
        QVERIFY(!encoders.isEmpty());
        QVERIFY(!QFile::exists(folder.filePath(u"Tevaro.ini"_s)));

        ::kill(pid_t(tevaro.processId()), signalNumber);
        QVERIFY(tevaro.waitForFinished(Patience));
        stop.dismiss();
        // A generous bound on waiting, never a measure of speed.
        for (const qint64 encoder : encoders)
            QTRY_VERIFY_WITH_TIMEOUT(!isAlive(encoder), 30000);
        QVERIFY(!QFile::exists(folder.filePath(u"long.avi"_s)));
        if (handled) {
            QCOMPARE(tevaro.exitStatus(), QProcess::NormalExit);
            QCOMPARE(tevaro.exitCode(), 0);
            QVERIFY2(folder.readFile(u"Tevaro.ini"_s).contains("[SET]"),
                     "the settings are saved as a close saves them");
            QCOMPARE(partialsIn(folder.path()), QStringList());
        } else {
            QCOMPARE(tevaro.exitStatus(), QProcess::CrashExit);
        }
    }
};

QTEST_GUILESS_MAIN(TestProgramSignals)
#include "tst_program_signals.moc"
