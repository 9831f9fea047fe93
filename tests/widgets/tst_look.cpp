/*
 * Checks that the design fonts from Look resolve, after Look::installFontSubstitutions, to the
 * expected real family, pixel size and weight. Each data row pairs a font from Look::gothic or
 * Look::tahoma with the family QFontInfo should report. The last test runs the installer a second
 * time and expects resolution to stay the same.
 */
#include <QFontInfo>
#include <QTest>

#include "ui/widgets/palette.h"

using namespace Qt::StringLiterals;

class TestLook : public QObject
{
    Q_OBJECT

private slots:
    // Substitutions must be in place before any QFontInfo lookup, because QFontInfo reports the
    // font actually matched, not the one requested.
    void initTestCase() { Look::installFontSubstitutions(); }
    void designFontsResolve_data();
    void designFontsResolve();
    void installingTwiceIsHarmless();
};

void TestLook::designFontsResolve_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");

    QTest::newRow("gothic 12, window default") << Look::gothic(12) << u"IPAPGothic"_s << 12 << false;
    QTest::newRow("gothic 11, lists and edit") << Look::gothic(11) << u"IPAPGothic"_s << 11 << false;
    QTest::newRow("gothic 11 bold, shadow labels") << Look::gothic(11, true) << u"IPAPGothic"_s << 11 << true;
    QTest::newRow("gothic 16 bold, hints") << Look::gothic(16, true) << u"IPAPGothic"_s << 16 << true;
    QTest::newRow("tahoma 12 bold, title") << Look::tahoma(12, true) << u"Tahoma"_s << 12 << true;
    QTest::newRow("tahoma 12") << Look::tahoma(12) << u"Tahoma"_s << 12 << false;
}

void TestLook::designFontsResolve()
{
    QFETCH(QFont, font);
    QFETCH(QString, family);
    QFETCH(int, pixels);
    QFETCH(bool, bold);

    // The requested family is a Look constant that can differ from the resolved one. A row
    // expecting "Tahoma" checks TahomaFamily; every other row checks GothicFamily.
    QCOMPARE(font.family(),
             QString::fromUtf16(family == u"Tahoma"_s ? Look::TahomaFamily : Look::GothicFamily));
    // QFontInfo describes the font the system matched, so these compares test the substitution,
    // not merely the fields set on the QFont.
    const QFontInfo info(font);
    QCOMPARE(info.family(), family);
    QCOMPARE(info.pixelSize(), pixels);
    QCOMPARE(info.bold(), bold);
}

void TestLook::installingTwiceIsHarmless()
{
    Look::installFontSubstitutions();
    QCOMPARE(QFontInfo(Look::gothic(12)).family(), u"IPAPGothic"_s);
    QCOMPARE(QFontInfo(Look::tahoma(12, true)).family(), u"Tahoma"_s);
}

QTEST_MAIN(TestLook)
#include "tst_look.moc"
