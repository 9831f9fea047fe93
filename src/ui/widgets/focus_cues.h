#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

/// Focus marks of the program's own controls stay hidden until the keyboard is used in their
/// window, as on Windows: a window used with the mouse keeps its look at rest, and from the first
/// key on the focused control always shows where the focus is.
class FocusCues : public QObject
{
    Q_OBJECT

public:
    /// Watches the key presses of window's controls; lives as long as window.
    explicit FocusCues(QWidget *window);

    /// True once a key has been pressed in widget's window.
    static bool shown(const QWidget *widget);
    /// Shows the marks of window from now on.
    static void show(QWidget *window);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
};
