/*
 * Paints a flat button whose face colour, m_face, moves towards targetFace, which depends on
 * m_hovered. Pointer enter and leave, and enabling or disabling, go through setHovered. It either
 * starts the fade timer or sets the face to its target at once. Each timer tick calls advanceFade,
 * which moves every channel by fadeStep until the face arrives. Face colour setters call
 * settleFace so that a change shows at once unless a fade is running; a running fade heads for the
 * new target on its next tick. Border and caption colours are chosen from m_hovered at paint time
 * and never fade.
 */
#include "ui/widgets/fade_button.h"

#include <QEnterEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

#include "ui/widgets/focus_cues.h"

FadeButton::FadeButton(const QString &caption, QWidget *parent)
    : QAbstractButton(parent)
    , m_fadeTimer(new QTimer(this))
{
    setText(caption);
    // Reached by Tab only: a click leaves the focus where it was, in the list or an edit.
    setFocusPolicy(Qt::TabFocus);
    setCursor(Qt::PointingHandCursor);
    m_fadeTimer->setObjectName(QStringLiteral("fadeTimer"));
    // Uses the default look's interval until setLook or setFadeInterval replaces it.
    m_fadeTimer->setInterval(m_look.fadeInterval);
    connect(m_fadeTimer, &QTimer::timeout, this, &FadeButton::advanceFade);
}

void FadeButton::setLook(const FadeLook &look)
{
    m_look = look;
    // The bounds are applied here as well because a whole FadeLook does not pass through the
    // single setters. A fadeStep of 0 would never reach the target and would keep the timer
    // running.
    m_look.borderThickness = qMax(0, look.borderThickness);
    m_look.fadeStep = qMax(1, look.fadeStep);
    m_look.fadeInterval = qMax(0, look.fadeInterval);
    m_fadeTimer->setInterval(m_look.fadeInterval);
    // A new look can change targetFace. settleFace sets the face there at once unless a fade is
    // running.
    settleFace();
    update();
}

void FadeButton::setColor(const QColor &color)
{
    m_look.face = color;
    settleFace();
}

void FadeButton::setHoverColor(const QColor &color)
{
    m_look.hoverFace = color;
    settleFace();
}

void FadeButton::setBorderColor(const QColor &color)
{
    m_look.border = color;
    update();
}

void FadeButton::setHoverBorderColor(const QColor &color)
{
    m_look.hoverBorder = color;
    update();
}

void FadeButton::setCaptionColor(const QColor &color)
{
    m_look.caption = color;
    update();
}

void FadeButton::setHoverCaptionColor(const QColor &color)
{
    m_look.hoverCaption = color;
    update();
}

void FadeButton::setShowBorder(bool show)
{
    m_look.showBorder = show;
    update();
}

void FadeButton::setBorderThickness(int pixels)
{
    m_look.borderThickness = qMax(0, pixels);
    update();
}

void FadeButton::setFadeOnEnter(bool on)
{
    // Takes effect from the next time the pointer enters; a fade already running goes on.
    m_look.fadeOnEnter = on;
}
void FadeButton::setFadeOnLeave(bool on)
{
    m_look.fadeOnLeave = on;
}
void FadeButton::setFadeStep(int step)
{
    m_look.fadeStep = qMax(1, step);
}

void FadeButton::setFadeInterval(int milliseconds)
{
    m_look.fadeInterval = qMax(0, milliseconds);
    m_fadeTimer->setInterval(m_look.fadeInterval);
}

QColor FadeButton::currentBorderColor() const
{
    return m_hovered ? m_look.hoverBorder : m_look.border;
}
QColor FadeButton::currentCaptionColor() const
{
    return m_hovered ? m_look.hoverCaption : m_look.caption;
}
bool FadeButton::isFading() const
{
    return m_fadeTimer->isActive();
}
QColor FadeButton::targetFace() const
{
    return m_hovered ? m_look.hoverFace : m_look.face;
}

QSize FadeButton::sizeHint() const
{
    const QSize text = fontMetrics().size(Qt::TextSingleLine, this->text());
    // For example, a 40x14 caption with border 1 gives 50x20: 4 pixels of padding on each side, 2
    // above and below, and the border twice.
    return QSize(text.width() + 8 + 2 * m_look.borderThickness,
                 text.height() + 4 + 2 * m_look.borderThickness);
}

void FadeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_face);
    // The border is capped at half the smaller side, so on a tiny button the opposite strips meet
    // instead of crossing.
    const int edge = qMin(m_look.borderThickness, qMin(width(), height()) / 2);
    if (m_look.showBorder && edge > 0) {
        const QColor border = currentBorderColor();
        painter.fillRect(0, 0, width(), edge, border);
        painter.fillRect(0, height() - edge, width(), edge, border);
        painter.fillRect(0, 0, edge, height(), border);
        painter.fillRect(width() - edge, 0, edge, height(), border);
    }
    painter.setPen(currentCaptionColor());
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, text());
    if (hasFocus() && FocusCues::shown(this)) {
        // A dotted frame just inside the border, black on the light faces.
        const int inset = (m_look.showBorder ? edge : 0) + 1;
        QPen pen(FocusMarkColor, 1, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // The extra -1 on the right and bottom makes up for the pen drawing one pixel past the
        // rectangle, so the dotted frame sits equally inset on all four sides.
        painter.drawRect(rect().adjusted(inset, inset, -inset - 1, -inset - 1));
    }
}

void FadeButton::keyPressEvent(QKeyEvent *event)
{
    // Space is the button's own key; Enter acts the same on every button of the program.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        // The event is accepted so that Enter does not also travel on to a parent widget.
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void FadeButton::focusInEvent(QFocusEvent *event)
{
    QAbstractButton::focusInEvent(event);
    update();
}

void FadeButton::focusOutEvent(QFocusEvent *event)
{
    QAbstractButton::focusOutEvent(event);
    update();
}

void FadeButton::enterEvent(QEnterEvent *event)
{
    QAbstractButton::enterEvent(event);
    // A disabled button does not become hovered; changeEvent catches up if the button is enabled
    // while under the pointer.
    if (isEnabled())
        setHovered(true);
}

void FadeButton::leaveEvent(QEvent *event)
{
    QAbstractButton::leaveEvent(event);
    setHovered(false);
}

void FadeButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        // Disabling under the pointer puts the button at rest at once, so that it looks like
        // an enabled one; enabling under the pointer reacts as if the pointer had just come in.
        if (!isEnabled()) {
            setHovered(false);
            m_fadeTimer->stop();
            setFace(m_look.face);
        } else if (underMouse()) {
            setHovered(true);
        }
    }
}

void FadeButton::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    const bool fade = hovered ? m_look.fadeOnEnter : m_look.fadeOnLeave;
    // A fade starts only when it is switched on for this direction and the face is not at its
    // target yet. Otherwise any running fade is cut short and the face is set at once.
    if (fade && m_face != targetFace()) {
        m_fadeTimer->start();
    } else {
        m_fadeTimer->stop();
        setFace(targetFace());
    }
    update();
}

void FadeButton::setFace(const QColor &color)
{
    // Equal colours emit nothing, so faceColorChanged fires once per visible change.
    if (m_face == color)
        return;
    m_face = color;
    update();
    emit faceColorChanged(m_face);
}

void FadeButton::settleFace()
{
    if (!m_fadeTimer->isActive())
        setFace(targetFace());
}

static int stepTowards(int from, int to, int step)
{
    // For example, going from 200 to 195 with step 2 gives 198, then 196, then 195, never
    // overshooting.
    if (from < to)
        return qMin(from + step, to);
    return qMax(from - step, to);
}

void FadeButton::advanceFade()
{
    const QColor target = targetFace();
    setFace(QColor(stepTowards(m_face.red(), target.red(), m_look.fadeStep),
                   stepTowards(m_face.green(), target.green(), m_look.fadeStep),
                   stepTowards(m_face.blue(), target.blue(), m_look.fadeStep)));
    // The timer stops only when all three channels have arrived.
    if (m_face == target)
        m_fadeTimer->stop();
}
