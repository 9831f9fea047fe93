/*
 * Exercises FadeButton, a button whose face colour steps from a rest colour toward a hover colour
 * one increment per tick, while its caption and border switch at once. Most tests drive the widget
 * directly. The local pointerIn and pointerOut helpers send synthetic enter and leave events, and
 * advanceFade steps the fade by hand so each colour can be traced exactly. Other tests let the
 * widget's own fadeTimer run, or show a real window so key, mouse and focus events pass through
 * Qt. Pixel checks grab the painted widget through the Pixels helpers and search for colours
 * inside given rectangles.
 */
#include <QApplication>
#include <QEnterEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "support/pixels.h"
#include "ui/widgets/fade_button.h"
#include "ui/widgets/focus_cues.h"
#include "ui/widgets/palette.h"

using namespace Qt::StringLiterals;

namespace {

// Sends a synthetic enter event straight to the button, so the hover logic runs without a shown
// window or a real pointer; all three positions are the same local point inside a small button.
void pointerIn(FadeButton &button)
{
    QEnterEvent event(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(&button, &event);
}

// The counterpart of pointerIn: a bare Leave event, which needs no position.
void pointerOut(FadeButton &button)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(&button, &event);
}

} // namespace

class TestFadeButton : public QObject
{
    Q_OBJECT

private slots:
    void atRest();
    void lookSetsEverythingAtOnce();
    void keysClick_data();
    void keysClick();
    void focusMarkShowsOnceTheKeyboardIsUsed();
    void pointerOverAndLeave_data();
    void pointerOverAndLeave();
    void fadeStepsPerChannel();
    void fadeRunsOnItsOwnTimer();
    void returnsMidwayWhenThePointerLeavesDuringTheFade();
    void disabledLooksTheSameAndIgnoresThePointer();
    void disabledIgnoresClicks();
    void disablingUnderThePointerGoesBackToRest();
    void followsTheRealPointer();
    void paintsFaceBorderAndCaption_data();
    void paintsFaceBorderAndCaption();
};

// State right after setLook with the title-button look and no pointer events: rest face, gray
// border, white caption, no hover and no fade running.
void TestFadeButton::atRest()
{
    FadeButton button(u"info."_s);
    button.setLook(FadeLooks::titleButton());
    QCOMPARE(button.faceColor(), Look::TitleButtonFace);
    QCOMPARE(button.currentBorderColor(), Look::Gray);
    QCOMPARE(button.currentCaptionColor(), Look::White);
    QVERIFY(!button.isHovered());
    QVERIFY(!button.isFading());
    // Tab reaches it; a click leaves the focus where it was.
    QCOMPARE(button.focusPolicy(), Qt::TabFocus);
}

// Space, Return and keypad Enter each give one click; any other key gives none.
void TestFadeButton::keysClick_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("clicks");
    QTest::newRow("Space") << int(Qt::Key_Space) << 1;
    QTest::newRow("Return") << int(Qt::Key_Return) << 1;
    QTest::newRow("Enter on the keypad") << int(Qt::Key_Enter) << 1;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << 0;
    QTest::newRow("a letter") << int(Qt::Key_A) << 0;
}

// The button is reached by Tab from the widget before it, which also checks that Tab focus works;
// the key from the current row is then sent and clicked signals are counted.
void TestFadeButton::keysClick()
{
    QFETCH(int, key);
    QFETCH(int, clicks);
    QWidget window;
    auto *before = new FadeButton(u"info."_s, &window);
    before->setGeometry(0, 0, 40, 20);
    auto *button = new FadeButton(u"×"_s, &window);
    button->setGeometry(84, 0, 20, 20);
    window.resize(120, 30);
    window.show();
    // Key events only reach a focused widget in the active window, so the test waits for
    // activation before moving focus.
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    QVERIFY(button->hasFocus());
    QSignalSpy clicked(button, &FadeButton::clicked);
    QTest::keyClick(button, Qt::Key(key));
    QCOMPARE(clicked.size(), clicks);
    // A disabled button takes no key.
    button->setEnabled(false);
    // The key goes to the window rather than the button, and the count must stay at the value from
    // the first check.
    QTest::keyClick(&window, Qt::Key(key));
    QCOMPARE(clicked.size(), clicks);
}

// A FocusCues object on the window decides when the mark is drawn: focus given by code shows
// nothing, and the first key press shows it.
void TestFadeButton::focusMarkShowsOnceTheKeyboardIsUsed()
{
    QWidget window;
    auto *other = new QWidget(&window);
    other->setFocusPolicy(Qt::StrongFocus);
    other->setGeometry(0, 0, 10, 10);
    auto *button = new FadeButton(u"Del"_s, &window);
    button->setLook(FadeLooks::clearButton());
    button->setGeometry(20, 0, 40, 18);
    new FocusCues(&window);
    window.resize(80, 30);
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));

    // Focused by the program, before any key: the button looks as at rest.
    button->setFocus();
    // The area inside a two-pixel border, (2, 2, 36, 14) for the 40 by 18 button.
    const QRect inside = QRect(0, 0, 40, 18).adjusted(2, 2, -2, -2);
    // The clear-button look has the accent face, so finding accent pixels proves the face was
    // painted while no mark pixel is present.
    QVERIFY(!Pixels::boundsOf(Pixels::grab(button), inside, Look::Accent).isNull());
    QVERIFY(Pixels::boundsOf(Pixels::grab(button), inside, FadeButton::FocusMarkColor).isNull());

    // From the first key on, a frame of the mark's colour runs round the inside of the border.
    QTest::keyClick(button, Qt::Key_Shift);
    const QImage marked = Pixels::grab(button);
    const QRect mark = Pixels::boundsOf(marked, inside, FadeButton::FocusMarkColor);
    // The mark's bounds fill the whole inside rectangle, so it is drawn as a frame touching the
    // inner edge of the border.
    QCOMPARE(mark, QRect(2, 2, 36, 14));
    // Leaving takes the mark away.
    other->setFocus();
    QVERIFY(Pixels::boundsOf(Pixels::grab(button), inside, FadeButton::FocusMarkColor).isNull());
}

void TestFadeButton::pointerOverAndLeave_data()
{
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QColor>("hoverColor");
    QTest::addColumn<bool>("fadeOnEnter");
    QTest::addColumn<bool>("fadeOnLeave");

    // Each row gives the rest and hover face colours and whether the face fades on enter and on
    // leave; a fade can only happen when the two colours differ.
    QTest::newRow("title button, fades both ways") << Look::TitleButtonFace << Look::Accent << true << true;
    QTest::newRow("fades in only") << Look::TitleButtonFace << Look::Accent << true << false;
    QTest::newRow("fades out only") << Look::TitleButtonFace << Look::Accent << false << true;
    QTest::newRow("clear button, no fade") << Look::Accent << Look::Silver << false << false;
    // Rest and hover colours are equal, so the face has nothing to change to.
    QTest::newRow("start button, face never changes") << Look::Accent << Look::Accent << false << false;
}

void TestFadeButton::pointerOverAndLeave()
{
    QFETCH(QColor, color);
    QFETCH(QColor, hoverColor);
    QFETCH(bool, fadeOnEnter);
    QFETCH(bool, fadeOnLeave);

    FadeButton button(u"×"_s);
    button.setLook(FadeLooks::titleButton());
    button.setColor(color);
    button.setHoverColor(hoverColor);
    button.setFadeOnEnter(fadeOnEnter);
    button.setFadeOnLeave(fadeOnLeave);

    pointerIn(button);
    QVERIFY(button.isHovered());
    // Caption and border change at once, whatever the face does.
    QCOMPARE(button.currentCaptionColor(), Look::Yellow);
    QCOMPARE(button.currentBorderColor(), Look::Black);
    // With a fade, the face still shows the rest colour right after entry and the timer carries it
    // to the hover colour; without one, or with equal colours, the face jumps.
    if (fadeOnEnter && color != hoverColor) {
        QCOMPARE(button.faceColor(), color);
        QVERIFY(button.isFading());
        // Waits up to ten seconds for the widget's own timer to finish the fade.
        QTRY_COMPARE_WITH_TIMEOUT(button.faceColor(), hoverColor, 10000);
    } else {
        QCOMPARE(button.faceColor(), hoverColor);
    }
    // Whichever branch ran, no fade may still be pending before the pointer leaves.
    QVERIFY(!button.isFading());

    pointerOut(button);
    QVERIFY(!button.isHovered());
    QCOMPARE(button.currentCaptionColor(), Look::White);
    QCOMPARE(button.currentBorderColor(), Look::Gray);
    // Leaving mirrors entering: any fade starts from the hover colour.
    if (fadeOnLeave && color != hoverColor) {
        QCOMPARE(button.faceColor(), hoverColor);
        QVERIFY(button.isFading());
        QTRY_COMPARE_WITH_TIMEOUT(button.faceColor(), color, 10000);
    } else {
        QCOMPARE(button.faceColor(), color);
    }
    QVERIFY(!button.isFading());
}

// setLook replaces every setting in one call and clamps numbers that are out of range.
void TestFadeButton::lookSetsEverythingAtOnce()
{
    FadeButton button(u"?"_s);
    FadeLook look = FadeLooks::startButton();
    look.face = Look::Silver;
    // A fade step of 0 becomes 1 and a negative border thickness becomes 0, as checked below.
    look.fadeStep = 0;
    look.borderThickness = -3;
    button.setLook(look);
    // At rest the face takes the new colour at once; out-of-range numbers are brought in.
    QCOMPARE(button.faceColor(), Look::Silver);
    QCOMPARE(button.look().fadeStep, 1);
    QCOMPARE(button.look().borderThickness, 0);
    // Fields the test did not touch keep the start-button look's values.
    QCOMPARE(button.look().hoverCaption, Look::Yellow);

    button.setLook(FadeLooks::titleButton());
    // A look that needs no clamping is stored unchanged.
    QCOMPARE(button.look(), FadeLooks::titleButton());
    QCOMPARE(button.faceColor(), Look::TitleButtonFace);
}

// Each channel moves by the step toward its own target and stops there, so channels with shorter
// distances finish early.
void TestFadeButton::fadeStepsPerChannel()
{
    FadeButton button(u"?"_s);
    button.setLook(FadeLooks::titleButton());
    pointerIn(button);

    // #ACAC59 to #C0C083 by 2: red and green arrive after 10 steps and stay, blue goes on.
    button.advanceFade();
    // One step: 0xAC + 2 = 0xAE for red and green, and 0x59 + 2 = 0x5B for blue.
    QCOMPARE(button.faceColor(), QColor(0xAE, 0xAE, 0x5B));
    for (int i = 1; i < 11; ++i)
        button.advanceFade();
    // After 11 steps, red and green stopped at 0xC0 on their 10th, while blue is 0x59 + 22 = 0x6F,
    // so the fade is still running.
    QCOMPARE(button.faceColor(), QColor(0xC0, 0xC0, 0x6F));
    QVERIFY(button.isFading());
    for (int i = 11; i < 21; ++i)
        button.advanceFade();
    // 21 steps in all bring blue from 0x59 to 0x83 (42 / 2), which ends the fade.
    QCOMPARE(button.faceColor(), QColor(0xC0, 0xC0, 0x83));
    QVERIFY(!button.isFading());

    // Back with a larger step, which must not overshoot.
    button.setFadeStep(5);
    pointerOut(button);
    button.advanceFade();
    // 0xC0 - 5 = 0xBB and 0x83 - 5 = 0x7E.
    QCOMPARE(button.faceColor(), QColor(0xBB, 0xBB, 0x7E));
    // Blue needs 42 / 5, rounded up to 9 steps, so the last step is shorter than 5; the extra
    // calls must leave the face exactly at rest.
    for (int i = 0; i < 20; ++i)
        button.advanceFade();
    QCOMPARE(button.faceColor(), Look::TitleButtonFace);
    QVERIFY(!button.isFading());
}

// The widget's own timer, found by its object name, drives the fade here instead of advanceFade.
void TestFadeButton::fadeRunsOnItsOwnTimer()
{
    FadeButton button(u"_"_s);
    button.setLook(FadeLooks::titleButton());
    button.setFadeInterval(7);
    auto *timer = button.findChild<QTimer *>(u"fadeTimer"_s);
    QVERIFY(timer);
    QCOMPARE(timer->interval(), 7);

    QSignalSpy changes(&button, &FadeButton::faceColorChanged);
    pointerIn(button);
    QVERIFY(timer->isActive());
    // The first step comes asynchronously from the timer, and wait blocks until it arrives.
    QVERIFY(changes.wait(5000));
    QCOMPARE(changes.first().first().value<QColor>(), QColor(0xAE, 0xAE, 0x5B));
    // The timer stops itself once every channel has arrived.
    QTRY_VERIFY_WITH_TIMEOUT(!timer->isActive(), 10000);
    // One signal per step: 21 steps for the blue channel.
    QCOMPARE(changes.size(), 21);
    QCOMPARE(changes.last().first().value<QColor>(), Look::Accent);
}

void TestFadeButton::returnsMidwayWhenThePointerLeavesDuringTheFade()
{
    FadeButton button(u"info."_s);
    button.setLook(FadeLooks::titleButton());
    pointerIn(button);
    for (int i = 0; i < 3; ++i)
        button.advanceFade();
    // Three steps of 2 from 0xAC, 0xAC, 0x59.
    QCOMPARE(button.faceColor(), QColor(0xB2, 0xB2, 0x5F));

    pointerOut(button);
    QVERIFY(button.isFading());
    button.advanceFade();
    // Leaving reverses the fade from where it stands: one step back subtracts 2 per channel, with
    // no jump to the hover colour first.
    QCOMPARE(button.faceColor(), QColor(0xB0, 0xB0, 0x5D));

    // Without fading on leave the face jumps back from wherever it was.
    pointerIn(button);
    button.advanceFade();
    // Turned off while a fade toward the hover colour is under way, so the leave below must cancel
    // that fade.
    button.setFadeOnLeave(false);
    pointerOut(button);
    QCOMPARE(button.faceColor(), Look::TitleButtonFace);
    QVERIFY(!button.isFading());
}

// Two buttons set up the same way, one of them disabled, must paint identical pixels both before
// and after a pointer entry on the disabled one.
void TestFadeButton::disabledLooksTheSameAndIgnoresThePointer()
{
    QWidget window;
    auto *enabled = new FadeButton(u"[ 変換開始 ]"_s, &window);
    auto *disabled = new FadeButton(u"[ 変換開始 ]"_s, &window);
    for (FadeButton *button : {enabled, disabled}) {
        button->setLook(FadeLooks::titleButton());
        button->setColor(Look::Accent);
        button->setHoverColor(Look::Accent);
        button->setBorderThickness(2);
        button->setFadeOnEnter(false);
        button->setFadeOnLeave(false);
        button->setFont(Look::gothic(12, true));
        button->resize(348, 40);
    }
    disabled->setEnabled(false);
    // Disabling alone must not change the painting.
    QCOMPARE(Pixels::grab(disabled), Pixels::grab(enabled));

    pointerIn(*disabled);
    // Hover state and all colours stay at rest.
    QVERIFY(!disabled->isHovered());
    QCOMPARE(disabled->currentCaptionColor(), Look::White);
    QCOMPARE(disabled->currentBorderColor(), Look::Gray);
    QCOMPARE(disabled->faceColor(), Look::Accent);
    QCOMPARE(Pixels::grab(disabled), Pixels::grab(enabled));
}

// Mouse clicks on a disabled button emit nothing, and enabling it again restores them.
void TestFadeButton::disabledIgnoresClicks()
{
    QWidget window;
    auto *button = new FadeButton(u"[ 変換開始 ]"_s, &window);
    button->setGeometry(20, 32, 348, 40);
    window.resize(400, 100);
    window.show();
    // The window must be exposed before simulated mouse clicks can reach the button.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QSignalSpy clicks(button, &FadeButton::clicked);

    button->setEnabled(false);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicks.size(), 0);

    button->setEnabled(true);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    QCOMPARE(clicks.size(), 1);
}

// Disabling while hovered and mid-fade drops the hover, stops the fade and restores every rest
// colour at once.
void TestFadeButton::disablingUnderThePointerGoesBackToRest()
{
    FadeButton button(u"info."_s);
    button.setLook(FadeLooks::titleButton());
    pointerIn(button);
    button.advanceFade();
    button.setEnabled(false);
    QVERIFY(!button.isHovered());
    QVERIFY(!button.isFading());
    QCOMPARE(button.faceColor(), Look::TitleButtonFace);
    QCOMPARE(button.currentCaptionColor(), Look::White);
    QCOMPARE(button.currentBorderColor(), Look::Gray);
}

// Real pointer moves over a shown window replace the synthetic events, and fades are off so
// colours change at once.
void TestFadeButton::followsTheRealPointer()
{
    QWidget window;
    window.resize(200, 100);
    auto *button = new FadeButton(u"Del"_s, &window);
    button->setLook(FadeLooks::titleButton());
    button->setFadeOnEnter(false);
    button->setFadeOnLeave(false);
    button->setGeometry(100, 20, 20, 18);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Parks the pointer away from the button, so the next move is a real entry.
    QTest::mouseMove(&window, QPoint(5, 90));

    // (110, 30) is (10, 10) inside the button placed at (100, 20).
    QTest::mouseMove(&window, QPoint(110, 30));
    QVERIFY(button->isHovered());
    QCOMPARE(button->faceColor(), Look::Accent);
    QTest::mouseMove(&window, QPoint(50, 30));
    QVERIFY(!button->isHovered());
    QCOMPARE(button->faceColor(), Look::TitleButtonFace);

    // A disabled button under the pointer stays at rest until it is enabled there.
    button->setEnabled(false);
    QTest::mouseMove(&window, QPoint(110, 30));
    QVERIFY(!button->isHovered());
    QCOMPARE(button->currentCaptionColor(), Look::White);
    // Enabling with the pointer already over the button brings the hover state back without any
    // pointer move.
    button->setEnabled(true);
    QVERIFY(button->isHovered());
    QCOMPARE(button->currentCaptionColor(), Look::Yellow);
}

// One row at rest and one hovered, each with the colours expected on face, border and caption.
void TestFadeButton::paintsFaceBorderAndCaption_data()
{
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QColor>("face");
    QTest::addColumn<QColor>("border");
    QTest::addColumn<QColor>("caption");
    QTest::newRow("at rest") << false << Look::Accent << Look::Gray << Look::White;
    QTest::newRow("under the pointer") << true << Look::Silver << Look::Black << Look::Yellow;
}

void TestFadeButton::paintsFaceBorderAndCaption()
{
    QFETCH(bool, hovered);
    QFETCH(QColor, face);
    QFETCH(QColor, border);
    QFETCH(QColor, caption);

    FadeButton button(u"Del"_s);
    button.setLook(FadeLooks::titleButton());
    button.setColor(Look::Accent);
    button.setHoverColor(Look::Silver);
    button.setFadeOnEnter(false);
    button.setBorderThickness(2);
    QFont font = Look::gothic(11);
    // Without antialiasing, glyph pixels come out exactly in the caption colour, so the search
    // below can match them.
    font.setStyleStrategy(QFont::NoAntialias);
    button.setFont(font);
    button.resize(40, 18);
    if (hovered)
        pointerIn(button);

    const QImage image = Pixels::grab(&button);
    // With a 2-pixel border, rows 0 to 1 and 16 to 17 and columns 0 to 1 and 38 to 39 of the 40 by
    // 18 button are border; these points sample its corners and edge midpoints.
    for (const QPoint &p :
         {QPoint(0, 0), QPoint(1, 1), QPoint(39, 17), QPoint(38, 16), QPoint(20, 0), QPoint(0, 9)})
        QVERIFY2(image.pixelColor(p) == border, qPrintable(Pixels::describe(image, p.x(), p.y())));
    // The first pixels past the border at both corners, plus a point left of the caption.
    for (const QPoint &p : {QPoint(2, 2), QPoint(37, 15), QPoint(3, 9)})
        QVERIFY2(image.pixelColor(p) == face, qPrintable(Pixels::describe(image, p.x(), p.y())));
    // Searches only inside the border for at least one pixel in the caption colour.
    QVERIFY2(Pixels::boundsOf(image, image.rect().adjusted(2, 2, -2, -2), caption).isValid(),
             "no caption pixel in the caption colour");
}

QTEST_MAIN(TestFadeButton)
#include "tst_fade_button.moc"
