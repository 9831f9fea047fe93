/*
 * Keeps one flag per top-level window, stored as a dynamic property, that is set at the first key
 * press in that window and is not cleared here; paint code asks shown() whether to draw a focus
 * mark. Each FocusCues filters every application event and calls show() for its own window.
 */
#include "ui/widgets/focus_cues.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace {
constexpr char ShownProperty[] = "tevaroFocusCuesShown";
} // namespace

FocusCues::FocusCues(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    // A key goes to the focused control, never to its window, so the application is watched.
    qApp->installEventFilter(this);
}

bool FocusCues::shown(const QWidget *widget)
{
    const QWidget *window = widget ? widget->window() : nullptr;
    return window && window->property(ShownProperty).toBool();
}

void FocusCues::show(QWidget *window)
{
    // Already set: a repeated key costs only this property read.
    if (!window || window->property(ShownProperty).toBool())
        return;
    window->setProperty(ShownProperty, true);
    // The focused control was painted while the flag was off, so it is repainted to get its mark.
    if (QWidget *focused = window->focusWidget())
        focused->update();
}

bool FocusCues::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && m_window && watched->isWidgetType() &&
        static_cast<QWidget *>(watched)->window() == m_window)
        show(m_window);
    return false;
}
