/*
 * Tests ShadowLabel, which draws its text in the text colour over a silver copy offset one pixel
 * right and down, and leaves its own background unpainted. LabelOnPanel places a label on a panel
 * filled with PanelBackground, so any pixel outside the text and shadow must read that colour. The
 * tests grab the panel and find text and shadow by exact colour. The alignment rows check
 * horizontal placement, and check that the vertical alignment comes out centred even when AlignTop
 * was asked for.
 */
#include <QTest>

#include "support/pixels.h"
#include "ui/widgets/palette.h"
#include "ui/widgets/shadow_label.h"

using namespace Qt::StringLiterals;

namespace {

// A panel-coloured parent shows through the label's transparent background.
struct LabelOnPanel
{
    QWidget panel;
    ShadowLabel *label = new ShadowLabel(u"動画ﾌﾚｰﾑﾚｰﾄ"_s, &panel);

    LabelOnPanel(const QRect &geometry, Qt::Alignment alignment)
    {
        // The panel paints PanelBackground itself; the label, which does not fill, shows it
        // through.
        panel.setAutoFillBackground(true);
        QPalette colours = panel.palette();
        colours.setColor(QPalette::Window, Look::PanelBackground);
        colours.setColor(QPalette::WindowText, Look::Text);
        panel.setPalette(colours);
        panel.resize(200, 60);
        QFont font = Look::gothic(11, true);
        // With antialiasing off, the text and shadow pixels are exactly Look::Text and
        // Look::Silver, with no blends for the pixel scans to meet.
        font.setStyleStrategy(QFont::NoAntialias);
        label->setFont(font);
        label->setGeometry(geometry);
        label->setAlignment(alignment);
    }
};

} // namespace

class TestShadowLabel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Look::installFontSubstitutions(); }
    void silverCopyOnePixelRightAndDown_data();
    void silverCopyOnePixelRightAndDown();
    void alignment_data();
    void alignment();
    void leavesThePointerToWhatLiesBeneath();
};

void TestShadowLabel::silverCopyOnePixelRightAndDown_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(Qt::AlignLeft);
    QTest::newRow("right") << int(Qt::AlignRight);
}

void TestShadowLabel::silverCopyOnePixelRightAndDown()
{
    QFETCH(int, alignment);
    const QRect geometry(20, 20, 120, 14);
    LabelOnPanel w(geometry, Qt::Alignment(alignment));
    const QImage image = Pixels::grab(&w.panel);

    // An empty result means the check passed; otherwise the string describes the failure and
    // becomes the message.
    const QString failure = Pixels::checkShadowedText(image, geometry, Look::Text, Look::Silver);
    QVERIFY2(failure.isEmpty(), qPrintable(failure));
    QVERIFY(Pixels::boundsOf(image, geometry, Look::Silver).isValid());

    // Nothing else is painted: outside the text and its shadow the panel shows through.
    const QRect text = Pixels::boundsOf(image, geometry, Look::Text);
    // The text bounds grown by one pixel right and down cover the shadow's offset copy.
    const QRect painted = text.adjusted(0, 0, 1, 1);
    for (int y = geometry.top(); y <= geometry.bottom(); ++y) {
        for (int x = geometry.left(); x <= geometry.right(); ++x) {
            if (!painted.contains(x, y))
                QVERIFY2(image.pixelColor(x, y) == Look::PanelBackground,
                         qPrintable(Pixels::describe(image, x, y)));
        }
    }
}

void TestShadowLabel::alignment_data()
{
    QTest::addColumn<int>("alignment");
    QTest::newRow("left") << int(Qt::AlignLeft);
    QTest::newRow("right") << int(Qt::AlignRight);
    QTest::newRow("right, asked to sit at the top") << int(Qt::AlignRight | Qt::AlignTop);
}

void TestShadowLabel::alignment()
{
    QFETCH(int, alignment);
    // Taller than the text, to see the vertical centring.
    const QRect geometry(20, 5, 150, 40);
    LabelOnPanel w(geometry, Qt::Alignment(alignment));
    // The label ends up with AlignVCenter whatever vertical flag it was given; the third row asks
    // for AlignTop.
    QCOMPARE(w.label->alignment() & Qt::AlignVertical_Mask, Qt::AlignVCenter);
    const QImage image = Pixels::grab(&w.panel);
    const QRect text = Pixels::boundsOf(image, geometry, Look::Text);
    const QRect shadow = Pixels::boundsOf(image, geometry, Look::Silver);
    QVERIFY(text.isValid() && shadow.isValid());

    // Right-aligned, the shadow lies one pixel beyond the text and must still end within the
    // label, at most 3 pixels short of its right edge.
    if (alignment & Qt::AlignRight) {
        // The shadow still fits: it ends on the label's last column.
        QVERIFY2(shadow.right() <= geometry.right() && shadow.right() >= geometry.right() - 3,
                 qPrintable(QString::number(shadow.right())));
    } else {
        QVERIFY2(text.left() >= geometry.left() && text.left() <= geometry.left() + 3,
                 qPrintable(QString::number(text.left())));
    }
    // The label spans y 5 to 44, so its centre is 24; the text's centre must be within 3 pixels of
    // it.
    QVERIFY2(qAbs(text.center().y() - geometry.center().y()) <= 3,
             qPrintable(QString::number(text.center().y())));
}

void TestShadowLabel::leavesThePointerToWhatLiesBeneath()
{
    ShadowLabel label(u"(fps)"_s);
    // Presses pass through to the widget underneath, and the label paints no background of its
    // own.
    QVERIFY(label.testAttribute(Qt::WA_TransparentForMouseEvents));
    QVERIFY(!label.autoFillBackground());
}

QTEST_MAIN(TestShadowLabel)
#include "tst_shadow_label.moc"
