/*
 * Tests MainWindow through its widgets: building it from the preset and settings files, and drops
 * feeding the sorted input list. It also covers the first activation and its retry, the batch
 * started from the start button, the output-folder edit's trailing-separator rule, saving on
 * close, and dragging the frameless window. Each test builds a MainWindowFixture and reads results
 * back through MainWindowControls and through the fixture's program folder, fake batch platform,
 * launcher and error messages. Batches are driven by hand: the test finishes the scripted
 * thumbnail run, then the encoder run, and checks the window in between. The helpers in the
 * anonymous namespace deliver drops through the window handle.
 */
#include <sys/stat.h>

#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include "core/batch/encoder_command.h"
#include "core/program/tevaro_error.h"
#include "support/file_bytes.h"
#include "support/in_memory_batch_platform.h"
#include "support/main_window_fixture.h"
#include "support/odd_names.h"
#include "support/small_disk.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"
#include "ui/widgets/bevel_panel.h"
#include "ui/widgets/browse_edit.h"
#include "ui/widgets/digit_bar.h"
#include "ui/widgets/fade_button.h"
#include "ui/widgets/multi_column_combo_box.h"

using namespace Qt::StringLiterals;

namespace {

/// Drags urls over a point of the window and drops them there, the way the window system
/// delivers a drop: to the window, which hands it to the control under the point.
void dropAt(QWidget *window, const QPoint &windowPoint, const QList<QUrl> &urls)
{
    // The mime data lives on the stack. Both events only point at it, and sendEvent delivers each
    // one before returning, so it outlives both deliveries.
    QMimeData mime;
    mime.setUrls(urls);
    // The events go to the QWindow rather than to a widget, so Qt routes them to the widget under
    // windowPoint.
    QWindow *handle = window->windowHandle();
    // The drag-enter comes first because Qt hands a drop to the widget chosen during the
    // drag-enter. A drop sent alone would find no target.
    QDragEnterEvent enter(windowPoint, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &enter);
    QDropEvent drop(windowPoint, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(handle, &drop);
}

QPoint centreOf(QWidget *window, QWidget *control)
{
    // Maps the control's centre into window coordinates, which is the space that dropAt uses.
    return control->mapTo(window, control->rect().center());
}

QList<QUrl> fileUrls(const QStringList &paths)
{
    // Wraps each local path as a file: URL, the form a drop carries.
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    return urls;
}

} // namespace

class TestMainWindow : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void missingPresetFileEndsConstruction()
    {
        QTemporaryDir dir;
        // An empty temporary program folder has no profile.txt, so building the fixture must throw
        // TevaroError; reaching QFAIL means it did not throw.
        try {
            MainWindowFixture fixture({.programFolder = dir.path()});
            QFAIL("constructed without a preset file");
        } catch (const TevaroError &error) {
            // The message must carry the full path of profile.txt inside the given folder.
            QCOMPARE(error.message(), u"ファイル %1 は開けません"_s.arg(dir.filePath(u"profile.txt"_s)));
        }
    }

    // The presets and the settings file as a user may leave them: the window opens, shows the
    // row chosen last, and draws its list, or names what is wrong.
    void hostilePresetFiles_data()
    {
        QTest::addColumn<QByteArray>("profile");
        QTest::addColumn<int>("savedRow");
        QTest::addColumn<QString>("shownName"); // empty: the first activation fails
        // The values of one preset, without its name; each row below puts a name in front of them.
        const QByteArray values = ",AVI,640x480,MJPEG,30fps,2048kbps,PCM,48000Hz,128kbps\n";
        QByteArray many;
        // The lines are named p1 to p200000, and savedRow 200000 asks for the very last one.
        for (int i = 1; i <= 200000; ++i)
            many += "p" + QByteArray::number(i) + values;
        QTest::newRow("200,000 lines, the last chosen") << many << 200000 << u"p200000"_s;
        const QByteArray huge(1024 * 1024, 'n');
        QTest::newRow("a 1 MB line chosen") << "a" + values + huge + values << 2 << QString::fromLatin1(huge);
        QTest::newRow("byte-order mark") << "\xEF\xBB\xBF\xE6\xA8\x99" + values << 1 << u"標"_s;
        QByteArray garbage(4096, '\0');
        // The bytes come from a fixed formula, so the content is the same on every run.
        for (qsizetype i = 0; i < garbage.size(); ++i)
            garbage[i] = char((i * 7919 + 13) % 251);
        // An empty shownName marks the row whose first activation must fail.
        QTest::newRow("binary garbage") << garbage << 1 << QString();
    }
    void hostilePresetFiles()
    {
        QFETCH(QByteArray, profile);
        QFETCH(int, savedRow);
        QFETCH(QString, shownName);
        // C0 in [SET1] holds the preset row to restore.
        MainWindowFixture fixture(
            {.profile = profile, .settings = "[SET1]\nC0=" + QByteArray::number(savedRow) + "\n"});
        MainWindow &window = fixture.window();
        window.show();
        sendActivation(window);
        auto *presets = fixture.controls().presetList();
        // The garbage row must give exactly one error and leave startup unfinished, so that a
        // later activation can try again.
        if (shownName.isEmpty()) {
            QCOMPARE(fixture.errors().messages.size(), 1);
            QVERIFY2(fixture.errors().messages.constFirst().contains(u"は整数ではありません"_s),
                     qPrintable(fixture.errors().messages.constFirst()));
            QVERIFY(!window.startupDone());
        } else {
            QCOMPARE(fixture.errors().messages, QStringList());
            QVERIFY(window.startupDone());
            QCOMPARE(presets->currentIndex(), savedRow);
            QCOMPARE(presets->currentCell(0), shownName);
        }
        // Whatever the content, the popup must be drawn, and the main window must be exposed again
        // after the popup closes. A list that cannot be drawn makes the wait time out.
        presets->showPopup();
        QVERIFY(QTest::qWaitForWindowExposed(presets->view()->window()));
        presets->hidePopup();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    void startsEmptyFramelessAtItsPlace()
    {
        MainWindowFixture fixture;
        MainWindow &window = fixture.window();
        QCOMPARE(window.objectName(), u"MainForm1"_s);
        QCOMPARE(window.windowTitle(), u"Tevaro"_s);
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        // Without settings, the window opens at (20, 20) with a size of 400 by 550.
        QCOMPARE(window.geometry(), QRect(20, 20, 400, 550));
        // isVisibleTo checks the hint before the window itself has been shown.
        QVERIFY(fixture.controls().dropHint()->isVisibleTo(&window));
        QVERIFY(!fixture.controls().startButton()->isEnabled());
        // No activation has happened yet, so startup is not done.
        QVERIFY(!window.startupDone());
        // Both windows carry the program's icon, not Qt's placeholder, in every size asked for.
        for (const QWidget *shown :
             {static_cast<QWidget *>(&window), static_cast<QWidget *>(&window.progressWindow())})
            for (const int size : {16, 32, 48})
                QCOMPARE(shown->windowIcon().pixmap(size).size(), QSize(size, size));
    }

    void dropsFillTheSortedList()
    {
        QTemporaryDir media;
        const QString root = media.path();
        // B.mp4 is capitalised and c.mp4 is not, so the order below shows whether case is ignored.
        QVERIFY(touch(root + u"/B.mp4"_s));
        QVERIFY(touch(root + u"/c.mp4"_s));
        QVERIFY(QDir(root).mkpath(u"Clips/sub"_s));
        QVERIFY(touch(root + u"/Clips/a.mp4"_s));
        QVERIFY(touch(root + u"/Clips/sub/b.mp4"_s));
        // An empty folder, used to show that a folder with no files adds nothing.
        QVERIFY(QDir(root).mkdir(u"empty"_s));

        MainWindowFixture fixture;
        MainWindow &window = fixture.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *hint = fixture.controls().dropHint();
        auto *start = fixture.controls().startButton();

        // An empty folder and a missing file add nothing: the hint stays, start stays off.
        dropAt(&window, centreOf(&window, hint), fileUrls({root + u"/empty"_s, root + u"/gone.mp4"_s}));
        QVERIFY(listed(window).isEmpty());
        QVERIFY(hint->isVisible());
        QVERIFY(!start->isEnabled());

        // Several items at once, one of them missing, dropped on the hint.
        dropAt(&window, centreOf(&window, hint),
               fileUrls({root + u"/c.mp4"_s, root + u"/missing.mp4"_s, root + u"/Clips"_s}));
        // Clips expands into its file a.mp4, its subfolder sub as an entry of its own, and that
        // subfolder's file b.mp4. missing.mp4 is left out.
        QCOMPARE(listed(window), QStringList({root + u"/c.mp4"_s, root + u"/Clips/a.mp4"_s,
                                              root + u"/Clips/sub"_s, root + u"/Clips/sub/b.mp4"_s}));
        QVERIFY(!hint->isVisible());
        QVERIFY(start->isEnabled());

        // Dropped on other controls, the same file twice is listed twice, in case-blind order.
        auto *list = fixture.controls().inputList();
        auto *edit = fixture.controls().outputFolderEdit();
        // One drop on the list and one on the output-folder edit. Both go to the list, giving
        // B.mp4 twice, sorted before c.mp4 in spite of the capital letter.
        dropAt(&window, centreOf(&window, list), fileUrls({root + u"/B.mp4"_s}));
        dropAt(&window, centreOf(&window, edit), fileUrls({root + u"/B.mp4"_s}));
        QCOMPARE(listed(window), QStringList({root + u"/B.mp4"_s, root + u"/B.mp4"_s, root + u"/c.mp4"_s,
                                              root + u"/Clips/a.mp4"_s, root + u"/Clips/sub"_s,
                                              root + u"/Clips/sub/b.mp4"_s}));
        // A drop on the edit must not write the file's name into the folder text.
        QVERIFY(edit->text().isEmpty() || !edit->text().contains(u"B.mp4"_s));
        // inputPaths must match the rows on display.
        QCOMPARE(fixture.controls().inputPaths(), listed(window));

        // The clear button empties the list and restores the hint.
        QTest::mouseClick(fixture.controls().clearButton(), Qt::LeftButton);
        QVERIFY(listed(window).isEmpty());
        QVERIFY(fixture.controls().inputPaths().isEmpty());
        QVERIFY(hint->isVisible());
        QVERIFY(!start->isEnabled());
    }

    // A file manager sends such names percent-encoded byte by byte; the list shows them readably
    // and keeps their bytes for the batch.
    void dropOfOddNamesListsThemReadably()
    {
        QTemporaryDir media;
        // The root and the names are kept as bytes, so the files are made from raw name bytes
        // rather than from a QString.
        const QByteArray root = QFile::encodeName(media.path()) + '/';
        const QByteArray inFolder = ShiftJisFolder + '/' + ShiftJisName;
        // ::mkdir on the raw bytes makes the odd folder, and a zero result confirms that it exists
        // under exactly those bytes.
        QCOMPARE(::mkdir(QByteArray(root + ShiftJisFolder).constData(), 0700), 0);
        for (const QByteArray &name : {ShiftJisName, InvalidName, inFolder})
            QVERIFY(writeExact(FileNames::decodeFileName(QByteArray(root + name)), {}));
        QList<QUrl> urls;
        for (const QByteArray &name : {ShiftJisName, InvalidName, ShiftJisFolder})
            urls.append(QUrl::fromEncoded("file://" + QByteArray(root + name).toPercentEncoding("/")));

        MainWindowFixture fixture;
        MainWindow &window = fixture.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        dropAt(&window, centreOf(&window, fixture.controls().inputList()), urls);

        const QString path = media.path();
        QCOMPARE(listed(window),
                 QStringList({path + u"/a\\xFF.mp4"_s, path + u"/動画/標準.mp4"_s, path + u"/標準.mp4"_s}));
        QList<QByteArray> bytes;
        for (const QString &input : fixture.controls().inputPaths())
            bytes.append(FileNames::encodeFileName(input));
        // Encoded back, each listed path must give the original bytes, in the same row order as
        // the display.
        QCOMPARE(bytes, QList<QByteArray>({root + InvalidName, root + inFolder, root + ShiftJisName}));
        QVERIFY(fixture.errors().messages.isEmpty());
    }

    void everyRowShowsItsWholePath()
    {
        QTemporaryDir media;
        // The short Japanese name sorts last, after the long one.
        const QString longName = media.filePath(u"a clip whose name is far wider than the list can show, "
                                                "recorded on the first day of the summer trip.mp4"_s);
        const QString shortName = media.filePath(u"ん.mp4"_s);
        touch(longName);
        touch(shortName);
        MainWindowFixture fixture;
        MainWindow &window = fixture.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto *list = fixture.controls().inputList();
        // The short name is dropped first, so the order checked below comes from the list's own
        // sort, not from the drop order.
        dropAt(&window, centreOf(&window, list), fileUrls({shortName}));
        dropAt(&window, centreOf(&window, list), fileUrls({longName}));
        QCOMPARE(listed(window), QStringList({longName, shortName}));
        // Lets pending layout run, so the visual rectangles reflect the new rows.
        QCoreApplication::processEvents();

        const QFontMetrics metrics(list->font());
        for (int row = 0; row < list->model()->rowCount(); ++row) {
            const QModelIndex item = list->model()->index(row, 0);
            const QString text = item.data(Qt::DisplayRole).toString();
            // No row's rectangle may be narrower than its text, so no path is cut short.
            QVERIFY2(list->visualRect(item).width() >= metrics.horizontalAdvance(text), qPrintable(text));
        }
        // The long row is wider than the list, so a horizontal scroll bar must appear with some
        // range.
        QTRY_VERIFY(list->horizontalScrollBar()->isVisible());
        QVERIFY(list->horizontalScrollBar()->maximum() > 0);

        // Cleared, the list forgets the long row's width.
        QTest::mouseClick(fixture.controls().clearButton(), Qt::LeftButton);
        dropAt(&window, centreOf(&window, list), fileUrls({shortName}));
        QCOMPARE(listed(window), QStringList({shortName}));
        // After a clear, only the short name is back and the scroll bar must go. This shows that
        // the width was measured again rather than kept from the long row.
        QTRY_VERIFY(!list->horizontalScrollBar()->isVisible());
    }

    void firstActivationRunsOnce()
    {
        QTemporaryDir media;
        QVERIFY(touch(media.filePath(u"clip.mp4"_s)));
        MainWindowFixture fixture(
            {.arguments = {media.filePath(u"clip.mp4"_s), media.filePath(u"none.mp4"_s)}});
        MainWindow &window = fixture.window();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QCOMPARE(fixture.errors().messages, QStringList());
        QVERIFY(window.startupDone());
        QCOMPARE(listed(window), QStringList({media.filePath(u"clip.mp4"_s)}));
        // Without settings, the output folder starts as the program folder.
        QCOMPARE(fixture.controls().outputFolderEdit()->text(), fixture.folder().path());

        // Another window takes the focus and gives it back: nothing is read again.
        QWidget other;
        other.show();
        other.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&other));
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // A second reading of the arguments would list clip.mp4 twice, because the list keeps
        // duplicates.
        sendActivation(window);
        QCOMPARE(listed(window), QStringList({media.filePath(u"clip.mp4"_s)}));
        QVERIFY(fixture.errors().messages.isEmpty());
    }

    void failedFirstActivationRunsAgain()
    {
        // Row 1 cannot be applied; row 2 can.
        QTemporaryDir media;
        QVERIFY(touch(media.filePath(u"clip.mp4"_s)));
        // Row 1's frame rate "fast" is not a number, so applying row 1, the row chosen when there
        // are no settings, fails.
        MainWindowFixture fixture({.profile = "broken,AVI,640x480,MJPEG,fast,2048kbps,PCM,48000Hz,128kbps\n"
                                              "good,AVI,720x480,MJPEG,25fps,2048kbps,PCM,48000Hz,128kbps\n",
                                   .arguments = {media.filePath(u"clip.mp4"_s)}});
        MainWindow &window = fixture.window();
        sendActivation(window);
        QVERIFY(!window.startupDone());
        // The command line is not read when applying the preset fails, so the list stays empty.
        QCOMPARE(fixture.errors().messages, QStringList({u"'' は整数ではありません."_s}));
        QVERIFY(listed(window).isEmpty()); // the command line comes after the restore

        // The settings now choose row 2, which can be applied, so returning to the window
        // completes startup and only then reads the command line.
        fixture.folder().writeFile(u"Tevaro.ini"_s, "[SET1]\nC0=2\n");
        returnFromAnotherProgram(window);
        QVERIFY(window.startupDone());
        QCOMPARE(listed(window), QStringList({media.filePath(u"clip.mp4"_s)}));
        // The retry added no error; the single message is still the one from the first attempt.
        QCOMPARE(fixture.errors().messages.size(), 1);
    }

    // The picture's fit has no control: it comes from the settings file's own key.
    void startButtonRunsTheBatchWithTheWindowsSettings_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<PictureFit>("fit");
        // Empty settings leave the fit at Stretch, while FIT=pad under [SET2] asks for Pad.
        QTest::newRow("stretched") << QByteArray() << PictureFit::Stretch;
        QTest::newRow("bars from the settings file")
            << QByteArray("[SET2]\r\nFIT=pad\r\n") << PictureFit::Pad;
    }
    void startButtonRunsTheBatchWithTheWindowsSettings()
    {
        QFETCH(QByteArray, ini);
        QFETCH(PictureFit, fit);
        QTemporaryDir media;
        const QString clip = media.filePath(u"clip.mp4"_s);
        QVERIFY(touch(clip));
        MainWindowFixture fixture({.settings = ini, .arguments = {clip}});
        MainWindow &window = fixture.window();
        window.show();
        sendActivation(window);
        QVERIFY(window.startupDone());
        const QString output = media.filePath(u"out"_s);
        // These changes are made after startup, so the encoder arguments must come from the
        // window's current values, not from the preset alone.
        fixture.controls().outputFolderEdit()->setText(output);
        fixture.controls().frameRateBar()->setValue(12);
        fixture.controls().frameSizeSlider()->setValue(1);

        QTest::mouseClick(fixture.controls().startButton(), Qt::LeftButton);
        QVERIFY(!window.isEnabled());
        QVERIFY(window.progressWindow().isVisible());
        ScriptedRunner *thumbnail = fixture.platform().thumbnailRun();
        QVERIFY(thumbnail);
        // The encoder run starts only once the thumbnail run has finished.
        thumbnail->finish();

        ScriptedRunner *encoder = fixture.platform().encoderRun();
        QVERIFY(encoder);
        // The expected settings are built from row 1's values plus the changes made above, and
        // slider position 1 corresponds to FrameSize::Wide.
        EncodeSettings expected;
        expected.setValue(Parameter::FrameSize, ChoicePosition::of(FrameSize::Wide));
        expected.videoCodec = u"MJPEG"_s;
        expected.setValue(Parameter::FrameRate, 12);
        expected.setValue(Parameter::VideoBitrate, 2048);
        expected.setValue(Parameter::AudioBitrate, 128);
        expected.outputFolder = output;
        // The run writes a partial file, which takes the output's name when it has succeeded.
        expected.fit = fit;
        const QString partial = fixture.platform().partialPath(output, 1);
        // The arguments are compared whole against EncoderCommand's own builder, writing to the
        // partial path for the first file.
        QCOMPARE(encoder->arguments, EncoderCommand::buildEncodeArguments(expected, clip, partial));
        QVERIFY(!window.isEnabled());
        encoder->finish();
        // After success, clip.avi exists in the output folder and the partial file is gone.
        QVERIFY(fixture.platform().files.contains(output + u"/clip.avi"_s));
        QVERIFY(!fixture.platform().files.contains(partial));

        QVERIFY(window.isEnabled());
        QVERIFY(!window.progressWindow().isVisible());
        QVERIFY(fixture.errors().messages.isEmpty());
    }

    // The end is told in order, beep, message, the progress window gone, this window enabled,
    // and with the message open the event loop runs on: the box is no nested loop inside the
    // batch. A cancel that stops nothing says so while the batch goes on; a signal's end tells
    // nothing.
    void batchEndIsToldBeforeTheWindowComesBack_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("message"); // the box open once the runs are over; empty: none
        QTest::addColumn<bool>("pollWhileOpen");
        // failed: both runs exit with 1, and the encoder's tail becomes the reason printed after
        // the file name.
        QTest::newRow("a run failed")
            << u"failed"_s << u"次のファイルは変換できませんでした。\nclip.mp4: boom"_s << false;
        QTest::newRow("a picture that cannot be read")
            << u"picture"_s << u"非対応フォーマットが含まれていました。処理を中止します。"_s << true;
        QTest::newRow("a cancel after the run ended")
            << u"cancel failed"_s << u"変換を中止できませんでした。"_s << true;
        QTest::newRow("the program ends for a signal") << u"signal"_s << QString() << false;
    }
    void batchEndIsToldBeforeTheWindowComesBack()
    {
        QFETCH(QString, end);
        QFETCH(QString, message);
        QFETCH(bool, pollWhileOpen);
        QTemporaryDir media;
        const QString clip = media.filePath(u"clip.mp4"_s);
        QVERIFY(touch(clip));
        MainWindowFixture fixture({.arguments = {clip}});
        MainWindow &window = fixture.window();
        InMemoryBatchPlatform &platform = fixture.platform();
        BatchDriver &driver = fixture.driver();
        window.show();
        sendActivation(window);
        fixture.controls().outputFolderEdit()->setText(media.filePath(u"out"_s));
        QTest::mouseClick(fixture.controls().startButton(), Qt::LeftButton);
        ProgressWindow &progress = window.progressWindow();
        // What the window shows at the moment it says that the end has been told.
        QStringList whenShown;
        // Records the window's state each time batchEndShown fires. The last check expects exactly
        // one record, taken with the progress window hidden and the main window still disabled.
        connect(&window, &MainWindow::batchEndShown, &window, [&](const BatchSummary &) {
            whenShown.append(
                u"progress %1, enabled %2"_s.arg(int(progress.isVisible())).arg(int(window.isEnabled())));
        });
        // Collects the texts of visible message boxes owned by the progress window.
        const auto openBoxes = [&progress] {
            QStringList texts;
            for (const QMessageBox *box : progress.findChildren<QMessageBox *>()) {
                if (box->isVisible())
                    texts.append(box->text());
            }
            return texts;
        };
        ScriptedRunner *thumbnail = platform.thumbnailRun();
        ScriptedRunner *encoder = platform.encoderRun();
        QVERIFY(thumbnail && encoder);

        if (end == u"failed"_s) {
            thumbnail->finish(1);
            encoder->tail = u"boom\n"_s;
            encoder->finish(1);
        } else if (end == u"picture"_s) {
            // The fake run's picture is no file that the window can read.
            platform.write(platform.encoderSearchStart + u"/_thumb.jpg"_s);
            thumbnail->finish();
            // The unreadable picture makes the batch kill the encoder, and endKilled then reports
            // that killed run's end.
            QVERIFY(encoder->killed);
            platform.endKilled();
        } else if (end == u"cancel failed"_s) {
            thumbnail->finish(1);
            encoder->running = false; // gone, its end not yet reported
            // A cancel with the run already gone opens its box at once, while the driver still
            // runs and the main window stays disabled.
            ProgressWindowControls(progress).cancelButton()->click();
            QCOMPARE(openBoxes(), QStringList{message});
            QVERIFY(driver.isRunning());
            QVERIFY(!window.isEnabled());
            // Reporting the encoder's end lets the batch finish while the box is still open.
            encoder->finish();
        } else {
            // endForSignal must kill the encoder and let its end be reported before the loop below
            // runs.
            window.endForSignal();
            QVERIFY(encoder->killed);
            platform.endKilled();
            // The end for a signal ends every event loop, those to come included, until the
            // application's own loop has run once more.
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
            QCoreApplication::exec();
        }
        // Whatever the end, no run is left going once this point is reached.
        QVERIFY(!driver.isRunning());
        if (end == u"cancel failed"_s) {
            // The batch has ended meanwhile, as any batch of converted files does.
            QVERIFY(!progress.isVisible());
            QVERIFY(window.isEnabled());
            QCOMPARE(openBoxes(), QStringList{message});
        } else if (!message.isEmpty()) {
            QCOMPARE(openBoxes(), QStringList{message});
            QVERIFY(progress.isVisible());
            // pollWhileOpen says whether the size poll keeps running while the box is open: true
            // for the picture row, false for the failed run.
            QCOMPARE(ProgressWindowControls(progress).sizePoll()->isActive(), pollWhileOpen);
            QVERIFY(!window.isEnabled());
            QVERIFY2(!window.close(), "the window stays while the end is told");
            // batchEndShown has not fired yet, because it waits for the box to be closed.
            QVERIFY(whenShown.isEmpty());
        } else {
            QVERIFY(openBoxes().isEmpty());
            QVERIFY(!progress.isVisible());
            // With no box to show, the [SET] section is written to the settings file as the
            // program ends.
            QVERIFY(fixture.folder().readFile(u"Tevaro.ini"_s).contains("[SET]"));
        }
        // Accepting every box lets the end finish. Afterwards the windows are back, the poll has
        // stopped, and batchEndShown has fired exactly once.
        for (QMessageBox *box : progress.findChildren<QMessageBox *>())
            box->accept();
        QVERIFY(openBoxes().isEmpty());
        QVERIFY(!progress.isVisible());
        QVERIFY(!ProgressWindowControls(progress).sizePoll()->isActive());
        QVERIFY(window.isEnabled());
        QCOMPARE(whenShown, QStringList{u"progress 0, enabled 0"_s});
        QVERIFY(fixture.errors().messages.isEmpty());
    }

    // The rule applies once an edit is done, never to a text still being typed.
    void outputFolderTakesTypingAndLosesTrailingSeparatorsWhenDone_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("done"); // how the edit ends: Enter, focus, browse, batch, restore
        QTest::addColumn<QString>("expected");
        QTest::newRow("typed path, Enter") << u"/media/card/DCIM/"_s << u"Enter"_s << u"/media/card/DCIM"_s;
        QTest::newRow("typed path, focus leaves")
            << u"/media/card/DCIM/"_s << u"focus"_s << u"/media/card/DCIM"_s;
        QTest::newRow("several pasted, Enter") << u"/srv/video///"_s << u"Enter"_s << u"/srv/video"_s;
        QTest::newRow("inner kept") << u"/srv/a/b"_s << u"Enter"_s << u"/srv/a/b"_s;
        // A lone "/" is the root, so it keeps its separator.
        QTest::newRow("root kept") << u"/"_s << u"Enter"_s << u"/"_s;
        QTest::newRow("folder dialog") << u"/srv/chosen/"_s << u"browse"_s << u"/srv/chosen"_s;
        QTest::newRow("restored settings") << u"/srv/saved//"_s << u"restore"_s << u"/srv/saved"_s;
    }
    void outputFolderTakesTypingAndLosesTrailingSeparatorsWhenDone()
    {
        QFETCH(QString, typed);
        QFETCH(QString, done);
        QFETCH(QString, expected);
        // This is used only by the restore row, where the typed text is stored as C11 under
        // [SET2].
        const QByteArray restored = "[SET2]\nC11=" + typed.toUtf8() + "\n";
        MainWindowFixture fixture({.settings = done == u"restore"_s ? restored : QByteArray()});
        MainWindow &window = fixture.window();
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        sendActivation(window);
        auto *edit = fixture.controls().outputFolderEdit();
        // Before any editing, the text is the restored folder or, with no settings, the program
        // folder.
        QCOMPARE(edit->text(), done == u"restore"_s ? expected : fixture.folder().path());

        if (done == u"browse"_s) {
            // The folder dialog becomes a lambda that returns the row's text, so browse() takes
            // that text as the user's choice.
            edit->setFolderDialog([&typed](QWidget *, const QString &) { return typed; });
            edit->browse();
        } else if (done != u"restore"_s) {
            edit->lineEdit()->setFocus();
            // selectAll makes the typed text replace the starting folder instead of being added to
            // it.
            edit->lineEdit()->selectAll();
            QTest::keyClicks(edit->lineEdit(), typed);
            // Every character typed stays while the edit goes on; the hint follows the text.
            QCOMPARE(edit->text(), typed);
            // The tooltip already shows the trimmed form while the text itself still has its
            // separators.
            QCOMPARE(edit->toolTip(), expected);
            // Enter, or moving the focus to another control, ends the edit.
            if (done == u"Enter"_s)
                QTest::keyClick(edit->lineEdit(), Qt::Key_Return);
            else
                fixture.controls().frameRateBar()->setFocus();
        }
        QCOMPARE(edit->text(), expected);
        QCOMPARE(edit->toolTip(), expected);
        QVERIFY(fixture.errors().messages.isEmpty());
    }

    // A path still being typed when the batch starts or the window closes counts as done.
    void aBatchAndASaveReadTheFolderWithoutTrailingSeparator()
    {
        QTemporaryDir media;
        const QString clip = media.filePath(u"clip.mp4"_s);
        QVERIFY(touch(clip));
        MainWindowFixture fixture({.arguments = {clip}});
        MainWindow &window = fixture.window();
        window.show();
        sendActivation(window);
        auto *edit = fixture.controls().outputFolderEdit();
        // setText on the inner line edit sends neither Enter nor a focus change, so the edit is
        // still open when the start button is clicked.
        edit->lineEdit()->setText(media.filePath(u"out/"_s));
        QTest::mouseClick(fixture.controls().startButton(), Qt::LeftButton);
        QCOMPARE(edit->text(), media.filePath(u"out"_s));
        fixture.platform().thumbnailRun()->finish();
        // The last encoder argument is the path being written, and it must lie inside out/ with
        // only one separator.
        const QString written = fixture.platform().encoderRun()->arguments.constLast();
        QVERIFY2(written.startsWith(media.filePath(u"out/"_s)), qPrintable(written));
        fixture.platform().encoderRun()->finish();
        QVERIFY(window.isEnabled());

        edit->lineEdit()->setText(media.filePath(u"later//"_s));
        window.close();
        // C11 must hold the folder as saved on close, with both trailing slashes removed.
        const QByteArray savedFolder = "C11=" + media.filePath(u"later"_s).toUtf8() + "\n";
        QVERIFY(fixture.folder().readFile(u"Tevaro.ini"_s).contains(savedFolder));
    }

    // A position saved on a larger or a second monitor.
    void aSavedPositionOffEveryScreenComesBack()
    {
        // The saved left and top are far outside any screen.
        MainWindowFixture fixture({.settings = "[SET]\nM_LEFT=5000\nM_TOP=-4000\n"});
        MainWindow &window = fixture.window();
        window.show();
        sendActivation(window);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The window must sit against the right edge and the top of the available area. For
        // example, if right() is 1919, x is 1919 + 1 - 400 = 1520.
        QCOMPARE(window.pos(), QPoint(screen.right() + 1 - 400, screen.top()));
        // The top strip, 25 pixels high across the window's width, must lie on the screen.
        QVERIFY(screen.contains(QRect(window.pos(), QSize(400, 25))));
        QVERIFY(fixture.errors().messages.isEmpty());
    }

    void titleButtonsOpenGuideAndInformation()
    {
        // The information URL's query uses the executable name without .exe, so my.tool.exe gives
        // sn=my.tool.
        MainWindowFixture fixture({.executableName = u"my.tool.exe"_s});
        QTest::mouseClick(fixture.controls().guideButton(), Qt::LeftButton);
        QTest::mouseClick(fixture.controls().informationButton(), Qt::LeftButton);
        QCOMPARE(fixture.launcher().opened.size(), 2);
        // The guide opens Readme.txt in the program folder.
        QCOMPARE(fixture.launcher().opened.at(0),
                 QUrl::fromLocalFile(fixture.folder().path() + u"/Readme.txt"_s));
        QCOMPARE(fixture.launcher().opened.at(1).scheme(), u"http"_s);
        QCOMPARE(fixture.launcher().opened.at(1).path(), u"/info.php"_s);
        QCOMPARE(fixture.launcher().opened.at(1).query(), u"pf=w&sn=my.tool"_s);
        QVERIFY(fixture.errors().messages.isEmpty());
    }

    void closeSavesAndAFailedSaveKeepsTheWindowOpen()
    {
        // One folder serves both fixtures, so the second fixture sees what the first one saved.
        const ProgramFolder folder;
        {
            MainWindowFixture fixture({.programFolder = folder.path()});
            MainWindow &window = fixture.window();
            window.show();
            sendActivation(window);
            QTest::mouseClick(fixture.controls().closeButton(), Qt::LeftButton);
            QVERIFY(!window.isVisible());
            const QByteArray saved = folder.readFile(u"Tevaro.ini"_s);
            // C0=1 and C1=30 are the values of an untouched window; the other keys only need to be
            // present.
            for (const char *key : {"M_LEFT=", "M_TOP=", "C0=1", "C1=30", "C2=", "C3=", "C4=", "C5=", "C11="})
                QVERIFY2(saved.contains(key), key);
            QVERIFY(fixture.errors().messages.isEmpty());
        }
        // A folder where the file should be makes every save fail.
        QFile::remove(folder.filePath(u"Tevaro.ini"_s));
        QVERIFY(QDir(folder.path()).mkdir(u"Tevaro.ini"_s));
        MainWindowFixture fixture({.programFolder = folder.path()});
        MainWindow &window = fixture.window();
        window.show();
        sendActivation(window);
        window.close();
        // A failed save keeps the window open and reports one error.
        QVERIFY(window.isVisible());
        QCOMPARE(fixture.errors().messages.size(), 1);
        QVERIFY(fixture.errors().messages.first().endsWith(u"に書き込めません."_s));
        window.close(); // a later close tries again
        QCOMPARE(fixture.errors().messages.size(), 2);
    }

    // A full disk must not empty the settings on the way out.
    void aCloseOnAFullDiskKeepsTheOldSettingsAndTheWindow()
    {
        // The test is skipped on a system where a SmallDisk cannot be mounted.
        const SmallDisk disk(256);
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.whyNotMounted()));
        QFile profile(disk.filePath(u"profile.txt"_s));
        QVERIFY(profile.open(QIODevice::WriteOnly));
        profile.write(ProgramFolder::defaultProfile());
        profile.close();
        QFile ini(disk.filePath(u"Tevaro.ini"_s));
        const QByteArray before = "[SET]\nM_LEFT=40\nM_TOP=50\n[Mine]\nkeep=1\n";
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write(before);
        ini.close();
        // Once fill() succeeds, rewriting the settings file cannot succeed.
        QVERIFY(disk.fill());

        MainWindowFixture fixture({.programFolder = disk.path()});
        MainWindow &window = fixture.window();
        window.show();
        sendActivation(window);
        window.close();
        QVERIFY(window.isVisible());
        QCOMPARE(fixture.errors().messages,
                 QStringList{QDir::toNativeSeparators(ini.fileName()) + u" に書き込めません."_s});
        QVERIFY(ini.open(QIODevice::ReadOnly));
        // The old content, including the [Mine] section, must be unchanged byte for byte after the
        // failed save.
        QCOMPARE(ini.readAll(), before);
    }

    void dragsByItsSurfaceOnly_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QPoint>("by");
        QTest::addColumn<bool>("drags");
        const QPoint right(40, 30);
        const QPoint left(-40, 30);
        // Points on the window's own surface drag it; points on a control do not.
        QTest::newRow("title label") << QPoint(20, 12) << right << true;
        QTest::newRow("title strip") << QPoint(250, 12) << right << true;
        QTest::newRow("white margin") << QPoint(3, 300) << right << true;
        QTest::newRow("drop shadow") << QPoint(392, 100) << left << true;
        QTest::newRow("parameter panel") << QPoint(116, 388) << right << false;
        QTest::newRow("title button holder") << QPoint(290 + 42, 12) << left << false;
        QTest::newRow("drop hint") << QPoint(100, 80) << right << false;
        QTest::newRow("digit bar") << QPoint(16 + 24 + 20, 196 + 80) << right << false;
    }
    void dragsByItsSurfaceOnly()
    {
        QFETCH(QPoint, point);
        QFETCH(QPoint, by);
        QFETCH(bool, drags);
        MainWindowFixture fixture;
        MainWindow &window = fixture.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint start = window.pos();

        // Pressed through the window, so that the control under the point gets the press first.
        QTest::mousePress(window.windowHandle(), Qt::LeftButton, {}, point);
        QTest::mouseMove(window.windowHandle(), point + by);
        // Released where the pointer is, which is a new place in a window that has moved.
        const QPoint pointer = point + by - (window.pos() - start);
        QTest::mouseRelease(window.windowHandle(), Qt::LeftButton, {}, pointer);
        // QTRY_COMPARE waits because the move can reach the window later. A press on a control
        // must leave the window exactly where it was.
        if (drags)
            QTRY_COMPARE(window.pos(), start + by);
        else
            QCOMPARE(window.pos(), start);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
