/*
 * Tests DigitBar, a vertical value control with an up button at the top, a down button at the
 * bottom, and a track between them where a value box stands in proportion to the value. BarWindow
 * builds it at the main window's size, 40 by 160 with 16-pixel buttons, and puts a line edit after
 * it in the tab chain. Rows use three ranges: 1 to 30 (fps), 512 to 8000 (video kbps) and 64 to
 * 320 (audio kbps). Covered are stepping and wrapping by buttons and arrows, page, Home, End and
 * typed digits, and clamping by setValue and setRange. The rest covers pressing and dragging in
 * the track, the repeat of a held button, and the box's colours.
 */
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "support/pixels.h"
#include "ui/widgets/digit_bar.h"
#include "ui/widgets/palette.h"

using namespace Qt::StringLiterals;

namespace {

// A window holding a digit bar of the main window's size and a control after it in the tab chain.
struct BarWindow
{
    // Members are built in declaration order, so the window exists before bar and next are created
    // as its children; the window owns and deletes both.
    QWidget window;
    DigitBar *bar = new DigitBar(&window);
    QLineEdit *next = new QLineEdit(&window);

    BarWindow(int minimum, int maximum, int value)
    {
        // With a bar 160 high and 16-pixel buttons, the track runs from y 16 to y 143, which the
        // track tests below check.
        bar->setGeometry(24, 8, 40, 160);
        next->setGeometry(80, 8, 60, 20);
        bar->setRange(minimum, maximum);
        bar->setValue(value);
        bar->setButtonHeight(16);
        // The focus colour fills the value box while the bar has the focus;
        // boxIsWhiteAndTakesTheFocusColourWhileFocused reads it back.
        bar->setFocusColor(Look::VideoValues);
        bar->setFont(Look::gothic(12));
        window.resize(160, 180);
    }

    // The window must be active for focus and key events to reach the bar; returns false if it
    // does not become active in time.
    bool show()
    {
        window.show();
        QApplication::setActiveWindow(&window);
        return QTest::qWaitForWindowActive(&window);
    }
};

} // namespace

class TestDigitBar : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Look::installFontSubstitutions(); }
    void buttonsStepAndWrap_data();
    void buttonsStepAndWrap();
    void arrowKeysStepAndWrap_data();
    void arrowKeysStepAndWrap();
    void enterMovesTheFocusOn();
    void navigationKeys_data();
    void navigationKeys();
    void settingClamps_data();
    void settingClamps();
    void narrowingTheRangeClampsTheValue();
    void trackPressSetsTheValueInProportion_data();
    void trackPressSetsTheValueInProportion();
    void pressingOnTheBoxKeepsTheValue();
    void draggingInTheTrackFollowsThePointer();
    void boxStandsAtTheBottomForMinimumAndAtTheTopForMaximum();
    void heldButtonRepeatsUntilReleased();
    void boxIsWhiteAndTakesTheFocusColourWhileFocused();
};

void TestDigitBar::buttonsStepAndWrap_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("start");
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("expected");

    // A button steps by one and wraps at both ends: up from the maximum gives the minimum, down
    // from the minimum gives the maximum.
    QTest::newRow("fps up") << 1 << 30 << 29 << true << 30;
    QTest::newRow("fps up at the top wraps") << 1 << 30 << 30 << true << 1;
    QTest::newRow("fps down at the bottom wraps") << 1 << 30 << 1 << false << 30;
    QTest::newRow("video kbps down") << 512 << 8000 << 2048 << false << 2047;
    QTest::newRow("video kbps up at the top wraps") << 512 << 8000 << 8000 << true << 512;
    QTest::newRow("video kbps down at the bottom wraps") << 512 << 8000 << 512 << false << 8000;
    QTest::newRow("audio kbps up") << 64 << 320 << 128 << true << 129;
    QTest::newRow("audio kbps up at the top wraps") << 64 << 320 << 320 << true << 64;
    QTest::newRow("audio kbps down at the bottom wraps") << 64 << 320 << 64 << false << 320;
}

void TestDigitBar::buttonsStepAndWrap()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, start);
    QFETCH(bool, up);
    QFETCH(int, expected);

    BarWindow w(minimum, maximum, start);
    QVERIFY(w.show());
    QSignalSpy changes(w.bar, &DigitBar::valueChanged);
    const QRect button = up ? w.bar->upButtonRect() : w.bar->downButtonRect();
    QCOMPARE(button.height(), 16);
    // The up button takes the top 16 rows; the down button starts at 160 - 16 = 144.
    QCOMPARE(button.top(), up ? 0 : 160 - 16);
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, button.center());
    QCOMPARE(w.bar->value(), expected);
    // One click gives exactly one valueChanged, carrying the new value.
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().first().toInt(), expected);
}

void TestDigitBar::arrowKeysStepAndWrap_data()
{
    // The same rows serve the arrow keys, which must step and wrap exactly as the buttons do.
    buttonsStepAndWrap_data();
}

void TestDigitBar::arrowKeysStepAndWrap()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, start);
    QFETCH(bool, up);
    QFETCH(int, expected);

    BarWindow w(minimum, maximum, start);
    QVERIFY(w.show());
    w.bar->setFocus();
    QTest::keyClick(w.bar, up ? Qt::Key_Up : Qt::Key_Down);
    QCOMPARE(w.bar->value(), expected);
    // An arrow key changes the value without moving the focus away from the bar.
    QVERIFY(w.bar->hasFocus());
}

void TestDigitBar::enterMovesTheFocusOn()
{
    // Both Return and the keypad's Enter move the focus to the next control and leave the value
    // untouched.
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        BarWindow w(1, 30, 30);
        QVERIFY(w.show());
        w.bar->setFocus();
        QVERIFY(w.bar->hasFocus());
        QTest::keyClick(w.bar, key);
        QVERIFY(w.next->hasFocus());
        QCOMPARE(w.bar->value(), 30);
    }
}

void TestDigitBar::navigationKeys_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("pageStep");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("keys"); // Qt key names, blank-separated, or digits
    QTest::addColumn<int>("expected");
    // Page keys step by pageStep but clamp instead of wrapping: 28 + 5 stops at 30, and PgUp at 30
    // stays at 30.
    QTest::newRow("PageUp") << 1 << 30 << 5 << 12 << u"PgUp"_s << 17;
    QTest::newRow("PageUp stops at the top") << 1 << 30 << 5 << 28 << u"PgUp"_s << 30;
    QTest::newRow("PageUp at the top does not wrap") << 1 << 30 << 5 << 30 << u"PgUp"_s << 30;
    QTest::newRow("PageDown stops at the bottom") << 512 << 8000 << 500 << 800 << u"PgDown"_s << 512;
    QTest::newRow("Home") << 64 << 320 << 25 << 128 << u"Home"_s << 64;
    QTest::newRow("End") << 64 << 320 << 25 << 128 << u"End"_s << 320;
    QTest::newRow("digits within range") << 1 << 30 << 5 << 30 << u"2 4"_s << 24;
    // Typed digits build up one number: 50 is below 512, so the value stays 2048 until the digits
    // reach 5000.
    QTest::newRow("digits below the minimum wait") << 512 << 8000 << 500 << 2048 << u"5 0"_s << 2048;
    QTest::newRow("digits reach the range") << 512 << 8000 << 500 << 2048 << u"5 0 0 0"_s << 5000;
    // Adding 7 to 29 would give 297, past the maximum of 30, so the third digit starts a new
    // number and the value becomes 7.
    QTest::newRow("a slip starts again") << 1 << 30 << 5 << 30 << u"2 9 7"_s << 7;
    // Backspace removes the last typed digit, so 25 goes back to 2.
    QTest::newRow("Backspace takes a digit back") << 1 << 30 << 5 << 30 << u"2 5 Backspace"_s << 2;
    // Up ends the typed number: 1 steps to 2, and the following 2 starts afresh instead of making
    // 12.
    QTest::newRow("a key between numbers") << 1 << 30 << 5 << 30 << u"1 Up 2"_s << 2;
}

void TestDigitBar::navigationKeys()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, pageStep);
    QFETCH(int, start);
    QFETCH(QString, keys);
    QFETCH(int, expected);

    BarWindow w(minimum, maximum, start);
    w.bar->setPageStep(pageStep);
    QVERIFY(w.show());
    w.bar->setFocus();
    for (const QString &key : keys.split(u' ')) {
        // A single digit is typed as text; anything else is read as a Qt key name through
        // QKeySequence, and its first key is clicked.
        if (key.size() == 1 && key.at(0).isDigit())
            QTest::keyClicks(w.bar, key);
        else
            QTest::keyClick(w.bar, Qt::Key(QKeySequence::fromString(key)[0].key()));
    }
    QCOMPARE(w.bar->value(), expected);
    QVERIFY(w.bar->hasFocus());
}

void TestDigitBar::settingClamps_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::addColumn<int>("set");
    QTest::addColumn<int>("expected");

    QTest::newRow("fps below") << 1 << 30 << 0 << 1;
    // The smallest int, written this way because 2147483648 alone does not fit in an int before it
    // is negated.
    QTest::newRow("fps far below") << 1 << 30 << -2147483647 - 1 << 1;
    QTest::newRow("fps above") << 1 << 30 << 60 << 30;
    QTest::newRow("fps inside") << 1 << 30 << 24 << 24;
    QTest::newRow("video kbps below") << 512 << 8000 << 500 << 512;
    QTest::newRow("video kbps above") << 512 << 8000 << 2147483647 << 8000;
    QTest::newRow("audio kbps below") << 64 << 320 << 63 << 64;
    QTest::newRow("audio kbps above") << 64 << 320 << 321 << 320;
}

void TestDigitBar::settingClamps()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    QFETCH(int, set);
    QFETCH(int, expected);

    DigitBar bar;
    bar.setRange(minimum, maximum);
    // Starting one above the minimum makes every row's result differ from the start, so each row
    // yields exactly one signal.
    bar.setValue(minimum == 1 ? 2 : minimum + 1);
    QSignalSpy changes(&bar, &DigitBar::valueChanged);
    bar.setValue(set);
    QCOMPARE(bar.value(), expected);
    QCOMPARE(changes.size(), 1);
    QCOMPARE(changes.first().first().toInt(), expected);

    // Clamped onto the value it already has: no change to report.
    bar.setValue(set);
    // Setting the same value again clamps to the value already held and emits nothing.
    QCOMPARE(changes.size(), 1);
}

void TestDigitBar::narrowingTheRangeClampsTheValue()
{
    DigitBar bar;
    bar.setRange(512, 8000);
    bar.setValue(8000);
    QSignalSpy changes(&bar, &DigitBar::valueChanged);
    // Narrowing the range clamps 8000 down to the new maximum of 320 and reports it once.
    bar.setRange(64, 320);
    QCOMPARE(bar.value(), 320);
    QCOMPARE(changes.size(), 1);
    bar.setRange(1000, 2000);
    QCOMPARE(bar.value(), 1000);
    // A maximum below the minimum leaves a one-value range.
    bar.setRange(10, 5);
    QCOMPARE(bar.minimum(), 10);
    QCOMPARE(bar.maximum(), 10);
    QCOMPARE(bar.value(), 10);
}

void TestDigitBar::trackPressSetsTheValueInProportion_data()
{
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    QTest::newRow("fps") << 1 << 30;
    QTest::newRow("video kbps") << 512 << 8000;
    QTest::newRow("audio kbps") << 64 << 320;
}

void TestDigitBar::trackPressSetsTheValueInProportion()
{
    QFETCH(int, minimum);
    QFETCH(int, maximum);

    BarWindow w(minimum, maximum, minimum + 1);
    QVERIFY(w.show());
    const QRect track = w.bar->trackRect();
    // The track is the space between the buttons: rows 16 to 160 - 16 - 1 = 143.
    QCOMPARE(track.top(), 16);
    QCOMPARE(track.bottom(), 160 - 16 - 1);

    // A press at the top of the track gives the maximum, and one at its bottom gives the minimum.
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, QPoint(20, track.top()));
    QCOMPARE(w.bar->value(), maximum);
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, QPoint(20, track.bottom()));
    QCOMPARE(w.bar->value(), minimum);

    // Halfway between the two ends gives the middle of the range (within a pixel's worth).
    const int highest = w.bar->valueAtTrackY(track.top());
    QCOMPARE(highest, maximum);
    // These loops skip the rows at each end that still give the extreme values, so that the
    // midpoint is taken between the rows where values start to change.
    int top = track.top();
    while (w.bar->valueAtTrackY(top + 1) == maximum)
        ++top;
    int bottom = track.bottom();
    while (w.bar->valueAtTrackY(bottom - 1) == minimum)
        --bottom;
    const int middleY = (top + bottom + 1) / 2;
    QTest::mouseClick(w.bar, Qt::LeftButton, {}, QPoint(20, middleY));
    // The value spread per pixel; the middle press may miss the exact middle of the range by that
    // much plus one for rounding.
    const double perPixel = double(maximum - minimum) / double(bottom - top);
    QVERIFY2(qAbs(w.bar->value() - (minimum + maximum) / 2.0) <= perPixel + 1,
             qPrintable(QString::number(w.bar->value())));

    // Higher is never less.
    int previous = minimum;
    // Scanning from the bottom up, the value at each row is never below the value at the row
    // beneath it.
    for (int y = track.bottom(); y >= track.top(); --y) {
        const int value = w.bar->valueAtTrackY(y);
        QVERIFY(value >= previous);
        previous = value;
    }
}

void TestDigitBar::pressingOnTheBoxKeepsTheValue()
{
    BarWindow w(1, 30, 1);
    QVERIFY(w.show());
    for (int value = 1; value <= 30; ++value) {
        w.bar->setValue(value);
        // A press on the value box keeps the current value instead of jumping to the value at that
        // row, for each value from 1 to 30.
        QTest::mouseClick(w.bar, Qt::LeftButton, {}, w.bar->valueBox().center());
        QCOMPARE(w.bar->value(), value);
    }
}

void TestDigitBar::draggingInTheTrackFollowsThePointer()
{
    BarWindow w(64, 320, 128);
    QVERIFY(w.show());
    const QRect track = w.bar->trackRect();
    QSignalSpy changes(w.bar, &DigitBar::valueChanged);

    QTest::mousePress(w.bar, Qt::LeftButton, {}, QPoint(20, track.bottom()));
    QCOMPARE(w.bar->value(), 64);
    QTest::mouseMove(w.bar, QPoint(20, track.center().y()));
    QVERIFY(w.bar->value() > 64 && w.bar->value() < 320);
    // Dragging above the track clamps at the maximum instead of wrapping.
    QTest::mouseMove(w.bar, QPoint(20, track.top() - 10));
    QCOMPARE(w.bar->value(), 320);
    QTest::mouseRelease(w.bar, Qt::LeftButton, {}, QPoint(20, track.top() - 10));
    QCOMPARE(changes.last().first().toInt(), 320);

    // A move without the button does nothing.
    QTest::mouseMove(w.bar, QPoint(20, track.bottom()));
    QCOMPARE(w.bar->value(), 320);
}

void TestDigitBar::boxStandsAtTheBottomForMinimumAndAtTheTopForMaximum()
{
    BarWindow w(512, 8000, 512);
    // The bar is never shown here: the box's place follows from geometry and value alone.
    const QRect track = w.bar->trackRect();
    QCOMPARE(w.bar->valueBox().bottom(), track.bottom());
    w.bar->setValue(8000);
    QCOMPARE(w.bar->valueBox().top(), track.top());
    // 4256 is the middle of the range, (512 + 8000) / 2, so the box's centre must lie within a
    // pixel of the track's centre.
    w.bar->setValue(4256);
    const QRect middle = w.bar->valueBox();
    QVERIFY(qAbs(middle.center().y() - track.center().y()) <= 1);
}

void TestDigitBar::heldButtonRepeatsUntilReleased()
{
    BarWindow w(1, 30, 28);
    QVERIFY(w.show());
    // Short repeat timings keep the test fast.
    w.bar->setRepeatTiming(40, 20);
    // The timer is found by its object name "repeatTimer", so it must keep that name.
    auto *timer = w.bar->findChild<QTimer *>(u"repeatTimer"_s);
    QVERIFY(timer);
    QSignalSpy changes(w.bar, &DigitBar::valueChanged);

    const QPoint up = w.bar->upButtonRect().center();
    QTest::mousePress(w.bar, Qt::LeftButton, {}, up);
    // The press steps once at once, before any repeat.
    QCOMPARE(w.bar->value(), 29);
    QVERIFY(timer->isActive());
    // The repeats wrap like single steps: 30, then 1.
    QTRY_VERIFY_WITH_TIMEOUT(changes.size() >= 3, 10000);
    // From 28, the press gives 29, and the repeats give 30 and then wrap to 1.
    QCOMPARE(changes.at(1).first().toInt(), 30);
    QCOMPARE(changes.at(2).first().toInt(), 1);
    QTest::mouseRelease(w.bar, Qt::LeftButton, {}, up);
    QVERIFY(!timer->isActive());

    // Disabling the bar while a button is held stops the repeat too.
    QTest::mousePress(w.bar, Qt::LeftButton, {}, w.bar->downButtonRect().center());
    QVERIFY(timer->isActive());
    // Disabling the bar stops the repeat even though no release arrives.
    w.bar->setEnabled(false);
    QVERIFY(!timer->isActive());
}

void TestDigitBar::boxIsWhiteAndTakesTheFocusColourWhileFocused()
{
    BarWindow w(1, 30, 15);
    QVERIFY(w.show());
    w.next->setFocus();
    QVERIFY(!w.bar->hasFocus());

    // Just inside the box's sunken edge, left of the centred number.
    const QPoint inside = w.bar->valueBox().topLeft() + QPoint(3, 3);
    QImage image = Pixels::grab(w.bar);
    // Without the focus the box is filled white.
    QCOMPARE(image.pixelColor(inside), Look::White);

    w.bar->setFocus();
    QVERIFY(w.bar->hasFocus());
    image = Pixels::grab(w.bar);
    QCOMPARE(image.pixelColor(inside), Look::VideoValues);

    // The number itself is drawn in the palette's text colour.
    QPalette palette = w.bar->palette();
    palette.setColor(QPalette::WindowText, Look::Text);
    w.bar->setPalette(palette);
    QFont font = Look::gothic(12);
    // Without antialiasing the number's pixels are exactly Look::Text, so boundsOf can find them.
    font.setStyleStrategy(QFont::NoAntialias);
    w.bar->setFont(font);
    image = Pixels::grab(w.bar);
    // The bounds of the pixels in Look::Text inside the value box must be valid and centred within
    // the box.
    const QRect number = Pixels::boundsOf(image, w.bar->valueBox(), Look::Text);
    QVERIFY(number.isValid());
    QVERIFY(w.bar->valueBox().contains(number.center()));
}

QTEST_MAIN(TestDigitBar)
#include "tst_digit_bar.moc"
