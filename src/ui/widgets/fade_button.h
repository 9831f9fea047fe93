#pragma once

#include <QAbstractButton>
#include <QColor>

#include "ui/widgets/palette.h"

class QTimer;

/// How a FadeButton looks at rest and under the pointer, and how it fades between the two.
struct FadeLook
{
    QColor face = Look::Accent;
    QColor hoverFace = Look::Accent;
    QColor border = Look::Gray;
    QColor hoverBorder = Look::Black;
    QColor caption = Look::White;
    QColor hoverCaption = Look::Yellow;
    bool showBorder = true;
    int borderThickness = 1;
    bool fadeOnEnter = false;
    bool fadeOnLeave = false;
    int fadeStep = 2;      ///< colour change per channel and fade step; at least 1
    int fadeInterval = 12; ///< milliseconds between two fade steps

    friend bool operator==(const FadeLook &, const FadeLook &) = default;
};

/// The program's buttons.
namespace FadeLooks {
/// The title bar's buttons: a darker face that fades to the accent.
inline FadeLook titleButton()
{
    FadeLook look;
    look.face = Look::TitleButtonFace;
    look.fadeOnEnter = look.fadeOnLeave = true;
    return look;
}
/// The list's clear button: turns silver under the pointer at once.
inline FadeLook clearButton()
{
    FadeLook look;
    look.hoverFace = Look::Silver;
    return look;
}
/// The start button: a thicker border, no face change.
inline FadeLook startButton()
{
    FadeLook look;
    look.borderThickness = 2;
    return look;
}
/// The progress window's cancel button.
inline FadeLook cancelButton()
{
    FadeLook look;
    look.fadeOnEnter = look.fadeOnLeave = true;
    return look;
}
} // namespace FadeLooks

/// A flat button: a face with a border and a centred caption. Under the pointer the caption
/// and the border take their hover colours and the face moves to its hover colour, gradually
/// (fadeStep per channel every fadeInterval ms) when fadeOnEnter is on, at once otherwise. When
/// the pointer leaves, caption and border take their colours back at once and the face returns
/// to its colour, gradually when fadeOnLeave is on. A disabled button looks like an enabled one
/// at rest and ignores the pointer and clicks. It takes the focus by Tab, acts on Space and
/// Enter, and shows the focus as a dotted frame once the keyboard is in use (FocusCues).
class FadeButton : public QAbstractButton
{
    Q_OBJECT

public:
    /// Colour of the focus frame.
    static inline const QColor FocusMarkColor = Look::Black;

    explicit FadeButton(const QString &caption, QWidget *parent = nullptr);

    /// Sets every colour and the fading at once.
    void setLook(const FadeLook &look);
    const FadeLook &look() const { return m_look; }

    void setColor(const QColor &color);
    void setHoverColor(const QColor &color);
    void setBorderColor(const QColor &color);
    void setHoverBorderColor(const QColor &color);
    void setCaptionColor(const QColor &color);
    void setHoverCaptionColor(const QColor &color);
    void setShowBorder(bool show);
    void setBorderThickness(int pixels);
    void setFadeOnEnter(bool on);
    void setFadeOnLeave(bool on);
    /// Colour change per channel and fade step; at least 1.
    void setFadeStep(int step);
    /// Milliseconds between two fade steps.
    void setFadeInterval(int milliseconds);

    /// The face colour as painted now (between the colour and the hover colour while fading).
    QColor faceColor() const { return m_face; }
    QColor currentBorderColor() const;
    QColor currentCaptionColor() const;
    /// True while the pointer is over an enabled button.
    bool isHovered() const { return m_hovered; }
    /// True while the face is still on its way to its target colour.
    bool isFading() const;
    /// Moves the face one step towards its target; the fade timer calls this every fadeInterval ms.
    void advanceFade();

    QSize sizeHint() const override;

signals:
    /// The face colour changed, at once or by one fade step.
    void faceColorChanged(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void setHovered(bool hovered);
    QColor targetFace() const;
    void setFace(const QColor &color);
    /// After a colour setting changed: jump to the target unless a fade is under way.
    void settleFace();

    FadeLook m_look;
    QColor m_face = m_look.face;
    bool m_hovered = false;
    QTimer *m_fadeTimer = nullptr;
};
