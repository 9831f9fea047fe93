#pragma once

#include <QColor>
#include <QPainter>
#include <QRect>

/// The classic 3D edge colours and a one-pixel edge: top and left in one colour, bottom and
/// right in another. Raised, sunken and lowered looks are made of these.
namespace Edge {

inline const QColor Light{0xFF, 0xFF, 0xFF};
inline const QColor Shadow{0x80, 0x80, 0x80};
inline const QColor DarkShadow{0x40, 0x40, 0x40};
inline const QColor Face{0xD4, 0xD0, 0xC8};

/// Filled one pixel wide rather than stroked: at scale factors such as 1.5 a stroked line on a
/// widget's edge can fall outside its device pixels and vanish, where a filled pixel always shows.
inline void draw(QPainter &painter, const QRect &rect, const QColor &topLeft, const QColor &bottomRight)
{
    if (rect.isEmpty())
        return;
    painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), 1), topLeft);
    painter.fillRect(QRect(rect.left(), rect.top(), 1, rect.height()), topLeft);
    painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), bottomRight);
    painter.fillRect(QRect(rect.right(), rect.top(), 1, rect.height()), bottomRight);
}

} // namespace Edge
