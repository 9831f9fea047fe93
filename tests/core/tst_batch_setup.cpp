/*
 * Checks how BatchSettings::resolve combines a settings file, the preset list and parsed
 * command-line options into the settings a batch encode uses. Each case writes an ini file into a
 * temporary directory, or leaves it absent. It then parses the arguments with
 * BatchCommandLine::parse and resolves them against the three Presets, the shared Storage and the
 * fallback folder "/default". Accepted cases compare the whole EncodeSettings and check that the
 * file is left byte for byte as it was. Refused cases only check that the error text names the
 * cause.
 */
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "core/batch/batch_setup.h"
#include "platform/native_settings_storage.h"

using namespace Qt::StringLiterals;

// The settings file on the disk, as the program reads and writes it.
const NativeSettingsStorage Storage;

class TestBatchSetup : public QObject
{
    Q_OBJECT

private slots:
    void settingsFromFileAndOptions_data();
    void settingsFromFileAndOptions();
    void refusedSetups_data();
    void refusedSetups();
    void savedPresetBrokenButAnotherChosen();
};

namespace {

// Three CSV presets, each a name followed by AVI, frame size, codec, frame rate, video bitrate,
// audio codec, sample rate and audio bitrate. They are numbered from 1, both on the command line
// and in the file's C0 key. The first name is quoted yet is matched without the quotes. The third
// has "fast" where the frame rate belongs, so it is the one preset that cannot be applied.
const QStringList Presets{
    u"\"標準 4:3\",AVI,640x480,MJPEG,30fps,2048kbps,PCM,48000Hz,128kbps"_s,
    u"ワイド,AVI,720x480,MJPEG,24fps,3000kbps,PCM,24000Hz,96kbps"_s,
    u"壊れた,AVI,640x480,MJPEG,fast,2048kbps,PCM,48000Hz,128kbps"_s,
};

// Builds a case's expected settings. Frame size and sample rate are stored as the position of the
// choice, the codec is MJPEG, and the picture fit stays at the EncodeSettings default, which is
// what the stretch rows expect.
EncodeSettings settings(FrameSize size, int fps, int video, SampleRate rate, int audio, const QString &folder)
{
    EncodeSettings result;
    result.setValue(Parameter::FrameSize, ChoicePosition::of(size));
    result.videoCodec = u"MJPEG"_s;
    result.setValue(Parameter::FrameRate, fps);
    result.setValue(Parameter::VideoBitrate, video);
    result.setValue(Parameter::SampleRate, ChoicePosition::of(rate));
    result.setValue(Parameter::AudioBitrate, audio);
    result.outputFolder = folder;
    return result;
}

EncodeSettings withFit(EncodeSettings settings, PictureFit fit)
{
    settings.fit = fit;
    return settings;
}

// Returns "(missing)" when the file cannot be opened, so the read-only check also proves that
// resolve did not create a file that was absent.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

} // namespace

// Lets EncodeSettings travel through QTest data columns and QFETCH.
Q_DECLARE_METATYPE(EncodeSettings)

void TestBatchSetup::settingsFromFileAndOptions_data()
{
    QTest::addColumn<QByteArray>("ini"); // empty: no file
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<EncodeSettings>("expected");

    // C0=2 picks the second preset, then C1 and C2 replace its frame rate and video bitrate with
    // 10 and 5000. C11 under SET2 holds the output folder. These CRLF line ends are read just like
    // the plain newlines of the other rows.
    const QByteArray saved = "[SET1]\r\nC0=2\r\nC1=10\r\nC2=5000\r\n[SET2]\r\nC11=/saved/out\r\n";
    QTest::newRow("no settings file: row 1 and the default folder")
        << QByteArray() << QStringList{u"a"_s}
        << settings(FrameSize::Standard, 30, 2048, SampleRate::Hz48000, 128, u"/default"_s);
    QTest::newRow("the window's last settings")
        << saved << QStringList{u"a"_s}
        << settings(FrameSize::Wide, 10, 5000, SampleRate::Hz24000, 96, u"/saved/out"_s);
    // With a preset chosen, the saved C1 and C2 are ignored and the preset's 30 fps and 2048 kbps
    // win, yet the saved folder is still used.
    QTest::newRow("a chosen preset brings its own values")
        << saved << QStringList{u"--preset"_s, u"1"_s, u"a"_s}
        << settings(FrameSize::Standard, 30, 2048, SampleRate::Hz48000, 128, u"/saved/out"_s);
    // Preset 1 gives 640x480, 30 fps, 2048, 48000 Hz and 128. The single options then replace
    // three of those values with 12 fps, 720x480 and 320 kbps audio.
    QTest::newRow("preset by name, then single values over it")
        << saved << QStringList{u"--preset"_s, u"標準 4:3"_s,        u"--fps"_s, u"12"_s, u"--size"_s,
                                u"720x480"_s,  u"--audio-bitrate"_s, u"320"_s,   u"a"_s}
        << settings(FrameSize::Wide, 12, 2048, SampleRate::Hz48000, 320, u"/saved/out"_s);
    // Both the "--name=value" form and a separate -o argument are accepted, and trailing slashes
    // are trimmed from the folder: "/new/out//" becomes "/new/out".
    QTest::newRow("every single value and the folder")
        << saved
        << QStringList{u"--fps=1"_s,
                       u"--video-bitrate=512"_s,
                       u"--sample-rate=48000"_s,
                       u"--audio-bitrate=64"_s,
                       u"--size=640x480"_s,
                       u"-o"_s,
                       u"/new/out//"_s,
                       u"a"_s}
        << settings(FrameSize::Standard, 1, 512, SampleRate::Hz48000, 64, u"/new/out"_s);
    // C0=1 selects the first preset. Then 99 fps falls to 30 and a video bitrate of 1 rises to
    // 512, while the out-of-range sample-rate and audio entries end at 24000 Hz and 64 kbps. No
    // C11 is given, so the fallback folder is used.
    QTest::newRow("saved values out of range are clamped as the window clamps")
        << QByteArray("[SET1]\nC0=1\nC1=99\nC2=1\nC3=5\nC4=-1\nC5=-1\n") << QStringList{u"a"_s}
        << settings(FrameSize::Standard, 30, 512, SampleRate::Hz24000, 64, u"/default"_s);

    // The picture's fit: the settings file's own key, then --fit over it.
    const EncodeSettings row1 =
        settings(FrameSize::Standard, 30, 2048, SampleRate::Hz48000, 128, u"/default"_s);
    QTest::newRow("bars chosen in the settings file")
        << QByteArray("[SET2]\nFIT=pad\n") << QStringList{u"a"_s} << withFit(row1, PictureFit::Pad);
    // Section and key names match regardless of case, spaces around "=" are dropped, and 1 stands
    // for the bars.
    QTest::newRow("bars chosen as a number, key in small letters")
        << QByteArray("[set2]\nfit = 1\n") << QStringList{u"a"_s} << withFit(row1, PictureFit::Pad);
    QTest::newRow("unknown fit keeps the stretch")
        << QByteArray("[SET2]\nFIT=zoom\n") << QStringList{u"a"_s} << row1;
    QTest::newRow("fit in another section is not ours")
        << QByteArray("[SET1]\nFIT=pad\n") << QStringList{u"a"_s} << row1;
    QTest::newRow("--fit pad without a file")
        << QByteArray() << QStringList{u"--fit"_s, u"pad"_s, u"a"_s} << withFit(row1, PictureFit::Pad);
    // The option is applied after the file, so stretch undoes the saved bars.
    QTest::newRow("--fit stretch over the file's bars")
        << QByteArray("[SET2]\nFIT=pad\n") << QStringList{u"--fit=stretch"_s, u"a"_s} << row1;
}

void TestBatchSetup::settingsFromFileAndOptions()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, arguments);
    QFETCH(EncodeSettings, expected);

    // Each row gets its own empty directory, removed when dir goes out of scope, so no file from
    // an earlier row can leak in.
    QTemporaryDir dir;
    const QString iniPath = dir.filePath(u"Tevaro.ini"_s);
    // An empty ini column means no file at all, not an empty file.
    if (!ini.isEmpty()) {
        QFile file(iniPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }
    // Every argument list here is valid and ends with the input name "a", so any parse error fails
    // the row before resolve runs.
    const BatchOptionsResult parsed = BatchCommandLine::parse(arguments);
    QCOMPARE(parsed.error, QString());
    const BatchSetup setup = BatchSettings::resolve(parsed.options, Presets, Storage, iniPath, u"/default"_s);
    QCOMPARE(setup.error, QString());
    QCOMPARE(setup.settings, expected);
    // Read only: the file is neither made nor changed.
    QCOMPARE(readAll(iniPath), ini.isEmpty() ? QByteArray("(missing)") : ini);
}

void TestBatchSetup::refusedSetups_data()
{
    QTest::addColumn<QByteArray>("ini");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("mentioned");

    QTest::newRow("unknown preset name")
        << QByteArray() << QStringList{u"--preset"_s, u"なし"_s, u"a"_s} << u"なし"_s;
    QTest::newRow("preset number past the end")
        << QByteArray() << QStringList{u"--preset"_s, u"4"_s, u"a"_s} << u"4"_s;
    // Preset 3's frame rate is not a number, so the error is expected to carry the not-an-integer
    // message rather than the preset number.
    QTest::newRow("chosen preset that cannot be applied")
        << QByteArray() << QStringList{u"--preset"_s, u"3"_s, u"a"_s} << u"整数ではありません"_s;
    // A broken preset named by the file's C0 is refused as well, and the message points the user
    // at --preset.
    QTest::newRow("saved preset that cannot be applied")
        << QByteArray("[SET1]\nC0=3\n") << QStringList{u"a"_s} << u"--preset"_s;
}

void TestBatchSetup::refusedSetups()
{
    QFETCH(QByteArray, ini);
    QFETCH(QStringList, arguments);
    QFETCH(QString, mentioned);

    QTemporaryDir dir;
    const QString iniPath = dir.filePath(u"Tevaro.ini"_s);
    if (!ini.isEmpty()) {
        QFile file(iniPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(ini);
    }
    // Only the resolved error is checked here, not the parse result's. It must contain the
    // mentioned text, and it is printed when the check fails.
    const BatchSetup setup = BatchSettings::resolve(BatchCommandLine::parse(arguments).options, Presets,
                                                    Storage, iniPath, u"/default"_s);
    QVERIFY2(setup.error.contains(mentioned), qPrintable(setup.error));
}

void TestBatchSetup::savedPresetBrokenButAnotherChosen()
{
    QTemporaryDir dir;
    const QString iniPath = dir.filePath(u"Tevaro.ini"_s);
    QFile file(iniPath);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[SET1]\nC0=3\n[SET2]\nC11=/saved\n");
    file.close();
    // The saved C0 names the broken third preset, but --preset=2 overrides it. The setup succeeds,
    // with a single warning about the saved choice.
    const BatchSetup setup = BatchSettings::resolve(
        BatchCommandLine::parse({u"--preset=2"_s, u"a"_s}).options, Presets, Storage, iniPath, u"/default"_s);
    QCOMPARE(setup.error, QString());
    // The expected values are preset 2's own: 720x480, 24 fps, 3000 kbps, 24000 Hz and 96 kbps.
    QCOMPARE(setup.warnings.size(), 1);
    // The restore stopped before the folder was read, as in the window.
    QCOMPARE(setup.settings, settings(FrameSize::Wide, 24, 3000, SampleRate::Hz24000, 96, u"/default"_s));
}

QTEST_GUILESS_MAIN(TestBatchSetup)
#include "tst_batch_setup.moc"
