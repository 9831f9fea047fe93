/*
 * Keeps a mouse-transparent sibling widget on top of a QFrame and repaints the frame's border on
 * it. The constructor filters the frame's events: moves, resizes and visibility changes re-run
 * follow() to copy geometry and stacking, while state changes that can alter the border schedule a
 * repaint. paintEvent builds a frame option from the frame's state and lets the frame's style draw
 * it.
 */
#include "ui/widgets/frame_overlay.h"

#include <QEvent>
#include <QFrame>
#include <QPainter>
#include <QStyleOptionFrame>

FrameOverlay::FrameOverlay(QFrame *frame)
    : QWidget(frame->parentWidget())
    , m_frame(frame)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    frame->installEventFilter(this);
    follow();
}

void FrameOverlay::follow()
{
    // One pixel wider and taller than the frame, so the frame's last column and row fall inside
    // this widget; a 100×50 frame gets a 101×51 overlay at the same top left.
    setGeometry(m_frame->geometry().adjusted(0, 0, 1, 1));
    // Visibility relative to the shared parent, so the overlay hides and shows with the frame
    // itself.
    setVisible(m_frame->isVisibleTo(parentWidget()));
    // Just above the frame: whatever lies over the frame lies over this too.
    stackUnder(m_frame);
    // The first call puts this directly beneath the frame and the second swaps the two, so no
    // other sibling ends up between them.
    m_frame->stackUnder(this);
}

bool FrameOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_frame) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
            follow();
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::EnabledChange:
        case QEvent::PaletteChange:
        case QEvent::StyleChange:
            update(); // the border may change with these
            break;
        default:
            break;
        }
    }
    // The frame still handles every event itself.
    return false;
}

void FrameOverlay::paintEvent(QPaintEvent *)
{
    // What QFrame draws for a styled panel, from the frame's own state, in the frame's rectangle.
    QStyleOptionFrame option;
    option.initFrom(m_frame);
    // Frame-sized at the overlay's origin, so the border lands where the frame draws its own and
    // the extra row and column stay outside the drawn rectangle.
    option.rect = QRect(QPoint(0, 0), m_frame->size());
    option.lineWidth = m_frame->lineWidth();
    option.midLineWidth = m_frame->midLineWidth();
    option.frameShape = m_frame->frameShape();
    if (m_frame->frameShadow() == QFrame::Sunken)
        option.state |= QStyle::State_Sunken;
    else if (m_frame->frameShadow() == QFrame::Raised)
        option.state |= QStyle::State_Raised;
    QPainter painter(this);
    m_frame->style()->drawPrimitive(QStyle::PE_Frame, &option, &painter, m_frame);
}
