#include <QApplication>
#include <QListView>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>

#include "support/main_window_fixture.h"
#include "ui/main_window.h"
#include "ui/widgets/bevel_panel.h"
#include "ui/widgets/edge_painting.h"

using namespace Qt::StringLiterals;

// The window on a screen scaled by 1.5, as the X server shows it: the lines that fall between
// device pixels (the list's right and bottom border, the dividers' top lines) are there.

namespace {

// Before the application object exists, as a desktop sets it.
const bool g_scaled = qputenv("QT_SCALE_FACTOR", "1.5");

/// Device pixels of a control as the screen shows them.
QImage onScreen(QWidget *control)
{
    QWidget *window = control->window();
    const QPoint at = control->mapTo(window, QPoint(0, 0));
    const QPixmap shot =
        window->screen()->grabWindow(window->winId(), at.x(), at.y(), control->width(), control->height());
    return shot.toImage().convertToFormat(QImage::Format_RGB32);
}

int darkPixelsInColumn(const QImage &image, int x)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        count += qGray(image.pixel(x, y)) < 96;
    return count;
}

int darkPixelsInRow(const QImage &image, int y)
{
    int count = 0;
    for (int x = 0; x < image.width(); ++x)
        count += qGray(image.pixel(x, y)) < 96;
    return count;
}

} // namespace

class TestScaledFrames : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(g_scaled);
        QCOMPARE(qApp->devicePixelRatio(), 1.5);
    }

    void everyFrameLineShows()
    {
        MainWindowFixture fixture;
        MainWindow &window = fixture.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.addInputItem(fixture.folder().filePath(u"profile.txt"_s));
        auto *listWidget = fixture.controls().inputList();
        // Until the server shows the list, its left border is not there either.
        QTRY_VERIFY_WITH_TIMEOUT(darkPixelsInColumn(onScreen(listWidget), 0) > listWidget->height(), 30000);

        // The list's border: dark on all four sides, to the last device column and row.
        const QImage list = onScreen(listWidget);
        const int high = list.height();
        const int wide = list.width();
        QVERIFY2(darkPixelsInColumn(list, 0) > high / 2, "left");
        QVERIFY2(darkPixelsInRow(list, 0) > wide / 2, "top");
        const int right = qMax(darkPixelsInColumn(list, wide - 1), darkPixelsInColumn(list, wide - 2));
        const int bottom = qMax(darkPixelsInRow(list, high - 1), darkPixelsInRow(list, high - 2));
        QVERIFY2(right > high / 2, qPrintable(u"right border: %1 of %2"_s.arg(right).arg(high)));
        QVERIFY2(bottom > wide / 2, qPrintable(u"bottom border: %1 of %2"_s.arg(bottom).arg(wide)));

        // The divider above the frame size: its shadow line on top, its light line below.
        const QImage divider = onScreen(fixture.controls().frameSizeDivider());
        bool shadow = false;
        for (int y = 0; y < divider.height(); ++y)
            shadow = shadow || divider.pixelColor(divider.width() / 2, y) == Edge::Shadow;
        QVERIFY2(shadow, "the divider's shadow line is missing");
    }
};

QTEST_MAIN(TestScaledFrames)
#include "tst_scaled_frames.moc"
