/*
 * Keeps a value clamped to 0..maximum and draws it as a bevelled bar with a gradient-filled done
 * part and a centred percentage. Both setters clamp, repaint and tell accessibility clients the
 * new percent. percent() and doneWidth() round the same fraction, one to whole percent and one to
 * pixels of barRect(), and paintEvent uses both.
 */
#include "ui/widgets/gradient_progress_bar.h"

#include <QAccessible>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

#include "ui/widgets/edge_painting.h"
#include "ui/widgets/palette.h"

GradientProgressBar::GradientProgressBar(QWidget *parent)
    : QWidget(parent)
{
    setFont(Look::gothic(11));
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, Look::Text);
    setPalette(colours);
}

void GradientProgressBar::setMaximum(int maximum)
{
    m_maximum = qMax(0, maximum);
    // Re-clamped against the new maximum: value 8 with the maximum set to 5 becomes 5; a maximum
    // of 0 forces the value to 0.
    m_value = qBound(0, m_value, m_maximum);
    update();
    announce();
}

void GradientProgressBar::setValue(int value)
{
    m_value = qBound(0, value, m_maximum);
    update();
    announce();
}

int GradientProgressBar::percent() const
{
    // Rounds half up by adding half the maximum, done with doubled terms in 64 bits to avoid
    // overflow: 1 of 3 gives (200 + 3) / 6 = 33, 1 of 8 gives (200 + 8) / 16 = 13.
    return m_maximum == 0 ? 0 : int((200 * qint64(m_value) + m_maximum) / (2 * qint64(m_maximum)));
}

void GradientProgressBar::announce()
{
    QAccessibleValueChangeEvent announcement(this, percent());
    QAccessible::updateAccessibility(&announcement);
}

QString GradientProgressBar::percentText() const
{
    return QString::number(percent()) + QStringLiteral(" %");
}

QRect GradientProgressBar::barRect() const
{
    return rect().adjusted(BevelWidth, BevelWidth, -BevelWidth, -BevelWidth);
}

int GradientProgressBar::doneWidth() const
{
    if (m_maximum == 0)
        return 0;
    // Same half-up rounding in pixels: a 296-pixel bar at 1 of 3 gives (296 + 1) / 3 = 99.
    return int((qint64(barRect().width()) * m_value + m_maximum / 2) / m_maximum);
}

QSize GradientProgressBar::sizeHint() const
{
    return QSize(300, 15);
}

void GradientProgressBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);

    // The lowered edge: shadow and dark shadow above and left, light below and right.
    const QRect outer = rect();
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    Edge::draw(painter, outer, Edge::Shadow, Edge::Light);
    Edge::draw(painter, inner, Edge::DarkShadow, Edge::Face);

    const QRect bar = barRect();
    painter.fillRect(bar, Look::Black);
    const int done = doneWidth();
    // At zero nothing is filled and the bar stays black.
    if (done > 0) {
        // The gradient spans the whole bar; only its done part is painted.
        QLinearGradient gradient(bar.left(), 0, bar.left() + bar.width(), 0);
        gradient.setColorAt(0, Look::Gray);
        gradient.setColorAt(1, Look::White);
        painter.fillRect(QRect(bar.left(), bar.top(), done, bar.height()), gradient);
    }

    painter.setPen(palette().color(QPalette::WindowText));
    // Centred over the whole widget, bevel included, not only over the bar.
    painter.drawText(rect(), Qt::AlignCenter | Qt::TextSingleLine, percentText());
}

void GradientProgressBar::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}
