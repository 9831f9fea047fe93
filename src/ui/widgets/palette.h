#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QPalette>

class QWidget;

/// The program's colours and fonts, shared by both windows.
namespace Look {

inline const QColor Accent{0xC0, 0xC0, 0x83};
inline const QColor TitleButtonFace{0xAC, 0xAC, 0x59};
inline const QColor PanelBackground{0xD8, 0xD8, 0xAE};
inline const QColor Text{0x46, 0x46, 0x46};
inline const QColor ExtensionColumn{0xF0, 0xF0, 0xF0};
inline const QColor VideoValues{0xFF, 0xC4, 0xFF};
inline const QColor AudioValues{0xC4, 0xFF, 0xFF};
inline const QColor Black{0x00, 0x00, 0x00};
inline const QColor White{0xFF, 0xFF, 0xFF};
inline const QColor Gray{0x80, 0x80, 0x80};
inline const QColor Silver{0xC0, 0xC0, 0xC0};
inline const QColor Yellow{0xFF, 0xFF, 0x00};

/// Background of selected text in the program's lists and edits, dark enough for white text.
inline const QColor Selection{0x24, 0x5F, 0x8F};

/// Every role of every colour group: set on each window, it keeps the program's colours
/// whatever palette or style the desktop brings.
QPalette programPalette();

/// Selected rows and text of widget in Selection and white.
void useSelectionColours(QWidget *widget);

/// The program's icon, for both windows.
QIcon programIcon();

/// The palette with its disabled colours made equal to the active ones: the designed controls
/// look the same whether or not they take input.
QPalette withDisabledLikeActive(QPalette palette);

/// The family names the windows ask for; installFontSubstitutions() maps them onto real fonts.
inline constexpr char16_t GothicFamily[] = u"ＭＳ Ｐゴシック";
inline constexpr char16_t TahomaFamily[] = u"Tahoma";

/// The Japanese proportional gothic ("ＭＳ Ｐゴシック", substituted where missing), sized by
/// character height in pixels.
QFont gothic(int pixels, bool bold = false);
/// "Tahoma" (substituted where missing).
QFont tahoma(int pixels, bool bold = false);

/// Maps the program's two fonts onto what the system has: "ＭＳ Ｐゴシック" onto IPAPGothic (then
/// Noto Sans CJK JP), "Tahoma" onto Wine's Tahoma (then DejaVu Sans). Call once after the
/// application object exists and before the first window is built.
void installFontSubstitutions();

} // namespace Look
