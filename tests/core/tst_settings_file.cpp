/*
 * Tests SettingsFile::restoreSettings and saveSettings against a real ini file, using the platform
 * storage and LoggingSettingsValues, which records each setter call. Restore reads three sections.
 * SET holds the window position. SET1 holds C0, the 1-based preset index, and C1–C5, which are
 * frame rate, video bitrate, sample rate index, audio bitrate and frame size. SET2 holds C11, the
 * output folder. Restore falls back to defaults, applies the chosen preset row before the saved
 * values, and throws TevaroError partway through when a preset row cannot be parsed. Save rewrites
 * only its own keys and keeps foreign lines and the file's line endings. On failure it throws a
 * message built from the native path and leaves the old file, its folder and no extra entries
 * behind.
 */
#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include "core/program/tevaro_error.h"
#include "core/settings/settings_file.h"
#include "platform/native_settings_storage.h"
#include "support/file_bytes.h"
#include "support/immutable_file.h"
#include "support/logging_settings_values.h"
#include "support/small_disk.h"

using namespace Qt::StringLiterals;

// The settings file on the disk, as the program reads and writes it.
const NativeSettingsStorage Storage;

namespace {

// Row 1 differs from the default values everywhere; row 2 is another preset.
const QString Row1 = u"\"Wide\",AVI,720x480,MJPEG,25fps,4000kbps,PCM,24000Hz,256kbps"_s;
// Picked by C0=2: 10 fps, 1000 kbps, sample rate index 0 and frame size 0, the values the C0=2
// rows expect.
const QString Row2 = u"Small,AVI,640x480,MJPEG,10fps,1000kbps,PCM,48000Hz,96kbps"_s;
// Default output folder when none is saved; it is never created on disk.
const QString ProgramDir = u"/opt/tevaro"_s;

} // namespace

class TestSettingsFile : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void firstRunWithoutFile();
    void restoreOrder();
    void restoredValues_data();
    void restoredValues();
    void brokenPresetStopsRestore_data();
    void brokenPresetStopsRestore();
    void saveKeepsForeignContent();
    void saveAndRestoreAgain();
    void firstSaveMakesFolder();
    void unwritableFile_data();
    void unwritableFile();
    void hostileFileRestoresAndSaves_data();
    void hostileFileRestoresAndSaves();
    void readOnlyPlaces_data();
    void readOnlyPlaces();

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    // Tevaro.ini inside the fresh folder; init does not create it, so each test starts without a
    // settings file.
    QString m_path;
};

void TestSettingsFile::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    m_path = m_dir->filePath(u"Tevaro.ini"_s);
}

// With no file, restore uses window position 20,20 and preset 1, so Row1's values (25 fps, 4000
// kbps, sample rate index 1, frame size 1) come through.
void TestSettingsFile::firstRunWithoutFile()
{
    LoggingSettingsValues controls({Row1, Row2});
    SettingsFile::restoreSettings(Storage, m_path, controls, ProgramDir);
    QCOMPARE(controls.windowLeft(), 20);
    QCOMPARE(controls.windowTop(), 20);
    QCOMPARE(controls.presetIndex(), 1);
    QCOMPARE(controls.codecIndex(), 0);
    QCOMPARE(controls.value(Parameter::FrameRate), 25);
    QCOMPARE(controls.value(Parameter::VideoBitrate), 4000);
    QCOMPARE(controls.value(Parameter::SampleRate), 1);
    QCOMPARE(controls.value(Parameter::AudioBitrate), 256);
    QCOMPARE(controls.value(Parameter::FrameSize), 1);
    QCOMPARE(controls.outputFolder(), ProgramDir);
    // Restoring must not create the file.
    QVERIFY(!QFile::exists(m_path));

    SettingsFile::saveSettings(Storage, m_path, controls);
    // A new file gets LF endings, the sections in the order SET, SET1, SET2, and the keys in a
    // fixed order.
    QCOMPARE(readBytes(m_path), u"[SET]\nM_LEFT=20\nM_TOP=20\n"
                                "[SET1]\nC0=1\nC1=25\nC2=4000\nC3=1\nC4=256\nC5=1\n"
                                "[SET2]\nC11=/opt/tevaro\n"_s.toUtf8());
}

void TestSettingsFile::restoreOrder()
{
    // C0=2 selects Row2, whose values C1–C4 and C5 then overwrite, as the log below shows.
    QVERIFY(writeBytes(m_path, "[SET]\nM_LEFT=100\nM_TOP=200\n[SET1]\nC0=2\nC1=5\nC2=600\nC3=1\nC4=70\nC5=1\n"
                               "[SET2]\nC11=/videos\n"));
    LoggingSettingsValues controls({Row1, Row2});
    SettingsFile::restoreSettings(Storage, m_path, controls, ProgramDir);
    // Row 2 is applied between the preset index and the saved values, which therefore win.
    QCOMPARE(controls.log,
             (QStringList{u"left=100"_s, u"top=200"_s, u"preset=2"_s, u"frameSize=0"_s, u"codec=0"_s,
                          u"frameRate=10"_s, u"videoBitrate=1000"_s, u"sampleRate=0"_s, u"audioBitrate=96"_s,
                          u"frameRate=5"_s, u"videoBitrate=600"_s, u"sampleRate=1"_s, u"audioBitrate=70"_s,
                          u"frameSize=1"_s, u"folder=/videos"_s}));
}

void TestSettingsFile::restoredValues_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("preset");
    QTest::addColumn<int>("frameRate");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("frameSize");
    QTest::addColumn<QString>("folder");

    // C0 values outside 1 to the number of rows (0, -1, 3 with two rows) fall back to preset 1.
    QTest::newRow("C0 of 0") << QByteArray("[SET1]\nC0=0\n") << 20 << 1 << 25 << 1 << 1 << ProgramDir;
    QTest::newRow("C0 of -1") << QByteArray("[SET1]\nC0=-1\n") << 20 << 1 << 25 << 1 << 1 << ProgramDir;
    QTest::newRow("C0 beyond the end")
        << QByteArray("[SET1]\nC0=3\n") << 20 << 1 << 25 << 1 << 1 << ProgramDir;
    QTest::newRow("C0 of 2") << QByteArray("[SET1]\nC0=2\n") << 20 << 2 << 10 << 0 << 0 << ProgramDir;
    // A C0 that is not a number also falls back to preset 1.
    QTest::newRow("C0 not a number") << QByteArray("[SET1]\nC0=two\n") << 20 << 1 << 25 << 1 << 1
                                     << ProgramDir;
    // The frame rate is clamped to 1..30: 99 becomes 30 and 0 becomes 1.
    QTest::newRow("C1 of 99") << QByteArray("[SET1]\nC0=2\nC1=99\n") << 20 << 2 << 30 << 0 << 0 << ProgramDir;
    QTest::newRow("C1 of 0") << QByteArray("[SET1]\nC0=2\nC1=0\n") << 20 << 2 << 1 << 0 << 0 << ProgramDir;
    // A C1 that cannot be parsed leaves the preset's 10 in place.
    QTest::newRow("C1 abc keeps the preset's")
        << QByteArray("[SET1]\nC0=2\nC1=abc\n") << 20 << 2 << 10 << 0 << 0 << ProgramDir;
    // Hex is accepted: 0x1E is read as 30.
    QTest::newRow("C1 of 0x1E") << QByteArray("[SET1]\nC0=2\nC1=0x1E\n") << 20 << 2 << 30 << 0 << 0
                                << ProgramDir;
    // The sample rate index is clamped to 0..1: 5 becomes 1 and -1 becomes 0.
    QTest::newRow("C3 of 5") << QByteArray("[SET1]\nC0=2\nC3=5\n") << 20 << 2 << 10 << 1 << 0 << ProgramDir;
    QTest::newRow("C3 of -1") << QByteArray("[SET1]\nC3=-1\n") << 20 << 1 << 25 << 0 << 1 << ProgramDir;
    QTest::newRow("C5 of 0") << QByteArray("[SET1]\nC5=0\n") << 20 << 1 << 25 << 1 << 0 << ProgramDir;
    // Section and key names match regardless of case, and negative window positions are kept.
    QTest::newRow("keys in small letters")
        << QByteArray("[set]\nm_left=-300\n[set1]\nc0=2\nc1=7\n") << -300 << 2 << 7 << 0 << 0 << ProgramDir;
    // Window positions are not clamped to any screen size.
    QTest::newRow("window position as read")
        << QByteArray("[SET]\nM_LEFT=99999\n") << 99999 << 1 << 25 << 1 << 1 << ProgramDir;
    // An empty C11 falls back to ProgramDir.
    QTest::newRow("empty C11") << QByteArray("[SET2]\nC11=\n") << 20 << 1 << 25 << 1 << 1 << ProgramDir;
    // Spaces around the value and the surrounding quotes are stripped from C11.
    QTest::newRow("C11") << QByteArray("[SET2]\nC11= \"/my videos\" \n") << 20 << 1 << 25 << 1 << 1
                         << u"/my videos"_s;
}

void TestSettingsFile::restoredValues()
{
    QFETCH(QByteArray, ini);
    QFETCH(int, left);
    QFETCH(int, preset);
    QFETCH(int, frameRate);
    QFETCH(int, sampleRate);
    QFETCH(int, frameSize);
    QFETCH(QString, folder);

    QVERIFY(writeBytes(m_path, ini));
    LoggingSettingsValues controls({Row1, Row2});
    SettingsFile::restoreSettings(Storage, m_path, controls, ProgramDir);
    QCOMPARE(controls.windowLeft(), left);
    QCOMPARE(controls.presetIndex(), preset);
    QCOMPARE(controls.value(Parameter::FrameRate), frameRate);
    QCOMPARE(controls.value(Parameter::SampleRate), sampleRate);
    QCOMPARE(controls.value(Parameter::FrameSize), frameSize);
    QCOMPARE(controls.outputFolder(), folder);
}

void TestSettingsFile::brokenPresetStopsRestore_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("frameSize");
    QTest::addColumn<int>("codec");

    // The size is applied before the frame rate fails; without rows nothing is.
    QTest::newRow("unit in capitals")
        << QStringList{u"Bad,AVI,720x480,MJPEG,25FPS,4000kbps,PCM,24000Hz,256kbps"_s} << 1 << 0;
    // With no rows nothing from a preset is applied, so frame size and codec stay 0.
    QTest::newRow("empty profile") << QStringList() << 0 << 0;
}

void TestSettingsFile::brokenPresetStopsRestore()
{
    QFETCH(QStringList, rows);
    QFETCH(int, frameSize);
    QFETCH(int, codec);

    // The saved window position is read before the preset fails, which the two checks that follow
    // confirm.
    QVERIFY(writeBytes(m_path, "[SET]\nM_LEFT=100\nM_TOP=200\n[SET1]\nC0=1\nC1=5\nC2=600\nC3=1\nC4=70\nC5=1\n"
                               "[SET2]\nC11=/videos\n"));
    LoggingSettingsValues controls(rows);
    try {
        SettingsFile::restoreSettings(Storage, m_path, controls, ProgramDir);
        QFAIL("no error raised");
    } catch (const TevaroError &e) {
        // Both rows fail with the same message, quoting an empty value.
        QCOMPARE(e.message(), u"'' は整数ではありません"_s);
    }
    QCOMPARE(controls.windowLeft(), 100);
    QCOMPARE(controls.windowTop(), 200);
    QCOMPARE(controls.value(Parameter::FrameSize), frameSize);
    QCOMPARE(controls.codecIndex(), codec);
    // C1–C5 and C11 are never reached, so these stay at the controls' initial values (30, 2048, 0,
    // 128 and an empty folder).
    QCOMPARE(controls.value(Parameter::FrameRate), 30);
    QCOMPARE(controls.value(Parameter::VideoBitrate), 2048);
    QCOMPARE(controls.value(Parameter::SampleRate), 0);
    QCOMPARE(controls.value(Parameter::AudioBitrate), 128);
    QCOMPARE(controls.outputFolder(), QString());
}

void TestSettingsFile::saveKeepsForeignContent()
{
    // A CRLF file with a comment, a foreign section, and a lowercase set1 holding c2 and a foreign
    // key.
    QVERIFY(writeBytes(m_path, "; mine\r\n[Mine]\r\nkey=value\r\n\r\n[set1]\r\nc2=1\r\nOwn=1\r\n"));
    LoggingSettingsValues controls({Row1});
    controls.setWindowLeft(-8);
    controls.setWindowTop(40);
    controls.setOutputFolder(u"D:\\out"_s);
    SettingsFile::saveSettings(Storage, m_path, controls);
    // c2 is updated in place under its lowercase name, Own stays, missing keys are appended to
    // that section, SET and SET2 are added at the end, and every line keeps CRLF; C0=-1 is the
    // preset index of controls that were never restored.
    QCOMPARE(readBytes(m_path),
             QByteArray("; mine\r\n[Mine]\r\nkey=value\r\n\r\n"
                        "[set1]\r\nc2=2048\r\nOwn=1\r\nC0=-1\r\nC1=30\r\nC3=0\r\nC4=128\r\nC5=0\r\n"
                        "[SET]\r\nM_LEFT=-8\r\nM_TOP=40\r\n"
                        "[SET2]\r\nC11=D:\\out\r\n"));
}

// Round trip covering every saved value, with a folder name containing non-ASCII letters, spaces,
// $ and backticks.
void TestSettingsFile::saveAndRestoreAgain()
{
    LoggingSettingsValues first({Row1, Row2});
    SettingsFile::restoreSettings(Storage, m_path, first, ProgramDir);
    first.setWindowLeft(321);
    first.setWindowTop(123);
    first.setPresetIndex(2);
    first.setValue(Parameter::FrameRate, 12);
    first.setValue(Parameter::VideoBitrate, 7000);
    first.setValue(Parameter::SampleRate, 0);
    first.setValue(Parameter::AudioBitrate, 320);
    first.setValue(Parameter::FrameSize, 1);
    first.setOutputFolder(u"/home/u/動画 $x `y`"_s);
    SettingsFile::saveSettings(Storage, m_path, first);

    LoggingSettingsValues second({Row1, Row2});
    SettingsFile::restoreSettings(Storage, m_path, second, ProgramDir);
    QCOMPARE(second.windowLeft(), first.windowLeft());
    QCOMPARE(second.windowTop(), first.windowTop());
    QCOMPARE(second.presetIndex(), first.presetIndex());
    QCOMPARE(second.value(Parameter::FrameRate), first.value(Parameter::FrameRate));
    QCOMPARE(second.value(Parameter::VideoBitrate), first.value(Parameter::VideoBitrate));
    QCOMPARE(second.value(Parameter::SampleRate), first.value(Parameter::SampleRate));
    QCOMPARE(second.value(Parameter::AudioBitrate), first.value(Parameter::AudioBitrate));
    QCOMPARE(second.value(Parameter::FrameSize), first.value(Parameter::FrameSize));
    QCOMPARE(second.outputFolder(), first.outputFolder());
}

void TestSettingsFile::firstSaveMakesFolder()
{
    // An installed program's first close: neither the config folder nor its own folder exists.
    const QString path = m_dir->filePath(u"config/tevaro/Tevaro.ini"_s);
    LoggingSettingsValues controls({Row1});
    controls.setOutputFolder(u"/videos"_s);
    // Saving must create the missing config/tevaro folders.
    SettingsFile::saveSettings(Storage, path, controls);
    LoggingSettingsValues restored({Row1});
    SettingsFile::restoreSettings(Storage, path, restored, ProgramDir);
    QCOMPARE(restored.outputFolder(), u"/videos"_s);
}

void TestSettingsFile::unwritableFile_data()
{
    QTest::addColumn<QString>("name");
    // The settings path is itself a folder.
    QTest::newRow("path is a folder") << u"Tevaro.ini"_s;
    // The settings file's parent is a regular file.
    QTest::newRow("folder is a file") << u"file/Tevaro.ini"_s;
}

void TestSettingsFile::unwritableFile()
{
    QFETCH(QString, name);
    // Running as root, permissions would not stop the write; paths that cannot be files do.
    QVERIFY(QDir(m_dir->path()).mkdir(u"Tevaro.ini"_s));
    QVERIFY(writeBytes(m_dir->filePath(u"file"_s), "[SET]\nM_LEFT=1\n"));
    const QString path = m_dir->filePath(name);

    LoggingSettingsValues controls({Row1});
    try {
        SettingsFile::saveSettings(Storage, path, controls);
        QFAIL("no error raised");
    } catch (const TevaroError &e) {
        // The message uses the path with native separators.
        QCOMPARE(e.message(), QDir::toNativeSeparators(path) + u" に書き込めません"_s);
    }
    // A failed save must leave the folder and the blocking file exactly as they were.
    QVERIFY(QFileInfo(m_dir->filePath(u"Tevaro.ini"_s)).isDir());
    QCOMPARE(readBytes(m_dir->filePath(u"file"_s)), QByteArray("[SET]\nM_LEFT=1\n"));
}

namespace {

QStringList entries(const QString &folder)
{
    // Lists hidden and system entries too, so a leftover temporary or backup file would show.
    return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

QByteArray randomBytes(int size)
{
    // The fixed seed gives the same garbage on every run.
    QRandomGenerator random(20240611);
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = char(random.bounded(256));
    return bytes;
}

// The file's pieces between line breaks, without those the program writes itself, joined by
// line feeds: one pass and one copy, as the files may be large.
QByteArray foreignPieces(const QByteArray &bytes)
{
    // Matches only our section headers and our key lines, whole piece from start to end.
    static const QRegularExpression ours(u"^(\\[SET[12]?\\]|(M_LEFT|M_TOP|C[0-5]|C11)=.*)$"_s);
    QByteArray pieces;
    qsizetype start = 0;
    // Runs to size() inclusive so a last piece without a line break is kept; CR and LF both split,
    // so "a\r\nM_LEFT=1\nk=v" gives "a\nk=v\n", and a change of line endings compares equal.
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && bytes.at(i) != '\n' && bytes.at(i) != '\r')
            continue;
        const QByteArrayView piece = QByteArrayView(bytes).sliced(start, i - start);
        start = i + 1;
        if (piece.isEmpty())
            continue;
        // Only a piece that starts like one of ours needs the full check.
        const bool maybeOurs = piece.front() == '[' || piece.front() == 'M' || piece.front() == 'C';
        // Converting to Latin-1 only for candidates avoids building a QString for each of the 50
        // MB rows' lines.
        if (!maybeOurs || !ours.match(QString::fromLatin1(piece)).hasMatch()) {
            pieces += piece;
            pieces += '\n';
        }
    }
    return pieces;
}

} // namespace

void TestSettingsFile::hostileFileRestoresAndSaves_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<qint64>("resizeTo"); // grown with a hole of zeros, when not 0
    QTest::addColumn<bool>("folder");
    QTest::addColumn<int>("frameRate"); // restored; 25 is row 1's own
    QTest::addColumn<bool>("saves");    // else refused, the old file kept

    // 64 KiB of random bytes.
    const QByteArray garbage = randomBytes(64 * 1024);
    const QByteArray ours = "\n[SET1]\nC1=12\n";
    QTest::newRow("garbage bytes") << garbage << qint64(0) << false << 25 << true;
    // No C0 is given, so preset 1 applies, and then C1=12 replaces its 25.
    QTest::newRow("our keys amid garbage") << garbage + ours + garbage << qint64(0) << false << 12 << true;
    QByteArray lines = ours;
    // Adds 1 MiB blocks of k=v lines after our keys until the file reaches 50 MiB.
    while (lines.size() < 50 * 1024 * 1024)
        lines += QByteArray("k=v\n").repeated(1024 * 1024);
    QTest::newRow("50 MB of lines") << lines << qint64(0) << false << 12 << true;
    // Grows the file with zeros after our keys.
    QTest::newRow("50 MB of zeros") << ours << qint64(50 * 1024 * 1024) << false << 12 << true;
    // A folder at the settings path: restore uses the defaults and the save is refused.
    QTest::newRow("a folder") << QByteArray() << qint64(0) << true << 25 << false;
}

void TestSettingsFile::hostileFileRestoresAndSaves()
{
    QFETCH(QByteArray, bytes);
    QFETCH(qint64, resizeTo);
    QFETCH(bool, folder);
    QFETCH(int, frameRate);
    QFETCH(bool, saves);

    if (folder) {
        QVERIFY(QDir().mkdir(m_path));
    } else {
        QVERIFY(writeBytes(m_path, bytes));
        // resize fills the new length with zero bytes.
        if (resizeTo > 0)
            QVERIFY(QFile::resize(m_path, resizeTo));
    }
    const QByteArray before = readBytes(m_path);

    LoggingSettingsValues controls({Row1, Row2});
    SettingsFile::restoreSettings(Storage, m_path, controls, ProgramDir);
    QCOMPARE(controls.windowLeft(), 20);
    QCOMPARE(controls.presetIndex(), 1);
    QCOMPARE(controls.value(Parameter::FrameRate), frameRate);
    QCOMPARE(controls.outputFolder(), ProgramDir);

    controls.setWindowLeft(321);
    QString message;
    try {
        SettingsFile::saveSettings(Storage, m_path, controls);
    } catch (const TevaroError &e) {
        message = e.message();
    }
    // After a save or a refusal, only Tevaro.ini may remain, with no temporary or backup file.
    QCOMPARE(entries(m_dir->path()), QStringList{u"Tevaro.ini"_s});
    if (!saves) {
        QCOMPARE(message, QDir::toNativeSeparators(m_path) + u" に書き込めません"_s);
        QCOMPARE(QFileInfo(m_path).isDir(), folder);
        QVERIFY2(readBytes(m_path) == before, "the old file stays byte for byte");
        return;
    }
    QCOMPARE(message, QString());
    // Lines are compared without our own keys, since only those may change.
    QVERIFY2(foreignPieces(readBytes(m_path)) == foreignPieces(before), "every foreign line is kept");
    LoggingSettingsValues restored({Row1, Row2});
    SettingsFile::restoreSettings(Storage, m_path, restored, ProgramDir);
    QCOMPARE(restored.windowLeft(), 321);
    QCOMPARE(restored.value(Parameter::FrameRate), frameRate);
}

void TestSettingsFile::readOnlyPlaces_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<bool>("mustFail"); // else a success is as good as a refusal

    // Root writes through read-only modes; an immutable file and a read-only mount stop it too.
    QTest::newRow("read-only file") << u"file mode"_s << false;
    QTest::newRow("read-only folder") << u"folder mode"_s << false;
    QTest::newRow("immutable file") << u"immutable"_s << true;
    QTest::newRow("read-only file system") << u"mount"_s << true;
}

void TestSettingsFile::readOnlyPlaces()
{
    QFETCH(QString, place);
    QFETCH(bool, mustFail);

    // SmallDisk is used only by the mount row, and that row is skipped when SmallDisk cannot
    // mount.
    const SmallDisk disk;
    QString folder = m_dir->filePath(u"place"_s);
    if (place == u"mount"_s) {
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.whyNotMounted()));
        folder = disk.path();
    } else {
        QVERIFY(QDir().mkdir(folder));
    }
    const QString path = folder + u"/Tevaro.ini"_s;
    const QByteArray before = "; mine\n[SET]\nM_LEFT=33\n";
    QVERIFY(writeBytes(path, before));

    std::unique_ptr<ImmutableFile> immutable;
    if (place == u"file mode"_s) {
        QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    } else if (place == u"folder mode"_s) {
        QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
    } else if (place == u"immutable"_s) {
        immutable = std::make_unique<ImmutableFile>(path);
        // Skips the immutable row when the flag cannot be set.
        if (!immutable->isSet())
            QSKIP(qPrintable(immutable->whyNot()));
    } else {
        QVERIFY(disk.makeReadOnly());
    }
    // Makes the folder writable again on exit, so the temporary folder can be removed after the
    // folder-mode row.
    const auto restorePermissions = qScopeGuard(
        [&] { QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner); });

    LoggingSettingsValues controls({Row1});
    SettingsFile::restoreSettings(Storage, path, controls, ProgramDir);
    QCOMPARE(controls.windowLeft(), 33);
    controls.setWindowLeft(44);
    QString message;
    try {
        SettingsFile::saveSettings(Storage, path, controls);
    } catch (const TevaroError &e) {
        message = e.message();
    }
    QCOMPARE(entries(folder), QStringList{u"Tevaro.ini"_s});
    // An empty message means the save went through, which only the mode rows may allow.
    if (message.isEmpty()) {
        QVERIFY2(!mustFail, "the save cannot have succeeded");
        LoggingSettingsValues restored({Row1});
        SettingsFile::restoreSettings(Storage, path, restored, ProgramDir);
        QCOMPARE(restored.windowLeft(), 44);
        // The foreign comment survives, and M_LEFT is changed in place.
        QVERIFY(readBytes(path).startsWith("; mine\n[SET]\nM_LEFT=44\n"));
        return;
    }
    QCOMPARE(message, QDir::toNativeSeparators(path) + u" に書き込めません"_s);
    // A refused save must leave the old bytes untouched.
    QCOMPARE(readBytes(path), before);
}

QTEST_GUILESS_MAIN(TestSettingsFile)
#include "tst_settings_file.moc"
