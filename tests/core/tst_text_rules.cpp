/*
 * Tests TextRules' text helpers. parseWholeNumber reads integers with a strict syntax, and
 * splitLines divides text into lines while keeping each line's break. decodeText turns bytes into
 * text, taking them as UTF-8 or as Shift-JIS. Two character-class predicates decide which
 * characters count as blank. All but the predicate test take their rows from _data slots.
 */
#include <QTest>

#include "core/text/text_rules.h"

using namespace Qt::StringLiterals;

class TestTextRules : public QObject
{
    Q_OBJECT

private slots:
    void parseWholeNumber_data();
    void parseWholeNumber();
    void splitLines_data();
    void splitLines();
    void decodeText_data();
    void decodeText();
    void blankPredicates();
};

void TestTextRules::parseWholeNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");

    QTest::newRow("decimal") << u"30"_s << true << 30;
    QTest::newRow("zero") << u"0"_s << true << 0;
    // Leading zeros stay decimal: 0030 is 30, not an octal number.
    QTest::newRow("leading zeros") << u"0030"_s << true << 30;
    // Only ordinary spaces may come before the number or sign; a tab or a full-width space is
    // refused, and nothing may follow it.
    QTest::newRow("leading spaces") << u"   42"_s << true << 42;
    QTest::newRow("plus") << u"+7"_s << true << 7;
    QTest::newRow("minus") << u"-7"_s << true << -7;
    QTest::newRow("spaces then sign") << u"  -1"_s << true << -1;
    // The range is that of qint32. One past either end fails instead of wrapping.
    QTest::newRow("int max") << u"2147483647"_s << true << 2147483647;
    QTest::newRow("int min") << u"-2147483648"_s << true << int(-2147483648LL);
    QTest::newRow("above int max") << u"2147483648"_s << false << 0;
    QTest::newRow("below int min") << u"-2147483649"_s << false << 0;
    QTest::newRow("huge") << u"99999999999999999999999"_s << false << 0;
    // Hex is accepted after $, x, X, 0x or 0X; 1E is 30.
    QTest::newRow("dollar hex") << u"$1E"_s << true << 30;
    QTest::newRow("x hex") << u"x1e"_s << true << 30;
    QTest::newRow("X hex") << u"X1E"_s << true << 30;
    QTest::newRow("0x hex") << u"0x1E"_s << true << 30;
    QTest::newRow("0X hex") << u"0X1e"_s << true << 30;
    // Hex is read as a 32-bit pattern, so FFFFFFFF is -1 and 80000000 is the lowest int. Leading
    // zeros do not count against the 32 bits, but a ninth significant digit does.
    QTest::newRow("hex all ones") << u"$FFFFFFFF"_s << true << -1;
    QTest::newRow("hex sign bit") << u"$80000000"_s << true << int(-2147483648LL);
    QTest::newRow("hex leading zeros") << u"$000000001"_s << true << 1;
    QTest::newRow("hex over 32 bits") << u"$100000000"_s << false << 0;
    QTest::newRow("spaces then hex") << u"  0x10"_s << true << 16;
    // A minus sign negates the pattern's value: -$10 is -16, and -$FFFFFFFF negates -1 to 1.
    QTest::newRow("negated hex") << u"-$10"_s << true << -16;
    QTest::newRow("negated hex pattern") << u"-$FFFFFFFF"_s << true << 1;
    // A sign or prefix with no digits after it is invalid, as is text with no digits at all.
    QTest::newRow("empty") << QString() << false << 0;
    QTest::newRow("spaces only") << u"   "_s << false << 0;
    QTest::newRow("sign only") << u"-"_s << false << 0;
    QTest::newRow("two signs") << u"--1"_s << false << 0;
    QTest::newRow("space after sign") << u"- 1"_s << false << 0;
    QTest::newRow("prefix only") << u"$"_s << false << 0;
    QTest::newRow("0x only") << u"0x"_s << false << 0;
    QTest::newRow("x only") << u"x"_s << false << 0;
    QTest::newRow("bad hex digit") << u"$1G"_s << false << 0;
    QTest::newRow("hex with space") << u"$ 1"_s << false << 0;
    QTest::newRow("trailing space") << u"30 "_s << false << 0;
    QTest::newRow("leading tab") << u"\t30"_s << false << 0;
    QTest::newRow("leading full-width space") << u"\u300030"_s << false << 0;
    QTest::newRow("fraction") << u"29.97"_s << false << 0;
    QTest::newRow("unit") << u"30fps"_s << false << 0;
    QTest::newRow("exponent") << u"1e3"_s << false << 0;
    // Only ASCII digits count, not other digit characters.
    QTest::newRow("full-width digits") << u"３０"_s << false << 0;
    QTest::newRow("arabic-indic digits") << u"\u0663\u0660"_s << false << 0;
    // A hex prefix counts only at the start, after any sign; a 0 before the $ makes it an invalid
    // character.
    QTest::newRow("0 then dollar") << u"0$1"_s << false << 0;
}

void TestTextRules::parseWholeNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    // The value is compared only for valid rows; an invalid result has none.
    const std::optional<qint32> result = TextRules::parseWholeNumber(text);
    QCOMPARE(result.has_value(), valid);
    if (valid)
        QCOMPARE(*result, value);
}

void TestTextRules::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QStringList>("endings");

    const QString crlf = u"\r\n"_s, cr = u"\r"_s, lf = u"\n"_s;
    // Empty text gives no lines at all, not one empty line.
    QTest::newRow("empty") << QString() << QStringList() << QStringList();
    // A last line without a break gets an empty ending.
    QTest::newRow("no break") << u"a"_s << QStringList{u"a"_s} << QStringList{QString()};
    QTest::newRow("crlf") << u"a\r\nb\r\nc"_s << QStringList{u"a"_s, u"b"_s, u"c"_s}
                          << QStringList{crlf, crlf, QString()};
    // A final break does not start an empty trailing line; only a second break does, giving four
    // lines.
    QTest::newRow("final break") << u"a\r\nb\r\nc\r\n"_s << QStringList{u"a"_s, u"b"_s, u"c"_s}
                                 << QStringList{crlf, crlf, crlf};
    QTest::newRow("two final breaks")
        << u"a\r\nb\r\nc\r\n\r\n"_s << QStringList{u"a"_s, u"b"_s, u"c"_s, QString()}
        << QStringList{crlf, crlf, crlf, crlf};
    QTest::newRow("lone lf") << u"a\nb\n"_s << QStringList{u"a"_s, u"b"_s} << QStringList{lf, lf};
    QTest::newRow("lone cr") << u"a\rb\r"_s << QStringList{u"a"_s, u"b"_s} << QStringList{cr, cr};
    // An LF followed by a CR is two breaks with an empty line between them; only CR then LF is one
    // CRLF.
    QTest::newRow("lf then cr") << u"a\n\rb"_s << QStringList{u"a"_s, QString(), u"b"_s}
                                << QStringList{lf, cr, QString()};
    QTest::newRow("mixed") << u"a\rb\nc\r\nd"_s << QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s}
                           << QStringList{cr, lf, crlf, QString()};
    QTest::newRow("empty lines inside")
        << u"\n\na"_s << QStringList{QString(), QString(), u"a"_s} << QStringList{lf, lf, QString()};
    QTest::newRow("only a break") << u"\r\n"_s << QStringList{QString()} << QStringList{crlf};
    // Line text is kept as written, blanks included.
    QTest::newRow("blanks kept") << u"  a ,b  \n"_s << QStringList{u"  a ,b  "_s} << QStringList{lf};
}

void TestTextRules::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QFETCH(QStringList, endings);
    QStringList texts;
    QStringList breaks;
    // Texts and endings go into parallel lists so that one comparison shows all of each.
    for (const TextRules::Line &line : TextRules::splitLines(text)) {
        texts.append(line.text);
        breaks.append(line.ending);
    }
    QCOMPARE(texts, lines);
    QCOMPARE(breaks, endings);
}

void TestTextRules::decodeText_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");

    QTest::newRow("ascii") << QByteArray("a,b") << u"a,b"_s;
    QTest::newRow("utf-8") << u"標準 ソース"_s.toUtf8() << u"標準 ソース"_s;
    // A UTF-8 byte-order mark is dropped from the text.
    QTest::newRow("utf-8 bom skipped") << QByteArray("\xEF\xBB\xBF"
                                                     "a")
                                       << u"a"_s;
    // ソ is 83 5C in Shift-JIS: its second byte is a backslash.
    QTest::newRow("shift-jis") << QByteArray("\x95\x57\x8F\x80,\x83\x5C\x81\x5B\x83\x58") << u"標準,ソース"_s;
    // High single bytes that are not valid UTF-8 come out as half-width katakana, as Shift-JIS
    // reads them.
    QTest::newRow("half-width katakana") << QByteArray("\xBB\xB2\xBD\xDE") << u"ｻｲｽﾞ"_s;
    // E6 A8 starts a three-byte UTF-8 sequence that never ends; in Shift-JIS it is one kanji.
    QTest::newRow("utf-8 cut off at the end") << QByteArray("a\xE6\xA8") << u"a\u8B93"_s;
}

void TestTextRules::decodeText()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(TextRules::decodeText(bytes), text);
}

void TestTextRules::blankPredicates()
{
    // Preset rows split at every control code and the space; settings values are trimmed of
    // spaces and tabs only.
    QVERIFY(TextRules::isControlOrSpace(u'\x01'));
    QVERIFY(TextRules::isControlOrSpace(u'\r'));
    QVERIFY(TextRules::isControlOrSpace(u' '));
    // NUL counts as neither a control code nor a space here, and the full-width space U+3000 is
    // not a space here either.
    QVERIFY(!TextRules::isControlOrSpace(u'\0'));
    QVERIFY(!TextRules::isControlOrSpace(u'!'));
    QVERIFY(!TextRules::isControlOrSpace(u'\u3000'));
    QVERIFY(TextRules::isSpaceOrTab(u' '));
    QVERIFY(TextRules::isSpaceOrTab(u'\t'));
    // CR splits preset rows but is not trimmed from settings values.
    QVERIFY(!TextRules::isSpaceOrTab(u'\r'));
    QVERIFY(!TextRules::isSpaceOrTab(u'\x01'));
}

QTEST_GUILESS_MAIN(TestTextRules)
#include "tst_text_rules.moc"
