/*
 * Checks the batch command-line parser against lists of arguments. Accepted lists must give
 * exactly the expected BatchOptions, no error and a set number of warnings. Refused lists must
 * give an error that quotes the offending option or value. Each data function builds rows of
 * arguments and expectations, and the matching test function fetches one row and calls
 * BatchCommandLine::parse once. Separate tests cover --help and --version, the usage text, and
 * findPresetRow, which picks a preset line by its 1-based number or by its first field.
 */
#include <QTest>

#include "core/batch/batch_options.h"

using namespace Qt::StringLiterals;

// Registers BatchOptions with the meta-type system so that it can be a QTest data column;
// addColumn<BatchOptions> needs this.
Q_DECLARE_METATYPE(BatchOptions)

class TestBatchOptions : public QObject
{
    Q_OBJECT

private slots:
    void acceptedCommandLines_data();
    void acceptedCommandLines();
    void refusedCommandLines_data();
    void refusedCommandLines();
    void helpAndVersionNeedNoInputs();
    void presetRows_data();
    void presetRows();
};

namespace {

// Builds the expected options for a command line that gives only inputs, with every other field
// left at its default; rows then change just the fields their arguments set.
BatchOptions inputs(const QStringList &paths)
{
    BatchOptions options;
    options.inputs = paths;
    return options;
}

} // namespace

void TestBatchOptions::acceptedCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<BatchOptions>("expected");
    QTest::addColumn<int>("warnings");

    QTest::newRow("inputs only") << QStringList{u"a.mp4"_s, u"dir"_s} << inputs({u"a.mp4"_s, u"dir"_s}) << 0;

    // The spaced row and the "=" row both expect this one value, so -o, -j and -q must set the
    // same fields as --output, --jobs and --quiet.
    BatchOptions all = inputs({u"a.mp4"_s});
    all.preset = u"2"_s;
    all.setValue(Parameter::FrameRate, 15);
    all.setValue(Parameter::VideoBitrate, 4000);
    all.setValue(Parameter::AudioBitrate, 192);
    // Sample rate and frame size are stored as positions among the offered choices, not as the
    // numbers given: 24000 is stored as 1 and 720x480 as 1, while the "first choices" row expects
    // 48000 and 640x480 to be stored as 0.
    all.setValue(Parameter::SampleRate, 1);
    all.setValue(Parameter::FrameSize, 1);
    // "pad" is stored as 1; "stretch" is stored as 0 in the "first choices" row.
    all.fit = 1;
    all.outputFolder = u"/tmp/out"_s;
    all.jobs = 3;
    all.skipExisting = true;
    all.quiet = true;
    QTest::newRow("every value option") << QStringList{u"--preset"_s,
                                                       u"2"_s,
                                                       u"--fps"_s,
                                                       u"15"_s,
                                                       u"--video-bitrate"_s,
                                                       u"4000"_s,
                                                       u"--audio-bitrate"_s,
                                                       u"192"_s,
                                                       u"--sample-rate"_s,
                                                       u"24000"_s,
                                                       u"--size"_s,
                                                       u"720x480"_s,
                                                       u"--fit"_s,
                                                       u"pad"_s,
                                                       u"--output"_s,
                                                       u"/tmp/out"_s,
                                                       u"--jobs"_s,
                                                       u"3"_s,
                                                       u"--skip-existing"_s,
                                                       u"--quiet"_s,
                                                       u"a.mp4"_s}
                                        << all << 0;
    QTest::newRow("values after = and short forms") << QStringList{u"--preset=2"_s,
                                                                   u"--fps=15"_s,
                                                                   u"--video-bitrate=4000"_s,
                                                                   u"--audio-bitrate=192"_s,
                                                                   u"--sample-rate=24000"_s,
                                                                   u"--size=720x480"_s,
                                                                   u"--fit=pad"_s,
                                                                   u"-o"_s,
                                                                   u"/tmp/out"_s,
                                                                   u"-j"_s,
                                                                   u"3"_s,
                                                                   u"--skip-existing"_s,
                                                                   u"-q"_s,
                                                                   u"a.mp4"_s}
                                                    << all << 0;

    BatchOptions defaults = inputs({u"a.mp4"_s});
    defaults.setValue(Parameter::SampleRate, 0);
    defaults.setValue(Parameter::FrameSize, 0);
    defaults.fit = 0;
    // Naming each first offered choice outright must still give index 0 for all three fields.
    QTest::newRow("first choices") << QStringList{u"--sample-rate"_s, u"48000"_s,   u"--size"_s, u"640x480"_s,
                                                  u"--fit"_s,         u"stretch"_s, u"a.mp4"_s}
                                   << defaults << 0;

    BatchOptions dry = inputs({u"a.mp4"_s});
    dry.dryRun = true;
    QTest::newRow("dry run") << QStringList{u"--dry-run"_s, u"a.mp4"_s} << dry << 0;
    BatchOptions commands = inputs({u"a.mp4"_s});
    commands.commands = true;
    // An option placed after an input is still read as an option.
    QTest::newRow("commands") << QStringList{u"a.mp4"_s, u"--commands"_s} << commands << 0;
    BatchOptions normal = inputs({u"a.mp4"_s});
    normal.normalPriority = true;
    QTest::newRow("normal priority") << QStringList{u"--priority"_s, u"normal"_s, u"a.mp4"_s} << normal << 0;
    // The later --priority wins, and "low" leaves normalPriority false, which matches untouched
    // options.
    QTest::newRow("low priority, the default")
        << QStringList{u"--priority=normal"_s, u"--priority=low"_s, u"a.mp4"_s} << inputs({u"a.mp4"_s}) << 0;

    // Clamped as the window's controls clamp, each with a warning.
    BatchOptions high = inputs({u"a.mp4"_s});
    high.setValue(Parameter::FrameRate, 30);
    high.setValue(Parameter::VideoBitrate, 8000);
    high.setValue(Parameter::AudioBitrate, 320);
    high.jobs = 64;
    // Each of the four values is clamped to its upper end with one warning apiece: fps 60 gives
    // 30, video bitrate 99999 gives 8000, audio bitrate 321 gives 320 and jobs 1000 gives 64.
    QTest::newRow("above the ranges") << QStringList{u"--fps"_s,
                                                     u"60"_s,
                                                     u"--video-bitrate"_s,
                                                     u"99999"_s,
                                                     u"--audio-bitrate"_s,
                                                     u"321"_s,
                                                     u"--jobs"_s,
                                                     u"1000"_s,
                                                     u"a.mp4"_s}
                                      << high << 4;
    BatchOptions low = inputs({u"a.mp4"_s});
    low.setValue(Parameter::FrameRate, 1);
    low.setValue(Parameter::VideoBitrate, 512);
    low.setValue(Parameter::AudioBitrate, 64);
    low.jobs = 1;
    // Clamped up the same way: fps 0 gives 1, video bitrate -5 gives 512, audio bitrate 63 gives
    // 64 and jobs 0 gives 1, again with four warnings.
    QTest::newRow("below the ranges") << QStringList{u"--fps"_s,
                                                     u"0"_s,
                                                     u"--video-bitrate"_s,
                                                     u"-5"_s,
                                                     u"--audio-bitrate"_s,
                                                     u"63"_s,
                                                     u"--jobs"_s,
                                                     u"0"_s,
                                                     u"a.mp4"_s}
                                      << low << 4;
    // Past the integer range too: still a number out of range, not a malformed one.
    BatchOptions huge = inputs({u"a.mp4"_s});
    huge.setValue(Parameter::FrameRate, 30);
    huge.setValue(Parameter::VideoBitrate, 512);
    huge.setValue(Parameter::AudioBitrate, 320);
    huge.jobs = 64;
    // Values past 32 bits still clamp by their sign. 2147483648 and 99999999999 go to the top and
    // the long negative goes to the bottom. A blank after "=" followed by a plus sign and hex
    // digits is accepted and clamps jobs to 64.
    QTest::newRow("beyond the integer range") << QStringList{u"--fps"_s,
                                                             u"2147483648"_s,
                                                             u"--video-bitrate"_s,
                                                             u"-99999999999999999999"_s,
                                                             u"--audio-bitrate"_s,
                                                             u"99999999999"_s,
                                                             u"--jobs= +0x123456789ABCDEF"_s,
                                                             u"a.mp4"_s}
                                              << huge << 4;
    BatchOptions ends = inputs({u"a.mp4"_s});
    ends.setValue(Parameter::FrameRate, 30);
    ends.setValue(Parameter::VideoBitrate, 512);
    // The bounds lie inside the range, so they give no warning.
    QTest::newRow("the ends themselves")
        << QStringList{u"--fps"_s, u"30"_s, u"--video-bitrate"_s, u"512"_s, u"a.mp4"_s} << ends << 0;
    BatchOptions hex = inputs({u"a.mp4"_s});
    hex.setValue(Parameter::FrameRate, 30);
    // "0x1E" is read as hexadecimal 30, the upper fps bound, and so gives no warning.
    QTest::newRow("numbers read as the settings file reads them")
        << QStringList{u"--fps"_s, u"0x1E"_s, u"a.mp4"_s} << hex << 0;

    BatchOptions last = inputs({u"a.mp4"_s});
    last.setValue(Parameter::FrameRate, 12);
    // A repeated option is no error; its last value, 12, is kept.
    QTest::newRow("the last of a repeated option")
        << QStringList{u"--fps"_s, u"20"_s, u"--fps=12"_s, u"a.mp4"_s} << last << 0;

    // After "--" every argument is an input, even one that looks like an option.
    QTest::newRow("names after -- even with a dash")
        << QStringList{u"--"_s, u"--fps"_s, u"-x.mp4"_s} << inputs({u"--fps"_s, u"-x.mp4"_s}) << 0;
    QTest::newRow("a lone dash is a name") << QStringList{u"-"_s} << inputs({u"-"_s}) << 0;
    // An option that takes a value consumes the next argument whatever it starts with, so "-out"
    // becomes the folder and only "a" is an input.
    QTest::newRow("a value that begins with a dash") << QStringList{u"-o"_s, u"-out"_s, u"a"_s} << [] {
        BatchOptions options = inputs({u"a"_s});
        options.outputFolder = u"-out"_s;
        return options;
    }() << 0;
    // Non-ASCII preset names and paths pass through unchanged, and so does the blank inside the
    // name.
    QTest::newRow("Japanese preset name") << QStringList{u"--preset"_s, u"標準 4:3"_s, u"動画.mp4"_s} << [] {
        BatchOptions options = inputs({u"動画.mp4"_s});
        options.preset = u"標準 4:3"_s;
        return options;
    }() << 0;
}

void TestBatchOptions::acceptedCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(BatchOptions, expected);
    QFETCH(int, warnings);

    const BatchOptionsResult result = BatchCommandLine::parse(arguments);
    // Comparing against an empty QString makes a failing row print the error text.
    QCOMPARE(result.error, QString());
    QVERIFY(result.options == expected);
    // Warnings are counted, not read; in these rows each clamped value adds one.
    QCOMPARE(result.warnings.size(), warnings);
}

void TestBatchOptions::refusedCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("mentioned");

    QTest::newRow("unknown long option") << QStringList{u"--frobnicate"_s, u"a"_s} << u"--frobnicate"_s;
    QTest::newRow("unknown short option") << QStringList{u"-x"_s, u"a"_s} << u"-x"_s;
    QTest::newRow("unknown option with a value") << QStringList{u"--speed=3"_s, u"a"_s} << u"--speed"_s;
    QTest::newRow("value missing at the end") << QStringList{u"a"_s, u"--fps"_s} << u"--fps"_s;
    // A value that is not a number is refused rather than clamped, and the error quotes the value
    // as given.
    QTest::newRow("fps not a number") << QStringList{u"--fps"_s, u"fast"_s, u"a"_s} << u"fast"_s;
    QTest::newRow("fps with a unit") << QStringList{u"--fps"_s, u"30fps"_s, u"a"_s} << u"30fps"_s;
    QTest::newRow("fps with a fraction") << QStringList{u"--fps"_s, u"29.97"_s, u"a"_s} << u"29.97"_s;
    // An empty value is refused, and the error names the option because there is no value text to
    // quote.
    QTest::newRow("empty bitrate") << QStringList{u"--video-bitrate="_s, u"a"_s} << u"--video-bitrate"_s;
    // A trailing letter makes the value malformed, so it is refused even though the digits alone
    // would only clamp.
    QTest::newRow("hex digits in a decimal number")
        << QStringList{u"--fps"_s, u"2147483648a"_s, u"a"_s} << u"2147483648a"_s;
    // A blank inside the digits makes the value malformed, so it is refused rather than clamped.
    QTest::newRow("hex past 32 bits with a space inside")
        << QStringList{u"--fps"_s, u"0x1 FFFFFFFF"_s, u"a"_s} << u"0x1 FFFFFFFF"_s;
    // A sign with no digits is refused, and the error names the option.
    QTest::newRow("sign alone") << QStringList{u"--jobs"_s, u"-"_s, u"a"_s} << u"--jobs"_s;
    QTest::newRow("jobs not a number") << QStringList{u"-j"_s, u"many"_s, u"a"_s} << u"many"_s;
    // Options with fixed choices accept only the listed values; 44100 is not one of them.
    QTest::newRow("sample rate not offered")
        << QStringList{u"--sample-rate"_s, u"44100"_s, u"a"_s} << u"44100"_s;
    QTest::newRow("size not offered") << QStringList{u"--size"_s, u"1280x720"_s, u"a"_s} << u"1280x720"_s;
    QTest::newRow("priority not offered") << QStringList{u"--priority"_s, u"high"_s, u"a"_s} << u"high"_s;
    // The "x" in a size must be lower case.
    QTest::newRow("size in capitals") << QStringList{u"--size=640X480"_s, u"a"_s} << u"640X480"_s;
    QTest::newRow("fit not offered") << QStringList{u"--fit"_s, u"crop"_s, u"a"_s} << u"crop"_s;
    QTest::newRow("empty output folder") << QStringList{u"--output="_s, u"a"_s} << u"--output"_s;
    QTest::newRow("empty preset") << QStringList{u"--preset"_s, u""_s, u"a"_s} << u"--preset"_s;
    // Flags take no value, so "--quiet=yes" is an error, not an ignored value.
    QTest::newRow("flag given a value") << QStringList{u"--quiet=yes"_s, u"a"_s} << u"--quiet"_s;
    // An empty "mentioned" passes contains() for any text, so these two rows only need some error
    // when no input remains.
    QTest::newRow("no inputs") << QStringList{u"--fps"_s, u"10"_s} << QString();
    QTest::newRow("only options ended") << QStringList{u"--"_s} << QString();
    // --dry-run and --commands cannot be given together; the error names --commands.
    QTest::newRow("dry run and commands together")
        << QStringList{u"--dry-run"_s, u"--commands"_s, u"a"_s} << u"--commands"_s;
}

void TestBatchOptions::refusedCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, mentioned);

    const BatchOptionsResult result = BatchCommandLine::parse(arguments);
    QVERIFY(!result.error.isEmpty());
    // On failure the whole error text is printed.
    QVERIFY2(result.error.contains(mentioned), qPrintable(result.error));
}

void TestBatchOptions::helpAndVersionNeedNoInputs()
{
    // --help alone is accepted with no input.
    QVERIFY(BatchCommandLine::parse({u"--help"_s}).error.isEmpty());
    QVERIFY(BatchCommandLine::parse({u"-h"_s}).options.help);
    QVERIFY(BatchCommandLine::parse({u"--version"_s}).options.version);
    // An unknown option is still refused next to --help.
    QVERIFY(!BatchCommandLine::parse({u"--help"_s, u"--bogus"_s}).error.isEmpty());
    // The usage text lists the options, and the number passed to usage shows up after the default
    // marker.
    QVERIFY(BatchCommandLine::usage(3).contains(u"--skip-existing"_s));
    QVERIFY(BatchCommandLine::usage(3).contains(u"既定: 3"_s));
}

void TestBatchOptions::presetRows_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<int>("row");

    // Lines are counted from 1. Zero, negative numbers and numbers past the last line find
    // nothing, which the test reads as -1.
    QTest::newRow("first line by number") << u"1"_s << 1;
    QTest::newRow("last line by number") << u"4"_s << 4;
    QTest::newRow("number zero is the header, no preset") << u"0"_s << -1;
    QTest::newRow("number past the end") << u"5"_s << -1;
    QTest::newRow("negative number") << u"-1"_s << -1;
    QTest::newRow("name") << u"ワイド"_s << 2;
    // The first field may be quoted and the quotes are not part of the name, so a name with a
    // blank still matches.
    QTest::newRow("quoted name holding a blank") << u"標準 4:3"_s << 1;
    QTest::newRow("first of two rows with one name") << u"同名"_s << 3;
    // Only an exact name matches.
    QTest::newRow("name differing in case") << u"ワイドx"_s << -1;
    QTest::newRow("unknown name") << u"none"_s << -1;
}

void TestBatchOptions::presetRows()
{
    QFETCH(QString, choice);
    QFETCH(int, row);

    const QStringList rows{u"\"標準 4:3\",AVI,640x480,MJPEG,30fps,2048kbps,PCM,48000Hz,128kbps"_s,
                           u"ワイド,AVI,720x480,MJPEG,30fps,4000kbps,PCM,48000Hz,192kbps"_s,
                           u"同名,AVI,640x480,MJPEG,15fps,1024kbps,PCM,24000Hz,64kbps"_s,
                           u"同名,AVI,640x480,MJPEG,10fps,1024kbps,PCM,24000Hz,64kbps"_s};
    // findPresetRow returns an optional line number; value_or(-1) turns no match into -1 so that
    // one column covers both outcomes.
    QCOMPARE(BatchCommandLine::findPresetRow(rows, choice).value_or(-1), row);
}

QTEST_GUILESS_MAIN(TestBatchOptions)
#include "tst_batch_options.moc"
