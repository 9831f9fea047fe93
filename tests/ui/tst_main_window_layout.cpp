/*
 * A Qt Test suite that checks how the main window, built fresh by MainWindowFixture before each
 * test function and each data row, lays out its controls. Each Placements entry is looked up by
 * object name and checked for its parent, its class and its geometry, and for its tooltip where
 * one is given. Further tests check that the shadow shapes are stacked under their panels, the Tab
 * focus order for an empty and for a filled input list, and the colours sampled from a grab of the
 * window against Look constants. Font substitutions are installed once, before any window is
 * built.
 */
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QTest>

#include "support/main_window_fixture.h"
#include "ui/main_window.h"
#include "ui/widgets/palette.h"

using namespace Qt::StringLiterals;

namespace {

// One expected control: its object name, its parent's object name, its geometry in parent
// coordinates, a class name checked with inherits(), and a UTF-8 tooltip, or null to skip the
// tooltip check.
struct Placement
{
    const char *name;
    const char *parent;
    QRect geometry; // width -1: sized to its text
    const char *className;
    const char *hint;
};

// Window-level controls first, then each panel's children, as the window lays them out.
const Placement Placements[] = {
    {"Shape9", "MainForm1", {0, 0, 400, 25}, "Shape", nullptr},
    {"Label1", "MainForm1", {8, 6, -1, 14}, "QLabel", nullptr},
    {"Shape0", "MainForm1", {0, 23, 400, 527}, "Shape", nullptr},
    {"Shape1", "MainForm1", {8, 32, 386, 160}, "Shape", nullptr},
    {"Shape3", "MainForm1", {8, 464, 386, 78}, "Shape", nullptr},
    {"Shape2", "MainForm1", {18, 198, 366, 260}, "Shape", nullptr},
    {"Panel0", "MainForm1", {290, 2, 104, 20}, "BevelPanel", nullptr},
    {"Panel1", "MainForm1", {6, 30, 386, 160}, "BevelPanel", nullptr},
    {"Panel3", "MainForm1", {6, 462, 386, 78}, "BevelPanel", nullptr},
    {"Panel5", "MainForm1", {16, 196, 366, 260}, "BevelPanel", nullptr},
    {"Button4", "Panel0", {0, 0, 40, 20}, "FadeButton", " インフォメーション"},
    {"Button3", "Panel0", {44, 0, 20, 20}, "FadeButton", " ユーザーズガイド"},
    {"Button2", "Panel0", {64, 0, 20, 20}, "FadeButton", " 最小化"},
    {"Button1", "Panel0", {84, 0, 20, 20}, "FadeButton", " 閉じる"},
    {"L1_00", "Panel1", {8, 138, 53, 11}, "ShadowLabel", nullptr},
    {"Button5", "Panel1", {360, 128, 20, 18}, "FadeButton", " 一覧をｸﾘｱ"},
    {"ListBox1", "Panel1", {6, 8, 374, 120}, "QListView", " 変換対象ファイル"},
    {"C2_00", "Panel1", {64, 134, 286, 19}, "MultiColumnComboBox", " おまかせ設定"},
    {"C2_04", "Panel1", {204, 126, 132, 19}, "MultiColumnComboBox", " 動画のｺｰﾃﾞｯｸ"},
    {"Panel11", "Panel1", {6, 8, 374, 120}, "BevelPanel", " ここにファイルをドロップ(複数可)"},
    {"L2_03_01", "Panel5", {8, 172, 75, 11}, "ShadowLabel", nullptr},
    {"ShadowLabel4", "Panel5", {92, 172, 69, 11}, "ShadowLabel", nullptr},
    {"ShadowLabel5", "Panel5", {184, 172, 79, 11}, "ShadowLabel", nullptr},
    {"ShadowLabel6", "Panel5", {288, 172, 69, 11}, "ShadowLabel", nullptr},
    {"ShadowLabel2", "Panel5", {32, 184, 24, 11}, "ShadowLabel", nullptr},
    {"ShadowLabel7", "Panel5", {108, 184, 32, 11}, "ShadowLabel", nullptr},
    {"ShadowLabel8", "Panel5", {212, 184, 22, 11}, "ShadowLabel", nullptr},
    {"ShadowLabel9", "Panel5", {304, 184, 32, 11}, "ShadowLabel", nullptr},
    {"Bevel1", "Panel5", {168, 16, 4, 173}, "BevelPanel", nullptr},
    {"Label2", "Panel5", {182, 18, 42, 11}, "QLabel", nullptr},
    {"Label6", "Panel5", {182, 148, 42, 11}, "QLabel", nullptr},
    {"Label7", "Panel5", {55, 212, 41, 11}, "QLabel", nullptr},
    {"Bevel2", "Panel5", {8, 201, 345, 4}, "BevelPanel", nullptr},
    {"ShadowLabel3", "Panel5", {32, 236, 34, 11}, "ShadowLabel", nullptr},
    {"Label5", "Panel5", {318, 212, 41, 11}, "QLabel", nullptr},
    {"DigitBar1", "Panel5", {24, 8, 40, 160}, "DigitBar", " 動画のﾌﾚｰﾑﾚｰﾄ"},
    {"DigitBar2", "Panel5", {104, 8, 40, 160}, "DigitBar", " 動画のﾋﾞｯﾄﾚｰﾄ"},
    {"TrackBar1", "Panel5", {224, 8, 40, 160}, "QSlider", " 音声のｻﾝﾌﾟﾙﾚｰﾄ"},
    {"DigitBar3", "Panel5", {304, 8, 40, 160}, "DigitBar", " 音声のﾋﾞｯﾄﾚｰﾄ"},
    {"TrackBar2", "Panel5", {64, 220, 284, 30}, "QSlider", " 動画のｻｲｽﾞ"},
    {"Button10", "Panel3", {20, 32, 348, 40}, "FadeButton", " 変換後⇒ﾌｧｲﾙ保存"},
    {"L1_01", "Panel3", {8, 12, 43, 11}, "ShadowLabel", nullptr},
    // Its hint shows the folder once the window has been activated.
    {"C1_03", "Panel3", {54, 8, 326, 19}, "BrowseEdit", nullptr},
};

// findChild searches only descendants, so a name equal to the window's own objectName is matched
// here first; otherwise the first descendant with that name is returned, or null.
QWidget *child(QWidget *window, const char *name)
{
    if (window->objectName() == QLatin1StringView(name))
        return window;
    return window->findChild<QWidget *>(QString::fromLatin1(name));
}

} // namespace

class TestMainWindowLayout : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Look::installFontSubstitutions(); }

    // A new fixture per run keeps focus, list contents and geometry from leaking between rows;
    // waiting for exposure lets layout and grab() see a shown window.
    void init()
    {
        m_fixture = std::make_unique<MainWindowFixture>();
        m_window = &m_fixture->window();
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window));
    }

    // Destroys the window; m_window dangles until the next init() sets it again.
    void cleanup() { m_fixture.reset(); }

    void everyControlInItsPlace_data()
    {
        QTest::addColumn<int>("row");
        // Rows are named after the controls, so a failure names the misplaced control.
        for (int i = 0; i < int(std::size(Placements)); ++i)
            QTest::newRow(Placements[i].name) << i;
    }
    void everyControlInItsPlace()
    {
        QFETCH(int, row);
        const Placement &expected = Placements[row];
        QWidget *control = child(m_window, expected.name);
        QVERIFY2(control, expected.name);
        QCOMPARE(control->parentWidget()->objectName(), QString::fromLatin1(expected.parent));
        // On failure the message reports the actual class.
        QVERIFY2(control->inherits(expected.className), control->metaObject()->className());
        // A width of -1 marks a text-sized control, so only its top-left is checked, e.g. Label1
        // must sit at (8, 6).
        if (expected.geometry.width() < 0) {
            QCOMPARE(control->geometry().topLeft(), expected.geometry.topLeft());
        } else if (qobject_cast<QLabel *>(control) && qstrcmp(expected.parent, "Panel5") == 0) {
            // Range labels keep their right edge and may widen to the left to fit their text.
            QCOMPARE(control->geometry().right(), expected.geometry.right());
            // Example: Label2 is {182, 18, 42, 11}, so its right edge must stay at 182 + 42 - 1 =
            // 223 whatever its width.
            QCOMPARE(control->geometry().top(), expected.geometry.top());
            QCOMPARE(control->height(), expected.geometry.height());
            QVERIFY(control->width() >= expected.geometry.width());
            QVERIFY(control->width() >=
                    control->fontMetrics().horizontalAdvance(qobject_cast<QLabel *>(control)->text()));
        } else {
            // Every other control must match its rectangle exactly.
            QCOMPARE(control->geometry(), expected.geometry);
        }
        // A null hint skips the tooltip comparison.
        if (expected.hint)
            QCOMPARE(control->toolTip(), QString::fromUtf8(expected.hint));
    }

    void shadowsLieBeneathTheirPanels()
    {
        // children() lists widgets from bottom to top of the stacking order, so a later index is
        // painted above an earlier one.
        const QObjectList order = m_window->children();
        for (const auto &[shadow, panel] :
             {std::pair{"Shape1", "Panel1"}, {"Shape3", "Panel3"}, {"Shape2", "Panel5"}}) {
            const qsizetype below = order.indexOf(child(m_window, shadow));
            const qsizetype above = order.indexOf(child(m_window, panel));
            // below >= 0 also makes sure the shadow was found, since indexOf of a missing child
            // gives -1.
            QVERIFY(below >= 0 && above > below);
        }
        // The drop hint covers the list while it is shown.
        QWidget *panel = child(m_window, "Panel1");
        // ListBox1 and Panel11 share the rectangle {6, 8, 374, 120}, and childAt returns the
        // topmost widget, so Panel11 must be stacked above the list.
        QCOMPARE(panel->childAt(100, 60)->objectName(), u"Panel11"_s);
    }

    void tabVisitsTheControlsInOrder_data()
    {
        QTest::addColumn<bool>("filled");
        QTest::addColumn<QStringList>("expected"); // from the first stop on, round to it again
        const QStringList values = {u"C2_00"_s,     u"C1_03"_s,     u"DigitBar1"_s, u"DigitBar2"_s,
                                    u"TrackBar1"_s, u"DigitBar3"_s, u"TrackBar2"_s};
        const QStringList titleButtons = {u"Button4"_s, u"Button3"_s, u"Button2"_s, u"Button1"_s};
        // The list under the drop hint and the start button with nothing to start take no focus.
        QTest::newRow("empty list") << false
                                    << values + QStringList{u"Button5"_s} + titleButtons + values.first(1);
        // 15 stops: Button10 now follows the values and ListBox1 comes before the wrap back to
        // C2_00.
        QTest::newRow("filled list") << true
                                     << values + QStringList{u"Button10"_s, u"Button5"_s} + titleButtons +
                                            QStringList{u"ListBox1"_s, u"C2_00"_s};
    }
    void tabVisitsTheControlsInOrder()
    {
        QFETCH(bool, filled);
        QFETCH(QStringList, expected);
        // One input item makes the list non-empty, which brings ListBox1 and Button10 into the
        // focus chain.
        if (filled)
            m_window->addInputItem(m_fixture->folder().filePath(u"profile.txt"_s));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window));
        // The first stop is a control the user sees.
        QCOMPARE(QApplication::focusWidget()->objectName(), u"C2_00"_s);
        QStringList visited{u"C2_00"_s};
        // Starts at 1 because the first entry is the initial focus already recorded, so
        // expected.size() - 1 Tab presses are made.
        for (qsizetype i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget *focused = QApplication::focusWidget();
            // The folder edit takes the focus in its inner line edit.
            while (focused && focused->objectName().isEmpty())
                focused = focused->parentWidget();
            // Losing focus records an empty name, so the list comparison fails instead of
            // crashing.
            visited.append(focused ? focused->objectName() : QString());
        }
        QCOMPARE(visited, expected);
    }

    void paletteSamples_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<QColor>("colour");
        // Points are in window coordinates; x 250 lies in Shape9 (0..399, 0..24) but left of
        // Panel0, which starts at 290.
        QTest::newRow("title strip") << QPoint(250, 12) << Look::Accent;
        QTest::newRow("body frame") << QPoint(1, 300) << Look::Gray;
        QTest::newRow("body margin") << QPoint(4, 300) << Look::White;
        // Shape1 covers x 8..393 and Panel1 only x 6..391, so column 392 shows the shadow alone.
        QTest::newRow("input area shadow") << QPoint(392, 100) << Look::Accent;
        QTest::newRow("parameter panel") << QPoint(116, 388) << Look::PanelBackground;
        // Window (22, 48) is (16, 18) inside Panel1, within Panel11 (6..379, 8..127).
        QTest::newRow("drop hint") << QPoint(22, 48) << Look::PanelBackground;
        // Window x 377 is local x 87 in Panel0, inside Button1 (84..103).
        QTest::newRow("title button at rest") << QPoint(377, 5) << Look::TitleButtonFace;
        // Local x 42 falls between Button4 (0..39) and Button3 (44..63).
        QTest::newRow("title button holder gap") << QPoint(290 + 42, 12) << Look::Accent;
        // Window (31, 499) is (25, 37) in Panel3, inside Button10 at (20, 32).
        QTest::newRow("start button face") << QPoint(31, 499) << Look::Accent;
        // Panel5's origin (16, 196), plus DigitBar1's offset (24, 8), plus (20, 20) into the bar.
        QTest::newRow("digit bar") << QPoint(16 + 24 + 20, 196 + 8 + 20) << Look::White;
    }
    void paletteSamples()
    {
        QFETCH(QPoint, point);
        QFETCH(QColor, colour);
        const QImage image = m_window->grab().toImage();
        // name() gives #rrggbb, so alpha is ignored in the comparison.
        QCOMPARE(image.pixelColor(point).name(), colour.name());
    }

private:
    std::unique_ptr<MainWindowFixture> m_fixture;
    MainWindow *m_window = nullptr;
};

// QTEST_MAIN supplies main(); the moc include is needed because the Q_OBJECT class is declared in
// this .cpp.
QTEST_MAIN(TestMainWindowLayout)
#include "tst_main_window_layout.moc"
