/*
 * Drives BatchDriver through an in-memory platform whose scripted runners the tests start, feed
 * lines to and finish by hand, then checks what the driver asked of that platform and what it told
 * the progress view. init builds a fresh platform, view and driver before each test function and
 * routes runningChanged into the view's log, so one string list records view calls and running
 * changes in their true order. The tests cover per-item order of thumbnail and conversion runs,
 * cancel and stop, failures and their report, output naming and collisions, partial files, several
 * jobs at once and space checks.
 */
#include <QPointer>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "core/batch/batch_driver.h"
#include "core/batch/encoder_command.h"
#include "core/batch/owned_names.h"
#include "core/batch/process_runner.h"
#include "core/batch/size_prediction.h"
#include "core/text/file_names.h"
#include "support/in_memory_batch_platform.h"
#include "support/recording_progress_view.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The program folder handed to the driver; the thumbnail path lies inside it, and the report for
// an encoder found nowhere names it.
const QString ProgramDir = u"/pd"_s;
const QString Thumbnail = u"/pd/_thumb.jpg"_s;
// The program each run is expected to start when the platform has found the encoder at this path.
const QString Encoder = u"/opt/bin/ffmpeg"_s;
// Compared exactly with what the view shows: Unsupported follows a batch that stops at once,
// CancelFailed a cancel that found nothing left to stop.
const QString Unsupported = u"非対応フォーマットが含まれていました。処理を中止します。"_s;
const QString CancelFailed = u"変換を中止できませんでした。"_s;

// Only codec, frame rate and folder are set; every other field keeps its EncodeSettings default,
// and tests build expected arguments from the same value so both sides match.
EncodeSettings settingsFor(const QString &folder)
{
    EncodeSettings settings;
    settings.videoCodec = u"MJPEG"_s;
    settings.frameRate = 24;
    settings.outputFolder = folder;
    return settings;
}

// The log lines of one item that goes through without a picture.
QStringList itemLog(int index, const QString &names)
{
    // The names entry is the input and output file names joined by an arrow: itemLog(1, "b.mp4 ->
    // b.avi") gives pos 1, names b.mp4 -> b.avi, clear.
    return {u"pos %1"_s.arg(index), u"names "_s + names, u"clear"_s};
}

// The first entry keeps a %1 for the item count, which startLog fills in.
const QStringList StartLog = {u"max %1"_s, u"pos 0"_s, u"show"_s, u"poll on"_s, u"running 1"_s};
// The three ends differ only in order: a plain end, an end whose report comes after polling stops,
// and an abort whose message comes before polling stops.
const QStringList EndLog = {u"beep"_s, u"poll off"_s, u"close"_s, u"running 0"_s};
const QStringList ReportEndLog = {u"beep"_s, u"poll off"_s, u"message"_s, u"close"_s, u"running 0"_s};
const QStringList AbortLog = {u"beep"_s, u"message"_s, u"poll off"_s, u"close"_s, u"running 0"_s};

// Fills in the item count: startLog(3) begins with max 3.
QStringList startLog(int items)
{
    QStringList log = StartLog;
    log[0] = log[0].arg(items);
    return log;
}

} // namespace

class TestBatchDriver : public QObject
{
    Q_OBJECT

private:
    // All three are rebuilt in init and deleted in cleanup, so no test sees another's state.
    InMemoryBatchPlatform *m_platform = nullptr;
    RecordingProgressView *m_view = nullptr;
    BatchDriver *m_driver = nullptr;

    // QVERIFY returns only from this helper; the failure is recorded, but the calling test carries
    // on after a refused start.
    void start(const QStringList &inputs, const QString &folder = u"/out"_s)
    {
        QVERIFY(m_driver->start(inputs, settingsFor(folder), *m_view));
    }

private slots:
    void init()
    {
        m_platform = new InMemoryBatchPlatform;
        m_view = new RecordingProgressView;
        m_driver = new BatchDriver(*m_platform, ProgramDir);
        // Puts running changes in the same log as the view's own calls, so a test can check, for
        // example, that running 0 comes after close.
        connect(m_driver, &BatchDriver::runningChanged, m_driver,
                [this](bool running) { m_view->log.append(u"running %1"_s.arg(int(running))); });
    }
    void cleanup()
    {
        // The driver is deleted before the platform it was constructed over.
        delete m_driver;
        delete m_view;
        delete m_platform;
    }

    void emptyListDoesNothing()
    {
        // An empty list makes start return false without touching the view or the platform.
        QVERIFY(!m_driver->start({}, settingsFor(u"/out"_s), *m_view));
        QVERIFY(m_view->log.isEmpty());
        QVERIFY(m_platform->runners.isEmpty());
        QVERIFY(!m_driver->isRunning());
    }

    // A run that lists BT.709 or BT.2020 frames, or high-definition frames without a colour
    // matrix, is started again at once with the matrix named; any other listing leaves the run
    // alone.
    void untaggedHighDefinitionRunsAgain_data()
    {
        QTest::addColumn<QByteArrayList>("listing");
        QTest::addColumn<QString>("matrix"); // empty: the run goes on
        // Only streams listed after an Input header count; the last row puts an HD picture after
        // an Output header and expects nothing to happen.
        const QByteArray input = "Input #0, mov,mp4,m4a,3gp,3g2,mj2, from '/in/clip.mp4':";
        const QByteArray output = "Output #0, avi, to '/out/clip.avi':";
        // A 1920x1080 stream with no matrix in its colour description gets bt709.
        QTest::newRow("untagged 1080p")
            << QByteArrayList{input, "  Stream #0:0[0x1](und): Video: h264 (High) (avc1 / 0x31637661), "
                                     "yuv420p(progressive), 1920x1080 [SAR 1:1 DAR 16:9], 25 fps"}
            << u"bt709"_s;
        // A width of 1280 counts as high definition even with a height of only 536; yuv420p(tv)
        // names a range but no matrix.
        QTest::newRow("untagged 1280 wide, range only")
            << QByteArrayList{input, "  Stream #0:0: Video: vp9 (Profile 0), yuv420p(tv), 1280x536, SAR 1:1"}
            << u"bt709"_s;
        QTest::newRow("tagged BT.709") << QByteArrayList{input, "  Stream #0:0: Video: h264 (High), "
                                                                "yuv420p(tv, bt709, progressive), 1920x1080"}
                                       << u"bt709"_s;
        QTest::newRow("tagged BT.2020, 4K")
            << QByteArrayList{input, "  Stream #0:0: Video: hevc (Main 10), "
                                     "yuv420p10le(tv, bt2020nc/bt2020/smpte2084), 3840x2160"}
            << u"bt2020"_s;
        // The first of the three tags, smpte170m, is neither of the two matrices that restart a
        // run, so the HD size alone does not restart it.
        QTest::newRow("tagged BT.601 HD")
            << QByteArrayList{input,
                              "  Stream #0:0: Video: h264, yuv420p(tv, smpte170m/bt709/bt709), 1920x1080"}
            << QString();
        // 720x576 is below the size that brings in bt709.
        QTest::newRow("untagged standard definition")
            << QByteArrayList{input,
                              "  Stream #0:0: Video: mpeg2video (Main), yuv420p(tv, top first), 720x576 "
                              "[SAR 16:15 DAR 4:3]"}
            << QString();
        // An RGB pixel format is left alone even at 1080p.
        QTest::newRow("RGB picture") << QByteArrayList{input,
                                                       "  Stream #0:0: Video: png, rgb24(pc), 1920x1080"}
                                     << QString();
        // An attached picture listed first does not decide; the later untagged 1080p h264 stream
        // does.
        QTest::newRow("cover image first")
            << QByteArrayList{input,
                              "  Stream #0:0: Video: mjpeg (Baseline), yuvj420p(pc, "
                              "bt470bg/unknown/unknown), "
                              "1920x1080, 90k tbn (attached pic)",
                              "  Stream #0:1: Video: h264, yuv420p(progressive), 1920x1080, 25 fps"}
            << u"bt709"_s;
        QTest::newRow("only the output's picture")
            << QByteArrayList{input, "  Stream #0:0: Audio: aac (LC), 48000 Hz, stereo, fltp", output,
                              "  Stream #0:0: Video: mjpeg, yuvj420p(pc, progressive), 1920x1080"}
            << QString();
    }
    void untaggedHighDefinitionRunsAgain()
    {
        QFETCH(QByteArrayList, listing);
        QFETCH(QString, matrix);
        // With thumbnails off no thumbnail run starts, so the item consists only of the conversion
        // runs checked here.
        m_driver->setThumbnails(false);
        QSignalSpy finished(m_driver, &BatchDriver::batchFinished);
        EncodeSettings settings = settingsFor(u"/out"_s);
        QVERIFY(m_driver->start({u"/in/clip.mp4"_s}, settings, *m_view));
        ScriptedRunner *first = m_platform->encoderRun();
        QVERIFY(first);
        for (const QByteArray &line : listing)
            first->say(line);
        // The kill comes while the listing is read, before the run ends; a row with an empty
        // matrix must leave the run alive.
        QCOMPARE(first->killed, !matrix.isEmpty());
        if (!matrix.isEmpty()) {
            // The first run's start of the output is in the partial file, which the next run
            // writes over.
            const QString partial = first->arguments.last();
            m_platform->write(partial);
            // The killed first run ends as a crash, yet the summary below lists no failure: this
            // end is taken as the restart, not as the item's outcome.
            first->finish(9, true);
            ScriptedRunner *again = m_platform->encoderRun();
            QVERIFY(again && again != first);
            QVERIFY2(!m_platform->files.contains(u"/out/clip.avi"_s), "nothing takes the output's name yet");
            settings.inputMatrix = matrix;
            // The restart's arguments are the encode arguments with inputMatrix set and the same
            // partial path as the first run, so the path is reused.
            QCOMPARE(again->arguments,
                     EncoderCommand::buildEncodeArguments(settings, u"/in/clip.mp4"_s, partial));
            // Setting inputMatrix brings a zscale filter into the command.
            QVERIFY(again->arguments.join(u' ').contains(u",zscale="_s));
            // Its own listing says the same; it runs to the end.
            for (const QByteArray &line : listing)
                again->say(line);
            // The restart is not restarted again, even though its listing names the same frames.
            QVERIFY(!again->killed);
            again->finish();
        } else {
            first->finish();
        }
        QCOMPARE(finished.size(), 1);
        // batchFinished carries the summary as its first argument, wrapped in a QVariant.
        const auto summary = finished.constFirst().constFirst().value<BatchSummary>();
        QCOMPARE(summary.converted, 1);
        QVERIFY(summary.failures.isEmpty());
    }

    // Per item the thumbnail run starts and at once the conversion run; the picture shows
    // whenever the thumbnail run has written it while the item converts.
    void itemsRunInOrder_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<bool>("pictureAfterStart");
        QTest::newRow("one") << 1 << false;
        QTest::newRow("three") << 3 << false;
        // In this row the partial file is written before the picture, so the picture is shown
        // after the conversion has already produced output.
        QTest::newRow("three, pictures late") << 3 << true;
    }
    void itemsRunInOrder()
    {
        QFETCH(int, count);
        QFETCH(bool, pictureAfterStart);
        QStringList inputs;
        for (int i = 0; i < count; ++i)
            inputs.append(u"/in/clip%1.mp4"_s.arg(i));
        const EncodeSettings settings = settingsFor(u"/out"_s);
        QSignalSpy finished(m_driver, &BatchDriver::batchFinished);
        QVERIFY(m_driver->start(inputs, settings, *m_view));
        QVERIFY(m_driver->isRunning());
        // A second start while the batch runs is refused.
        QVERIFY(!m_driver->start(inputs, settings, *m_view));
        // The output folder is made once for the batch, not once per item.
        QCOMPARE(m_platform->madePaths, QStringList{u"/out"_s});

        QStringList expected = startLog(count);
        for (int i = 0; i < count; ++i) {
            const QString input = inputs.at(i);
            const QString output = u"/out/clip%1.avi"_s.arg(i);
            expected += itemLog(i, u"clip%1.mp4 -> clip%1.avi"_s.arg(i));

            // A leftover picture is gone before the thumbnail run starts.
            QVERIFY(m_platform->removed.contains(Thumbnail));
            ScriptedRunner *thumbnail = m_platform->thumbnailRun();
            ScriptedRunner *encoder = m_platform->encoderRun();
            QVERIFY(thumbnail);
            // runs(false) lists the conversion runs so far; a size of i + 1 shows the item's
            // conversion started with its thumbnail run, without waiting for it.
            QVERIFY2(encoder && m_platform->runs(false).size() == i + 1, "both runs start together");
            QCOMPARE(thumbnail->program, Encoder);
            QCOMPARE(thumbnail->arguments, EncoderCommand::buildThumbnailArguments(input, Thumbnail));
            QCOMPARE(encoder->program, Encoder);
            // The described arguments, but for the last: the run writes a partial file of its own.
            const QString partial = m_platform->partialPath(u"/out"_s, i + 1);
            QCOMPARE(encoder->arguments, EncoderCommand::buildEncodeArguments(settings, input, partial));
            // inputPath and outputPath name the item's files, while writtenPath names the partial
            // file the run actually writes.
            QCOMPARE(m_driver->inputPath(), input);
            QCOMPARE(m_driver->outputPath(), output);
            QCOMPARE(m_driver->writtenPath(), partial);
            QCOMPARE(m_view->log, expected);

            if (pictureAfterStart)
                m_platform->write(partial); // the conversion is well under way
            m_platform->write(Thumbnail);
            // Finishing the thumbnail run with its picture present adds a thumb entry to the log
            // and deletes the file.
            thumbnail->finish();
            expected.append(u"thumb "_s + Thumbnail);
            QVERIFY2(!m_platform->files.contains(Thumbnail), "the picture is deleted once shown");
            QCOMPARE(m_view->log, expected);

            // The output name appears only when the encoder finishes, by taking over the partial
            // file, which is then gone.
            m_platform->write(partial);
            QVERIFY(!m_platform->files.contains(output));
            encoder->finish();
            QVERIFY(m_platform->files.contains(output));
            QVERIFY(!m_platform->files.contains(partial));
        }
        expected += EndLog;
        QCOMPARE(m_view->log, expected);
        // The position is not advanced past the last item at the end.
        QVERIFY(!m_view->log.contains(u"pos %1"_s.arg(count)));
        QVERIFY(!m_driver->isRunning());
        // inputPath still names the last item after the batch has ended.
        QCOMPARE(m_driver->inputPath(), inputs.last());
        QCOMPARE(finished.size(), 1);
        const auto summary = finished.constFirst().at(0).value<BatchSummary>();
        QCOMPARE(summary.total, count);
        QCOMPARE(summary.converted, count);
        QVERIFY(summary.allConverted());
    }

    // A picture that comes after its item ended is never shown, for that item or the next.
    void latePictureIsDropped()
    {
        start({u"/in/a.mp4"_s, u"/in/b.mp4"_s});
        ScriptedRunner *slowThumbnail = m_platform->thumbnailRun();
        m_platform->write(Thumbnail); // half written
        // Writing and finishing the current conversion ends item a while its thumbnail run is
        // still going.
        m_platform->write(m_platform->encoderRun()->output());
        m_platform->encoderRun()->finish();
        QVERIFY2(slowThumbnail->killed, "the item's thumbnail run is stopped with it");
        QCOMPARE(m_driver->inputPath(), u"/in/b.mp4"_s);
        QVERIFY2(!m_platform->files.contains(Thumbnail), "its partial picture is removed");

        // The stopped run ends only now, having written its picture after all.
        m_platform->write(Thumbnail);
        // The killed run's end arrives after item b has started; its picture must not be shown for
        // b.
        slowThumbnail->finish(9, true);
        QVERIFY(!m_view->log.join(u'|').contains(u"thumb"_s));
        // The next item's own run is refused by the file that is there: not its picture.
        m_platform->thumbnailRun()->finish(1);
        QVERIFY(!m_view->log.join(u'|').contains(u"thumb"_s));
        QVERIFY(!m_platform->files.contains(Thumbnail));
        m_platform->encoderRun()->finish();
        QVERIFY(!m_driver->isRunning());
    }

    // The click acts on the item being converted, with its thumbnail run still going.
    void cancelKillsBothRunsDeletesOutputAndGoesOn()
    {
        QSignalSpy items(m_driver, &BatchDriver::itemFinished);
        start({u"/in/a.mp4"_s, u"/in/b.mp4"_s});
        ScriptedRunner *thumbnail = m_platform->thumbnailRun();
        ScriptedRunner *encoder = m_platform->encoderRun();
        const QString partial = encoder->output();
        m_platform->write(partial);

        // cancel kills both runs at once, but the item is settled only when the platform reports
        // the killed runs ended.
        m_driver->cancel();
        QVERIFY(encoder->killed);
        QVERIFY(thumbnail->killed);
        m_driver->cancel(); // a second click while the run ends changes nothing
        QVERIFY(!m_view->log.contains(u"message"_s));

        // Only after endKilled are the output and partial file gone and item b started.
        m_platform->endKilled();
        QVERIFY(!m_platform->files.contains(u"/out/a.avi"_s));
        QVERIFY(!m_platform->files.contains(partial));
        QCOMPARE(m_driver->inputPath(), u"/in/b.mp4"_s);
        QCOMPARE(items.size(), 1);
        // itemFinished's second argument is the item's outcome.
        QCOMPARE(items.constFirst().at(1).value<ItemOutcome>(), ItemOutcome::Cancelled);

        m_platform->thumbnailRun()->finish();
        m_platform->write(m_platform->encoderRun()->output());
        m_platform->encoderRun()->finish();
        QVERIFY(m_platform->files.contains(u"/out/b.avi"_s));
        QVERIFY2(m_view->messages.isEmpty(), "a cancelled run is no failure");
        // The batch ends with the plain end order, no message included.
        QCOMPARE(m_view->log.mid(m_view->log.size() - EndLog.size()), EndLog);
    }

    // A file at the output path from before the item stays when the run never wrote it.
    void cancelKeepsWhatTheRunDidNotWrite()
    {
        m_platform->write(u"/out/a.avi"_s); // left by an earlier batch
        start({u"/in/a.mp4"_s});
        m_driver->cancel();
        // The killed run wrote nothing, so the file that was there before is left in place.
        m_platform->endKilled();
        QVERIFY(m_platform->files.contains(u"/out/a.avi"_s));
        QVERIFY(!m_driver->isRunning());
    }

    // The encoder has ended but its end is not yet reported: nothing is left to stop.
    void cancelAfterRunEndedKeepsOutput()
    {
        start({u"/in/a.mp4"_s, u"/in/b.mp4"_s});
        m_platform->thumbnailRun()->finish();
        ScriptedRunner *encoder = m_platform->encoderRun();
        // The process is gone but its end has not reached the driver yet.
        encoder->running = false;
        m_platform->write(encoder->output());

        m_driver->cancel();
        // The cancel finds nothing to stop, so it beeps and shows CancelFailed instead of killing
        // anything.
        QCOMPARE(m_view->log.mid(m_view->log.size() - 2), (QStringList{u"beep"_s, u"message"_s}));
        QCOMPARE(m_view->messages, QStringList{CancelFailed});

        // The delayed end still counts as a success: the output is named and item b starts.
        encoder->finish();
        QVERIFY(m_platform->files.contains(u"/out/a.avi"_s));
        QCOMPARE(m_driver->inputPath(), u"/in/b.mp4"_s);
    }

    // While the closing message is up the last run is over.
    void cancelAtTheEndSaysItFailed()
    {
        // The handler clears itself first, so the message the cancel shows does not call it again.
        m_view->onMessage = [this] {
            m_view->onMessage = nullptr;
            m_driver->cancel();
        };
        // The input lies in the output folder under the output's own name and is skipped, so the
        // batch ends within start and its closing message is the first of the two.
        start({u"/in/a.avi"_s}, u"/in"_s);
        QCOMPARE(m_view->messages.size(), 2);
        QCOMPARE(m_view->messages.at(1), CancelFailed);
        QVERIFY(!m_driver->isRunning());
    }

    void cancelWithoutBatchDoesNothing()
    {
        // Neither call touches the view when no batch runs.
        m_driver->cancel();
        m_driver->stopAll();
        QVERIFY(m_view->log.isEmpty());
    }

    void encoderThatCannotStartEndsTheBatch_data()
    {
        QTest::addColumn<QString>("foundAt");
        QTest::addColumn<QString>("where");
        // An empty foundAt means the platform found no encoder; the run is then started by the
        // bare name ffmpeg.
        QTest::newRow("found nowhere") << QString() << u"探した場所: /pd と PATH のフォルダ"_s;
        QTest::newRow("found but not startable") << Encoder << u"起動しようとしたファイル: /opt/bin/ffmpeg"_s;
    }
    void encoderThatCannotStartEndsTheBatch()
    {
        QFETCH(QString, foundAt);
        QFETCH(QString, where);
        // With startable false each start fails with No such file or directory, the text the
        // report and summary must carry.
        m_platform->startable = false;
        m_platform->encoderPath = foundAt;
        QSignalSpy finished(m_driver, &BatchDriver::batchFinished);
        start({u"/in/a.mp4"_s, u"/in/b.mp4"_s});

        // Only the first item's conversion is tried; its failure ends the batch instead of going
        // on to b.
        QCOMPARE(m_platform->runs(false).size(), 1);
        QCOMPARE(m_platform->runs(false).constFirst()->program, foundAt.isEmpty() ? u"ffmpeg"_s : foundAt);
        // The item line is followed straight by the report end: no thumb entry, and no second
        // item.
        QStringList expected = startLog(2) + itemLog(0, u"a.mp4 -> a.avi"_s) + ReportEndLog;
        QCOMPARE(m_view->log, expected);
        QCOMPARE(m_view->messages.size(), 1);
        const QString message = m_view->messages.constFirst();
        QVERIFY2(message.contains(u"「ffmpeg」を起動できませんでした"_s), qPrintable(message));
        QVERIFY2(message.contains(where), qPrintable(message));
        QVERIFY2(message.contains(u"No such file or directory"_s), qPrintable(message));
        QVERIFY(!m_driver->isRunning());
        const auto summary = finished.constFirst().at(0).value<BatchSummary>();
        QCOMPARE(summary.startFailure, u"No such file or directory"_s);
        // encoder.path echoes where the encoder was found, empty when it was found nowhere.
        QCOMPARE(summary.encoder.path, foundAt);
        QVERIFY(!summary.allConverted());
    }

    void emptyOutputFolderStopsAtOnce()
    {
        // An empty folder ends the batch after the start log in the abort order, before any run or
        // folder creation.
        start({u"/in/a.mp4"_s}, QString());
        QCOMPARE(m_view->log, startLog(1) + AbortLog);
        QCOMPARE(m_view->messages, QStringList{Unsupported});
        QVERIFY(m_platform->runners.isEmpty());
        QVERIFY(m_platform->madePaths.isEmpty());
    }

    // The conversion runs beside the thumbnail: it is stopped and what it wrote deleted before
    // the batch says it stops.
    void outputFolderThatCannotBeMadeStartsNothing()
    {
        // pathError makes creating the folder fail with that text, which the message quotes in
        // brackets.
        m_platform->pathError = u"Read-only file system"_s;
        QSignalSpy finished(m_driver, &BatchDriver::batchFinished);
        start({u"/in/a.mp4"_s, u"/in/b.mp4"_s}, u"/ro/out"_s);
        QVERIFY(m_platform->runners.isEmpty());
        // The report end follows the start log directly: no item line, since nothing started.
        QCOMPARE(m_view->log, startLog(2) + ReportEndLog);
        QCOMPARE(m_view->messages,
                 QStringList{u"保存先フォルダ /ro/out を作成できないため、変換しませんでした。\n"
                             u"(Read-only file system)"_s});
        QVERIFY(!m_driver->isRunning());
        const auto summary = finished.constFirst().at(0).value<BatchSummary>();
        QVERIFY(summary.noOutputFolder);
        QVERIFY(!summary.allConverted());
    }

    // However a run ends, only a success gives the output its name; an output from before stays
    // as it was unless a success replaces it, and the run's partial file never stays.
    void onlyASuccessTakesTheOutputName_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("existedBefore");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<QString>("reason");
        // Outcomes go into the table as ints and are compared as ints.
        const int converted = int(ItemOutcome::Converted);
        const int failed = int(ItemOutcome::Failed);
        for (const bool before : {false, true}) {
            const char *suffix = before ? ", old output there" : "";
            QTest::addRow("exit 0%s", suffix) << u"exit 0"_s << before << converted << QString();
            QTest::addRow("exit 1%s", suffix) << u"exit 1"_s << before << failed << u"boom"_s;
            // A crash reason names the signal and the first error line of the tail.
            QTest::addRow("killed from outside%s", suffix)
                << u"crash"_s << before << failed
                << u"エンコーダーが異常終了しました (SIGKILL)。最後のエラー: boom"_s;
            QTest::addRow("cancelled%s", suffix)
                << u"cancel"_s << before << int(ItemOutcome::Cancelled) << QString();
            QTest::addRow("stopped%s", suffix)
                << u"stop"_s << before << int(ItemOutcome::Stopped) << QString();
            // The partial file is removed before the run finishes, so taking the output name
            // fails.
            QTest::addRow("folder gone before the rename%s", suffix)
                << u"rename fails"_s << before << failed
                << u"出力ファイルを保存できませんでした (No such file or directory)"_s;
        }
    }
    void onlyASuccessTakesTheOutputName()
    {
        QFETCH(QString, end);
        QFETCH(bool, existedBefore);
        QFETCH(int, outcome);
        QFETCH(QString, reason);
        const QString output = u"/out/a.avi"_s;
        if (existedBefore)
            m_platform->write(output);
        QSignalSpy items(m_driver, &BatchDriver::itemFinished);
        start({u"/in/a.mp4"_s});
        // The thumbnail run fails and writes nothing, leaving only the conversion to decide the
        // item.
        m_platform->thumbnailRun()->finish(1);
        ScriptedRunner *encoder = m_platform->encoderRun();
        const QString partial = encoder->output();
        QVERIFY2(m_platform->files.contains(partial), "made before the run starts");
        m_platform->write(partial);
        // The crash row's reason is built from both tail and signal; the exit 1 row takes boom
        // from the tail alone.
        encoder->tail = u"boom\n"_s;
        encoder->signal = u"SIGKILL"_s;
        if (end == u"exit 0"_s || end == u"exit 1"_s) {
            // The last character of "exit 0" or "exit 1" gives the exit code.
            encoder->finish(end.back().digitValue());
        } else if (end == u"crash"_s) {
            encoder->finish(9, true);
        } else if (end == u"cancel"_s) {
            m_driver->cancel();
            m_platform->endKilled();
        } else if (end == u"stop"_s) {
            m_driver->stopAll();
            m_platform->endKilled();
        } else {
            m_platform->files.remove(partial); // with its folder
            encoder->finish();
        }
        QVERIFY(!m_driver->isRunning());
        QVERIFY(!m_platform->files.contains(partial));
        const bool converted = outcome == int(ItemOutcome::Converted);
        QCOMPARE(m_platform->files.contains(output), converted || existedBefore);
        // versions counts writes to a path: 1 for the old output, 2 once a success replaced it.
        if (existedBefore)
            QCOMPARE(m_platform->versions.value(output), converted ? 2 : 1);
        QCOMPARE(items.size(), 1);
        QCOMPARE(int(items.constFirst().at(1).value<ItemOutcome>()), outcome);
        QCOMPARE(items.constFirst().at(2).toString(), reason);
    }

    // Only partial files of this machine whose process has ended are taken for leftovers.
    void leftoversOfGoneRunsAreRemoved()
    {
        // Builds a name by OwnedNames::partialOutputName from a machine id, a process id and a
        // serial, placed in the given folder.
        const auto partialOf = [](const char *machine, qint64 pid, int serial,
                                  const QString &folder) -> QString {
            return folder + u'/' +
                   OwnedNames::partialOutputName({QString::fromLatin1(machine), pid}, quint64(serial));
        };
        // Only this name matches all three: this machine, process 77 which goneProcesses marks as
        // ended, and the output folder.
        const QString gone = partialOf("0000beef", 77, 3, u"/out"_s);
        // A live process, another machine, another folder, a name that merely starts like a
        // partial file and an ordinary output must all stay.
        const QStringList kept{partialOf("0000beef", 78, 1, u"/out"_s), // alive
                               partialOf("0000cafe", 77, 1, u"/out"_s), // another machine's run
                               partialOf("0000beef", 77, 4, u"/elsewhere"_s),
                               u"/out/.tevaro-partial-notes.avi"_s, u"/out/clip.avi"_s};
        m_platform->goneProcesses = {77};
        m_platform->write(gone);
        for (const QString &path : kept)
            m_platform->write(path);
        // Leftovers are cleared when the batch starts.
        start({u"/in/a.mp4"_s});
        QVERIFY(!m_platform->files.contains(gone));
        for (const QString &path : kept)
            QVERIFY2(m_platform->files.contains(path), qPrintable(path));
    }

    // One file listed twice writes one output: never two runs at once, and a cancel of the
    // second removes only its own partial file, not the output the first finished.
    void sameFileTwiceRunsOneAfterTheOther()
    {
        // Two jobs would allow two runs at once; the duplicate input still has to wait for the
        // first.
        m_driver->setJobs(2);
        QSignalSpy items(m_driver, &BatchDriver::itemFinished);
        // This start takes no progress view; with several jobs no thumbnail runs start.
        QVERIFY(m_driver->start({u"/in/a.mp4"_s, u"/in/a.mp4"_s, u"/in/b.mp4"_s}, settingsFor(u"/out"_s)));
        // One run only: the second a.mp4 waits for the first, and b.mp4 does not jump ahead of it.
        QCOMPARE(m_platform->runs(false).size(), 1);
        ScriptedRunner *first = m_platform->encoderRun();
        m_platform->write(first->output());
        first->finish();
        QVERIFY(m_platform->files.contains(u"/out/a.avi"_s));
        const QList<ScriptedRunner *> runs = m_platform->runs(false);
        QCOMPARE(runs.size(), 3); // the first's runner goes later
        // item(1) plans the same output path as the first item.
        QCOMPARE(m_driver->item(1).outputPath, u"/out/a.avi"_s);
        ScriptedRunner *second = runs.at(1);
        QVERIFY(second->running);
        // Each run writes its own partial file, even when two items share an output.
        QVERIFY(second->output() != first->output());
        m_platform->write(second->output());
        // The second run is killed directly and then ended; only its partial file goes.
        QVERIFY(second->kill());
        m_platform->endKilled();
        QVERIFY2(m_platform->files.contains(u"/out/a.avi"_s), "the finished output stays");
        QVERIFY(!m_platform->files.contains(second->output()));
        runs.at(2)->finish();
        QVERIFY(!m_driver->isRunning());
        QCOMPARE(items.size(), 3);
    }

    void onlyFilesReachTheEncoder_data()
    {
        QTest::addColumn<EntryKind>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("FIFO") << EntryKind::Fifo << u"名前付きパイプ (FIFO) です"_s;
        QTest::newRow("socket") << EntryKind::Socket << u"ソケットです"_s;
        QTest::newRow("device") << EntryKind::Device << u"デバイスファイルです"_s;
    }
    void onlyFilesReachTheEncoder()
    {
        QFETCH(EntryKind, kind);
        QFETCH(QString, reason);
        // kinds marks this one path as a non-regular entry of the given kind.
        m_platform->kinds.insert(u"/in/pipe.mp4"_s, kind);
        QSignalSpy finished(m_driver, &BatchDriver::batchFinished);
        start({u"/in/a.mp4"_s, u"/in/pipe.mp4"_s});
        m_platform->thumbnailRun()->finish();
        m_platform->encoderRun()->finish();
        QVERIFY(!m_driver->isRunning());
        // One conversion and one thumbnail run in all: pipe.mp4 gets neither.
        QCOMPARE(m_platform->runs(false).size(), 1);
        QCOMPARE(m_platform->runs(true).size(), 1);
        QCOMPARE(m_view->messages,
                 QStringList{u"次のファイルは通常のファイルではないため、変換しませんでした。\npipe.mp4: "_s +
                             reason});
        const auto summary = finished.constFirst().at(0).value<BatchSummary>();
        // The entry is counted apart from failures, yet allConverted is still false.
        QCOMPARE(summary.skippedNotFiles.size(), 1);
        QVERIFY(!summary.allConverted());
    }

    // A folder where no file can be made: the item fails with the folder's reason, unstarted.
    void partialFileThatCannotBeMade()
    {
        // createError makes creating each partial file fail, so no run starts and both items are
        // listed with the folder's reason.
        m_platform->createError = u"Read-only file system"_s;
        start({u"/in/a.mp4"_s, u"/in/b.mp4"_s});
        QVERIFY(!m_driver->isRunning());
        QVERIFY(m_platform->runners.isEmpty());
        QCOMPARE(m_view->messages,
                 QStringList{u"次のファイルは変換できませんでした。\n"
                             u"a.mp4: 出力フォルダに書き込めません (Read-only file system)\n"
                             u"b.mp4: 出力フォルダに書き込めません (Read-only file system)"_s});
    }

    // A stop for the program's end shows nothing and removes what the runs wrote.
    void silentStopShowsNothing()
    {
        start({u"/in/a.mp4"_s, u"/in/b.mp4"_s});
        const QString partial = m_platform->encoderRun()->output();
        // stopAll returns true when it has something to stop; the batch keeps running until the
        // killed runs end.
        QVERIFY(m_driver->stopAll(BatchDriver::StopNotice::Silent));
        QVERIFY(m_driver->isRunning());
        m_platform->endKilled();
        QVERIFY(!m_driver->isRunning());
        QVERIFY(!m_platform->files.contains(partial));
        // A silent stop leaves out both the message and the beep.
        QVERIFY(m_view->messages.isEmpty());
        QVERIFY(!m_view->log.contains(u"beep"_s));
        // A second stop finds nothing running and returns false.
        QVERIFY(!m_driver->stopAll(BatchDriver::StopNotice::Silent));
    }

    void unreadablePictureStopsTheBatch()
    {
        // The view fails to load any picture it is given.
        m_view->thumbnailLoads = false;
        start({u"/in/a.mp4"_s, u"/in/b.mp4"_s});
        ScriptedRunner *encoder = m_platform->encoderRun();
        m_platform->write(encoder->output());
        m_platform->write(Thumbnail);
        m_platform->thumbnailRun()->finish();
        // The failed load kills the running conversion, but the abort waits for its end.
        QVERIFY(encoder->killed);
        QVERIFY2(!m_view->log.contains(u"message"_s), "the message waits for the run to end");
        m_platform->endKilled();
        QCOMPARE(m_view->log, startLog(2) + itemLog(0, u"a.mp4 -> a.avi"_s) +
                                  QStringList{u"thumb "_s + Thumbnail} + AbortLog);
        QCOMPARE(m_view->messages, QStringList{Unsupported});
        QVERIFY(!m_platform->files.contains(u"/out/a.avi"_s));
        QVERIFY(!m_platform->files.contains(encoder->output()));
        // Item b never starts: one conversion and one thumbnail run in all.
        QCOMPARE(m_platform->runs(false).size(), 1);
        QCOMPARE(m_platform->runs(true).size(), 1);
    }

    void noPictureWhenTheRunWritesNone()
    {
        start({u"/in/a.mp4"_s});
        // The thumbnail run fails without writing a picture, so no thumb entry is logged.
        m_platform->thumbnailRun()->finish(1);
        m_platform->encoderRun()->finish();
        QVERIFY(!m_view->log.join(u'|').contains(u"thumb"_s));
    }

    void leftoverPictureThatStaysIsNeverShown()
    {
        m_platform->files.insert(Thumbnail);
        // stuck keeps the leftover picture from being removed; the driver then starts no thumbnail
        // run for the item but still converts it.
        m_platform->stuck.insert(Thumbnail);
        start({u"/in/a.mp4"_s});
        QVERIFY(m_platform->runs(true).isEmpty());
        QVERIFY(m_platform->encoderRun());
        QVERIFY(!m_view->log.join(u'|').contains(u"thumb"_s));
    }

    // An input lying at the thumbnail's path is never removed: the batch's pictures go elsewhere.
    void inputAtThePicturePathStays()
    {
        m_platform->files.insert(Thumbnail);
        start({Thumbnail});
        ScriptedRunner *thumbnail = m_platform->thumbnailRun();
        QVERIFY(thumbnail);
        // The picture goes to a numbered name beside the usual one, leaving the input untouched.
        const QString other = u"/pd/_thumb (2).jpg"_s;
        QCOMPARE(thumbnail->arguments.last(), other);
        QVERIFY(!m_platform->removed.contains(Thumbnail));
        m_platform->write(other);
        thumbnail->finish();
        m_platform->encoderRun()->finish();
        QVERIFY(m_platform->files.contains(Thumbnail));
        QVERIFY(!m_platform->removed.contains(Thumbnail));
        QVERIFY(m_view->log.contains(u"thumb "_s + other));
    }

    void collidingOutputsAndInputAsOutput()
    {
        // x.avi and y.avi in /out would be their own outputs and are skipped; /b/clip.mp4 takes
        // clip (2).avi, and the repeated /a/clip.mp4 at index 3 gets clip.avi again.
        start({u"/a/clip.mp4"_s, u"/b/clip.mp4"_s, u"/out/x.avi"_s, u"/a/clip.mp4"_s, u"/out/y.avi"_s});
        QStringList outputs;
        // Each pass finishes the current item's two runs; skipped items never get a pos entry.
        while (m_driver->isRunning()) {
            m_platform->thumbnailRun()->finish();
            outputs.append(m_driver->outputPath());
            m_platform->encoderRun()->finish();
        }
        QCOMPARE(outputs, (QStringList{u"/out/clip.avi"_s, u"/out/clip (2).avi"_s, u"/out/clip.avi"_s}));
        QVERIFY(!m_view->log.contains(u"pos 2"_s));
        QVERIFY(!m_view->log.contains(u"pos 4"_s));
        QVERIFY(m_view->log.contains(u"pos 3"_s));
        QCOMPARE(m_view->messages.size(), 1);
        QCOMPARE(
            m_view->messages.constFirst(),
            u"次のファイルは出力先が変換元と同じファイルになるため、変換しませんでした。\nx.avi\ny.avi"_s);
    }

    void failuresAreListedAtTheEnd()
    {
        start(
            {u"/in/a.mp4"_s, u"/in/b.mp4"_s, u"/in/c.mp4"_s, u"/in/d.mp4"_s, u"/in/e.mp4"_s, u"/in/f.mp4"_s});
        // Each call ends one item: its thumbnail run succeeds, then its conversion ends with the
        // given code, crash flag, tail and signal.
        const auto run = [this](int exitCode, bool crashed, const QString &tail, const QString &signal = {}) {
            m_platform->thumbnailRun()->finish();
            ScriptedRunner *encoder = m_platform->encoderRun();
            encoder->tail = tail;
            encoder->signal = signal;
            encoder->finish(exitCode, crashed);
        };
        // The expected message shows which line of each tail becomes the reason: the input error
        // for a.mp4, the first line rather than Conversion failed for d.mp4, the warning before
        // the progress lines for f.mp4.
        run(1, false, u"ffmpeg version 5\n/in/a.mp4: Invalid data found when processing input\n"_s);
        // Exit 0 with only progress lines is a success and is not listed.
        run(0, false, u"frame=  10 fps=0.0\rframe=  20 fps=0.0\r"_s);
        // A crash with no tail gets the plain abnormal-end reason, with no signal named.
        run(0, true, QString());
        run(1, false, u"Error while opening encoder\nConversion failed!\n"_s);
        // A nonzero exit with no tail is reported by its exit code, 3.
        run(3, false, QString());
        // Killed from outside after a warning, in the middle of its statistics.
        run(9, true,
            u"[mjpeg @ 0x1] Past duration 0.99 too large\n"
            u"  Stream #0:0 -> #0:0 (h264 (native) -> mjpeg (native))\n"
            u"Press [q] to stop, [?] for help\n"
            u"frame=   64 fps= 24 q=24.8 size=    1024kB time=00:00:02.56 bitrate=3276.8kbits/s speed=0.97x\r"
            u"frame=   80 fps= 24 q=24.8 size=    1280kB time=00:00:03.20 bitrate=3276.8kbits/s speed=0.97x\r"_s,
            u"SIGKILL"_s);

        // One beep and one message for the whole batch, not one per failure.
        QCOMPARE(m_view->log.count(u"beep"_s), 1);
        QCOMPARE(m_view->messages.size(), 1);
        QCOMPARE(m_view->messages.constFirst(),
                 u"次のファイルは変換できませんでした。\n"
                 u"a.mp4: /in/a.mp4: Invalid data found when processing input\n"
                 u"c.mp4: エンコーダーが異常終了しました\n"
                 u"d.mp4: Error while opening encoder\n"
                 u"e.mp4: エンコーダーが終了コード 3 で終了しました\n"
                 u"f.mp4: エンコーダーが異常終了しました (SIGKILL)。最後のエラー: "
                 u"[mjpeg @ 0x1] Past duration 0.99 too large"_s);
    }

    // A name whose bytes a process argument cannot carry reaches both runs by the platform's
    // stand-in; the window and the report name it readably.
    void oddBytesReachTheRunsByTheirStandIns()
    {
        // The input name is built from raw bytes through FileNames::decodeFileName.
        const QString input = FileNames::decodeFileName("/in/\x95\x57\x8F\x80.mp4");
        const QString output = u"/out/標準.avi"_s;
        // sliced(5) drops the leading "/out/", so the mapped partial keeps the file name under
        // /links/2/out/.
        const QString partial = m_platform->partialPath(u"/out"_s, 1);
        // processPaths maps each path to the one a process is given; the runs' arguments must use
        // the mapped paths.
        m_platform->processPaths = {{input, u"/links/1/標準.mp4"_s},
                                    {partial, u"/links/2/out/"_s + partial.sliced(5)},
                                    {Thumbnail, u"/links/3/pd/_thumb.jpg"_s}};
        const EncodeSettings settings = settingsFor(u"/out"_s);
        QVERIFY(m_driver->start({input}, settings, *m_view));

        QCOMPARE(
            m_platform->thumbnailRun()->arguments,
            EncoderCommand::buildThumbnailArguments(u"/links/1/標準.mp4"_s, u"/links/3/pd/_thumb.jpg"_s));
        QCOMPARE(m_platform->encoderRun()->arguments,
                 EncoderCommand::buildEncodeArguments(settings, u"/links/1/標準.mp4"_s,
                                                      u"/links/2/out/"_s + partial.sliced(5)));
        QVERIFY(m_view->log.contains(u"names 標準.mp4 -> 標準.avi"_s));
        // The size poll and the file checks go by the path itself.
        QCOMPARE(m_driver->inputPath(), input);
        QCOMPARE(m_driver->outputPath(), output);

        m_platform->thumbnailRun()->finish();
        // The tail names the mapped input; the report must show the input's own path instead.
        m_platform->encoderRun()->tail = u"/links/1/標準.mp4: Invalid data found when processing input"_s;
        m_platform->encoderRun()->finish(1);
        QCOMPARE(m_view->messages,
                 QStringList{u"次のファイルは変換できませんでした。\n"
                             u"標準.mp4: /in/標準.mp4: Invalid data found when processing input"_s});
    }

    void progressLinesAreNoReasons_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("progress");
        QTest::newRow("video")
            << u"frame=   64 fps= 24 q=24.8 size=    1024kB time=00:00:02.56 bitrate=3276.8kbits/s"_s << true;
        QTest::newRow("audio only") << u"size=     512kB time=00:00:05.00 bitrate= 838.9kbits/s speed= 50x"_s
                                    << true;
        // The closing size totals count as progress too.
        QTest::newRow("closing sizes")
            << u"video:1234kB audio:470kB subtitle:0kB other streams:0kB global headers:0kB muxing overhead: 0.1%"_s
            << true;
        QTest::newRow("error")
            << u"Error while decoding stream #0:0: Invalid data found when processing input"_s << false;
        // A file name holding size= is still an error line, not progress.
        QTest::newRow("name with size=") << u"/in/size=1.mp4: No such file or directory"_s << false;
    }
    void progressLinesAreNoReasons()
    {
        QFETCH(QString, line);
        QFETCH(bool, progress);
        // isProgressLine decides which lines are passed over when a failure reason is chosen.
        QCOMPARE(BatchReport::isProgressLine(line), progress);
    }

    // Several items at once: each its own run, the planned outputs, a failure stopping nothing.
    void severalJobsAtOnce()
    {
        m_driver->setJobs(2);
        // These extra arguments come before the built encode arguments.
        m_driver->setExtraEncoderArguments({u"-progress"_s, u"pipe:1"_s, u"-nostats"_s});
        // Each run then reads standard output, whose lines come back as itemOutputLine.
        m_driver->setReadEncoderOutput(true);
        QSignalSpy started(m_driver, &BatchDriver::itemStarted);
        QSignalSpy items(m_driver, &BatchDriver::itemFinished);
        QSignalSpy outputLines(m_driver, &BatchDriver::itemOutputLine);
        QSignalSpy errorLines(m_driver, &BatchDriver::itemErrorLine);
        QSignalSpy finished(m_driver, &BatchDriver::batchFinished);
        const QStringList inputs{u"/a/clip.mp4"_s, u"/b/clip.mp4"_s, u"/in/c.mp4"_s, u"/out/d.avi"_s,
                                 u"/in/e.mp4"_s};
        // d.avi exists in /out and, as an input, would be its own output.
        m_platform->files.insert(u"/out/d.avi"_s);
        const EncodeSettings settings = settingsFor(u"/out"_s);
        QVERIFY(m_driver->start(inputs, settings));

        QVERIFY2(m_platform->runs(true).isEmpty(), "no pictures with several jobs");
        QList<ScriptedRunner *> runs = m_platform->runs(false);
        QCOMPARE(runs.size(), 2);
        QCOMPARE(runs.at(0)->arguments,
                 QStringList({u"-progress"_s, u"pipe:1"_s, u"-nostats"_s}) +
                     EncoderCommand::buildEncodeArguments(settings, inputs.at(0), runs.at(0)->output()));
        // itemStarted's third argument is the output path: the two clip.mp4 inputs get clip.avi
        // and clip (2).avi.
        QCOMPARE(started.at(0).at(2).toString(), u"/out/clip.avi"_s);
        QCOMPARE(started.at(1).at(2).toString(), u"/out/clip (2).avi"_s);
        QVERIFY(runs.at(0)->readsOutput());
        runs.at(1)->say("Duration: 00:00:09.00, start: 0.000000");
        // say with true writes to standard output, without it to standard error, as the two
        // signals show.
        runs.at(1)->say("out_time_us=1000000", true);
        // The first argument of the line signals is the item index, 1 for the second run.
        QCOMPARE(errorLines.constFirst().at(0).toInt(), 1);
        QCOMPARE(errorLines.constFirst().at(1).toByteArray(),
                 QByteArray("Duration: 00:00:09.00, start: 0.000000"));
        QCOMPARE(outputLines.constFirst().at(1).toByteArray(), QByteArray("out_time_us=1000000"));

        // The second job fails; the first still runs, and the next item takes the free place.
        runs.at(1)->tail = u"boom\n"_s;
        runs.at(1)->finish(1);
        runs = m_platform->runs(false);
        // The failed run frees one place, and exactly one more run starts: c.
        QCOMPARE(runs.size(), 3);
        QVERIFY(runs.at(0)->running);
        QCOMPARE(started.at(2).at(2).toString(), u"/out/c.avi"_s);
        runs.at(2)->finish();
        // d.avi is its own output: skipped, and e starts at once.
        runs = m_platform->runs(false);
        QCOMPARE(runs.size(), 4);
        QCOMPARE(started.at(3).at(2).toString(), u"/out/e.avi"_s);
        runs.at(0)->finish();
        QVERIFY(m_driver->isRunning());
        runs.at(3)->finish();
        QVERIFY(!m_driver->isRunning());

        // Four items started but five finished: the skipped d.avi ends without starting.
        QCOMPARE(started.size(), 4);
        QCOMPARE(items.size(), 5);
        QCOMPARE(finished.size(), 1);
        const auto summary = finished.constFirst().at(0).value<BatchSummary>();
        QCOMPARE(summary.total, 5);
        QCOMPARE(summary.converted, 3);
        QCOMPARE(summary.failures.size(), 1);
        QCOMPARE(summary.failures.constFirst().inputPath, inputs.at(1));
        QCOMPARE(summary.failures.constFirst().reason, u"boom"_s);
        QCOMPARE(summary.skippedForSafety.size(), 1);
        // skippedForSafety records the input's index, 3 for d.avi.
        QCOMPARE(summary.skippedForSafety.constFirst().index, 3);
        QVERIFY(!summary.allConverted());
    }

    // An output that cannot fit is stopped as soon as the encoder has named the input's length,
    // before it writes; the batch goes on. Two runs at once: what the first will still write is
    // not free for the second.
    void outputsThatCannotFit_data()
    {
        QTest::addColumn<OutputVolume::Kind>("kind");
        QTest::addColumn<qint64>("free");            // -1: not known; -2: one and a half outputs of 10 s
        QTest::addColumn<QByteArrayList>("lengths"); // the duration each of the two runs prints
        QTest::addColumn<QList<bool>>("stopped");
        QTest::addColumn<QString>("reason");

        // The two reasons checked: one for the FAT32 file size limit, one for too little free
        // space.
        const QString fat = u"FAT32 の 4 GB 上限を超えます"_s;
        const QString full = u"保存先の空き容量が足りません"_s;
        const QByteArray tenHours = "10:00:00.00";
        const QByteArray tenSeconds = "00:00:10.00";
        // On FAT the ten-hour output is past the size limit and stopped; the ten-second one runs.
        QTest::newRow("FAT, ten hours")
            << OutputVolume::Kind::Fat << qint64(-1) << QByteArrayList{tenHours, tenSeconds}
            << QList<bool>{true, false} << fat;
        // On exFAT neither run is stopped for its length.
        QTest::newRow("exFAT, ten hours")
            << OutputVolume::Kind::ExFat << qint64(-1) << QByteArrayList{tenHours, tenHours}
            << QList<bool>{false, false} << QString();
        // With 1,000,000 bytes free the ten-second output does not fit, while a tenth of a second
        // does.
        QTest::newRow("too little free space")
            << OutputVolume::Kind::Ordinary << qint64(1000000) << QByteArrayList{tenSeconds, "00:00:00.10"}
            << QList<bool>{true, false} << full;
        // N/A gives no length to predict from, so nothing is stopped even with zero bytes free.
        QTest::newRow("length not known")
            << OutputVolume::Kind::Fat << qint64(0) << QByteArrayList{"N/A", "N/A"}
            << QList<bool>{false, false} << QString();
        // Free space is one and a half ten-second outputs: the first fits, and the second is
        // stopped because what the first will still write counts as taken.
        QTest::newRow("what the other run will still write is taken")
            << OutputVolume::Kind::Ordinary << qint64(-2) << QByteArrayList{tenSeconds, tenSeconds}
            << QList<bool>{false, true} << full;
    }
    void outputsThatCannotFit()
    {
        QFETCH(OutputVolume::Kind, kind);
        QFETCH(qint64, free);
        QFETCH(QByteArrayList, lengths);
        QFETCH(QList<bool>, stopped);
        QFETCH(QString, reason);

        const EncodeSettings settings = settingsFor(u"/out"_s);
        // The predictor's size for the inputs that print 00:00:10.00, used to set the -2 row's
        // free space.
        const qint64 tenSeconds = SizePredictor(settings).predictedBytes(10000000, 2);
        m_platform->volume.kind = kind;
        // If tenSeconds were 1000 bytes, free would be 1000 * 3 / 2 = 1500.
        m_platform->free = free == -2 ? tenSeconds * 3 / 2 : free;
        m_driver->setJobs(2);
        QSignalSpy finished(m_driver, &BatchDriver::batchFinished);
        const QStringList inputs{u"/in/a.mp4"_s, u"/in/b.mp4"_s, u"/in/c.mp4"_s};
        QVERIFY(m_driver->start(inputs, settings));
        QList<ScriptedRunner *> runs = m_platform->runs(false);
        QCOMPARE(runs.size(), 2);
        const QStringList outputs{u"/out/a.avi"_s, u"/out/b.avi"_s};
        QStringList partials;
        for (int i = 0; i < 2; ++i) {
            partials.append(runs.at(i)->arguments.last());
            // Each partial file already holds 4096 bytes when the length is read.
            m_platform->sizes.insert(partials.last(), 4096); // the container's header
            runs.at(i)->say("Input #0, mov,mp4,m4a,3gp,3g2,mj2, from 'x.mp4':");
            runs.at(i)->say("  Duration: " + lengths.at(i) + ", start: 0.000000, bitrate: 1 kb/s");
            runs.at(i)->say("  Stream #0:1: Audio: aac (LC), 48000 Hz, stereo, fltp, 128 kb/s");
            // The decision is checked once the listing reaches Stream mapping.
            runs.at(i)->say("Stream mapping:");
            QCOMPARE(runs.at(i)->killed, stopped.at(i));
        }
        // Ends the stopped runs, so their items settle as failures.
        m_platform->endKilled();
        // The batch goes on with the next input.
        for (int round = 0; round < 3 && m_driver->isRunning(); ++round) {
            for (ScriptedRunner *run : m_platform->runs(false)) {
                if (run->running)
                    run->finish();
            }
        }
        QVERIFY(!m_driver->isRunning());
        // Three conversions in all: c starts in a freed place whether or not a run was stopped.
        QCOMPARE(m_platform->runners.size(), 3);

        const auto summary = finished.constFirst().at(0).value<BatchSummary>();
        QStringList stoppedInputs;
        for (int i = 0; i < 2; ++i) {
            if (stopped.at(i))
                stoppedInputs.append(inputs.at(i));
            // A stopped run leaves no output; the partial file is gone either way.
            QCOMPARE(m_platform->files.contains(outputs.at(i)), !stopped.at(i));
            QVERIFY(!m_platform->files.contains(partials.at(i)));
        }
        QCOMPARE(summary.failures.size(), stoppedInputs.size());
        QCOMPARE(summary.converted, 3 - int(stoppedInputs.size()));
        for (const BatchSummary::Entry &failure : std::as_const(summary.failures)) {
            QVERIFY(stoppedInputs.contains(failure.inputPath));
            QVERIFY2(failure.reason.contains(reason), qPrintable(failure.reason));
        }
    }

    // A run that has ended on its own before its length was read keeps its result.
    void runThatEndedKeepsItsResult()
    {
        // With no free space at all a live run would be stopped once its length is read.
        m_platform->free = 0;
        QSignalSpy finished(m_driver, &BatchDriver::batchFinished);
        start({u"/in/a.mp4"_s});
        ScriptedRunner *run = m_platform->encoderRun();
        run->running = false; // its lines are read after it has gone
        run->say("  Duration: 00:00:10.00, start: 0.000000, bitrate: 1 kb/s");
        run->say("Stream mapping:");
        run->finish();
        const auto summary = finished.constFirst().at(0).value<BatchSummary>();
        QCOMPARE(summary.converted, 1);
        QVERIFY(m_platform->files.contains(u"/out/a.avi"_s));
    }

    // On a card's file system the outputs whose names changed are named at the end.
    void renamedOutputsAreReported()
    {
        // On exFAT characters the file system refuses in names are replaced by full-width forms,
        // as the expected names show.
        m_platform->volume.kind = OutputVolume::Kind::ExFat;
        QSignalSpy started(m_driver, &BatchDriver::itemStarted);
        QSignalSpy finished(m_driver, &BatchDriver::batchFinished);
        m_driver->setThumbnails(false);
        start({u"/in/a:b?.mp4"_s, u"/in/c.mp4"_s, u"/in/d|e.mp4"_s});
        QList<ScriptedRunner *> runs;
        for (int i = 0; i < 3; ++i) {
            runs.append(m_platform->encoderRun());
            // The third item fails with exit 1.
            runs.last()->finish(i == 2 ? 1 : 0);
        }
        QVERIFY(m_platform->files.contains(u"/out/a：b？.avi"_s));
        QVERIFY(m_platform->files.contains(u"/out/c.avi"_s));
        QCOMPARE(started.at(2).at(2).toString(), u"/out/d｜e.avi"_s);
        const auto summary = finished.constFirst().at(0).value<BatchSummary>();
        QCOMPARE(summary.renamed.size(), 1); // the failed one wrote nothing to name
        QCOMPARE(summary.renamed.constFirst().inputPath, u"/in/a:b?.mp4"_s);
        // For a renamed entry, reason holds the new output name.
        QCOMPARE(summary.renamed.constFirst().reason, u"a：b？.avi"_s);
        QVERIFY2(m_view->messages.constFirst().contains(u"a:b?.mp4 -> a：b？.avi"_s),
                 qPrintable(m_view->messages.constFirst()));
    }

    void skipExistingLeavesOutputsAlone()
    {
        // An existing output is left as it is and its item skipped.
        m_driver->setSkipExisting(true);
        m_platform->write(u"/out/a.avi"_s);
        QSignalSpy items(m_driver, &BatchDriver::itemFinished);
        QSignalSpy finished(m_driver, &BatchDriver::batchFinished);
        start({u"/in/a.mp4"_s, u"/in/b.mp4"_s});
        // Only b gets a conversion run.
        QCOMPARE(m_platform->runs(false).size(), 1);
        QCOMPARE(m_driver->outputPath(), u"/out/b.avi"_s);
        m_platform->thumbnailRun()->finish();
        m_platform->encoderRun()->finish();
        QCOMPARE(items.constFirst().at(1).value<ItemOutcome>(), ItemOutcome::SkippedExisting);
        const auto summary = finished.constFirst().at(0).value<BatchSummary>();
        QCOMPARE(summary.skippedExisting.size(), 1);
        QVERIFY2(summary.allConverted(), "a skipped existing output is no failure");
        // 1: the old output was never written again.
        QCOMPARE(m_platform->versions.value(u"/out/a.avi"_s), 1);
    }

    // Ctrl+C: every run killed, what they wrote deleted, the summary marked, nothing more started.
    void stopAllEndsTheBatch()
    {
        m_driver->setJobs(3);
        m_platform->write(u"/out/c.avi"_s); // there before; its run never wrote
        QSignalSpy finished(m_driver, &BatchDriver::batchFinished);
        QVERIFY(
            m_driver->start({u"/in/a.mp4"_s, u"/in/b.mp4"_s, u"/in/c.mp4"_s, u"/in/d.mp4"_s, u"/in/e.mp4"_s},
                            settingsFor(u"/out"_s)));
        QList<ScriptedRunner *> runs = m_platform->runs(false);
        QCOMPARE(runs.size(), 3);
        // a finishes and d takes its place, so four runners exist with b, c and d running.
        runs.at(0)->finish();
        const QString partialOfB = runs.at(1)->output();
        m_platform->write(partialOfB);
        QCOMPARE(m_platform->runners.size(), 4); // b, c, d running

        // The batch stays running and batchFinished waits until the killed runs end.
        m_driver->stopAll();
        QVERIFY(m_driver->isRunning());
        QVERIFY(finished.isEmpty());
        m_platform->endKilled();
        QVERIFY(!m_driver->isRunning());
        // No new run starts after the stop, so e never gets one.
        QCOMPARE(m_platform->runners.size(), 4);
        QVERIFY(m_platform->files.contains(u"/out/a.avi"_s));
        QVERIFY(!m_platform->files.contains(u"/out/b.avi"_s));
        QVERIFY(!m_platform->files.contains(partialOfB));
        // c's earlier file is untouched.
        QCOMPARE(m_platform->versions.value(u"/out/c.avi"_s), 1);
        const auto summary = finished.constFirst().at(0).value<BatchSummary>();
        // interrupted marks the stop; the stopped items do not count as failures.
        QVERIFY(summary.interrupted);
        QCOMPARE(summary.converted, 1);
        QVERIFY(summary.failures.isEmpty());
    }

    // However long the batch, its runners do not pile up.
    void runnersGoAwayOverALongBatch()
    {
        // Four jobs over 1000 inputs, finishing one running runner per pass.
        m_driver->setJobs(4);
        QStringList inputs;
        for (int i = 0; i < 1000; ++i)
            inputs.append(u"/in/clip%1.mp4"_s.arg(i));
        QVERIFY(m_driver->start(inputs, settingsFor(u"/out"_s)));
        int most = 0;
        while (m_driver->isRunning()) {
            const QList<ScriptedRunner *> running = m_platform->runs(false);
            QVERIFY(!running.isEmpty());
            for (ScriptedRunner *runner : running) {
                if (runner->running) {
                    runner->finish();
                    break;
                }
            }
            // Processing deferred deletes releases runners scheduled with deleteLater, since no
            // event loop runs here; liveRunners then counts those still alive.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            most = std::max(most, m_platform->liveRunners());
        }
        // No more than the four jobs' runners were ever alive at a check.
        QVERIFY2(most <= 4, qPrintable(QString::number(most)));
        // runners records every runner made: one per input.
        QCOMPARE(m_platform->runners.size(), 1000);
    }
};

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestBatchDriver)
#include "tst_batch_driver.moc"
