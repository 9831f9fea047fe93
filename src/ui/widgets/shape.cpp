#include "ui/widgets/shape.h"

#include <QPainter>

Shape::Shape(const QColor &fill, const QColor &outline, int outlineWidth, QWidget *parent)
    : QWidget(parent)
    , m_fill(fill)
    , m_outline(outline)
    , m_outlineWidth(outlineWidth)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void Shape::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_fill);
    if (m_outlineWidth <= 0)
        return;
    // The outline lies inside the rectangle, as a shape's pen does; filled rather than stroked,
    // so that every line shows at any scale factor.
    const int w = qMin(m_outlineWidth, qMin(width(), height()) / 2);
    painter.fillRect(0, 0, width(), w, m_outline);
    painter.fillRect(0, height() - w, width(), w, m_outline);
    painter.fillRect(0, 0, w, height(), m_outline);
    painter.fillRect(width() - w, 0, w, height(), m_outline);
}
