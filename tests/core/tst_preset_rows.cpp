/*
 * Checks PresetRows, which reads a preset text file into lines, splits a line into fields, reads a
 * number written before a unit, and applies the selected line to settings. It also checks the
 * PresetTable that SettingsValues builds over those lines. Fields are split by blanks as well as
 * commas, and double quotes group text; row 0 of the table is the fixed header, so the first
 * preset line is row 1. Applying writes the settings one after another and stops at the first
 * field that fails, and LoggingSettingsValues records each write so that order can be checked.
 */
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "core/program/tevaro_error.h"
#include "core/settings/preset_rows.h"
#include "support/file_bytes.h"
#include "support/logging_settings_values.h"

using namespace Qt::StringLiterals;

namespace {

// The name is quoted because its blank would otherwise split it; the nine fields fill the nine
// header columns.
const QString StandardRow = u"\"標準 4:3\",AVI,640x480,MJPEG,30fps,2048kbps,PCM,48000Hz,128kbps"_s;

// Builds a preset line named name with AVI and PCM fixed and the six varied fields in their
// columns. The fixed parts hold no blank, so the line splits into nine fields whenever the
// arguments hold none either.
QString row(const QString &size, const QString &codec, const QString &rate, const QString &video,
            const QString &sample, const QString &audio)
{
    return u"name,AVI,"_s + size + u',' + codec + u',' + rate + u',' + video + u",PCM,"_s + sample + u',' +
           audio;
}

} // namespace

class TestPresetRows : public QObject
{
    Q_OBJECT

private slots:
    void splitPresetRow_data();
    void splitPresetRow();
    void headerRowFields();
    void numberBeforeUnit_data();
    void numberBeforeUnit();
    void readPresetFile_data();
    void readPresetFile();
    void hostilePresetFile_data();
    void hostilePresetFile();
    void readPresetFileFailure_data();
    void readPresetFileFailure();
    void applySelectedPreset_data();
    void applySelectedPreset();
    void applyStepsInOrder();
    void codecSearch_data();
    void codecSearch();
    void presetTable_data();
    void presetTable();
    void newPresetLinesSelectNothing();
};

void TestPresetRows::splitPresetRow_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("empty") << QString() << QStringList();
    // Control characters count as blanks, so a line of nothing but blanks gives no field at all,
    // not one empty field.
    QTest::newRow("all blank") << u" \t \x01"_s << QStringList();
    QTest::newRow("standard") << StandardRow
                              << QStringList{u"標準 4:3"_s, u"AVI"_s, u"640x480"_s, u"MJPEG"_s,  u"30fps"_s,
                                             u"2048kbps"_s, u"PCM"_s, u"48000Hz"_s, u"128kbps"_s};
    QTest::newRow("name with a blank splits")
        << u"標準 4:3,AVI,640x480"_s << QStringList{u"標準"_s, u"4:3"_s, u"AVI"_s, u"640x480"_s};
    QTest::newRow("commas") << u"a,b,c"_s << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("blank and comma") << u"a b,c"_s << QStringList{u"a"_s, u"b"_s, u"c"_s};
    QTest::newRow("blanks around comma") << u"a \t, b"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("blank run") << u"a   b"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("control characters are blanks") << u"a\x1f\x02 b"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("leading blanks") << u"  a"_s << QStringList{u"a"_s};
    // Two commas with nothing, or only blanks, between them give one empty field. A trailing comma
    // adds an empty field as well, unless only blanks follow it, as the rows below show.
    QTest::newRow("double comma") << u"a,,b"_s << QStringList{u"a"_s, QString(), u"b"_s};
    QTest::newRow("comma blank comma") << u"a, ,b"_s << QStringList{u"a"_s, QString(), u"b"_s};
    QTest::newRow("leading comma") << u",a"_s << QStringList{QString(), u"a"_s};
    QTest::newRow("blanks then comma") << u"  ,a"_s << QStringList{QString(), u"a"_s};
    QTest::newRow("trailing comma") << u"a,"_s << QStringList{u"a"_s, QString()};
    QTest::newRow("two trailing commas") << u"a,,"_s << QStringList{u"a"_s, QString(), QString()};
    QTest::newRow("comma then blanks at end") << u"a, \t"_s << QStringList{u"a"_s};
    QTest::newRow("blank then comma at end") << u"a ,"_s << QStringList{u"a"_s, QString()};
    QTest::newRow("lone comma") << u","_s << QStringList{QString(), QString()};
    QTest::newRow("trailing blanks") << u"a  "_s << QStringList{u"a"_s};
    QTest::newRow("quoted with blank and comma") << u"\"a b,c\",d"_s << QStringList{u"a b,c"_s, u"d"_s};
    QTest::newRow("doubled quotes") << u"\"say \"\"hi\"\"\""_s << QStringList{u"say \"hi\""_s};
    QTest::newRow("empty quoted") << u"\"\",x"_s << QStringList{QString(), u"x"_s};
    // A closing quote ends the field at once, so text or a new quote after it, with or without a
    // blank, starts the next field. A quote inside unquoted text is kept as a character.
    QTest::newRow("text after closing quote") << u"\"a\"b"_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("quote after closing quote") << u"\"a\" \"b\""_s << QStringList{u"a"_s, u"b"_s};
    QTest::newRow("quote inside field") << u"a\"b c"_s << QStringList{u"a\"b"_s, u"c"_s};
    // An unclosed quote runs to the end of the line, keeping commas and blanks; a doubled quote
    // before the end still yields one quote character.
    QTest::newRow("unterminated quote") << u"x,\"a b, c"_s << QStringList{u"x"_s, u"a b, c"_s};
    QTest::newRow("unterminated after pair") << u"\"a\"\""_s << QStringList{u"a\""_s};
    QTest::newRow("lone quote") << u"\""_s << QStringList{QString()};
    // U+3000 and U+00A0 are not blanks and stay inside their field.
    QTest::newRow("full-width space") << u"標準\u3000A,x"_s << QStringList{u"標準\u3000A"_s, u"x"_s};
    QTest::newRow("non-breaking space") << u"a\u00a0b"_s << QStringList{u"a\u00a0b"_s};
    // A blank between number and unit makes two fields and moves every later column one place
    // right, which later breaks applying the row.
    QTest::newRow("blank before unit shifts columns")
        << u"n,AVI,640x480,MJPEG,30 fps,2048kbps"_s
        << QStringList{u"n"_s, u"AVI"_s, u"640x480"_s, u"MJPEG"_s, u"30"_s, u"fps"_s, u"2048kbps"_s};
}

void TestPresetRows::splitPresetRow()
{
    QFETCH(QString, row);
    QFETCH(QStringList, fields);
    QCOMPARE(PresetRows::splitPresetRow(row), fields);
}

void TestPresetRows::headerRowFields()
{
    // The header starts with a comma, so its first field is empty and the name column has no
    // title. It splits into nine fields, the column count the table uses.
    QCOMPARE(PresetRows::headerRow(),
             u",[拡張子],[ｻｲｽﾞ],[ｺｰﾃﾞｯｸ],[ﾌﾚｰﾑﾚｰﾄ],[ﾋﾞｯﾄﾚｰﾄ],[ｺｰﾃﾞｯｸ],[ｻﾝﾌﾟﾙﾚｰﾄ],[ﾋﾞｯﾄﾚｰﾄ]"_s);
    const QStringList fields = PresetRows::splitPresetRow(PresetRows::headerRow());
    QCOMPARE(fields.size(), 9);
    QCOMPARE(fields.first(), QString());
    QCOMPARE(fields.at(2), u"[ｻｲｽﾞ]"_s);
}

void TestPresetRows::numberBeforeUnit_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("unit");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("error");

    // The number is the text before the first occurrence of the unit, matched with case, and text
    // after the unit is ignored. A unit that is absent leaves an empty text, which is why several
    // errors quote ''.
    QTest::newRow("fps") << u"30fps"_s << u"fps"_s << 30 << QString();
    QTest::newRow("kbps") << u"2048kbps"_s << u"kbps"_s << 2048 << QString();
    QTest::newRow("Hz") << u"48000Hz"_s << u"Hz"_s << 48000 << QString();
    QTest::newRow("text after unit ignored") << u"25fps (PAL)"_s << u"fps"_s << 25 << QString();
    QTest::newRow("first occurrence") << u"30fps60fps"_s << u"fps"_s << 30 << QString();
    // A 0x prefix is read as hexadecimal, so 0x1E gives 30; a leading minus and leading spaces are
    // accepted.
    QTest::newRow("hex before unit") << u"0x1Efps"_s << u"fps"_s << 30 << QString();
    QTest::newRow("negative") << u"-5fps"_s << u"fps"_s << -5 << QString();
    QTest::newRow("leading spaces") << u"  7fps"_s << u"fps"_s << 7 << QString();
    QTest::newRow("unit in capitals") << u"30FPS"_s << u"fps"_s << 0 << u"'' は整数ではありません"_s;
    QTest::newRow("unit missing") << u"30"_s << u"fps"_s << 0 << u"'' は整数ではありません"_s;
    QTest::newRow("unit only") << u"Hz"_s << u"Hz"_s << 0 << u"'' は整数ではありません"_s;
    QTest::newRow("empty field") << QString() << u"kbps"_s << 0 << u"'' は整数ではありません"_s;
    QTest::newRow("fraction") << u"29.97fps"_s << u"fps"_s << 0 << u"'29.97' は整数ではありません"_s;
    // A blank before the unit stays in the text and makes it fail, although leading blanks do not.
    QTest::newRow("blank before unit") << u"30 fps"_s << u"fps"_s << 0 << u"'30 ' は整数ではありません"_s;
    QTest::newRow("kbps in Hz field") << u"128kbps"_s << u"Hz"_s << 0 << u"'' は整数ではありません"_s;
    // The field's text goes into the message as it is, so a %1 in it is not replaced.
    QTest::newRow("percent kept") << u"%1fps"_s << u"fps"_s << 0 << u"'%1' は整数ではありません"_s;
}

void TestPresetRows::numberBeforeUnit()
{
    QFETCH(QString, field);
    QFETCH(QString, unit);
    QFETCH(int, value);
    QFETCH(QString, error);
    // Each row either returns the value or throws TevaroError. If the expected error is empty, a
    // throw fails the comparison; if it is not, a return fails the QVERIFY2.
    try {
        const qint32 number = PresetRows::numberBeforeUnit(field, unit);
        QVERIFY2(error.isEmpty(), "no error raised");
        QCOMPARE(number, value);
    } catch (const TevaroError &e) {
        QCOMPARE(e.message(), error);
    }
}

void TestPresetRows::readPresetFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("lines");

    const QStringList three{u"a"_s, u"b"_s, u"c"_s};
    // Lines break at CR LF. One final break adds no line, a second adds an empty one, and an empty
    // file gives no lines at all.
    QTest::newRow("three lines") << QByteArray("a\r\nb\r\nc") << three;
    QTest::newRow("final break") << QByteArray("a\r\nb\r\nc\r\n") << three;
    QTest::newRow("two final breaks")
        << QByteArray("a\r\nb\r\nc\r\n\r\n") << (three + QStringList{QString()});
    QTest::newRow("empty file") << QByteArray() << QStringList();
    // Without a byte-order mark these bytes are read as Shift-JIS.
    QTest::newRow("shift-jis") << QByteArray("\x95\x57\x8F\x80,AVI\r\n") << QStringList{u"標準,AVI"_s};
    // 0x5C, the byte of "\\", as the second byte of a double-byte character.
    QTest::newRow("shift-jis second byte 0x5C")
        << QByteArray("\x95\x5C,\x83\x5C\\\r\n\x94\x5C") << QStringList{u"表,ソ\\"_s, u"能"_s};
    // The mark is removed and the quotes stay, since reading the file does not split fields.
    QTest::newRow("utf-8 byte-order mark")
        << QByteArray("\xEF\xBB\xBF\"標準\",AVI\r\nb") << QStringList{u"\"標準\",AVI"_s, u"b"_s};
    // The mark says UTF-8: a stray byte further on must not turn the whole file into Shift-JIS.
    QTest::newRow("byte-order mark and a stray byte")
        << QByteArray("\xEF\xBB\xBF\xE6\xA8\x99\xE6\xBA\x96\r\nr\xE9sum\xE9")
        << QStringList{u"標準"_s, u"r\uFFFDsum\uFFFD"_s};
    // NUL bytes are kept as characters, and a lone LF breaks a line too, so these five bytes give
    // two lines.
    QTest::newRow("nul bytes") << QByteArray("a\0b\n\0", 5) << QStringList{u"a\0b"_s, QString(QChar(0))};
}

void TestPresetRows::readPresetFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"profile.txt"_s);
    QVERIFY(writeBytes(path, bytes));
    QCOMPARE(PresetRows::readPresetFile(path), lines);
}

void TestPresetRows::hostilePresetFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("lineCount");
    QTest::addColumn<QString>("lastName"); // column 0 of the last line

    // Numbered names let the last line's first field prove that no line was lost, merged or split.
    QByteArray many;
    for (int i = 1; i <= 200000; ++i)
        many += "\"preset " + QByteArray::number(i) +
                "\",AVI,640x480,MJPEG,30fps,2048kbps,PCM,48000Hz,128kbps\r\n";
    QTest::newRow("200,000 lines") << many << 200000 << u"preset 200000"_s;

    const QByteArray huge(1024 * 1024, 'n');
    // A quoted name of 1 MB must come back whole as the first field.
    QTest::newRow("one line of 1 MB")
        << "\"" + huge + "\",AVI,640x480,MJPEG,30fps,2048kbps,PCM,48000Hz,128kbps" << 1
        << QString::fromLatin1(huge);

    // Random bytes, never CR or LF, in lines: whichever way the text is decoded, no line break
    // may be swallowed by a lead byte before it.
    QRandomGenerator random(20240611);
    QByteArray garbage;
    for (int line = 0; line < 64; ++line) {
        for (int i = 0; i < 200; ++i) {
            char c = char(random.bounded(256));
            // CR and LF are replaced by NUL, so the only breaks are the ones appended below. These
            // are CR LF, LF and CR in turn, each counting once, for 64 lines.
            garbage += c == '\n' || c == '\r' ? '\0' : c;
        }
        garbage += line % 3 == 0 ? "\r\n" : line % 3 == 1 ? "\n" : "\r";
    }
    QTest::newRow("binary garbage") << garbage << 64 << QString();
}

void TestPresetRows::hostilePresetFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, lineCount);
    QFETCH(QString, lastName);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"profile.txt"_s);
    QVERIFY(writeBytes(path, bytes));
    const QStringList lines = PresetRows::readPresetFile(path);
    QCOMPARE(lines.size(), lineCount);

    LoggingSettingsValues controls(lines);
    // Index lineCount is the last line, since row 0 of the table is the header.
    controls.setPresetIndex(lineCount);
    if (!lastName.isEmpty()) {
        QCOMPARE(controls.presets().fields(lineCount).value(0), lastName);
        // Both big inputs hold 30 fps and 128 kbps, inside the allowed ranges, so those values
        // come through unchanged.
        PresetRows::applySelectedPreset(controls);
        QCOMPARE(controls.value(Parameter::FrameRate), 30);
        QCOMPARE(controls.value(Parameter::AudioBitrate), 128);
        return;
    }
    // A row of garbage fails as any row without numbers does, with the conversion error.
    try {
        PresetRows::applySelectedPreset(controls);
    } catch (const TevaroError &e) {
        QVERIFY2(e.message().endsWith(u" は整数ではありません"_s), qPrintable(e.message()));
    }
    // Whether or not applying threw, the selected row stays where it was set.
    QCOMPARE(controls.presetIndex(), lineCount);
}

void TestPresetRows::readPresetFileFailure_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("missing") << u"profile.txt"_s;
    QTest::newRow("a folder") << u"folder"_s;
}

void TestPresetRows::readPresetFileFailure()
{
    QFETCH(QString, name);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // The folder is made in every case, so the missing file sits beside it. Both a missing file
    // and a folder must give the same error, which names the path.
    QVERIFY(QDir(dir.path()).mkdir(u"folder"_s));
    const QString path = dir.filePath(name);
    try {
        PresetRows::readPresetFile(path);
        QFAIL("no error raised");
    } catch (const TevaroError &e) {
        QCOMPARE(e.message(), u"ファイル "_s + path + u" は開けません"_s);
    }
}

void TestPresetRows::applySelectedPreset_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("selected");
    QTest::addColumn<int>("frameSize");
    QTest::addColumn<int>("codec");
    QTest::addColumn<int>("frameRate");
    QTest::addColumn<int>("videoBitrate");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("audioBitrate");
    QTest::addColumn<QString>("error");

    // Before each row: frame size 1, codec unselected, 15 fps, 1000 kbps, sample rate 1, 96 kbps.
    const QString notInteger = u"'' は整数ではありません"_s;
    const QStringList standard{StandardRow};
    // Header index 0 and no selection (-1) both move to row 1 when that row exists. In these rows
    // only 640x480 and 48000Hz change frame size and sample rate, to 0; every other size or rate,
    // 640X480 included, leaves the earlier 1.
    QTest::newRow("row 1") << standard << 1 << 1 << 0 << 0 << 30 << 2048 << 0 << 128 << QString();
    QTest::newRow("header selects row 1")
        << standard << 0 << 1 << 0 << 0 << 30 << 2048 << 0 << 128 << QString();
    QTest::newRow("nothing selects row 1")
        << standard << -1 << 1 << 0 << 0 << 30 << 2048 << 0 << 128 << QString();
    QTest::newRow("row 2") << QStringList{StandardRow, row(u"720x480"_s, u"MJPEG"_s, u"25fps"_s,
                                                           u"4000kbps"_s, u"24000Hz"_s, u"256kbps"_s)}
                           << 2 << 2 << 1 << 0 << 25 << 4000 << 1 << 256 << QString();
    // These two rows show the ranges: frame rate 1 to 30, video bitrate 512 to 8000, audio bitrate
    // 64 to 320. So 60, 9999 and 999 come down, and 0, -1 and 1 come up.
    QTest::newRow("highs clamped") << QStringList{row(u"640x480"_s, u"MJPEG"_s, u"60fps"_s, u"9999kbps"_s,
                                                      u"48000Hz"_s, u"999kbps"_s)}
                                   << 1 << 1 << 0 << 0 << 30 << 8000 << 0 << 320 << QString();
    QTest::newRow("lows clamped") << QStringList{row(u"640x480"_s, u"MJPEG"_s, u"0fps"_s, u"-1kbps"_s,
                                                     u"48000Hz"_s, u"1kbps"_s)}
                                  << 1 << 1 << 0 << 0 << 1 << 512 << 0 << 64 << QString();
    QTest::newRow("other size and rate kept")
        << QStringList{row(u"800x600"_s, u"MJPEG"_s, u"20fps"_s, u"3000kbps"_s, u"44100Hz"_s, u"192kbps"_s)}
        << 1 << 1 << 1 << 0 << 20 << 3000 << 1 << 192 << QString();
    QTest::newRow("size in wrong case kept")
        << QStringList{row(u"640X480"_s, u"MJPEG"_s, u"20fps"_s, u"3000kbps"_s, u"48000Hz"_s, u"192kbps"_s)}
        << 1 << 1 << 1 << 0 << 20 << 3000 << 0 << 192 << QString();
    // "only a name" splits into three fields, so the frame rate column is missing and reads as
    // empty, and a blank line gives no fields at all. Only the selection changes, since the size
    // column is not 640x480.
    QTest::newRow("short row") << QStringList{u"only a name"_s} << 1 << 1 << 1 << 0 << 15 << 1000 << 1 << 96
                               << notInteger;
    QTest::newRow("blank row") << QStringList{u"   "_s} << 1 << 1 << 1 << 0 << 15 << 1000 << 1 << 96
                               << notInteger;
    // With no preset lines there is no row 1, so the selection becomes -1 and applying fails on an
    // empty field.
    QTest::newRow("no row 1") << QStringList() << 0 << -1 << 1 << 0 << 15 << 1000 << 1 << 96 << notInteger;
    // From here on, each row fails at a later field. Every setting written before the failure
    // keeps its new value and every one after it keeps its old value, which follows the order
    // frame size, codec, frame rate, video bitrate, sample rate, audio bitrate.
    QTest::newRow("frame rate in capitals")
        << QStringList{row(u"640x480"_s, u"MJPEG"_s, u"30FPS"_s, u"3000kbps"_s, u"48000Hz"_s, u"192kbps"_s)}
        << 1 << 1 << 0 << 0 << 15 << 1000 << 1 << 96 << notInteger;
    QTest::newRow("fractional frame rate")
        << QStringList{row(u"640x480"_s, u"MJPEG"_s, u"29.97fps"_s, u"3000kbps"_s, u"48000Hz"_s,
                           u"192kbps"_s)}
        << 1 << 1 << 0 << 0 << 15 << 1000 << 1 << 96 << u"'29.97' は整数ではありません"_s;
    // 30 and fps become separate fields, so the frame rate column holds 30 with no unit.
    QTest::newRow("blank before fps shifts columns")
        << QStringList{u"n,AVI,640x480,MJPEG,30 fps,3000kbps,PCM,48000Hz,192kbps"_s} << 1 << 1 << 0 << 0 << 15
        << 1000 << 1 << 96 << notInteger;
    QTest::newRow("video bitrate fails")
        << QStringList{row(u"640x480"_s, u"MJPEG"_s, u"20fps"_s, u"3000 kbps"_s, u"48000Hz"_s, u"192kbps"_s)}
        << 1 << 1 << 0 << 0 << 20 << 1000 << 1 << 96 << notInteger;
    // The sample rate is read through numberBeforeUnit too, so Hz alone fails before the audio
    // bitrate is touched.
    QTest::newRow("sample rate only unit")
        << QStringList{row(u"640x480"_s, u"MJPEG"_s, u"20fps"_s, u"3000kbps"_s, u"Hz"_s, u"192kbps"_s)} << 1
        << 1 << 0 << 0 << 20 << 3000 << 1 << 96 << notInteger;
    // 192k lacks kbps, so the audio bitrate fails last.
    QTest::newRow("audio bitrate fails")
        << QStringList{row(u"640x480"_s, u"MJPEG"_s, u"20fps"_s, u"3000kbps"_s, u"48000Hz"_s, u"192k"_s)} << 1
        << 1 << 0 << 0 << 20 << 3000 << 0 << 96 << notInteger;
}

void TestPresetRows::applySelectedPreset()
{
    QFETCH(QStringList, lines);
    QFETCH(int, index);
    QFETCH(int, selected);
    QFETCH(int, frameSize);
    QFETCH(int, codec);
    QFETCH(int, frameRate);
    QFETCH(int, videoBitrate);
    QFETCH(int, sampleRate);
    QFETCH(int, audioBitrate);
    QFETCH(QString, error);

    LoggingSettingsValues controls(lines);
    controls.setPresetIndex(index);
    // Known values set before applying let each row show which settings were written and which
    // were left alone.
    controls.setValue(Parameter::FrameSize, 1);
    controls.setValue(Parameter::FrameRate, 15);
    controls.setValue(Parameter::VideoBitrate, 1000);
    controls.setValue(Parameter::SampleRate, 1);
    controls.setValue(Parameter::AudioBitrate, 96);

    QString message;
    try {
        // The error is caught rather than failing the test, so the partly applied settings can
        // still be compared.
        PresetRows::applySelectedPreset(controls);
    } catch (const TevaroError &e) {
        message = e.message();
    }
    QCOMPARE(message, error);
    QCOMPARE(controls.presetIndex(), selected);
    QCOMPARE(controls.value(Parameter::FrameSize), frameSize);
    QCOMPARE(controls.codecIndex(), codec);
    QCOMPARE(controls.value(Parameter::FrameRate), frameRate);
    QCOMPARE(controls.value(Parameter::VideoBitrate), videoBitrate);
    QCOMPARE(controls.value(Parameter::SampleRate), sampleRate);
    QCOMPARE(controls.value(Parameter::AudioBitrate), audioBitrate);
}

void TestPresetRows::applyStepsInOrder()
{
    LoggingSettingsValues controls({StandardRow});
    PresetRows::applySelectedPreset(controls);
    // The log shows row 1 selected first, then the six settings in this order.
    QCOMPARE(controls.log, (QStringList{u"preset=1"_s, u"frameSize=0"_s, u"codec=0"_s, u"frameRate=30"_s,
                                        u"videoBitrate=2048"_s, u"sampleRate=0"_s, u"audioBitrate=128"_s}));
}

void TestPresetRows::codecSearch_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("codec");

    // The codec field is matched as a case-sensitive part of a name in the list MJPEG, XVID,
    // MPEG4, and the first name containing it wins. A field found in none, such as H264 or mpeg4,
    // gives 0.
    QTest::newRow("part of first") << u"JPEG"_s << 0;
    QTest::newRow("second") << u"VID"_s << 1;
    QTest::newRow("first containing wins") << u"PEG"_s << 0;
    QTest::newRow("whole third") << u"MPEG4"_s << 2;
    QTest::newRow("small letters") << u"mpeg4"_s << 0;
    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("none") << u"H264"_s << 0;
}

void TestPresetRows::codecSearch()
{
    QFETCH(QString, field);
    QFETCH(int, codec);
    LoggingSettingsValues controls(
        {row(u"640x480"_s, u"\""_s + field + u'"', u"30fps"_s, u"2048kbps"_s, u"48000Hz"_s, u"128kbps"_s)},
        {u"MJPEG"_s, u"XVID"_s, u"MPEG4"_s});
    // Starting from 1 shows that a result of 0 was written, not left over. The field is quoted so
    // that an empty one still holds its column.
    controls.setCodecIndex(1);
    PresetRows::applySelectedPreset(controls);
    QCOMPARE(controls.codecIndex(), codec);
}

void TestPresetRows::presetTable_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("row");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<QStringList>("shown"); // the model's cells of the row, as many as the header's

    const QStringList header = PresetRows::splitPresetRow(PresetRows::headerRow());
    QTest::newRow("header") << QStringList() << 0 << header << header;
    QTest::newRow("preset") << QStringList{StandardRow} << 1
                            << QStringList{u"標準 4:3"_s, u"AVI"_s, u"640x480"_s, u"MJPEG"_s,  u"30fps"_s,
                                           u"2048kbps"_s, u"PCM"_s, u"48000Hz"_s, u"128kbps"_s}
                            << QStringList{u"標準 4:3"_s, u"AVI"_s, u"640x480"_s, u"MJPEG"_s,  u"30fps"_s,
                                           u"2048kbps"_s, u"PCM"_s, u"48000Hz"_s, u"128kbps"_s};
    // A short row shows empty cells; a long one keeps its extra fields for the rules, not the view.
    QTest::newRow("short") << QStringList{u"a,b"_s} << 1 << QStringList{u"a"_s, u"b"_s}
                           << QStringList{u"a"_s, u"b"_s, {}, {}, {}, {}, {}, {}, {}};
    QTest::newRow("long") << QStringList{u"a,b,c,d,e,f,g,h,i,j,k"_s} << 1
                          << u"a,b,c,d,e,f,g,h,i,j,k"_s.split(u',') << u"a,b,c,d,e,f,g,h,i"_s.split(u',');
    // An empty line has no fields but still shows nine empty cells; a row past the end has
    // neither.
    QTest::newRow("empty line") << QStringList{QString()} << 1 << QStringList() << QStringList(9, QString());
    QTest::newRow("past the end") << QStringList{StandardRow} << 2 << QStringList() << QStringList();
}

void TestPresetRows::presetTable()
{
    QFETCH(QStringList, lines);
    QFETCH(int, row);
    QFETCH(QStringList, fields);
    QFETCH(QStringList, shown);
    SettingsValues controls(lines);
    const PresetTable &table = controls.presets();
    // The table has one row per line plus the header, and nine columns, the header's field count,
    // whatever the lines hold.
    QCOMPARE(table.rowCount(), lines.size() + 1);
    QCOMPARE(table.columnCount(), 9);
    // Asked twice: the second answer comes from the row as first split.
    for (int pass = 0; pass < 2; ++pass) {
        QCOMPARE(table.fields(row), fields);
        QStringList cells;
        // The row bound in the loop condition keeps the past-the-end row from reading any cell.
        for (int column = 0; row < table.rowCount() && column < table.columnCount(); ++column)
            cells.append(table.index(row, column).data().toString());
        QCOMPARE(cells, shown);
    }
}

void TestPresetRows::newPresetLinesSelectNothing()
{
    LoggingSettingsValues controls({StandardRow});
    PresetRows::applySelectedPreset(controls);
    QCOMPARE(controls.presetIndex(), 1);
    QCOMPARE(controls.codecIndex(), 0);

    controls.setPresetLines({StandardRow, StandardRow});
    // New preset lines clear the selection to -1 and give 3 rows: the header and the two lines.
    QCOMPARE(controls.presetIndex(), -1);
    QCOMPARE(controls.presets().rowCount(), 3);
    // The codec list is the program's and keeps its selection.
    QCOMPARE(controls.codecIndex(), 0);
    controls.setPresetIndex(3);
    // Index 3 equals the row count, so it is out of range and the selection is -1.
    QCOMPARE(controls.presetIndex(), -1);
}

QTEST_GUILESS_MAIN(TestPresetRows)
#include "tst_preset_rows.moc"
