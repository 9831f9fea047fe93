#pragma once

#include <QWidget>

class QFrame;

/// Draws a frame's border once more, from above. At scale factors such as 1.5 a widget's last
/// device column and row are left unpainted, and a scroll area loses the right and bottom lines of
/// its border there; this sibling, one pixel larger, lies over the frame and draws the border where
/// the frame would, so that at every scale each line shows and at 1 nothing changes.
class FrameOverlay : public QWidget
{
    Q_OBJECT

public:
    /// Follows frame's place, size and visibility; lets every mouse event through.
    explicit FrameOverlay(QFrame *frame);

    bool eventFilter(QObject *watched, QEvent *event) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QFrame *m_frame;
};
