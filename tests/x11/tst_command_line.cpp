/*
 * Runs a copy of the built program as a user would, with arguments that look like Qt's own
 * options, and expects each argument to be taken as an input file. Each row lists the arguments,
 * the clips ffmpeg must make in a media folder, and the .avi outputs the batch should leave in the
 * program's folder. The test finds the main window through xdotool, clicks its start button, then
 * clicks the close button until the process exits. Finally it compares the output names.
 */
#include <QDeadlineTimer>
#include <QDir>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include "support/program_folder.h"
#include "support/tool_run.h"

using namespace Qt::StringLiterals;

// The built program started the way a user starts it, with files that are named like Qt's own
// options: every argument is an input, none reconfigures or aborts the program.

namespace {

// 120 seconds, applied to each wait in turn.
constexpr int Patience = 120000; // a bound on waiting, never a measurement

// Writes a 0.4-second, 64 × 48 test pattern at 5 fps as MP4 under name in folder. It returns true
// only if ffmpeg exits normally with code 0 within Patience.
bool makeClip(const QString &folder, const QString &name)
{
    QProcess ffmpeg;
    // Null standard input, so ffmpeg can never wait for input from the terminal.
    ffmpeg.setStandardInputFile(QProcess::nullDevice());
    ffmpeg.setWorkingDirectory(folder);
    ffmpeg.start(u"ffmpeg"_s,
                 {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                  u"testsrc=size=64x48:rate=5:duration=0.4"_s, u"-f"_s, u"mp4"_s, u"-y"_s, u"./"_s + name});
    return ffmpeg.waitForFinished(Patience) && ffmpeg.exitStatus() == QProcess::NormalExit &&
           ffmpeg.exitCode() == 0;
}

QString xdotool(const QStringList &arguments)
{
    return toolOutput(u"xdotool"_s, arguments);
}

} // namespace

class TestCommandLine : public QObject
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

    void everyArgumentIsAnInput_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QStringList>("clips");
        QTest::addColumn<QStringList>("outputs");
        // In the first row, the option-like word is itself a clip and becomes -reverse.avi. In the
        // other rows no such file exists, and the word must not consume the file that follows it.
        QTest::newRow("-reverse") << QStringList{u"-reverse"_s, u"a.mp4"_s}
                                  << QStringList{u"-reverse"_s, u"a.mp4"_s}
                                  << QStringList{u"-reverse.avi"_s, u"a.avi"_s};
        QTest::newRow("-style") << QStringList{u"-style"_s, u"a.mp4"_s, u"b.mp4"_s}
                                << QStringList{u"a.mp4"_s, u"b.mp4"_s} << QStringList{u"a.avi"_s, u"b.avi"_s};
        QTest::newRow("-display") << QStringList{u"-display"_s, u"a.mp4"_s} << QStringList{u"a.mp4"_s}
                                  << QStringList{u"a.avi"_s};
        QTest::newRow("-platform") << QStringList{u"-platform"_s, u"clip.mp4"_s} << QStringList{u"clip.mp4"_s}
                                   << QStringList{u"clip.avi"_s};
    }
    void everyArgumentIsAnInput()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QStringList, clips);
        QFETCH(QStringList, outputs);

        // A copy of the program in a folder of its own keeps its settings and outputs there.
        ProgramFolder folder;
        const QString program = folder.filePath(u"tevaro"_s);
        QVERIFY(QFile::copy(QStringLiteral(TEVARO_EXECUTABLE), program));
        QTemporaryDir media;
        for (const QString &clip : std::as_const(clips))
            QVERIFY2(makeClip(media.path(), clip), qPrintable(clip));

        QProcess tevaro;
        tevaro.setWorkingDirectory(media.path());
        // The program's own output goes straight to the test's output.
        tevaro.setProcessChannelMode(QProcess::ForwardedChannels);
        tevaro.start(program, arguments);
        QVERIFY(tevaro.waitForStarted(Patience));
        auto stop = qScopeGuard([&tevaro] {
            tevaro.kill();
            tevaro.waitForFinished(Patience);
        });

        // The main window shows and takes the focus; then its start button converts the list.
        QString window;
        QDeadlineTimer deadline(Patience);
        // Polls until a visible window titled exactly Tevaro appears, the program exits, or the
        // deadline passes. waitForFinished(200) serves as a pause that ends early if the program
        // exits.
        while (window.isEmpty() && tevaro.state() == QProcess::Running && !deadline.hasExpired()) {
            window =
                xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Tevaro$"_s}).section(u'\n', 0, 0);
            if (window.isEmpty())
                tevaro.waitForFinished(200);
        }
        QVERIFY2(!window.isEmpty(), qPrintable(u"no window; exit code %1"_s.arg(tevaro.exitCode())));
        QTRY_COMPARE_WITH_TIMEOUT(xdotool({u"getwindowfocus"_s}), window, Patience);
        xdotool({u"mousemove"_s, u"--window"_s, window, u"200"_s, u"514"_s, u"click"_s, u"1"_s});

        // The close button works again once the batch has ended.
        deadline.setRemainingTime(Patience);
        // Clicks close every 500 ms, since clicks made while the batch runs leave the program
        // running.
        while (tevaro.state() == QProcess::Running && !deadline.hasExpired()) {
            xdotool({u"mousemove"_s, u"--window"_s, window, u"384"_s, u"12"_s, u"click"_s, u"1"_s});
            tevaro.waitForFinished(500);
        }
        QCOMPARE(tevaro.state(), QProcess::NotRunning);
        // Dismissed so that the guard does not kill a program that has already exited normally.
        stop.dismiss();
        QCOMPARE(tevaro.exitStatus(), QProcess::NormalExit);
        QCOMPARE(tevaro.exitCode(), 0);
        // Sorted by name, so the comparison does not depend on the order in which files were
        // written.
        QCOMPARE(QDir(folder.path()).entryList({u"*.avi"_s}, QDir::Files, QDir::Name), outputs);
    }
};

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_command_line.moc"
