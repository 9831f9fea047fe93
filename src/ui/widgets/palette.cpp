/*
 * Builds the program's shared look: a fixed palette, palette helpers, the program icon set, and
 * font factories with substitutes for systems lacking the expected families. The palette functions
 * set colours per colour group; both font helpers go through makeFont with a pixel size;
 * installFontSubstitutions changes font lookup for the whole process.
 */
#include "ui/widgets/palette.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QStringList>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace Look {

static QFont makeFont(const QString &family, int pixels, bool bold)
{
    QFont font(family);
    // Pixel size rather than point size, so text height does not follow the logical DPI setting.
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

QPalette programPalette()
{
    // The light palette of Qt's Fusion style, which the controls were laid out with, so that
    // their look stays what it is without a desktop theme.
    struct Role
    {
        QPalette::ColorRole role;
        QRgb normal;
        QRgb disabled;
    };
    const Role roles[] = {
        {QPalette::WindowText, 0xFF000000, 0xFFBEBEBE},
        {QPalette::Button, 0xFFEFEFEF, 0xFFEFEFEF},
        {QPalette::Light, 0xFFFFFFFF, 0xFFFFFFFF},
        {QPalette::Midlight, 0xFFCACACA, 0xFFCACACA},
        {QPalette::Dark, 0xFF9F9F9F, 0xFFBEBEBE},
        {QPalette::Mid, 0xFFB8B8B8, 0xFFB8B8B8},
        {QPalette::Text, 0xFF000000, 0xFFBEBEBE},
        {QPalette::BrightText, 0xFFFFFFFF, 0xFFFFFFFF},
        {QPalette::ButtonText, 0xFF000000, 0xFFBEBEBE},
        {QPalette::Base, 0xFFFFFFFF, 0xFFEFEFEF},
        {QPalette::Window, 0xFFEFEFEF, 0xFFEFEFEF},
        {QPalette::Shadow, 0xFF767676, 0xFFB1B1B1},
        {QPalette::Highlight, 0xFF308CC6, 0xFF919191},
        {QPalette::HighlightedText, 0xFFFFFFFF, 0xFFFFFFFF},
        {QPalette::Link, 0xFF0000FF, 0xFF0000FF},
        {QPalette::LinkVisited, 0xFFFF00FF, 0xFFFF00FF},
        {QPalette::AlternateBase, 0xFFF7F7F7, 0xFFF7F7F7},
        {QPalette::ToolTipBase, 0xFFFFFFDC, 0xFFFFFFDC},
        {QPalette::ToolTipText, 0xFF000000, 0xFF000000},
        {QPalette::PlaceholderText, 0x80000000, 0x80000000},
    };
    QPalette palette;
    for (const Role &role : roles) {
        // Active and Inactive share the first colour, so a window looks the same focused or not;
        // Disabled takes the second.
        for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive})
            palette.setColor(group, role.role, QColor::fromRgba(role.normal));
        palette.setColor(QPalette::Disabled, role.role, QColor::fromRgba(role.disabled));
    }
    return palette;
}

void useSelectionColours(QWidget *widget)
{
    QPalette palette = widget->palette();
    // All three groups, so the selection keeps its colours in an unfocused or disabled widget too.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Highlight, Selection);
        palette.setColor(group, QPalette::HighlightedText, White);
    }
    widget->setPalette(palette);
}

QIcon programIcon()
{
    QIcon icon;
    // Each file is added with its size, so Qt can pick the closest one for each use.
    for (const int size : {16, 32, 48, 64, 128})
        icon.addFile(u":/tevaro/icons/tevaro-%1.png"_s.arg(size), QSize(size, size));
    return icon;
}

QPalette withDisabledLikeActive(QPalette palette)
{
    for (int role = 0; role < QPalette::NColorRoles; ++role) {
        const auto colorRole = QPalette::ColorRole(role);
        // Every colour role is copied from Active to Disabled, so a disabled widget keeps the
        // active look; NoRole is not a colour slot and is skipped.
        if (colorRole != QPalette::NoRole)
            palette.setBrush(QPalette::Disabled, colorRole, palette.brush(QPalette::Active, colorRole));
    }
    return palette;
}

QFont gothic(int pixels, bool bold)
{
    return makeFont(QString::fromUtf16(GothicFamily), pixels, bold);
}
QFont tahoma(int pixels, bool bold)
{
    return makeFont(QString::fromUtf16(TahomaFamily), pixels, bold);
}

void installFontSubstitutions()
{
    const QString gothicFamily = QString::fromUtf16(GothicFamily);
    const QString tahomaFamily = QString::fromUtf16(TahomaFamily);

    // Wine installs its Tahoma outside fontconfig's folders, so it is loaded by file name.
    if (!QFontDatabase::hasFamily(tahomaFamily)) {
        for (const QString &file :
             {u"/usr/share/wine/fonts/tahoma.ttf"_s, u"/usr/share/wine/fonts/tahomabd.ttf"_s}) {
            if (QFileInfo::exists(file))
                QFontDatabase::addApplicationFont(file);
        }
    }
    // Windows' own font wins where it is installed; the substitutes only fill the gap.
    if (!QFontDatabase::hasFamily(gothicFamily))
        QFont::insertSubstitutions(gothicFamily,
                                   {u"IPAPGothic"_s, u"IPA Pゴシック"_s, u"Noto Sans CJK JP"_s});
    // Asked after the loading above, so the family gets a substitute only if neither the system
    // nor the loaded files supplied it.
    if (!QFontDatabase::hasFamily(tahomaFamily))
        QFont::insertSubstitutions(tahomaFamily, {u"DejaVu Sans"_s});
}

} // namespace Look
