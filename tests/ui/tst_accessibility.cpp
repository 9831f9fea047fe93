/*
 * Reads what a screen reader would learn of the main window's and progress window's controls
 * through Qt's accessibility interfaces: role, name, value and description. A fresh window is
 * built for each test from fixed settings and one command-line clip, then shown and activated so
 * that its startup has run. Two data-driven tests check each control's texts and that values
 * follow changes made through the value interface. A third test checks the progress window's texts
 * after setting its maximum, position and names.
 */
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>
#include <QStandardPaths>
#include <QTest>

#include "support/file_bytes.h"
#include "support/main_window_fixture.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"
#include "ui/widgets/accessibility.h"
#include "ui/widgets/browse_edit.h"
#include "ui/widgets/digit_bar.h"
#include "ui/widgets/fade_button.h"
#include "ui/widgets/gradient_progress_bar.h"
#include "ui/widgets/multi_column_combo_box.h"

using namespace Qt::StringLiterals;

// What a screen reader learns of every control, read through Qt's accessibility as the AT-SPI
// bridge reads it.

namespace {

// May return null for an object without an interface, which is why callers verify the result.
QAccessibleInterface *of(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

} // namespace

class TestAccessibility : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Standard paths then point to test locations, so the test does not read or write a user's
        // own files there.
        QStandardPaths::setTestModeEnabled(true);
        // Installed once, before any window is built or queried, so that queries find the
        // program's own interfaces.
        Accessibility::installInterfaces();
    }

    void init()
    {
        // The clip must exist before the window starts; QVERIFY fails the test when touch reports
        // failure.
        QVERIFY(touch(m_media.filePath(u"clip.mp4"_s)));
        // The folder in the settings ends in a slash; the folder edit's expected value in
        // everyControlNamesItself_data has none.
        m_fixture = std::make_unique<MainWindowFixture>(
            WindowOptions{.settings = "[SET1]\nC0=1\n[SET2]\nC11=/srv/videos/\n",
                          .arguments = {m_media.filePath(u"clip.mp4"_s)}});
        m_window = &m_fixture->window();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
        // The first activation takes the command-line arguments, and startupDone must be true
        // after it.
        sendActivation(*m_window);
        QVERIFY(m_window->startupDone());
    }
    // Destroys the window after each test, so that every test starts from a new one.
    void cleanup() { m_fixture.reset(); }

    void everyControlNamesItself_data()
    {
        QTest::addColumn<QString>("control"); // objectName; "C1_03 edit" is the folder edit's inner edit
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        // A null string here skips the comparison; an empty but non-null one would demand an empty
        // text.
        QTest::addColumn<QString>("value"); // null: not looked at
        QTest::addColumn<QString>("description");
        // Each row is named after its control, so a failure says which control failed.
        const auto row = [](const char *control, QAccessible::Role role, const QString &name,
                            const QString &value, const QString &description) {
            QTest::newRow(control) << QString::fromLatin1(control) << int(role) << name << value
                                   << description;
        };
        row("MainForm1", QAccessible::Window, u"Tevaro"_s, QString(), QString());
        row("Button1", QAccessible::Button, u"閉じる"_s, QString(), u"閉じる"_s);
        row("Button2", QAccessible::Button, u"最小化"_s, QString(), u"最小化"_s);
        row("Button3", QAccessible::Button, u"ユーザーズガイド"_s, QString(), u"ユーザーズガイド"_s);
        row("Button4", QAccessible::Button, u"インフォメーション"_s, QString(), u"インフォメーション"_s);
        row("ListBox1", QAccessible::List, u"変換対象ファイル"_s, QString(), u"変換対象ファイル"_s);
        row("Button5", QAccessible::Button, u"一覧をクリア"_s, QString(), u"一覧をクリア"_s);
        row("L1_00", QAccessible::StaticText, u"おまかせ-"_s, QString(), QString());
        // The expected value is the first line of the default profile with its quotes dropped and
        // a space after each comma.
        row("C2_00", QAccessible::ComboBox, u"おまかせ設定"_s,
            u"標準 4:3, AVI, 640x480, MJPEG, 30fps, 2048kbps, PCM, 48000Hz, 128kbps"_s, u"おまかせ設定"_s);
        row("L2_03_01", QAccessible::StaticText, u"動画フレームレート"_s, QString(), QString());
        row("DigitBar1", QAccessible::SpinBox, u"動画フレームレート (fps)"_s, u"30"_s,
            u"動画のフレームレート"_s);
        row("DigitBar2", QAccessible::SpinBox, u"動画ビットレート (kbps)"_s, u"2048"_s,
            u"動画のビットレート"_s);
        // The profile's 48000Hz is expected to read as "48000 Hz", with a space and the unit.
        row("TrackBar1", QAccessible::Slider, u"音声サンプルレート (Hz)"_s, u"48000 Hz"_s,
            u"音声のサンプルレート"_s);
        row("DigitBar3", QAccessible::SpinBox, u"音声ビットレート (kbps)"_s, u"128"_s,
            u"音声のビットレート"_s);
        row("TrackBar2", QAccessible::Slider, u"動画のサイズ"_s, u"640x480"_s, u"動画のサイズ"_s);
        // Here the description differs from the name, unlike the other buttons.
        row("Button10", QAccessible::Button, u"変換開始"_s, QString(), u"変換後⇒ファイル保存"_s);
        // Both the value and the description are expected to be the folder path without its
        // trailing slash.
        row("C1_03 edit", QAccessible::EditableText, u"保存先のフォルダー"_s, u"/srv/videos"_s,
            u"/srv/videos"_s);
    }
    void everyControlNamesItself()
    {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, value);
        QFETCH(QString, description);
        // The window itself has no findChild match under its own name, and the folder row wants
        // the inner line edit, so those two are picked by hand.
        QObject *object = control == u"MainForm1"_s    ? m_window
                          : control == u"C1_03 edit"_s ? m_fixture->controls().outputFolderEdit()->lineEdit()
                                                       : m_window->findChild<QWidget *>(control);
        QVERIFY(object);
        QAccessibleInterface *iface = of(object);
        QVERIFY(iface);
        // The role travels through the data table as an int and is cast back to compare.
        QCOMPARE(iface->role(), QAccessible::Role(role));
        QCOMPARE(iface->text(QAccessible::Name), name);
        if (!value.isNull())
            QCOMPARE(iface->text(QAccessible::Value), value);
        if (!description.isNull())
            QCOMPARE(iface->text(QAccessible::Description), description);
    }

    // Every choice a user makes, said as a reader says it; set as a reader sets it.
    void valuesFollowTheControls_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("set");
        QTest::addColumn<QString>("value");
        QTest::newRow("frame rate") << u"DigitBar1"_s << 24 << u"24"_s;
        QTest::newRow("video bitrate") << u"DigitBar2"_s << 8000 << u"8000"_s;
        QTest::newRow("audio bitrate") << u"DigitBar3"_s << 64 << u"64"_s;
        QTest::newRow("sample rate") << u"TrackBar1"_s << 24000 << u"24000 Hz"_s;
        QTest::newRow("frame size") << u"TrackBar2"_s << 720 << u"720x480"_s;
        // Index 2 is expected to show the profile's second line.
        QTest::newRow("preset")
            << u"C2_00"_s << 2
            << u"ワイド 16:9, AVI, 720x480, MJPEG, 24fps, 3000kbps, PCM, 24000Hz, 96kbps"_s;
    }
    void valuesFollowTheControls()
    {
        QFETCH(QString, control);
        QFETCH(int, set);
        QFETCH(QString, value);
        QWidget *widget = m_window->findChild<QWidget *>(control);
        QAccessibleInterface *iface = of(widget);
        // A combo box is set by index; every other control is set through its value interface, as
        // a reader sets it.
        if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            combo->setCurrentIndex(set);
        } else {
            // As a reader sets it, through the value interface.
            QAccessibleValueInterface *values = iface->valueInterface();
            QVERIFY(values);
            values->setCurrentValue(set);
            // Reading back the same number shows the control took the value without clamping or
            // snapping it.
            QCOMPARE(values->currentValue().toInt(), set);
        }
        QCOMPARE(iface->text(QAccessible::Value), value);
    }

    void progressWindowSaysItsState()
    {
        ProgressWindow &progress = m_window->progressWindow();
        // Position 1 of 3 is 33.3 %, expected below as "33 %" and 33 out of a maximum of 100.
        progress.setMaximum(3);
        progress.setPosition(1);
        QAccessibleInterface *window = of(&progress);
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), u"変換の進行状況"_s);
        QWidget *bar = ProgressWindowControls(progress).progressBar();
        QAccessibleInterface *barFace = of(bar);
        QCOMPARE(barFace->role(), QAccessible::ProgressBar);
        QCOMPARE(barFace->text(QAccessible::Value), u"33 %"_s);
        QCOMPARE(barFace->valueInterface()->currentValue().toInt(), 33);
        QCOMPARE(barFace->valueInterface()->maximumValue().toInt(), 100);
        QAccessibleInterface *cancel = of(ProgressWindowControls(progress).cancelButton());
        QCOMPARE(cancel->role(), QAccessible::Button);
        QCOMPARE(cancel->text(QAccessible::Name), u"キャンセル"_s);
        QCOMPARE(cancel->text(QAccessible::Description), u"キャンセル"_s);
        // The label's accessible name is expected to follow the text just set.
        progress.setNames(u"clip.mp4 -> clip.avi"_s);
        QAccessibleInterface *names = of(ProgressWindowControls(progress).namesLabel());
        QCOMPARE(names->role(), QAccessible::StaticText);
        QCOMPARE(names->text(QAccessible::Name), u"clip.mp4 -> clip.avi"_s);
    }

private:
    // Lives for the whole test case while the fixture is replaced per test, so the clip path stays
    // the same.
    QTemporaryDir m_media;
    std::unique_ptr<MainWindowFixture> m_fixture;
    MainWindow *m_window = nullptr;
};

// QTEST_MAIN creates the application object before the test object runs.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
