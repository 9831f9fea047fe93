/*
 * Drives the real MainWindow from the keyboard and checks that each key, sent to a control chosen
 * by its object name, does what the matching mouse action does. keyboardWalk puts one clip on the
 * command line and swaps the file and folder pickers for lambdas that record which one was asked
 * for. It then focuses the named control and sends a single key sequence; the effect string picks
 * which check runs afterwards. The two progress-window tests start a batch and move the fake
 * thumbnail and encoder runs by hand. They check where keys land and that the progress window
 * refuses to close while the batch runs.
 */
#include <QApplication>
#include <QListView>
#include <QSignalSpy>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>

#include "support/file_bytes.h"
#include "support/in_memory_batch_platform.h"
#include "support/main_window_fixture.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"
#include "ui/widgets/browse_edit.h"
#include "ui/widgets/digit_bar.h"
#include "ui/widgets/fade_button.h"
#include "ui/widgets/multi_column_combo_box.h"

using namespace Qt::StringLiterals;

// Everything the mouse does, done from the keyboard on the real window: the key, the control
// that has the focus, and what must follow.

namespace {

// Finds a control among the window's descendants by object name and returns null when none
// matches; callers check for that null with QVERIFY.
QWidget *named(QWidget *window, const QString &name)
{
    return window->findChild<QWidget *>(name);
}

// Starts at the focus widget and walks up to the first ancestor whose object name is set. A focus
// held by an unnamed inner part of a composite control therefore reports the named control. The
// result is null when nothing has focus or no ancestor is named.
QWidget *focusedControl()
{
    QWidget *focused = QApplication::focusWidget();
    // The folder edit takes the focus in its inner line edit.
    while (focused && focused->objectName().isEmpty())
        focused = focused->parentWidget();
    return focused;
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT

private slots:
    // Test mode points QStandardPaths at test-only locations, so the run never reads or writes the
    // user's real ones.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void keyboardWalk_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::addColumn<QKeySequence>("key");
        QTest::addColumn<QString>("effect");
        // The effect string is a small command. "focus X" expects X to hold the focus afterwards,
        // "DigitBarN v" and "TrackBarN v" expect that control to hold value v, and single words
        // select a fixed check below.
        QTest::newRow("Tab after the last value control")
            << u"TrackBar2"_s << QKeySequence(Qt::Key_Tab) << u"focus Button10"_s;
        QTest::newRow("Shift+Tab back to it")
            << u"Button10"_s << QKeySequence(Qt::SHIFT | Qt::Key_Backtab) << u"focus TrackBar2"_s;
        QTest::newRow("Space on the start button")
            << u"Button10"_s << QKeySequence(Qt::Key_Space) << u"batch"_s;
        QTest::newRow("Enter on the start button")
            << u"Button10"_s << QKeySequence(Qt::Key_Return) << u"batch"_s;
        QTest::newRow("Enter on Del") << u"Button5"_s << QKeySequence(Qt::Key_Return) << u"cleared"_s;
        QTest::newRow("Space on Del") << u"Button5"_s << QKeySequence(Qt::Key_Space) << u"cleared"_s;
        QTest::newRow("Delete on the list") << u"ListBox1"_s << QKeySequence(Qt::Key_Delete) << u"cleared"_s;
        // Delete while the folder edit has the focus must leave the list alone, unlike Delete on
        // the list itself.
        QTest::newRow("Delete in the folder edit")
            << u"C1_03"_s << QKeySequence(Qt::Key_Delete) << u"nothing"_s;
        QTest::newRow("Enter on info.") << u"Button4"_s << QKeySequence(Qt::Key_Return) << u"information"_s;
        QTest::newRow("Space on ?") << u"Button3"_s << QKeySequence(Qt::Key_Space) << u"guide"_s;
        QTest::newRow("F1 on a digit bar") << u"DigitBar2"_s << QKeySequence(Qt::Key_F1) << u"guide"_s;
        QTest::newRow("Enter on _") << u"Button2"_s << QKeySequence(Qt::Key_Return) << u"minimized"_s;
        QTest::newRow("Enter on ×") << u"Button1"_s << QKeySequence(Qt::Key_Return) << u"closed"_s;
        QTest::newRow("Ctrl+Q in the preset list")
            << u"C2_00"_s << QKeySequence(Qt::CTRL | Qt::Key_Q) << u"closed"_s;
        QTest::newRow("Ctrl+O on a slider")
            << u"TrackBar1"_s << QKeySequence(Qt::CTRL | Qt::Key_O) << u"files added"_s;
        QTest::newRow("Ctrl+Shift+O on a button")
            << u"Button5"_s << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_O) << u"folder added"_s;
        // The expected values for PageUp, PageDown, Home and End are measured from the values that
        // preset row 1 sets, since C0=1 is restored first.
        QTest::newRow("PageUp on the video bitrate")
            << u"DigitBar2"_s << QKeySequence(Qt::Key_PageUp) << u"DigitBar2 2548"_s;
        QTest::newRow("PageDown on the frame rate")
            << u"DigitBar1"_s << QKeySequence(Qt::Key_PageDown) << u"DigitBar1 25"_s;
        QTest::newRow("Home on the audio bitrate")
            << u"DigitBar3"_s << QKeySequence(Qt::Key_Home) << u"DigitBar3 64"_s;
        QTest::newRow("End on the sample rate")
            << u"TrackBar1"_s << QKeySequence(Qt::Key_End) << u"TrackBar1 1"_s;
        // Down moves the preset list from row 1 to row 2, and the check below also confirms that
        // row 2 was applied.
        QTest::newRow("Down in the preset list") << u"C2_00"_s << QKeySequence(Qt::Key_Down) << u"preset 2"_s;
    }
    void keyboardWalk()
    {
        QFETCH(QString, focused);
        QFETCH(QKeySequence, key);
        QFETCH(QString, effect);

        QTemporaryDir media;
        const QString clip = media.filePath(u"clip.mp4"_s);
        QVERIFY(touch(clip));
        QVERIFY(QDir(media.path()).mkdir(u"more"_s));
        QVERIFY(touch(media.filePath(u"more/b.mp4"_s)));
        // C0=1 in [SET1] selects preset row 1, so every row of this test starts from the same
        // control values.
        MainWindowFixture fixture({.settings = "[SET1]\nC0=1\n", .arguments = {clip}});
        MainWindow &window = fixture.window();
        QStringList asked;
        // The pickers are replaced so that Ctrl+O and Ctrl+Shift+O open no dialog. asked records
        // which picker ran. The file picker returns b.mp4 directly and the folder picker returns
        // its folder, so both must end with the same two-entry list.
        window.setInputPickers(
            [&](QWidget *, const QString &) {
                asked.append(u"files"_s);
                return QStringList{media.filePath(u"more/b.mp4"_s)};
            },
            [&](QWidget *, const QString &) {
                asked.append(u"folder"_s);
                return QStringList{media.filePath(u"more"_s)};
            });
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        // Every row starts from a finished startup with only the clip listed, so any later change
        // comes from the key alone.
        QVERIFY(window.startupDone());
        QCOMPARE(listed(window), QStringList{clip});

        QWidget *control = named(&window, focused);
        QVERIFY(control);
        // TabFocusReason gives the focus as a Tab would. focusedControl must then report the same
        // control, which fails if the named control refuses the focus.
        control->setFocus(Qt::TabFocusReason);
        QCOMPARE(focusedControl(), control);
        // The key goes to the actual focus widget, which may be an inner child of the control, as
        // a real key press would.
        QTest::keySequence(QApplication::focusWidget(), key);

        if (effect.startsWith(u"focus "_s)) {
            // mid(6) drops the "focus " prefix and leaves the expected object name.
            QCOMPARE(focusedControl()->objectName(), effect.mid(6));
        } else if (effect == u"batch"_s) {
            // A started batch shows three things: the main window disabled, the progress window
            // visible, and a thumbnail run recorded by the fake platform.
            QVERIFY(!window.isEnabled());
            QVERIFY(window.progressWindow().isVisible());
            QVERIFY(fixture.platform().thumbnailRun());
        } else if (effect == u"cleared"_s) {
            QVERIFY(listed(window).isEmpty());
            // The focus stays on a control the user sees.
            QVERIFY(QApplication::focusWidget());
            QVERIFY(QApplication::focusWidget()->objectName() != u"ListBox1"_s);
        } else if (effect == u"nothing"_s) {
            QCOMPARE(listed(window), QStringList{clip});
        } else if (effect == u"information"_s) {
            QCOMPARE(fixture.launcher().opened.size(), 1);
            // Only the URL's path is checked here.
            QCOMPARE(fixture.launcher().opened.constFirst().path(), u"/info.php"_s);
        } else if (effect == u"guide"_s) {
            QCOMPARE(fixture.launcher().opened,
                     QList<QUrl>{QUrl::fromLocalFile(fixture.folder().filePath(u"Readme.txt"_s))});
        } else if (effect == u"minimized"_s) {
            QTRY_VERIFY(window.isMinimized());
        } else if (effect == u"closed"_s) {
            // Closing hides the window and saves the settings; the presence of "C11=" in the
            // settings file shows that the save happened.
            QVERIFY(!window.isVisible());
            QVERIFY(fixture.folder().readFile(u"Tevaro.ini"_s).contains("C11="));
        } else if (effect == u"files added"_s) {
            QCOMPARE(asked, QStringList{u"files"_s});
            QCOMPARE(listed(window), QStringList({clip, media.filePath(u"more/b.mp4"_s)}));
        } else if (effect == u"folder added"_s) {
            QCOMPARE(asked, QStringList{u"folder"_s});
            QCOMPARE(listed(window), QStringList({clip, media.filePath(u"more/b.mp4"_s)}));
        } else if (effect.startsWith(u"DigitBar"_s)) {
            // section(' ', 1) takes the number after the control name; for example, "DigitBar2
            // 2548" gives 2548.
            QCOMPARE(qobject_cast<DigitBar *>(control)->value(), effect.section(u' ', 1).toInt());
        } else if (effect.startsWith(u"TrackBar"_s)) {
            QCOMPARE(qobject_cast<QSlider *>(control)->value(), effect.section(u' ', 1).toInt());
        } else if (effect == u"preset 2"_s) {
            auto *presets = qobject_cast<MultiColumnComboBox *>(control);
            QCOMPARE(presets->currentIndex(), 2);
            // Chosen from the keyboard, the preset is applied as a click would apply it.
            QCOMPARE(fixture.controls().frameRateBar()->value(), 24);
        } else {
            // An unknown effect string fails the row instead of letting it pass without a check.
            QFAIL(qPrintable(u"unknown effect "_s + effect));
        }
        // Whatever the key did, the window must not have reported an error.
        QVERIFY(fixture.errors().messages.isEmpty());
    }

    // During a batch the keys reach the progress window: Escape cancels the current file like
    // the "×", and Tab, Space and Enter reach the "×" itself.
    void progressWindowTakesTheKeys_data()
    {
        // The keys are sent one after another to whatever has the focus, and each list must end
        // with the encoder killed.
        QTest::addColumn<QList<int>>("keys");
        QTest::newRow("Escape") << QList<int>{Qt::Key_Escape};
        QTest::newRow("Tab to the ×, Space") << QList<int>{Qt::Key_Tab, Qt::Key_Space};
        QTest::newRow("Tab to the ×, Enter") << QList<int>{Qt::Key_Tab, Qt::Key_Return};
    }
    void progressWindowTakesTheKeys()
    {
        QFETCH(QList<int>, keys);
        QTemporaryDir media;
        const QString clip = media.filePath(u"clip.mp4"_s);
        QVERIFY(touch(clip));
        MainWindowFixture fixture({.arguments = {clip}});
        MainWindow &window = fixture.window();
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        fixture.controls().startButton()->setFocus(Qt::TabFocusReason);
        // Space on the start button starts the batch. The progress window then becomes the active
        // window, and QTRY_COMPARE waits for that.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        ProgressWindow &progress = window.progressWindow();
        QTRY_COMPARE(QApplication::activeWindow(), &progress);
        // Finishing the thumbnail run lets the batch start the encoder run, which the keys must
        // then cancel.
        fixture.platform().thumbnailRun()->finish();
        ScriptedRunner *encoder = fixture.platform().encoderRun();
        QVERIFY(encoder);

        for (const int key : std::as_const(keys)) {
            // With no focus widget, the key goes to the progress window itself. In both cases the
            // target must belong to the progress window, not to the disabled main window.
            QWidget *target = QApplication::focusWidget() ? QApplication::focusWidget() : &progress;
            QCOMPARE(target->window(), &progress);
            QTest::keyClick(target, Qt::Key(key));
        }
        // The cancel only kills the encoder. The main window is enabled again only after the
        // encoder's finish is reported.
        QVERIFY(encoder->killed);
        encoder->finish();
        QVERIFY(window.isEnabled());
    }

    // A window manager's close (Alt+F4) during a batch would leave no way to cancel.
    void progressWindowStaysWhileTheBatchRuns()
    {
        QTemporaryDir media;
        const QString clip = media.filePath(u"clip.mp4"_s);
        QVERIFY(touch(clip));
        MainWindowFixture fixture({.arguments = {clip}});
        MainWindow &window = fixture.window();
        window.show();
        sendActivation(window);
        QTest::mouseClick(fixture.controls().startButton(), Qt::LeftButton);
        ProgressWindow &progress = window.progressWindow();
        QVERIFY(progress.isVisible());
        // close() returning false means the close event was refused, and the window stays visible.
        QVERIFY(!progress.close());
        QVERIFY(progress.isVisible());
        // Only after both runs are finished does the progress window hide and the main window come
        // back enabled.
        fixture.platform().thumbnailRun()->finish();
        fixture.platform().encoderRun()->finish();
        QVERIFY(!progress.isVisible());
        QVERIFY(window.isEnabled());
    }
};

QTEST_MAIN(TestKeyboard)
#include "tst_keyboard.moc"
