/*
 * A Qt Test suite for ProgressWindow, driven by SettableBatchControl, a BatchControl stub whose
 * paths are set per test and which counts cancel requests. The stub lives as a member, so its
 * fields carry over from one test function to the next unless a test resets them. Controls are
 * reached by object name or through ProgressWindowControls. The tests check the window's flags and
 * size, the place and look of its controls, and how long names overflow. They also check the
 * percent text, the size line read from real files in temporary directories, the thumbnail
 * loading, the cancel path, and which controls drag the window.
 */
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "support/main_window_controls.h"
#include "ui/progress_window.h"
#include "ui/widgets/bevel_panel.h"
#include "ui/widgets/fade_button.h"
#include "ui/widgets/gradient_progress_bar.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/shape.h"

using namespace Qt::StringLiterals;

namespace {

// writtenPath() falls back to output while written is empty; cancel() only counts the calls.
class SettableBatchControl : public BatchControl
{
public:
    QString inputPath() const override { return input; }
    QString outputPath() const override { return output; }
    QString writtenPath() const override { return written.isEmpty() ? output : written; }
    void cancel() override { ++cancels; }

    QString input;
    QString output;
    QString written; ///< empty: the output itself
    int cancels = 0;
};

// A file of the given size (sparse, so large ones cost nothing); a size below 0 makes none.
QString sizedFile(const QTemporaryDir &dir, const QString &name, qint64 bytes)
{
    // The path is returned even when no file is made, so a negative size yields a path to a
    // missing file, as the "no output yet" and "input gone" rows need.
    const QString path = dir.filePath(name);
    if (bytes >= 0) {
        QFile file(path);
        // resize() on a file just opened for writing sets its length; on failure an empty path is
        // returned and the row then fails its comparison.
        if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes))
            return QString();
    }
    return path;
}

} // namespace

class TestProgressWindow : public QObject
{
    Q_OBJECT

private:
    // Every window in this suite refers to this one stub, and its fields persist between test
    // functions.
    SettableBatchControl m_batch;

    // findChild searches all descendants and returns null when nothing matches.
    template<typename T> static T *child(const QWidget &window, const QString &name)
    {
        return window.findChild<T *>(name);
    }

private slots:
    void initTestCase() { Look::installFontSubstitutions(); }

    void windowIsSmallBorderlessAndOnTop()
    {
        ProgressWindow window(m_batch);
        // One pixel wider than the 400-wide background shape.
        QCOMPARE(window.size(), QSize(401, 72));
        QVERIFY(window.windowFlags() & Qt::FramelessWindowHint);
        QVERIFY(window.windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(window.isWindow());
        // Construction alone does not show the window.
        QVERIFY(!window.isVisible());
    }

    void controlsStandAtTheirPlaces_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::newRow("background") << u"Shape0"_s << QRect(0, 0, 400, 72);
        QTest::newRow("thumbnail frame") << u"Shape1"_s << QRect(5, 5, 82, 62);
        QTest::newRow("thumbnail") << u"Image1"_s << QRect(6, 6, 80, 60);
        QTest::newRow("progress bar") << u"ProgressBar1"_s << QRect(92, 48, 300, 15);
        QTest::newRow("cancel panel") << u"Panel1"_s << QRect(376, 4, 20, 20);
        // In Panel1's coordinates, so the button fills the 20 by 20 panel.
        QTest::newRow("cancel button") << u"Button1"_s << QRect(0, 0, 20, 20);
    }
    void controlsStandAtTheirPlaces()
    {
        QFETCH(QString, name);
        QFETCH(QRect, geometry);
        ProgressWindow window(m_batch);
        QWidget *control = child<QWidget>(window, name);
        QVERIFY(control);
        QCOMPARE(control->geometry(), geometry);
    }

    void controlsLook()
    {
        ProgressWindow window(m_batch);
        QCOMPARE(child<Shape>(window, u"Shape0"_s)->fill(), Look::PanelBackground);
        QCOMPARE(child<Shape>(window, u"Shape1"_s)->fill(), Look::Black);
        // No thumbnail until showThumbnail succeeds.
        QVERIFY(ProgressWindowControls(window).thumbnail()->pixmap().isNull());

        for (const QString &name : {u"Label1"_s, u"Label2"_s}) {
            const QLabel *label = child<QLabel>(window, name);
            QVERIFY(label);
            QCOMPARE(label->font().family(), u"Tahoma"_s);
            QCOMPARE(label->font().pixelSize(), 12);
            QVERIFY(label->font().bold());
            QCOMPARE(label->palette().color(QPalette::WindowText), Look::Text);
            QCOMPARE(label->palette().color(QPalette::Window), Look::PanelBackground);
            QVERIFY(label->autoFillBackground());
        }
        QCOMPARE(ProgressWindowControls(window).namesLabel()->text(), u"***.*** -> ***.***"_s);
        QCOMPARE(ProgressWindowControls(window).namesLabel()->pos(), QPoint(96, 20));
        QCOMPARE(ProgressWindowControls(window).sizesLabel()->text(), u"0KB -> 0KB"_s);
        QCOMPARE(ProgressWindowControls(window).sizesLabel()->pos(), QPoint(96, 32));

        const FadeButton *cancel = ProgressWindowControls(window).cancelButton();
        QCOMPARE(cancel->parentWidget()->objectName(), u"Panel1"_s);
        QCOMPARE(child<BevelPanel>(window, u"Panel1"_s)->color(), Look::Gray);
        QCOMPARE(cancel->text(), u"×"_s);
        QCOMPARE(cancel->toolTip(), u" ｷｬﾝｾﾙ"_s);
        QCOMPARE(cancel->faceColor(), Look::Accent);
        QCOMPARE(cancel->currentBorderColor(), Look::Gray);
        QCOMPARE(cancel->currentCaptionColor(), Look::White);
        QCOMPARE(cancel->font().family(), u"Tahoma"_s);
        QVERIFY(cancel->font().bold());

        const QTimer *poll = ProgressWindowControls(window).sizePoll();
        QVERIFY(poll);
        QCOMPARE(poll->interval(), 1000);
        // The one-second poll stays stopped until setSizePollActive(true).
        QVERIFY(!poll->isActive());
    }

    // The name line may run past the edge; the bar and the cancel button stay above it.
    void longNamesRunUnderTheCancelButton()
    {
        ProgressWindow window(m_batch);
        window.setNames(QString(200, u'x') + u".mp4 -> "_s + QString(200, u'x') + u".avi"_s);
        const QLabel *names = ProgressWindowControls(window).namesLabel();
        // 200 characters on each side push the label past the window's right edge while its height
        // stays one line.
        QVERIFY(names->geometry().right() > window.width());
        QCOMPARE(names->height(), 14);
        // (386, 14) lies in Panel1 (376..395, 4..23), where the cancel button is the topmost
        // widget.
        QCOMPARE(window.childAt(386, 14), ProgressWindowControls(window).cancelButton());
        QCOMPARE(window.childAt(200, 55), ProgressWindowControls(window).progressBar());
        // (200, 25) lies in the names row, which runs from y 20 to 33.
        QCOMPARE(window.childAt(200, 25), names);
    }

    void percentOfTheBatch_data()
    {
        QTest::addColumn<int>("maximum");
        QTest::addColumn<int>("position");
        QTest::addColumn<QString>("text");
        QTest::newRow("3, first") << 3 << 0 << u"0 %"_s;
        QTest::newRow("3, second") << 3 << 1 << u"33 %"_s;
        // Rounded to nearest: 1/3 gives 33.3, shown as 33, and 2/3 gives 66.7, shown as 67;
        // position 0 always gives 0.
        QTest::newRow("3, third") << 3 << 2 << u"67 %"_s;
        QTest::newRow("1, only") << 1 << 0 << u"0 %"_s;
    }
    void percentOfTheBatch()
    {
        QFETCH(int, maximum);
        QFETCH(int, position);
        QFETCH(QString, text);
        ProgressWindow window(m_batch);
        window.setMaximum(maximum);
        window.setPosition(position);
        QCOMPARE(ProgressWindowControls(window).progressBar()->percentText(), text);
    }

    void sizesLine_data()
    {
        QTest::addColumn<qint64>("inputBytes");
        QTest::addColumn<qint64>("outputBytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty files") << qint64(0) << qint64(0) << u"0KB -> 0KB"_s;
        QTest::newRow("below one KB") << qint64(999) << qint64(1) << u"0KB -> 0KB"_s;
        QTest::newRow("one KB of 1000 bytes") << qint64(1000) << qint64(1999) << u"1KB -> 1KB"_s;
        // Bytes are divided by 1000 and truncated: 1999999 gives 1999 and 12345678 gives 12345.
        QTest::newRow("remainder dropped") << qint64(1999999) << qint64(12345678) << u"1999KB -> 12345KB"_s;
        // A missing file counts as 0KB.
        QTest::newRow("no output yet") << qint64(12345678) << qint64(-1) << u"12345KB -> 0KB"_s;
        QTest::newRow("input gone") << qint64(-1) << qint64(2000) << u"0KB -> 2KB"_s;
        // 3 << 30 is 3221225472 bytes, above the 32-bit int range, and gives 3221225KB.
        QTest::newRow("beyond 2 GiB") << (qint64(3) << 30) << qint64(0) << u"3221225KB -> 0KB"_s;
    }
    void sizesLine()
    {
        QFETCH(qint64, inputBytes);
        QFETCH(qint64, outputBytes);
        QFETCH(QString, text);
        QTemporaryDir dir;
        m_batch.input = sizedFile(dir, u"in.mp4"_s, inputBytes);
        m_batch.output = sizedFile(dir, u"out.avi"_s, outputBytes);
        ProgressWindow window(m_batch);
        // Called directly, so the row does not wait for the timer.
        window.pollSizes();
        QCOMPARE(ProgressWindowControls(window).sizesLabel()->text(), text);
    }

    // The output side is the file being written, not an older file under the output's name.
    void sizeIsOfTheFileBeingWritten()
    {
        QTemporaryDir dir;
        m_batch.input = sizedFile(dir, u"in.mp4"_s, 1000);
        m_batch.output = sizedFile(dir, u"out.avi"_s, 9000);
        m_batch.written = sizedFile(dir, u".out.partial"_s, 2000);
        ProgressWindow window(m_batch);
        window.pollSizes();
        // Cleared after the poll so later tests fall back to the output path; the label already
        // holds the polled text, and 2KB rather than 9KB shows the written file was read.
        m_batch.written.clear();
        QCOMPARE(ProgressWindowControls(window).sizesLabel()->text(), u"1KB -> 2KB"_s);
    }

    // Until the first tick the line shows the placeholder text, also when the window is shown again.
    void sizesAppearWithThePoll()
    {
        QTemporaryDir dir;
        m_batch.input = sizedFile(dir, u"in.mp4"_s, 5000);
        m_batch.output = sizedFile(dir, u"out.avi"_s, 3000);
        ProgressWindow window(m_batch);
        const QLabel *sizes = ProgressWindowControls(window).sizesLabel();
        window.showView();
        window.setSizePollActive(true);
        // Switching the poll on does not update the line at once; the first tick comes after the
        // 1000 ms interval.
        QCOMPARE(sizes->text(), u"0KB -> 0KB"_s);
        // Polls the label for up to 10 seconds, enough for several ticks.
        QTRY_COMPARE_WITH_TIMEOUT(sizes->text(), u"5KB -> 3KB"_s, 10000);

        window.closeView();
        QVERIFY(!window.isVisible());
        // Closing the view also stops the poll.
        QVERIFY(!ProgressWindowControls(window).sizePoll()->isActive());
        window.showView();
        // Showing the window again resets both lines to their placeholder texts.
        QCOMPARE(sizes->text(), u"0KB -> 0KB"_s);
        QCOMPARE(ProgressWindowControls(window).namesLabel()->text(), u"***.*** -> ***.***"_s);
    }

    void thumbnail()
    {
        QTemporaryDir dir;
        const QString picture = dir.filePath(u"_thumb.jpg"_s);
        // 160 by 120 pixels, which is expected to be scaled to the 80 by 60 thumbnail label.
        QImage image(160, 120, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(picture, "JPG"));
        // 100 zero bytes, which is not a loadable JPEG.
        const QString broken = sizedFile(dir, u"broken.jpg"_s, 100);

        ProgressWindow window(m_batch);
        const QLabel *thumbnail = ProgressWindowControls(window).thumbnail();
        QVERIFY(window.showThumbnail(picture));
        QCOMPARE(thumbnail->pixmap().size(), QSize(80, 60));
        window.clearThumbnail();
        QVERIFY(thumbnail->pixmap().isNull());
        // A failed load returns false and leaves the pixmap null.
        QVERIFY(!window.showThumbnail(broken));
        QVERIFY(!window.showThumbnail(dir.filePath(u"missing.jpg"_s)));
        QVERIFY(thumbnail->pixmap().isNull());
    }

    void cancelButtonAsksTheBatch()
    {
        ProgressWindow window(m_batch);
        window.showView();
        // Reset because m_batch outlives earlier test functions.
        m_batch.cancels = 0;
        QTest::mouseClick(ProgressWindowControls(window).cancelButton(), Qt::LeftButton);
        QCOMPARE(m_batch.cancels, 1);
    }

    void dragging_data()
    {
        QTest::addColumn<QString>("pressed");
        QTest::addColumn<bool>("moves");
        QTest::newRow("names") << u"Label1"_s << true;
        QTest::newRow("sizes") << u"Label2"_s << true;
        QTest::newRow("thumbnail") << u"Image1"_s << true;
        QTest::newRow("progress bar") << u"ProgressBar1"_s << false;
        QTest::newRow("cancel panel") << u"Panel1"_s << false;
    }
    void dragging()
    {
        QFETCH(QString, pressed);
        QFETCH(bool, moves);
        ProgressWindow window(m_batch);
        window.showView();
        // Dragging needs a shown, exposed window so that the position change is real.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPoint before = window.pos();
        QWidget *control = child<QWidget>(window, pressed);
        // Press at (2, 2) within the control, then move and release 30 right and 20 down; only the
        // rows marked true should move the window.
        const QPoint at(2, 2);
        QTest::mousePress(control, Qt::LeftButton, {}, at);
        QTest::mouseMove(control, at + QPoint(30, 20));
        QTest::mouseRelease(control, Qt::LeftButton, {}, at + QPoint(30, 20));
        QCOMPARE(window.pos() != before, moves);
    }
};

// Same generated main() and moc include as the other test files.
QTEST_MAIN(TestProgressWindow)
#include "tst_progress_window.moc"
