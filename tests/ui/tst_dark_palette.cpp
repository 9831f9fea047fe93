/*
 * Checks that a dark desktop palette, or another widget style, leaves the program's own colours in
 * place and every sampled text readable. Each main-window case grabs one window under the default
 * palette and one under a dark palette, applied before the window is built or while it is open,
 * and compares the two images. Without a style the images must match pixel for pixel; with a style
 * only contrast is measured. The contrast of each sample area, measured from the image, must reach
 * 4.5:1. The progress window is checked the same way, a window built before the palette change
 * against one built after.
 */
#include <QApplication>
#include <QHash>
#include <QImage>
#include <QListView>
#include <QStandardPaths>
#include <QStyleFactory>
#include <QTest>

#include "support/file_bytes.h"
#include "support/in_memory_batch_platform.h"
#include "support/main_window_fixture.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"
#include "ui/widgets/palette.h"

using namespace Qt::StringLiterals;

// A desktop with a dark palette (a dark GTK theme through Qt's platform theme, qt6ct) or another
// style: the program keeps its own colours, and every text stays readable.

namespace {

// The same colours go into all three groups, so active, inactive and disabled widgets all get the
// dark palette.
QPalette darkDesktop()
{
    QPalette dark;
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, QColor(0x2A, 0x2A, 0x2A));
        dark.setColor(group, QPalette::WindowText, QColor(0xE8, 0xE8, 0xE8));
        dark.setColor(group, QPalette::Base, QColor(0x1B, 0x1B, 0x1B));
        dark.setColor(group, QPalette::AlternateBase, QColor(0x23, 0x23, 0x23));
        dark.setColor(group, QPalette::Text, QColor(0xF0, 0xF0, 0xF0));
        dark.setColor(group, QPalette::Button, QColor(0x35, 0x35, 0x35));
        dark.setColor(group, QPalette::ButtonText, QColor(0xF0, 0xF0, 0xF0));
        dark.setColor(group, QPalette::Highlight, QColor(0x3D, 0xAE, 0xE9));
        dark.setColor(group, QPalette::HighlightedText, QColor(0x10, 0x10, 0x10));
        dark.setColor(group, QPalette::Light, QColor(0x50, 0x50, 0x50));
        dark.setColor(group, QPalette::Mid, QColor(0x30, 0x30, 0x30));
        dark.setColor(group, QPalette::Dark, QColor(0x10, 0x10, 0x10));
        dark.setColor(group, QPalette::Shadow, QColor(0x00, 0x00, 0x00));
    }
    return dark;
}

// Relative luminance as in WCAG 2: each sRGB channel is linearised, then weighted; white gives 1
// and black 0.
double luminance(const QColor &colour)
{
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) +
           0.0722 * channel(colour.blue());
}

// Ranges from 1 to 21; for example white on black gives (1 + 0.05) / (0 + 0.05) = 21.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

/// The contrast of a text in area: its background is the commonest colour there, its text the
/// colour that stands out most from it.
double textContrast(const QImage &image, const QRect &area)
{
    // The area is not clipped to the image, so callers must pass an area inside it.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    // On a tie the colour met first in the hash's unspecified order wins.
    QRgb background = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            background = it.key();
        }
    }
    // Starting at 1 makes an area of a single colour give 1:1, which fails the 4.5 bound.
    double best = 1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = qMax(best, contrast(QColor(background), QColor(it.key())));
    return best;
}

struct Sample
{
    const char *text;
    QRect area; // in the window
};

// Texts drawn in colours from the palette roles a desktop could change.
const Sample MainSamples[] = {
    {"preset list", {66, 166, 260, 15}},   {"output folder", {62, 472, 300, 15}},
    {"input list row", {14, 40, 300, 12}}, {"frame rate box", {42, 222, 36, 15}},
    {"48000Hz", {196, 214, 44, 12}},       {"640x480", {70, 408, 44, 12}},
    {"shadow label", {24, 368, 70, 12}},
};

} // namespace

class TestDarkPalette : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        Look::installFontSubstitutions();
        m_defaultPalette = QApplication::palette();
    }
    void cleanup() { QApplication::setPalette(m_defaultPalette); }

    void desktopPaletteChangesNothing_data()
    {
        QTest::addColumn<bool>("beforeTheWindow"); // the palette is there at start, or comes later
        QTest::addColumn<QString>("style");
        QTest::newRow("dark palette at start") << true << QString();
        QTest::newRow("dark palette while open") << false << QString();
        QTest::newRow("dark palette, Windows style") << true << u"Windows"_s;
    }
    void desktopPaletteChangesNothing()
    {
        QFETCH(bool, beforeTheWindow);
        QFETCH(QString, style);
        // The reference image is always grabbed under the default palette and style.
        const QImage plain = grabMain(false, QString());
        const QImage themed = grabMain(true, style, beforeTheWindow);
        // Another style draws different pixels, so only the contrast check applies to it.
        if (style.isEmpty()) {
            // Pixel for pixel what the default palette shows.
            QCOMPARE(themed, plain);
        }
        QApplication::setPalette(m_defaultPalette);
        for (const Sample &sample : MainSamples) {
            const double ratio = textContrast(themed, sample.area);
            qInfo("%s: %.1f:1 (default palette %.1f:1)", sample.text, ratio,
                  textContrast(plain, sample.area));
            // 4.5:1 is the WCAG AA minimum for normal-size text.
            QVERIFY2(ratio >= 4.5, qPrintable(u"%1 %2:1"_s.arg(QLatin1StringView(sample.text)).arg(ratio)));
        }
    }

    void progressWindowKeepsItsColours()
    {
        InMemoryBatch batch;
        ProgressWindow plain(batch.driver);
        plain.setMaximum(3);
        plain.setPosition(1);
        plain.setNames(u"clip.mp4 -> clip.avi"_s);
        const QImage before = plain.grab().toImage();
        // Set after the first window is built and before the second, so only the second is made
        // under the dark palette; cleanup restores the default.
        QApplication::setPalette(darkDesktop());
        ProgressWindow themed(batch.driver);
        themed.setMaximum(3);
        themed.setPosition(1);
        themed.setNames(u"clip.mp4 -> clip.avi"_s);
        const QImage after = themed.grab().toImage();
        // Equal images need the same size and every pixel the same.
        QCOMPARE(after, before);
        // The percentage keeps its own #464646, over the bar's black and its gradient alike.
        qInfo("percentage: %.1f:1", textContrast(after, QRect(228, 50, 30, 11)));
        for (const Sample &sample :
             {Sample{"name line", {96, 20, 120, 14}}, Sample{"size line", {96, 32, 70, 14}}}) {
            const double ratio = textContrast(after, sample.area);
            qInfo("%s: %.1f:1", sample.text, ratio);
            QVERIFY2(ratio >= 4.5, sample.text);
        }
    }

private:
    // Builds a window, optionally styles it, shows and activates it, adds the clip to the list and
    // grabs it; the fixture is destroyed on return, the grabbed image is not.
    QImage grabMain(bool dark, const QString &style, bool beforeTheWindow = true)
    {
        const QString clip = m_media.filePath(u"clip.mp4"_s);
        touch(clip);
        // Set before the fixture exists, so the window is built under the dark palette.
        if (dark && beforeTheWindow)
            QApplication::setPalette(darkDesktop());
        MainWindowFixture fixture(
            {.settings = "[SET1]\nC0=1\n[SET2]\nC11=/srv/videos\n", .arguments = {u"/srv/videos/a.mp4"_s}});
        MainWindow &window = fixture.window();
        std::unique_ptr<QStyle> ownStyle;
        if (!style.isEmpty()) {
            ownStyle.reset(QStyleFactory::create(style));
            window.setStyle(ownStyle.get());
            // A widget's style is not passed on to its existing children, so each child gets it
            // too.
            for (QWidget *child : window.findChildren<QWidget *>())
                child->setStyle(ownStyle.get());
        }
        window.show();
        // An empty image is returned when the window never shows.
        if (!QTest::qWaitForWindowExposed(&window))
            return {};
        sendActivation(window);
        // Listing the clip draws the row that the "input list row" sample measures.
        window.addInputItem(clip);
        if (dark && !beforeTheWindow)
            QApplication::setPalette(darkDesktop());
        // Lets a palette change made while the window is open reach its widgets and repaint them
        // before the grab.
        QCoreApplication::processEvents();
        return window.grab().toImage();
    }

    QPalette m_defaultPalette;
    QTemporaryDir m_media; // the same listed path in every window
};

// QTEST_MAIN creates the application object that the palette calls act on.
QTEST_MAIN(TestDarkPalette)
#include "tst_dark_palette.moc"
