/*
 * Checks three window surfaces. Shape is a filled rectangle with an inner outline. BevelPanel has
 * optional outer and inner bevels and a centred caption. WindowDrag moves a frameless window by
 * the pointer's travel since the press. Painting is checked by grabbing each widget and reading
 * pixels at edges and centres. Mouse handling uses PressCounter as the parent window: its press
 * count shows whether a press on a child passed through to it or stayed with the child.
 */
#include <QMouseEvent>
#include <QTest>

#include "support/pixels.h"
#include "ui/widgets/bevel_panel.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/shape.h"
#include "ui/widgets/window_drag.h"

using namespace Qt::StringLiterals;

namespace {

// Counts the presses that reach it.
class PressCounter : public QWidget
{
public:
    // Incremented for each press that reaches this widget; the child tests expect 1 or 0.
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *event) override
    {
        ++presses;
        // Accepted so that the press stops here.
        event->accept();
    }
};

// Press events carry LeftButton as the button that changed; move events carry NoButton, since no
// button changed. buttons is the state held during the event.
QMouseEvent mouseEvent(QEvent::Type type, const QPoint &local, const QPoint &global, Qt::MouseButtons buttons)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    return QMouseEvent(type, QPointF(local), QPointF(global), button, buttons, Qt::NoModifier);
}

} // namespace

class TestSurfaces : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Look::installFontSubstitutions(); }
    void shapeOutlineLiesInside_data();
    void shapeOutlineLiesInside();
    void pressOnAShapeReachesTheWindow();
    void panelBevels_data();
    void panelBevels();
    void panelCaptionUsesFontAndTextColour();
    void pressOnAPanelStaysThere();
    void dragMovesTheWindowWithThePointer();
    void dragNeedsTheLeftButton();
};

void TestSurfaces::shapeOutlineLiesInside_data()
{
    QTest::addColumn<QColor>("fill");
    QTest::addColumn<QColor>("outline");
    QTest::addColumn<int>("width");
    QTest::newRow("body: white, 2-pixel gray") << Look::White << Look::Gray << 2;
    QTest::newRow("shadow: accent, silver") << Look::Accent << Look::Silver << 1;
    QTest::newRow("strip: accent, black") << Look::Accent << Look::Black << 1;
    QTest::newRow("no outline") << Look::Accent << Look::Black << 0;
}

void TestSurfaces::shapeOutlineLiesInside()
{
    QFETCH(QColor, fill);
    QFETCH(QColor, outline);
    QFETCH(int, width);

    Shape shape(fill, outline, width);
    shape.resize(40, 30);
    QCOMPARE(shape.fill(), fill);
    const QImage image = Pixels::grab(&shape);
    // Checks each outline ring i from 0 to width − 1 at its corners and edge midpoints. For width
    // 2, this covers (0,0), (1,1), (39,29), (38,28) and so on. For width 0, the loop does not run.
    for (int i = 0; i < width; ++i) {
        for (const QPoint &p : {QPoint(i, i), QPoint(39 - i, 29 - i), QPoint(20, i), QPoint(i, 15),
                                QPoint(20, 29 - i), QPoint(39 - i, 15)})
            QVERIFY2(image.pixelColor(p) == outline, qPrintable(Pixels::describe(image, p.x(), p.y())));
    }
    // The first pixel inside the outline, and the centre, must be the fill. For width 2 that is
    // (2,2), (37,27) and (20,15); for width 0 the corners themselves.
    for (const QPoint &p : {QPoint(width, width), QPoint(39 - width, 29 - width), QPoint(20, 15)})
        QVERIFY2(image.pixelColor(p) == fill, qPrintable(Pixels::describe(image, p.x(), p.y())));
}

void TestSurfaces::pressOnAShapeReachesTheWindow()
{
    PressCounter window;
    window.resize(100, 100);
    // The shape covers the top 25 rows, so the click at (10,10) lands on it.
    auto *shape = new Shape(Look::Accent, Look::Black, 1, &window);
    shape->setGeometry(0, 0, 100, 25);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QTest::mouseClick(&window, Qt::LeftButton, {}, QPoint(10, 10));
    // The count of 1 shows that the press on the shape reached the window beneath.
    QCOMPARE(window.presses, 1);
}

void TestSurfaces::panelBevels_data()
{
    QTest::addColumn<int>("outer");
    QTest::addColumn<int>("inner");
    QTest::addColumn<QColor>("outerTopLeft");
    QTest::addColumn<QColor>("outerBottomRight");
    QTest::addColumn<QColor>("innerTopLeft");
    QTest::addColumn<QColor>("innerBottomRight");

    // The plain fill is expected wherever a bevel is None.
    const QColor panel = Look::PanelBackground;
    // Raised means white top-left and gray bottom-right; Lowered swaps the two; None leaves the
    // panel colour.
    QTest::newRow("raised outer, lowered inner")
        << int(BevelPanel::Bevel::Raised) << int(BevelPanel::Bevel::Lowered) << Look::White << Look::Gray
        << Look::Gray << Look::White;
    QTest::newRow("lowered outer only") << int(BevelPanel::Bevel::Lowered) << int(BevelPanel::Bevel::None)
                                        << Look::Gray << Look::White << panel << panel;
    QTest::newRow("no bevel") << int(BevelPanel::Bevel::None) << int(BevelPanel::Bevel::None) << panel
                              << panel << panel << panel;
}

void TestSurfaces::panelBevels()
{
    QFETCH(int, outer);
    QFETCH(int, inner);
    QFETCH(QColor, outerTopLeft);
    QFETCH(QColor, outerBottomRight);
    QFETCH(QColor, innerTopLeft);
    QFETCH(QColor, innerBottomRight);

    BevelPanel panel(Look::PanelBackground, BevelPanel::Bevel(outer), BevelPanel::Bevel(inner));
    panel.resize(60, 40);
    const QImage image = Pixels::grab(&panel);
    // On a 60 × 40 panel, the outer bevel is the outermost ring of pixels: x 0 and 59, y 0 and 39.
    QCOMPARE(image.pixelColor(0, 20), outerTopLeft);
    QCOMPARE(image.pixelColor(30, 0), outerTopLeft);
    QCOMPARE(image.pixelColor(59, 20), outerBottomRight);
    QCOMPARE(image.pixelColor(30, 39), outerBottomRight);
    // The inner bevel is the ring one pixel in, at x 1 and 58 and y 38; the centre (30,20) is
    // plain fill.
    QCOMPARE(image.pixelColor(1, 20), innerTopLeft);
    QCOMPARE(image.pixelColor(58, 20), innerBottomRight);
    QCOMPARE(image.pixelColor(30, 38), innerBottomRight);
    QCOMPARE(image.pixelColor(30, 20), Look::PanelBackground);
}

void TestSurfaces::panelCaptionUsesFontAndTextColour()
{
    BevelPanel panel(Look::PanelBackground, BevelPanel::Bevel::Lowered, BevelPanel::Bevel::None);
    panel.setCaption(u"[ ここにファイルをドロップ(複数可) ]"_s);
    QFont font = Look::gothic(16, true);
    font.setStyleStrategy(QFont::NoAntialias);
    panel.setFont(font);
    QPalette colours = panel.palette();
    colours.setColor(QPalette::WindowText, Look::Text);
    panel.setPalette(colours);
    // 374 × 120 puts the panel's centre at (187,60), which is where the caption must be centred.
    panel.resize(374, 120);

    const QImage image = Pixels::grab(&panel);
    const QRect text = Pixels::boundsOf(image, image.rect(), Look::Text);
    QVERIFY(text.isValid());
    QVERIFY2(qAbs(text.center().x() - 187) <= 3 && qAbs(text.center().y() - 60) <= 3,
             qPrintable(u"%1,%2"_s.arg(text.center().x()).arg(text.center().y())));
    // A 16-pixel bold caption is tall, not the 12-pixel default.
    QVERIFY2(text.height() >= 12, qPrintable(QString::number(text.height())));
    // The drawn width must reach the font's advance for the caption less 12 pixels, allowing for
    // space at the ends.
    QVERIFY2(text.width() >= QFontMetrics(font).horizontalAdvance(panel.caption()) - 12,
             qPrintable(QString::number(text.width())));
}

void TestSurfaces::pressOnAPanelStaysThere()
{
    PressCounter window;
    window.resize(100, 100);
    auto *panel =
        new BevelPanel(Look::PanelBackground, BevelPanel::Bevel::Raised, BevelPanel::Bevel::Lowered, &window);
    panel->setGeometry(10, 10, 80, 80);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // A count of 0 shows that the panel keeps the press and does not pass it on to the window.
    QTest::mouseClick(panel, Qt::LeftButton, {}, QPoint(40, 40));
    QCOMPARE(window.presses, 0);
}

void TestSurfaces::dragMovesTheWindowWithThePointer()
{
    // Frameless, so WindowDrag, not a window frame, moves it.
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(100, 80, 400, 550);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();

    WindowDrag drag;
    const QPoint local(10, 5);
    QPoint global = window.mapToGlobal(local);
    QMouseEvent press = mouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton);
    // press returns true when a left-button press starts a drag, and it accepts the event.
    QVERIFY(drag.press(&window, &press));
    QVERIFY(press.isAccepted());

    // The platform here cannot move windows itself, so the drag moves it by hand.
    global += QPoint(30, 40);
    QMouseEvent move = mouseEvent(QEvent::MouseMove, local, global, Qt::LeftButton);
    drag.move(&window, &move);
    // The window moves by the pointer's global travel, here (30,40).
    QCOMPARE(window.pos(), start + QPoint(30, 40));
    global += QPoint(-50, 5);
    QMouseEvent further = mouseEvent(QEvent::MouseMove, local, global, Qt::LeftButton);
    drag.move(&window, &further);
    // Movement is measured from the press: (30 − 50, 40 + 5) = (−20,45).
    QCOMPARE(window.pos(), start + QPoint(-20, 45));

    // After release, moves are ignored and the position stays put.
    drag.release();
    QMouseEvent after = mouseEvent(QEvent::MouseMove, local, global + QPoint(100, 100), Qt::LeftButton);
    drag.move(&window, &after);
    QCOMPARE(window.pos(), start + QPoint(-20, 45));
}

void TestSurfaces::dragNeedsTheLeftButton()
{
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.setGeometry(100, 80, 200, 100);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QPoint start = window.pos();

    WindowDrag drag;
    const QPoint global = window.mapToGlobal(QPoint(10, 10));
    QMouseEvent right(QEvent::MouseButtonPress, QPointF(10, 10), QPointF(global), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    // A right-button press returns false and starts no drag, so the following move leaves the
    // window where it was.
    QVERIFY(!drag.press(&window, &right));
    QMouseEvent move = mouseEvent(QEvent::MouseMove, QPoint(10, 10), global + QPoint(30, 30), Qt::LeftButton);
    drag.move(&window, &move);
    QCOMPARE(window.pos(), start);

    // Moving without the button held after a press does not move the window either.
    QMouseEvent press = mouseEvent(QEvent::MouseButtonPress, QPoint(10, 10), global, Qt::LeftButton);
    QVERIFY(drag.press(&window, &press));
    QMouseEvent hover = mouseEvent(QEvent::MouseMove, QPoint(10, 10), global + QPoint(30, 30), Qt::NoButton);
    // After a left press, a move with no button held still does not move the window.
    drag.move(&window, &hover);
    QCOMPARE(window.pos(), start);
}

QTEST_MAIN(TestSurfaces)
#include "tst_surfaces.moc"
