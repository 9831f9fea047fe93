/*
 * Draws and drives a vertical value bar. Geometry helpers split the widget into an up button, a
 * track and a down button, and map the value to the height of the value box and back. Every change
 * of the value goes through setValue, which clamps it, repaints, announces the value to
 * accessibility and emits valueChanged. A mouse press records the part under the pointer in
 * m_pressed. The repeat timer and track dragging read that part until stopPress clears it on
 * release, on disable or on hide. Typed digits collect in m_typed, which other keys, presses and
 * focus loss clear.
 */
#include "ui/widgets/digit_bar.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>
#include <QTimer>

#include "ui/widgets/edge_painting.h"

namespace {

void drawArrowButton(QPainter &painter, const QRect &rect, bool pointsUp, bool pressed, const QColor &arrow)
{
    if (rect.isEmpty())
        return;
    painter.fillRect(rect, Edge::Face);
    if (pressed) {
        // A pressed button shows only a flat grey outline. A raised one has a light/dark outer
        // edge plus an inner face/shadow edge.
        Edge::draw(painter, rect, Edge::Shadow, Edge::Shadow);
    } else {
        Edge::draw(painter, rect, Edge::Light, Edge::DarkShadow);
        Edge::draw(painter, rect.adjusted(1, 1, -1, -1), Edge::Face, Edge::Shadow);
    }
    // While pressed, the arrow moves one pixel down and right, so the button looks pushed in.
    const QPoint centre = rect.center() + (pressed ? QPoint(1, 1) : QPoint());
    QPolygon triangle;
    if (pointsUp)
        triangle << centre + QPoint(-3, 1) << centre + QPoint(3, 1) << centre + QPoint(0, -2);
    else
        triangle << centre + QPoint(-3, -1) << centre + QPoint(3, -1) << centre + QPoint(0, 2);
    painter.setPen(arrow);
    painter.setBrush(arrow);
    painter.drawPolygon(triangle);
    painter.setBrush(Qt::NoBrush);
}

} // namespace

DigitBar::DigitBar(QWidget *parent)
    : QWidget(parent)
    , m_repeatTimer(new QTimer(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    m_repeatTimer->setObjectName(QStringLiteral("repeatTimer"));
    connect(m_repeatTimer, &QTimer::timeout, this, &DigitBar::repeatStep);
}

void DigitBar::setRange(int minimum, int maximum)
{
    m_minimum = minimum;
    m_maximum = qMax(minimum, maximum);
    update();
    // Runs only after both ends are stored, so the current value is clamped into the new range.
    // valueChanged is emitted only if clamping moved the value.
    setValue(m_value);
}

void DigitBar::setButtonHeight(int pixels)
{
    m_buttonHeight = qMax(0, pixels);
    update();
}

void DigitBar::setFocusColor(const QColor &color)
{
    m_focusColor = color;
    update();
}

void DigitBar::setPageStep(int step)
{
    m_pageStep = qMax(1, step);
}

void DigitBar::setRepeatTiming(int delayMs, int intervalMs)
{
    m_repeatDelay = qMax(0, delayMs);
    m_repeatInterval = qMax(1, intervalMs);
}

void DigitBar::setValue(int value)
{
    value = qBound(m_minimum, value, m_maximum);
    if (value == m_value)
        return;
    m_value = value;
    update();
    QAccessibleValueChangeEvent announcement(this, m_value);
    QAccessible::updateAccessibility(&announcement);
    emit valueChanged(m_value);
}

void DigitBar::stepUp()
{
    // For example, with range 0..9 a step up from 9 gives 0.
    setValue(m_value >= m_maximum ? m_minimum : m_value + 1);
}
void DigitBar::stepDown()
{
    setValue(m_value <= m_minimum ? m_maximum : m_value - 1);
}

QSize DigitBar::sizeHint() const
{
    return QSize(40, 160);
}

QRect DigitBar::upButtonRect() const
{
    // Each button is at most half the widget high, so on a short bar the buttons meet and the
    // track has zero height.
    return QRect(0, 0, width(), qMin(m_buttonHeight, height() / 2));
}

QRect DigitBar::downButtonRect() const
{
    const int buttonHeight = qMin(m_buttonHeight, height() / 2);
    return QRect(0, height() - buttonHeight, width(), buttonHeight);
}

QRect DigitBar::trackRect() const
{
    const int top = upButtonRect().bottom() + 1;
    return QRect(0, top, width(), downButtonRect().top() - top);
}

int DigitBar::boxHeight() const
{
    // A box is one text line plus 6 pixels for frame and padding, but never taller than the track.
    return qMin(fontMetrics().height() + 6, trackRect().height());
}
int DigitBar::highestBoxTop() const
{
    return trackRect().top();
}
int DigitBar::lowestBoxTop() const
{
    return trackRect().top() + trackRect().height() - boxHeight();
}

QRect DigitBar::valueBox() const
{
    const int span = lowestBoxTop() - highestBoxTop();
    const double ratio =
        m_maximum == m_minimum ? 0.0 : double(m_value - m_minimum) / double(m_maximum - m_minimum);
    // The box top moves linearly from lowestBoxTop at the minimum to highestBoxTop at the maximum.
    // For example, with range 0..100, value 25 and a span of 100, the top sits 25 pixels above the
    // lowest. A one-value range keeps the box at the bottom.
    return QRect(2, lowestBoxTop() - qRound(ratio * span), width() - 4, boxHeight());
}

int DigitBar::valueAtTrackY(int y) const
{
    // The box's centre follows the pointer, so pressing on the box leaves it where it is.
    const int half = boxHeight() / 2;
    const int top = highestBoxTop() + half;
    const int bottom = lowestBoxTop() + half;
    // When the box fills the track or the range holds one value, only the side of the single
    // centre line counts: at or above it gives the maximum, below it the minimum.
    if (bottom <= top || m_maximum == m_minimum)
        return y <= top ? m_maximum : m_minimum;
    // This is the distance from the lowest centre line as a fraction of the travel, clamped so
    // that drags past either end stop at the range. For example, centre lines at 30 and 130, range
    // 0..100 and y 80 give 0.5, which is value 50. Doubles keep maximum minus minimum from
    // overflowing int.
    const double fromBottom = qBound(0.0, double(bottom - y) / double(bottom - top), 1.0);
    return m_minimum + int(qRound64(fromBottom * (double(m_maximum) - double(m_minimum))));
}

DigitBar::Part DigitBar::partAt(const QPoint &point) const
{
    if (!rect().contains(point))
        return Part::None;
    if (upButtonRect().contains(point))
        return Part::Up;
    if (downButtonRect().contains(point))
        return Part::Down;
    return Part::Track;
}

void DigitBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QColor text = palette().color(QPalette::WindowText);
    painter.fillRect(rect(), Qt::white);

    const QRect track = trackRect();
    if (track.height() > 0) {
        // A thin groove down the middle shows where the box can travel.
        const int x = track.center().x();
        Edge::draw(painter, QRect(x - 1, track.top() + 2, 3, track.height() - 4), Edge::Shadow, Edge::Light);
    }

    drawArrowButton(painter, upButtonRect(), true, m_pressed == Part::Up, text);
    drawArrowButton(painter, downButtonRect(), false, m_pressed == Part::Down, text);

    const QRect box = valueBox();
    painter.fillRect(box, hasFocus() ? m_focusColor : QColor(Qt::white));
    Edge::draw(painter, box, Edge::Shadow, Edge::Light);
    Edge::draw(painter, box.adjusted(1, 1, -1, -1), Edge::DarkShadow, Edge::Face);
    painter.setPen(text);
    painter.drawText(box.adjusted(2, 2, -2, -2), Qt::AlignCenter | Qt::TextSingleLine,
                     QString::number(m_value));
}

void DigitBar::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    // A press ends any typed number, so the next digit starts a new one.
    m_typed.clear();
    m_pressed = partAt(event->position().toPoint());
    switch (m_pressed) {
    case Part::Up:
        stepUp();
        // The first step happens at once; the timer then waits m_repeatDelay before repeatStep
        // takes over.
        m_repeatTimer->start(m_repeatDelay);
        break;
    case Part::Down:
        stepDown();
        m_repeatTimer->start(m_repeatDelay);
        break;
    case Part::Track:
        setValue(valueAtTrackY(event->position().toPoint().y()));
        break;
    case Part::None:
        break;
    }
    // Repaints the pressed look even when the value stays the same, as with a one-value range.
    update();
}

void DigitBar::mouseMoveEvent(QMouseEvent *event)
{
    // Only a drag that began in the track follows the pointer; a drag that began on a button does
    // nothing.
    if (m_pressed == Part::Track && (event->buttons() & Qt::LeftButton))
        setValue(valueAtTrackY(event->position().toPoint().y()));
}

void DigitBar::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        stopPress();
}

void DigitBar::stopPress()
{
    m_repeatTimer->stop();
    if (m_pressed != Part::None) {
        m_pressed = Part::None;
        update();
    }
}

void DigitBar::repeatStep()
{
    // Restarting with m_repeatInterval turns the long first delay into the shorter steady rate.
    m_repeatTimer->start(m_repeatInterval);
    // If the press has already ended, the timer stops itself instead of stepping.
    if (m_pressed == Part::Up)
        stepUp();
    else if (m_pressed == Part::Down)
        stepDown();
    else
        m_repeatTimer->stop();
}

void DigitBar::typeDigit(QChar digit)
{
    // A number that can no longer come within range starts again from this digit, so that a
    // slip costs one key, not the whole number.
    QString typed = m_typed + digit;
    // For example, with range 0..255, typing 3 then 0 gives 30. A further 0 makes 300, which is
    // above 255, so the entry starts again at 0. toLongLong keeps long digit strings from
    // overflowing before the comparison.
    if (typed.size() > QString::number(m_maximum).size() || typed.toLongLong() > m_maximum)
        typed = digit;
    m_typed = typed;
    const int number = m_typed.toInt();
    // A number below the minimum stays in m_typed so that more digits can bring it into range. For
    // example, with minimum 10, typing 1 leaves the value alone and a following 5 sets 15.
    if (number >= m_minimum && number <= m_maximum)
        setValue(number);
}

void DigitBar::keyPressEvent(QKeyEvent *event)
{
    const QString text = event->text();
    // Only ASCII 0-9 are taken, because isDigit alone also accepts digits of other scripts.
    if (text.size() == 1 && text.at(0).isDigit() && text.at(0).unicode() < 0x80) {
        typeDigit(text.at(0));
        return;
    }
    if (event->key() == Qt::Key_Backspace && !m_typed.isEmpty()) {
        m_typed.chop(1);
        const int number = m_typed.toInt();
        // toInt of an empty string gives 0, so the isEmpty check stops the value jumping to 0 when
        // the last digit is erased.
        if (!m_typed.isEmpty() && number >= m_minimum && number <= m_maximum)
            setValue(number);
        return;
    }
    // Any other key ends the typed number.
    m_typed.clear();
    switch (event->key()) {
    case Qt::Key_PageUp:
        // qint64 keeps value plus page step from overflowing near the int limits. Page moves stop
        // at the ends instead of wrapping.
        setValue(qMin(qint64(m_maximum), qint64(m_value) + m_pageStep));
        break;
    case Qt::Key_PageDown:
        setValue(qMax(qint64(m_minimum), qint64(m_value) - m_pageStep));
        break;
    case Qt::Key_Home:
        setValue(m_minimum);
        break;
    case Qt::Key_End:
        setValue(m_maximum);
        break;
    case Qt::Key_Up:
        stepUp();
        break;
    case Qt::Key_Down:
        stepDown();
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter passes the focus on, because the bar has no action of its own.
        focusNextChild();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void DigitBar::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // Repaints so the value box changes between white and the focus colour.
    update();
}

void DigitBar::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    m_typed.clear();
    update();
}

void DigitBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A disabled or hidden bar never sees the release, so a held button must not repeat on.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        stopPress();
}

void DigitBar::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    stopPress();
}
