/*
 * Drives the main window end to end with the real encoder: the test makes a short clip with
 * ffmpeg, sets the window's own controls, presses start, waits for the batch to end and checks the
 * result with ffprobe. A second test grabs the window while the batch runs and again once it is
 * idle, and requires the two images to match pixel for pixel.
 */
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QSlider>
#include <QTest>

#include "support/main_window_fixture.h"
#include "support/tool_run.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"
#include "ui/widgets/browse_edit.h"
#include "ui/widgets/digit_bar.h"
#include "ui/widgets/fade_button.h"

using namespace Qt::StringLiterals;

// The start button with the real encoder: the window's own settings reach the output.

namespace {

constexpr int Patience = 300000; // a bound on waiting, never a measurement

} // namespace

class TestMainWindowBatch : public QObject
{
    Q_OBJECT

private slots:
    void startButtonConvertsTheListWithTheWindowsSettings()
    {
        QTemporaryDir media;
        const QString clip = media.filePath(u"clip one.mp4"_s);
        // Two seconds of test-pattern video plus a sine tone. The space in the clip's name makes
        // the path go through every step unsplit.
        QVERIFY(runTool(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                                      u"testsrc=size=160x120:rate=25:duration=2"_s, u"-f"_s, u"lavfi"_s,
                                      u"-i"_s, u"sine=duration=2"_s, u"-shortest"_s, u"-y"_s, clip}));

        MainWindowFixture fixture({.arguments = {clip}, .realEncoder = true});
        MainWindow &window = fixture.window();
        window.show();
        sendActivation(window);
        // The controls are set only after startup, so they are not overwritten by what startup
        // loads.
        QVERIFY(window.startupDone());

        // The folder is two levels below one that does not exist yet, so the batch has to create
        // the whole path.
        const QString output = media.filePath(u"out/nested"_s);
        fixture.controls().outputFolderEdit()->setText(output);
        fixture.controls().frameRateBar()->setValue(12);
        // The probe below expects 720x480 and 24000 Hz, so position 1 of these two sliders must
        // give those values.
        fixture.controls().frameSizeSlider()->setValue(1);
        fixture.controls().sampleRateSlider()->setValue(1);

        QTest::mouseClick(fixture.controls().startButton(), Qt::LeftButton);
        // While the batch runs, the window is disabled and the progress window is shown; both are
        // undone when it ends.
        QVERIFY(!window.isEnabled());
        QVERIFY(window.progressWindow().isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(window.isEnabled(), Patience);
        QVERIFY(!window.progressWindow().isVisible());
        // The input list survives a finished batch unchanged.
        QCOMPARE(fixture.controls().inputPaths(), QStringList({clip}));
        QVERIFY(fixture.errors().messages.isEmpty());

        // The output takes the input's base name, space included, with the .avi suffix.
        const QString avi = output + u"/clip one.avi"_s;
        QVERIFY(QFile::exists(avi));
        QByteArray probe;
        QVERIFY(runTool(u"ffprobe"_s,
                        {u"-v"_s, u"error"_s, u"-show_entries"_s,
                         u"stream=codec_name,width,height,r_frame_rate,sample_rate"_s, u"-of"_s,
                         u"compact=p=0"_s, avi},
                        &probe));
        QVERIFY2(probe.contains("codec_name=mjpeg|width=720|height=480|r_frame_rate=12/1"),
                 probe.constData());
        QVERIFY2(probe.contains("codec_name=pcm_s16le") && probe.contains("sample_rate=24000"),
                 probe.constData());
        // No thumbnail is left in the fixture's folder after the batch.
        QVERIFY(!QFile::exists(fixture.folder().filePath(u"_thumb.jpg"_s)));
    }

    void windowKeepsItsLookWhileTheBatchRuns()
    {
        QTemporaryDir media;
        const QString clip = media.filePath(u"clip.mp4"_s);
        QVERIFY(runTool(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                                      u"testsrc=size=160x120:rate=25:duration=1"_s, u"-y"_s, clip}));
        MainWindowFixture fixture({.arguments = {clip}, .realEncoder = true});
        MainWindow &window = fixture.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        sendActivation(window);
        fixture.controls().outputFolderEdit()->setText(media.filePath(u"out"_s));

        QTest::mouseClick(fixture.controls().startButton(), Qt::LeftButton);
        QVERIFY(!window.isEnabled());
        // Taken right after the click, while the window is disabled and the batch is still
        // running.
        const QImage running = window.grab().toImage();
        QTRY_VERIFY_WITH_TIMEOUT(window.isEnabled(), Patience);
        const QImage idle = window.grab().toImage();
        QVERIFY(fixture.errors().messages.isEmpty());
        QCOMPARE(running.size(), idle.size());
        int differing = 0;
        QPoint first;
        for (int y = 0; y < idle.height(); ++y) {
            for (int x = 0; x < idle.width(); ++x) {
                // The post-increment test is true only for the first differing pixel, so first
                // records that pixel while every difference is still counted.
                if (running.pixel(x, y) != idle.pixel(x, y) && differing++ == 0)
                    first = QPoint(x, y);
            }
        }
        QVERIFY2(differing == 0,
                 qPrintable(
                     u"%1 pixels differ, the first at %2,%3"_s.arg(differing).arg(first.x()).arg(first.y())));
    }
};

QTEST_MAIN(TestMainWindowBatch)
#include "tst_main_window_batch.moc"
