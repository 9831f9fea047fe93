/*
 * Runs one hint window for the whole application from an application-wide event filter. Pointer
 * moves are mapped by hintOwner to the nearest widget with a tool tip and fed to pointerOver,
 * which records the target and starts the show timer, shows at once, or restarts with the short
 * delay. showHint places the window below the pointer within the screen and starts the hide timer.
 * Presses, keys, the wheel, deactivation and hiding of the target or an ancestor end the hint.
 */
#include "ui/widgets/hint_controller.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include "ui/widgets/hint_window.h"

namespace {
// How far below the pointer's hot spot the hint starts, clear of the cursor's picture.
constexpr int BelowPointer = 20;
} // namespace

HintController::HintController(QObject *parent)
    : QObject(parent)
    , m_showTimer(new QTimer(this))
    , m_hideTimer(new QTimer(this))
    , m_window(new HintWindow)
{
    m_showTimer->setObjectName(QStringLiteral("hintShowTimer"));
    m_showTimer->setSingleShot(true);
    m_showTimer->setInterval(m_showDelay);
    m_hideTimer->setObjectName(QStringLiteral("hintHideTimer"));
    m_hideTimer->setSingleShot(true);
    m_hideTimer->setInterval(m_hideDelay);
    connect(m_showTimer, &QTimer::timeout, this, &HintController::showHint);
    connect(m_hideTimer, &QTimer::timeout, this, &HintController::hideHint);
    // Without a running application no filter is installed, so no hint ever shows.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->installEventFilter(this);
}

HintController::~HintController()
{
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
    // The controller owns the hint window and deletes it itself.
    delete m_window;
}

void HintController::setShowDelay(int milliseconds)
{
    // Negative values become 0.
    m_showDelay = qMax(0, milliseconds);
    m_showTimer->setInterval(m_showDelay);
}

void HintController::setHideDelay(int milliseconds)
{
    m_hideDelay = qMax(0, milliseconds);
    m_hideTimer->setInterval(m_hideDelay);
}

void HintController::setShortDelay(int milliseconds)
{
    // No timer holds this value; pointerOver passes it when it starts the show timer.
    m_shortDelay = qMax(0, milliseconds);
}

bool HintController::isHintVisible() const
{
    return m_window->isVisible();
}

bool HintController::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ToolTip:
        // Qt's own tool tip would show the same text a second time.
        return true;
    case QEvent::MouseMove: {
        auto *widget = qobject_cast<QWidget *>(watched);
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Moves with a button held are ignored, so dragging neither starts nor changes a hint.
        if (!widget || mouse->buttons() != Qt::NoButton)
            break;
        if (widget == m_window) {
            // Some window systems hand the pointer to the hint although it takes no input.
            pointerOverHint(mouse->globalPosition().toPoint());
            break;
        }
        // An ignored move travels on to the parents; the first widget to see a position is
        // the one under the pointer.
        const QPoint global = mouse->globalPosition().toPoint();
        // The parents see the same position after the deepest widget; without this check they
        // would retarget the hint to themselves.
        if (m_pointerKnown && global == m_pointer)
            break;
        m_pointer = global;
        m_pointerKnown = true;
        pointerOver(hintOwner(widget));
        break;
    }
    case QEvent::Leave: {
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget == m_window) {
            pointerOverHint(QCursor::pos());
            break;
        }
        // Onto the hint is not away from the control.
        if (isHintVisible() && m_window->geometry().contains(QCursor::pos()))
            break;
        // Only leaving the target's top-level window clears the target; leaving one child is
        // settled by the next move over its neighbour.
        if (widget && widget->isWindow() && m_target && m_target->window() == widget) {
            m_pointerKnown = false;
            pointerOver(nullptr);
        }
        break;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::KeyPress:
    case QEvent::Wheel:
        // The target is kept, so pointerOver returns early for it and the hint comes back only for
        // another owner.
        if (watched->isWidgetType())
            dismiss();
        break;
    case QEvent::ApplicationDeactivate:
        // Marking the pointer unknown makes the next move count even at the old position.
        m_pointerKnown = false;
        pointerOver(nullptr);
        break;
    case QEvent::Hide: {
        // A hint must not outlive its control, nor the window it sits in.
        auto *widget = qobject_cast<QWidget *>(watched);
        if (widget && m_target && (widget == m_target || widget->isAncestorOf(m_target))) {
            m_target = nullptr;
            m_showTimer->stop();
            hideHint();
        }
        break;
    }
    default:
        break;
    }
    // Apart from tool tips, every event goes on to its receiver.
    return false;
}

void HintController::pointerOverHint(const QPoint &global)
{
    // Same position as last time: nothing to re-check.
    if (m_pointerKnown && global == m_pointer)
        return;
    // What lies under the hint is the control's window, or nothing of ours.
    QWidget *below = nullptr;
    if (m_target) {
        QWidget *window = m_target->window();
        const QPoint local = window->mapFromGlobal(global);
        if (window->rect().contains(local)) {
            below = window->childAt(local);
            // A point inside the window but over no child yields the window itself, whose own tool
            // tip may still own a hint.
            if (!below)
                below = window;
        }
    }
    m_pointer = global;
    // A point outside the target's window clears the target through pointerOver(nullptr) and
    // leaves the pointer unknown.
    m_pointerKnown = below != nullptr;
    pointerOver(hintOwner(below));
}

QWidget *HintController::hintOwner(QWidget *widget)
{
    // Walks up the parents and stops at the top-level window, so one window never shows another's
    // hint; a label without a tool tip inside a group box with one returns the group box.
    for (; widget; widget = widget->parentWidget()) {
        if (!widget->toolTip().isEmpty())
            return widget;
        if (widget->isWindow())
            break;
    }
    return nullptr;
}

void HintController::pointerOver(QWidget *owner)
{
    // Staying over the same owner leaves a running timer and a visible hint as they are.
    if (owner == m_target)
        return;
    const bool wasShowing = isHintVisible();
    m_target = owner;
    m_showTimer->stop();
    if (!owner) {
        hideHint();
        return;
    }
    // Not showing: full delay. Showing with short delay 0: new text at once. Otherwise hide now
    // and show the next hint after the short delay.
    if (!wasShowing) {
        m_showTimer->start(m_showDelay);
    } else if (m_shortDelay == 0) {
        showHint();
    } else {
        hideHint();
        m_showTimer->start(m_shortDelay);
    }
}

void HintController::showHint()
{
    m_showTimer->stop();
    // The target may have been hidden or lost its tool tip while the timer ran.
    if (!m_target || !m_target->isVisible() || m_target->toolTip().isEmpty())
        return;
    const QString text = m_target->toolTip();
    m_window->setText(text);

    // Unknown pointer position: the hint hangs from the target's centre instead.
    QPoint at = m_pointerKnown ? m_pointer : m_target->mapToGlobal(m_target->rect().center());
    at.ry() += BelowPointer;
    if (const QScreen *screen = m_target->screen()) {
        // Keep the whole hint on the screen: to the left of a right edge, above a bottom one.
        const QRect area = screen->availableGeometry();
        const QSize size = m_window->size();
        // QRect::right is inclusive, hence the + 1: with an area of 0..1919, a 200-wide hint at x
        // 1800 moves to 1720.
        if (at.x() + size.width() > area.right() + 1)
            at.setX(area.right() + 1 - size.width());
        if (at.y() + size.height() > area.bottom() + 1)
            at.setY(at.y() - BelowPointer - size.height() - 2);
        // The left and top clamps come last, so a hint larger than the screen keeps its top-left
        // corner on screen.
        at.setX(qMax(at.x(), area.left()));
        at.setY(qMax(at.y(), area.top()));
    }
    m_window->move(at);
    m_window->show();
    // The hide delay counts from the moment the hint appears.
    m_hideTimer->start(m_hideDelay);
    emit hintShown(text);
}

void HintController::hideHint()
{
    m_hideTimer->stop();
    // Only a real hide emits hintHidden; repeated calls just stop the timer.
    if (!m_window->isVisible())
        return;
    m_window->hide();
    emit hintHidden();
}

void HintController::dismiss()
{
    m_showTimer->stop();
    hideHint();
}
