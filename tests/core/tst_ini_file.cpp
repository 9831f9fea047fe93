/*
 * Tests IniFile, which reads a settings file through NativeSettingsStorage and rewrites it on
 * save(). Lookups ignore case in section and key names, the first matching section and key win,
 * one pair of quotes is stripped, and values are capped in length. Each test gets a fresh
 * temporary folder from init(), writes raw bytes with writeBytes, builds an IniFile, calls the
 * write methods and then save(), and compares the saved file byte for byte with readBytes. The
 * expected files show that save() changes only the lines of keys it writes and copies every other
 * byte, whatever its encoding or line break. Failing saves must raise TevaroError with a fixed
 * message and leave the old file and its folder untouched. Special files are never read or
 * replaced, and owner and mode survive a save.
 */
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/program/tevaro_error.h"
#include "core/settings/ini_file.h"
#include "platform/native_settings_storage.h"
#include "support/file_bytes.h"
#include "support/small_disk.h"

using namespace Qt::StringLiterals;

// The settings file on the disk, as the program reads and writes it.
const NativeSettingsStorage Storage;

class TestIniFile : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls init before every test function, so each one starts in an empty folder where
    // m_path does not yet exist; replacing m_dir deletes the previous folder.
    void init();
    void missingFileReadsEmpty();
    void readValue_data();
    void readValue();
    void readInt_data();
    void readInt();
    void oversizedValue_data();
    void oversizedValue();
    void newFile();
    void saveKeepsEverythingElse();
    void addsToFileWithoutFinalBreak();
    void shiftJisFile();
    void encodingPerLine();
    void newLineBeforeAnEmptyLineKeepsIt();
    void foreignLinesKeptByteForByte_data();
    void foreignLinesKeptByteForByte();
    void unwritablePath_data();
    void unwritablePath();
    void fullDisk_data();
    void fullDisk();
    void largeFiles_data();
    void largeFiles();
    void onlyRegularFilesAreReadOrReplaced_data();
    void onlyRegularFilesAreReadOrReplaced();
    void saveKeepsOwnerAndMode_data();
    void saveKeepsOwnerAndMode();

private:
    // Held by pointer so that init can drop the previous folder and make a new one.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

void TestIniFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(u"Tevaro.ini"_s);
}

// Reading a missing file yields the given defaults, and reading alone must not create the file.
void TestIniFile::missingFileReadsEmpty()
{
    const IniFile ini(m_path, Storage);
    QVERIFY(!ini.value(u"SET", u"M_LEFT").has_value());
    QCOMPARE(ini.readInt(u"SET", u"M_LEFT", 20), 20);
    QCOMPARE(ini.readString(u"SET2", u"C11", u"keep"_s), u"keep"_s);
    QVERIFY(!QFile::exists(m_path));
}

// The rows fix the parsing rules: names compare without case, blanks and tabs around names and
// values are trimmed but U+3000 is not, one matching pair of quotes is removed, the value starts
// after the first '=', and ';' marks a comment only at the start of a line.
void TestIniFile::readValue_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("present");
    QTest::addColumn<QString>("value");

    QTest::newRow("plain") << u"[SET2]\nC11=D:\\out\n"_s << u"SET2"_s << u"C11"_s << true << u"D:\\out"_s;
    QTest::newRow("crlf") << u"[SET2]\r\nC11=x\r\n"_s << u"SET2"_s << u"C11"_s << true << u"x"_s;
    QTest::newRow("names in other case")
        << u"[set]\nm_left=5\n"_s << u"SET"_s << u"M_LEFT"_s << true << u"5"_s;
    QTest::newRow("asked in other case")
        << u"[SET]\nM_LEFT=5\n"_s << u"Set"_s << u"m_Left"_s << true << u"5"_s;
    QTest::newRow("blanks around") << u"  [SET]  \n \tM_LEFT \t= \t5 \t\n"_s << u"SET"_s << u"M_LEFT"_s
                                   << true << u"5"_s;
    QTest::newRow("blank inside brackets") << u"[ SET ]\nA=1\n"_s << u"SET"_s << u"A"_s << true << u"1"_s;
    QTest::newRow("double quotes") << u"[S]\nA= \"a b \" \n"_s << u"S"_s << u"A"_s << true << u"a b "_s;
    QTest::newRow("single quotes") << u"[S]\nA='x'\n"_s << u"S"_s << u"A"_s << true << u"x"_s;
    QTest::newRow("one pair only") << u"[S]\nA=\"\"x\"\"\n"_s << u"S"_s << u"A"_s << true << u"\"x\""_s;
    QTest::newRow("mixed quotes kept") << u"[S]\nA=\"x'\n"_s << u"S"_s << u"A"_s << true << u"\"x'"_s;
    QTest::newRow("lone quote kept") << u"[S]\nA=\"\n"_s << u"S"_s << u"A"_s << true << u"\""_s;
    QTest::newRow("empty quotes") << u"[S]\nA=''\n"_s << u"S"_s << u"A"_s << true << QString();
    QTest::newRow("empty value") << u"[S]\nA=\n"_s << u"S"_s << u"A"_s << true << QString();
    QTest::newRow("equals in value") << u"[S]\nA=b=c\n"_s << u"S"_s << u"A"_s << true << u"b=c"_s;
    QTest::newRow("semicolon in value") << u"[S]\nA=x ; y\n"_s << u"S"_s << u"A"_s << true << u"x ; y"_s;
    QTest::newRow("full-width space kept")
        << u"[S]\nA=\u3000x\u3000\n"_s << u"S"_s << u"A"_s << true << u"\u3000x\u3000"_s;
    QTest::newRow("last line without break") << u"[S]\nA=1"_s << u"S"_s << u"A"_s << true << u"1"_s;
    // The later [s] header is ignored even though it holds A, because only the first header
    // matching the name counts.
    QTest::newRow("first section wins")
        << u"[S]\nB=1\n[s]\nA=2\n"_s << u"S"_s << u"A"_s << false << QString();
    QTest::newRow("first key wins") << u"[S]\nA=1\na=2\n"_s << u"S"_s << u"A"_s << true << u"1"_s;
    QTest::newRow("missing key") << u"[S]\nB=1\n"_s << u"S"_s << u"A"_s << false << QString();
    QTest::newRow("key of another section") << u"[T]\nA=1\n[S]\n"_s << u"S"_s << u"A"_s << false << QString();
    QTest::newRow("key before any section") << u"A=1\n[S]\n"_s << u"S"_s << u"A"_s << false << QString();
    QTest::newRow("comment is no key") << u"[S]\n;A=1\n"_s << u"S"_s << u"A"_s << false << QString();
    QTest::newRow("line without equals") << u"[S]\nA\n"_s << u"S"_s << u"A"_s << false << QString();
    QTest::newRow("section ends at next") << u"[S]\n[T]\nA=1\n"_s << u"S"_s << u"A"_s << false << QString();
}

void TestIniFile::readValue()
{
    QFETCH(QString, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(bool, present);
    QFETCH(QString, value);

    // The content is stored as UTF-8, so the test also covers the reader's decoding of non-ASCII
    // values.
    QVERIFY(writeBytes(m_path, content.toUtf8()));
    const IniFile ini(m_path, Storage);
    const std::optional<QString> read = ini.value(section, key);
    QCOMPARE(read.has_value(), present);
    // readString falls back to its default only when value() reports the key absent; an empty
    // value still counts as present.
    QCOMPARE(ini.readString(section, key, u"default"_s), present ? value : u"default"_s);
    if (present)
        QCOMPARE(*read, value);
}

// Accepted forms are decimal, 0x hex and $ hex; $FFFFFFFF reads as -1, so hex takes 32 bits as a
// signed int. Anything else, including the out-of-range decimal 2147483648, gives the default 7.
void TestIniFile::readInt_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("value");

    QTest::newRow("decimal") << u"C1=25"_s << 25;
    QTest::newRow("negative") << u"C1=-1"_s << -1;
    QTest::newRow("blanks") << u"C1 =  25  "_s << 25;
    QTest::newRow("quoted") << u"C1='25'"_s << 25;
    QTest::newRow("0x") << u"C1=0x1E"_s << 30;
    QTest::newRow("dollar") << u"C1=$FFFFFFFF"_s << -1;
    QTest::newRow("not a number") << u"C1=abc"_s << 7;
    QTest::newRow("fraction") << u"C1=1.5"_s << 7;
    QTest::newRow("empty") << u"C1="_s << 7;
    QTest::newRow("too big") << u"C1=2147483648"_s << 7;
    QTest::newRow("missing") << u"C2=1"_s << 7;
}

void TestIniFile::readInt()
{
    QFETCH(QString, line);
    QFETCH(int, value);
    // Each row supplies one line, placed under a [SET1] header.
    QVERIFY(writeBytes(m_path, (u"[SET1]\n"_s + line + u'\n').toUtf8()));
    QCOMPARE(IniFile(m_path, Storage).readInt(u"SET1", u"C1", 7), value);
}

// Values are cut to at most 2047 UTF-8 bytes at a character boundary. The quoted row yields 2047
// plain letters, so the quotes are removed before the cut. For the four-byte row: 'a' plus 511
// emoji is 1 + 2044 = 2045 bytes, one more would make 2049, and each emoji is two UTF-16 units,
// hence left(1 + 2 * 511).
void TestIniFile::oversizedValue_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("read");

    const QString ascii(3000, u'a');
    QTest::newRow("ascii") << ascii << ascii.left(2047);
    QTest::newRow("exactly 2047") << ascii.left(2047) << ascii.left(2047);
    QTest::newRow("quoted") << u'"' + ascii + u'"' << ascii.left(2047);
    // Three bytes each: 682 of them make 2046 bytes, the next would pass the limit.
    const QString kana(1000, u'あ');
    QTest::newRow("three-byte characters") << kana << kana.left(682);
    QString emoji = u"a"_s;
    for (int i = 0; i < 600; ++i)
        emoji += u"\U0001F600"_s;
    QTest::newRow("four-byte characters") << emoji << emoji.left(1 + 2 * 511);
}

void TestIniFile::oversizedValue()
{
    QFETCH(QString, value);
    QFETCH(QString, read);
    QVERIFY(writeBytes(m_path, (u"[SET2]\nC11="_s + value + u'\n').toUtf8()));
    QCOMPARE(IniFile(m_path, Storage).readString(u"SET2", u"C11", QString()), read);
}

// Saved into a missing file, sections appear in the order of their first write and keys in the
// order of their first write within each section; C1 joins [SET1] even though [SET2] was written
// in between. Line breaks are LF.
void TestIniFile::newFile()
{
    IniFile ini(m_path, Storage);
    ini.writeInt(u"SET", u"M_LEFT", 20);
    ini.writeInt(u"SET", u"M_TOP", -5);
    ini.writeInt(u"SET1", u"C0", 1);
    ini.writeString(u"SET2", u"C11", u"/a b/ソース"_s);
    ini.writeInt(u"SET1", u"C1", 30);
    ini.save();
    QCOMPARE(readBytes(m_path),
             u"[SET]\nM_LEFT=20\nM_TOP=-5\n[SET1]\nC0=1\nC1=30\n[SET2]\nC11=/a b/ソース\n"_s.toUtf8());

    const IniFile again(m_path, Storage);
    QCOMPARE(again.readInt(u"SET", u"M_TOP", 0), -5);
    QCOMPARE(again.readString(u"SET2", u"C11", QString()), u"/a b/ソース"_s);
}

// Keys before any section, other sections, comments and blank lines are copied unchanged. An
// existing key is rewritten in place under the file's own spelling, [set] and m_left, without the
// blanks that were around it, and its quotes are dropped. A new key goes after the section's last
// key line, before trailing comments and blanks. A missing section is appended at the end, and new
// lines copy the file's CRLF.
void TestIniFile::saveKeepsEverythingElse()
{
    const QByteArray before = "; made by hand\r\n"
                              "Loose=1\r\n"
                              "\r\n"
                              "[Other]\r\n"
                              "Foo = bar\r\n"
                              "\r\n"
                              "[set]\r\n"
                              "  m_left = 5\r\n"
                              "; window\r\n"
                              "Extra=keep me\r\n"
                              "\r\n"
                              "[SET1]\r\n"
                              "C1=\"25\"\r\n"
                              "Mine=x\r\n"
                              "; trailing comment\r\n"
                              "\r\n"
                              "[Last]\r\n"
                              "Z=9\r\n";
    QVERIFY(writeBytes(m_path, before));

    IniFile ini(m_path, Storage);
    ini.writeInt(u"SET", u"M_LEFT", 100);
    ini.writeInt(u"SET", u"M_TOP", 200);
    ini.writeInt(u"SET1", u"C0", 3);
    ini.writeInt(u"SET1", u"C1", 30);
    ini.writeString(u"SET2", u"C11", u"D:\\out"_s);
    ini.save();

    const QByteArray after = "; made by hand\r\n"
                             "Loose=1\r\n"
                             "\r\n"
                             "[Other]\r\n"
                             "Foo = bar\r\n"
                             "\r\n"
                             "[set]\r\n"
                             "m_left=100\r\n"
                             "; window\r\n"
                             "Extra=keep me\r\n"
                             "M_TOP=200\r\n"
                             "\r\n"
                             "[SET1]\r\n"
                             "C1=30\r\n"
                             "Mine=x\r\n"
                             "C0=3\r\n"
                             "; trailing comment\r\n"
                             "\r\n"
                             "[Last]\r\n"
                             "Z=9\r\n"
                             "[SET2]\r\n"
                             "C11=D:\\out\r\n";
    // Rewriting the same values gives identical bytes, so save() does not drift from pass to pass.
    QCOMPARE(readBytes(m_path), after);

    // A second pass changes nothing but the values.
    IniFile second(m_path, Storage);
    second.writeInt(u"SET", u"M_LEFT", 100);
    second.writeInt(u"SET", u"M_TOP", 200);
    second.save();
    QCOMPARE(readBytes(m_path), after);
}

// A break is added after an unterminated last line before anything is appended; the second case
// covers a file that is only a header.
void TestIniFile::addsToFileWithoutFinalBreak()
{
    QVERIFY(writeBytes(m_path, "[SET]\nM_LEFT=1"));
    IniFile ini(m_path, Storage);
    ini.writeInt(u"SET", u"M_TOP", 2);
    ini.writeInt(u"SET1", u"C0", 3);
    ini.save();
    QCOMPARE(readBytes(m_path), QByteArray("[SET]\nM_LEFT=1\nM_TOP=2\n[SET1]\nC0=3\n"));

    QVERIFY(writeBytes(m_path, "[SET]"));
    IniFile header(m_path, Storage);
    header.writeInt(u"SET", u"M_TOP", 2);
    header.save();
    QCOMPARE(readBytes(m_path), QByteArray("[SET]\nM_TOP=2\n"));
}

// Reading must find the Shift-JIS value whole, and saving must copy those bytes as they are and
// append the new section with the file's CRLF.
void TestIniFile::shiftJisFile()
{
    // "C:\ソース" in Shift-JIS: the second byte of ソ is a backslash.
    QVERIFY(
        writeBytes(m_path, "[SET2]\r\nC11=C:\\\x83\x5C\x81\x5B\x83\x58\r\n[X]\r\nNote=\x95\x57\x8F\x80\r\n"));
    IniFile ini(m_path, Storage);
    QCOMPARE(ini.readString(u"SET2", u"C11", QString()), u"C:\\ソース"_s);
    ini.writeInt(u"SET", u"M_LEFT", 1);
    ini.save();
    QCOMPARE(readBytes(m_path),
             QByteArray("[SET2]\r\nC11=C:\\\x83\x5C\x81\x5B\x83\x58\r\n[X]\r\nNote=\x95\x57\x8F\x80\r\n"
                        "[SET]\r\nM_LEFT=1\r\n"));
}

// Each line is decoded on its own: a Latin-1 comment, a UTF-8 value and a Shift-JIS value coexist.
// A rewritten value is stored as UTF-8, while the untouched lines keep their bytes.
void TestIniFile::encodingPerLine()
{
    // One Latin-1 byte in a comment, a UTF-8 folder and a Shift-JIS note.
    const QByteArray before = "; caf\xE9\n[SET2]\nC11=/vid\xC3\xA9os/\xE3\x82\xBD\n[X]\nN=\x95\x57\x8F\x80\n";
    QVERIFY(writeBytes(m_path, before));
    IniFile ini(m_path, Storage);
    QCOMPARE(ini.readString(u"SET2", u"C11", QString()), u"/vidéos/ソ"_s);
    QCOMPARE(ini.readString(u"X", u"N", QString()), u"標準"_s);
    ini.writeString(u"SET2", u"C11", u"/ビデオ"_s);
    ini.save();
    QCOMPARE(readBytes(m_path),
             QByteArray("; caf\xE9\n[SET2]\nC11=/\xE3\x83\x93\xE3\x83\x87\xE3\x82\xAA\n[X]\n"
                        "N=\x95\x57\x8F\x80\n"));
}

void TestIniFile::newLineBeforeAnEmptyLineKeepsIt()
{
    // New lines end in a lone CR here; one before an empty LF line would merge with its break.
    QVERIFY(writeBytes(m_path, "[SET]\rA=1\r\n\n; c\r"));
    IniFile ini(m_path, Storage);
    ini.writeInt(u"SET", u"M_LEFT", 5);
    ini.save();
    QCOMPARE(readBytes(m_path), QByteArray("[SET]\rA=1\r\nM_LEFT=5\r\n\n; c\r"));
}

// Lines that decode as neither UTF-8 nor Shift-JIS, including NUL and control bytes, must be
// copied verbatim wherever they sit.
void TestIniFile::foreignLinesKeptByteForByte_data()
{
    QTest::addColumn<QByteArray>("foreign");
    QTest::newRow("latin-1") << QByteArray("; r\xE9sum\xE9");
    QTest::newRow("broken utf-8") << QByteArray("note=\xE3\x82 cut \xC3");
    QTest::newRow("invalid shift-jis too") << QByteArray("x=\x81\x20\xFF\xFD");
    QTest::newRow("nul and controls") << QByteArray("x=a\0b\x01\x7F", 8);
    QTest::newRow("lone surrogate as utf-8") << QByteArray("x=\xED\xA0\x80");
    QTest::newRow("blanks kept") << QByteArray("  spaced  =  out  \t");
}

void TestIniFile::foreignLinesKeptByteForByte()
{
    QFETCH(QByteArray, foreign);
    // The file starts with a UTF-8 byte order mark, and the foreign line inside [SET] ends in a
    // lone CR, so M_TOP=1 must still be found as its own line; the expected bytes show the value
    // rewritten in place and M_LEFT appended after it with CRLF.
    const QByteArray before =
        "\xEF\xBB\xBF[Other]\r\n" + foreign + "\r\n[SET]\r\n" + foreign + "\rM_TOP=1\r\n";
    QVERIFY(writeBytes(m_path, before));
    IniFile ini(m_path, Storage);
    QCOMPARE(ini.readInt(u"SET", u"M_TOP", 0), 1);
    ini.writeInt(u"SET", u"M_LEFT", 5);
    ini.writeInt(u"SET", u"M_TOP", 7);
    ini.save();
    QCOMPARE(readBytes(m_path),
             "\xEF\xBB\xBF[Other]\r\n" + foreign + "\r\n[SET]\r\n" + foreign + "\rM_TOP=7\r\nM_LEFT=5\r\n");
}

// Three ways the target cannot be written: the path is a folder, its parent is a regular file, or
// its parent does not exist.
void TestIniFile::unwritablePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("path is a folder") << u"folder"_s;
    QTest::newRow("folder is a file") << u"file/Tevaro.ini"_s;
    QTest::newRow("folder missing") << u"missing/Tevaro.ini"_s;
}

void TestIniFile::unwritablePath()
{
    QFETCH(QString, name);
    QVERIFY(QDir(m_dir->path()).mkdir(u"folder"_s));
    QVERIFY(writeBytes(m_dir->filePath(u"folder/Tevaro.ini"_s), "[SET]\nM_LEFT=1\n"));
    QVERIFY(writeBytes(m_dir->filePath(u"file"_s), "not a folder"));
    const QString path = m_dir->filePath(name);

    IniFile ini(path, Storage);
    ini.writeInt(u"SET", u"M_LEFT", 5);
    try {
        ini.save();
        QFAIL("no error raised");
    } catch (const TevaroError &e) {
        // The message is the path in native separators followed by a fixed Japanese suffix,
        // matched exactly.
        QCOMPARE(e.message(), QDir::toNativeSeparators(path) + u" に書き込めません"_s);
    }
    // Nothing already there may change, and with Hidden included, any leftover temporary file
    // would show up in the listing.
    QCOMPARE(readBytes(m_dir->filePath(u"folder/Tevaro.ini"_s)), QByteArray("[SET]\nM_LEFT=1\n"));
    QCOMPARE(readBytes(m_dir->filePath(u"file"_s)), QByteArray("not a folder"));
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
             (QStringList{u"file"_s, u"folder"_s}));
}

// The first row fills the disk before saving; the second leaves free space but writes a 512 KiB
// value that is meant to fit only in part, so the write fails partway.
void TestIniFile::fullDisk_data()
{
    QTest::addColumn<bool>("fillFirst");
    QTest::addColumn<int>("valueBytes");
    QTest::newRow("no room at all") << true << 10;
    QTest::newRow("room for a part only") << false << 512 * 1024;
}

void TestIniFile::fullDisk()
{
    QFETCH(bool, fillFirst);
    QFETCH(int, valueBytes);
    // On a machine where the small disk cannot be mounted, the test is skipped with the reason the
    // disk gives.
    const SmallDisk disk(256);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.whyNotMounted()));
    const QString path = disk.filePath(u"Tevaro.ini"_s);
    const QByteArray before = "; mine\n[SET]\nM_LEFT=1\n[SET2]\nC11=/old\n";
    QVERIFY(writeBytes(path, before));
    if (fillFirst)
        QVERIFY(disk.fill());

    IniFile ini(path, Storage);
    ini.writeInt(u"SET", u"M_LEFT", 5);
    ini.writeString(u"SET2", u"C11", QString(valueBytes, u'a'));
    try {
        ini.save();
        QFAIL("no error raised");
    } catch (const TevaroError &e) {
        QCOMPARE(e.message(), QDir::toNativeSeparators(path) + u" に書き込めません"_s);
    }
    // The old file must survive byte for byte after a failed save.
    QCOMPARE(readBytes(path), before);
    // No half-written temporary file is left behind either.
    QStringList expected{u"Tevaro.ini"_s};
    // The filler written by fill() is the only other entry allowed.
    if (fillFirst)
        expected.prepend(u".filler"_s);
    QCOMPARE(QDir(disk.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), expected);
}

// In the second row the file's first breaks are LF, so M_TOP=6 gets LF although the [set] lines
// around it use CRLF, and "; end" gains a break before [SET1] is appended. In the third only the
// first M_LEFT changes and M_TOP lands after the last repeat. In the fourth M_left is found
// case-blind among 400,000 other keys, and in the fifth [SETX] does not count as [SET].
void TestIniFile::largeFiles_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("left"); // M_LEFT of SET as read, 7 when missing
    QTest::addColumn<QByteArray>("after");

    // Every key is written where it belongs however much else the file holds.
    const QByteArray zeros(1024 * 1024 + 1, '\0');
    QTest::newRow("a line of zeros past 1 MiB")
        << "[SET]\nM_LEFT=1\n" + zeros << 1 << "[SET]\nM_LEFT=5\nM_TOP=6\n" + zeros + "\n[SET1]\nC0=8\n";
    QByteArray sections;
    for (int i = 0; i < 100000; ++i)
        sections += "[S" + QByteArray::number(i) + "]\nM_LEFT=" + QByteArray::number(i) + "\n";
    QTest::newRow("our section after many others")
        << sections + "[set]\r\nm_left=1\r\n; end" << 1
        << sections + "[set]\r\nm_left=5\r\nM_TOP=6\n; end\n[SET1]\nC0=8\n";
    const QByteArray repeated = QByteArray("M_LEFT=2\n").repeated(1000000);
    QTest::newRow("one key a million times")
        << "[SET]\nM_LEFT=1\n" + repeated + "[SET1]\nC0=1\n"
        << 1 << "[SET]\nM_LEFT=5\n" + repeated + "M_TOP=6\n[SET1]\nC0=8\n";
    QByteArray kana;
    for (int i = 0; i < 200000; ++i)
        kana += "キー" + QByteArray::number(i) + "=値\n";
    QTest::newRow("many keys of other names")
        << "[SET]\n" + kana + "M_left=1\n" + kana << 1
        << "[SET]\n" + kana + "M_left=5\n" + kana + "M_TOP=6\n[SET1]\nC0=8\n";
    QTest::newRow("our section only in name")
        << "[SETX]\nM_LEFT=1\n" + repeated << 7
        << "[SETX]\nM_LEFT=1\n" + repeated + "[SET]\nM_LEFT=5\nM_TOP=6\n[SET1]\nC0=8\n";
}

void TestIniFile::largeFiles()
{
    QFETCH(QByteArray, before);
    QFETCH(int, left);
    QFETCH(QByteArray, after);
    QVERIFY(writeBytes(m_path, before));

    IniFile ini(m_path, Storage);
    // M_TOP must be absent before the writes and read back as 6 after them, so reads see pending
    // writes before save().
    QCOMPARE(ini.readInt(u"SET", u"M_LEFT", 7), left);
    QVERIFY(!ini.value(u"SET", u"M_TOP").has_value());
    ini.writeInt(u"SET", u"M_LEFT", 5);
    ini.writeInt(u"SET", u"M_TOP", 6);
    ini.writeInt(u"SET1", u"C0", 8);
    QCOMPARE(ini.readInt(u"SET", u"M_TOP", 7), 6);
    ini.save();
    const QByteArray saved = readBytes(m_path);
    QVERIFY2(saved == after, "the saved file differs from the one expected");
    // A fresh reader checks that the saved file parses to the written values, not just that the
    // bytes matched.
    const IniFile again(m_path, Storage);
    QCOMPARE(again.readInt(u"SET", u"M_LEFT", 7), 5);
    QCOMPARE(again.readInt(u"SET1", u"C0", 7), 8);
}

namespace {

// A special file of this kind at path; empty when made, else why it could not be made.
QString makeSpecialFile(const QString &kind, const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == u"fifo"_s)
        return ::mkfifo(name.constData(), 0600) == 0 ? QString() : u"mkfifo failed"_s;
    if (kind == u"socket"_s) {
        const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // The address is zero-initialised and the name must be shorter than sun_path, so the
        // copied bytes stay followed by a NUL.
        if (socket < 0 || size_t(name.size()) >= sizeof address.sun_path)
            return u"no socket"_s;
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        // Binding creates the socket file on disk, and it stays there after the descriptor is
        // closed.
        const bool bound = ::bind(socket, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        ::close(socket);
        return bound ? QString() : u"bind failed"_s;
    }
    // The null device reads as an empty file, the zero device never ends.
    const dev_t device = kind == u"null device"_s ? makedev(1, 3) : makedev(1, 5);
    // Making a device node needs privileges, so a failure returns a reason and the test is skipped
    // rather than failed.
    if (::mknod(name.constData(), S_IFCHR | 0600, device) != 0)
        return u"mknod is not permitted here (%1)"_s.arg(QString::fromLocal8Bit(std::strerror(errno)));
    return QString();
}

// lstat reports a symbolic link as a link rather than as its target, so callers can check both the
// link and the node; a missing path gives 0.
mode_t fileType(const QString &path)
{
    struct stat status
    {
    };
    return ::lstat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & S_IFMT : 0;
}

} // namespace

// Each kind is tried as Tevaro.ini itself and behind a relative link named Tevaro.ini that points
// to a node named node.
void TestIniFile::onlyRegularFilesAreReadOrReplaced_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("linked"); // Tevaro.ini is a link to it, else the file itself

    for (const QString &kind : {u"null device"_s, u"zero device"_s, u"fifo"_s, u"socket"_s}) {
        QTest::addRow("%s", qPrintable(kind)) << kind << false;
        QTest::addRow("link to a %s", qPrintable(kind)) << kind << true;
    }
}

// Reading must give the default and save() must fail with TevaroError, while the special file
// keeps its type, a link stays a link, and no other entry appears.
void TestIniFile::onlyRegularFilesAreReadOrReplaced()
{
    QFETCH(QString, kind);
    QFETCH(bool, linked);
    const QString node = linked ? m_dir->filePath(u"node"_s) : m_path;
    const QString whyNot = makeSpecialFile(kind, node);
    if (!whyNot.isEmpty())
        QSKIP(qPrintable(whyNot));
    if (linked)
        QVERIFY(QFile::link(u"node"_s, m_path));
    // The node's type is taken before the IniFile touches it, so it can be compared afterwards.
    const mode_t type = fileType(node);

    // A FIFO opened for reading would wait here for a writer that never comes.
    IniFile ini(m_path, Storage);
    QCOMPARE(ini.readInt(u"SET", u"M_LEFT", 7), 7);
    ini.writeInt(u"SET", u"M_LEFT", 5);
    try {
        ini.save();
        QFAIL("no error raised");
    } catch (const TevaroError &e) {
        QCOMPARE(e.message(), QDir::toNativeSeparators(m_path) + u" に書き込めません"_s);
    }
    QCOMPARE(fileType(node), type);
    if (linked)
        QCOMPARE(fileType(m_path), mode_t(S_IFLNK));
    QStringList entries =
        QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    entries.sort();
    QCOMPARE(entries, linked ? QStringList({u"Tevaro.ini"_s, u"node"_s}) : QStringList{u"Tevaro.ini"_s});
}

// Each row uses a different mode, so a save that applied some fixed mode could not pass every row.
void TestIniFile::saveKeepsOwnerAndMode_data()
{
    QTest::addColumn<bool>("linked"); // saved through a link to the file
    QTest::addColumn<bool>("otherOwner");
    QTest::addColumn<int>("mode");

    QTest::newRow("mode") << false << false << 0604;
    QTest::newRow("mode through a link") << true << false << 0640;
    QTest::newRow("another user's file") << false << true << 0600;
    QTest::newRow("another user's file through a link") << true << true << 0644;
}

void TestIniFile::saveKeepsOwnerAndMode()
{
    QFETCH(bool, linked);
    QFETCH(bool, otherOwner);
    QFETCH(int, mode);
    // Only root can chown a file to another user, so those rows are skipped otherwise.
    if (otherOwner && ::geteuid() != 0)
        QSKIP("only root saves another user's file");
    QVERIFY(QDir(m_dir->path()).mkdir(u"real"_s));
    const QString file = linked ? m_dir->filePath(u"real/Tevaro.ini"_s) : m_path;
    QVERIFY(writeBytes(file, "[SET]\nM_LEFT=1\n"));
    const QByteArray name = QFile::encodeName(file);
    // Someone else's: ids that no account of the machine needs to have.
    const uid_t owner = otherOwner ? 54321 : ::geteuid();
    const gid_t group = otherOwner ? 54322 : ::getegid();
    QVERIFY(::chown(name.constData(), owner, group) == 0);
    QVERIFY(::chmod(name.constData(), mode_t(mode)) == 0);
    if (linked)
        QVERIFY(QFile::link(u"real/Tevaro.ini"_s, m_path));

    IniFile ini(m_path, Storage);
    ini.writeInt(u"SET", u"M_LEFT", 5);
    ini.save();
    // stat follows the link, so owner, group and permission bits are checked on the real file;
    // m_path must stay a link, or a regular file when there is none.
    QCOMPARE(readBytes(file), QByteArray("[SET]\nM_LEFT=5\n"));
    struct stat status
    {
    };
    QVERIFY(::stat(name.constData(), &status) == 0);
    QCOMPARE(status.st_uid, owner);
    QCOMPARE(status.st_gid, group);
    QCOMPARE(int(status.st_mode & 07777), mode);
    QCOMPARE(fileType(m_path), linked ? mode_t(S_IFLNK) : mode_t(S_IFREG));
}

QTEST_GUILESS_MAIN(TestIniFile)
#include "tst_ini_file.moc"
