/*
 * Tests that decodeFileName and encodeFileName carry any byte string to a QString and back
 * unchanged, and that hasEscapedBytes is true exactly when those bytes are not valid UTF-8. Valid
 * UTF-8 must decode to the same text QString::fromUtf8 gives, so only foreign or broken names
 * carry escapes. readableFileName turns such a path into display text, and the expected rows show
 * Shift-JIS readings and backslash-x hex forms for leftover bytes. decodeArguments applies the
 * same decoding to command-line arguments from a given index on.
 */
#include <QTest>

#include "core/text/file_names.h"

using namespace Qt::StringLiterals;
using namespace FileNames;

class TestFileNames : public QObject
{
    Q_OBJECT

private slots:
    void bytesRoundTrip_data();
    void bytesRoundTrip();
    void everyPairOfBytesRoundTrips();
    void readableForm_data();
    void readableForm();
    void argumentsKeepTheirBytes();
};

// Each row pairs raw bytes with whether they are valid UTF-8; the invalid rows cover stray,
// truncated, overlong, surrogate and out-of-range sequences, so the scheme must handle malformed
// input of every kind and not only foreign encodings.
void TestFileNames::bytesRoundTrip_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("validUtf8");

    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("ASCII") << "clip 01.mp4"_ba << true;
    QTest::newRow("UTF-8 Japanese") << "動画 ソース.mp4"_ba << true;
    QTest::newRow("four-byte character") << "\xF0\x9F\x8E\xA5.mp4"_ba << true;
    QTest::newRow("noncharacter") << "\xEF\xBF\xBF"_ba << true;
    QTest::newRow("Shift-JIS") << "\x95\x57\x8F\x80.mp4"_ba << false;
    QTest::newRow("Shift-JIS with a backslash trail byte") << "\x95\x5C.mp4"_ba << false;
    QTest::newRow("byte 0xFF") << "a\xFF.mp4"_ba << false;
    QTest::newRow("lone continuation") << "\x80"_ba << false;
    QTest::newRow("cut-off sequence at the end") << "a\xE3\x81"_ba << false;
    QTest::newRow("cut-off sequence before ASCII") << "\xE3\x81.mp4"_ba << false;
    QTest::newRow("overlong slash") << "\xC0\xAF"_ba << false;
    QTest::newRow("overlong three bytes") << "\xE0\x80\xAF"_ba << false;
    QTest::newRow("encoded surrogate") << "\xED\xA0\x80\xED\xB2\x80"_ba << false;
    QTest::newRow("above U+10FFFF") << "\xF4\x90\x80\x80"_ba << false;
    QTest::newRow("four-byte character then an odd byte") << "\xF0\x9F\x8E\xA5\xDC"_ba << false;
    // Marked invalid, so its decoded form must report escaped bytes and still encode back to
    // exactly these three bytes.
    QTest::newRow("bytes that look like an escape in UTF-8") << "\xED\xB3\xBF"_ba << false;
    // The explicit length keeps the NUL and the byte after it, which a plain C string literal
    // would cut off.
    QTest::newRow("NUL inside") << QByteArray("a\0\xFF", 3) << false;
}

// Three checks per row: the bytes survive decode then encode, escapes appear exactly when the
// input is invalid UTF-8, and valid input decodes to the same text Qt itself gives.
void TestFileNames::bytesRoundTrip()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, validUtf8);

    const QString path = decodeFileName(bytes);
    QCOMPARE(encodeFileName(path), bytes);
    QCOMPARE(hasEscapedBytes(path), !validUtf8);
    if (validUtf8)
        QCOMPARE(path, QString::fromUtf8(bytes)); // valid names are plain text, as Qt reads them
}

// Tries all 256 × 256 = 65,536 pairs, each wrapped as a, X, Y, z, so every lead byte meets every
// follower.
void TestFileNames::everyPairOfBytesRoundTrips()
{
    // Every lead and follower, between ASCII letters so that sequences start and end anywhere.
    for (int first = 0; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            const char spelled[] = {'a', char(first), char(second), 'z'};
            const QByteArray bytes(spelled, 4);
            const QString path = decodeFileName(bytes);
            // The failure message carries the four bytes in hex so a failing pair can be rerun as
            // a table row.
            if (encodeFileName(path) != bytes || hasEscapedBytes(path) == bytes.isValidUtf8())
                QFAIL(qPrintable(u"lost: "_s + QString::fromLatin1(bytes.toHex())));
            const QString readable = readableFileName(path);
            // Any code unit that does not survive toUtf8 and back, such as a lone surrogate, makes
            // the comparison fail, so readable must be plain text as well as free of escapes.
            if (hasEscapedBytes(readable) || QString::fromUtf8(readable.toUtf8()) != readable)
                QFAIL(qPrintable(u"not text: "_s + QString::fromLatin1(bytes.toHex())));
        }
    }
}

// Per the expected values, UTF-8 names are unchanged, non-UTF-8 bytes are read as Shift-JIS
// including code page 932 extensions, and bytes neither reading accepts appear as a backslash, x
// and two hex digits.
void TestFileNames::readableForm_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("readable");

    QTest::newRow("UTF-8 unchanged") << "/clips/動画 ソース.mp4"_ba << u"/clips/動画 ソース.mp4"_s;
    QTest::newRow("Shift-JIS") << "\x95\x57\x8F\x80.mp4"_ba << u"標準.mp4"_s;
    QTest::newRow("Shift-JIS that holds valid UTF-8 by chance") << "\xB1\xC3\x82\xA0.mp4"_ba << u"ｱﾃあ.mp4"_s;
    // A trail byte equal to the backslash must stay inside its character and not split the name.
    QTest::newRow("Shift-JIS trail byte 0x5C") << "\x95\x5C\x8E\xA6.mp4"_ba << u"表示.mp4"_s;
    QTest::newRow("code page 932 extension") << "\x87\x40.mp4"_ba << u"①.mp4"_s;
    QTest::newRow("invalid byte escaped") << "a\xFF.mp4"_ba << u"a\\xFF.mp4"_s;
    QTest::newRow("user-defined area escaped") << "\xF0\x40.mp4"_ba << u"\\xF0@.mp4"_s;
    QTest::newRow("lead byte without its trail") << "\x95.mp4"_ba << u"\\x95.mp4"_s;
    QTest::newRow("Shift-JIS and an invalid byte") << "\x95\x57\x8F\x80\xFF.mp4"_ba << u"標準\\xFF.mp4"_s;
    QTest::newRow("UTF-8, Shift-JIS and an invalid byte")
        << "動画\x95\x5C\xFF.mp4"_ba << u"動画表\\xFF.mp4"_s;
    // Each folder of the path is read on its own, so a UTF-8 folder, a Shift-JIS folder and one
    // with an invalid byte can sit side by side.
    QTest::newRow("each folder on its own")
        << "/home/ユーザー/\x95\x57\x8F\x80/a\xFF.mp4"_ba << u"/home/ユーザー/標準/a\\xFF.mp4"_s;
    QTest::newRow("relative, trailing slash") << "\x95\x57/"_ba << u"標/"_s;
}

void TestFileNames::readableForm()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, readable);
    QCOMPARE(readableFileName(decodeFileName(bytes)), readable);
}

// The third argument 2 skips the program name and "--opt", so five entries give three; the
// non-UTF-8 ones must encode back to their exact bytes, while the UTF-8 one comes back as plain
// text.
void TestFileNames::argumentsKeepTheirBytes()
{
    const char *argv[] = {"tevaro", "--opt", "\x95\x57\x8F\x80.mp4", "a\xFF.mp4", "動画.mp4"};
    const QStringList arguments = decodeArguments(5, argv, 2);
    QCOMPARE(arguments.size(), 3);
    QCOMPARE(encodeFileName(arguments.at(0)), "\x95\x57\x8F\x80.mp4"_ba);
    QCOMPARE(encodeFileName(arguments.at(1)), "a\xFF.mp4"_ba);
    QCOMPARE(arguments.at(2), u"動画.mp4"_s);
}

QTEST_GUILESS_MAIN(TestFileNames)
#include "tst_file_names.moc"
