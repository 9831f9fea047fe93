/*
 * Exercises EncoderCommand, which turns EncodeSettings and file paths into ffmpeg invocations. The
 * cases cover the output and thumbnail file names, and the quoted one-line rendering shown to the
 * user. They also cover the argument list handed to QProcess, the device options with their video
 * filter chain, and the expected real video bitrate. Finally they check how paths that ffmpeg
 * would not read as plain files get marked. Paths are built for an explicit PathStyle, so Windows
 * and POSIX rules are both checked on any host. Several tests cross-check the rendered line
 * against the argument list, so both must keep the same pieces in the same order.
 */
#include <QTest>

#include "core/batch/encoder_command.h"

using namespace Qt::StringLiterals;

class TestEncoderCommand : public QObject
{
    Q_OBJECT

private slots:
    void outputPath_data();
    void outputPath();
    void thumbnailPath_data();
    void thumbnailPath();
    void commandLineExample_data();
    void commandLineExample();
    void encodeOptions_data();
    void encodeOptions();
    void deviceOptions_data();
    void deviceOptions();
    void expectedVideoBitrate_data();
    void expectedVideoBitrate();
    void reachableFloorGrowsWithFrames();
    void thumbnailParameters_data();
    void thumbnailParameters();
    void encoderPathArgument_data();
    void encoderPathArgument();
    void hostilePathsInArgumentLists_data();
    void hostilePathsInArgumentLists();
    void thumbnailNameWithPercent();
};

void TestEncoderCommand::outputPath_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("expected");

    // On Windows a backslash or a colon ends the folder part. The name keeps everything up to its
    // last dot, and ".avi" replaces the rest, or is appended when there is no dot. For example
    // "C:\video\a.b.mpg" gives the name "a.b" and "D:\out\a.b.avi".
    const auto win = PathStyle::Windows;
    QTest::newRow("win extension") << win << u"C:\\video\\clip.mp4"_s << u"D:\\out"_s
                                   << u"D:\\out\\clip.avi"_s;
    QTest::newRow("win no extension")
        << win << u"C:\\video\\clip"_s << u"D:\\out"_s << u"D:\\out\\clip.avi"_s;
    QTest::newRow("win two dots") << win << u"C:\\video\\a.b.mpg"_s << u"D:\\out"_s << u"D:\\out\\a.b.avi"_s;
    QTest::newRow("win dot in folder") << win << u"C:\\v.1\\clip"_s << u"D:\\out"_s << u"D:\\out\\clip.avi"_s;
    QTest::newRow("win dot only") << win << u"C:\\video\\.mp4"_s << u"D:\\out"_s << u"D:\\out\\.avi"_s;
    QTest::newRow("win japanese") << win << u"C:\\video\\ソース.wmv"_s << u"D:\\out"_s
                                  << u"D:\\out\\ソース.avi"_s;
    // When the input already sits in the folder with an .avi name, the output path is the input
    // path itself.
    QTest::newRow("win input itself")
        << win << u"D:\\out\\clip.avi"_s << u"D:\\out"_s << u"D:\\out\\clip.avi"_s;
    QTest::newRow("win colon separates") << win << u"C:clip.mp4"_s << u"D:\\out"_s << u"D:\\out\\clip.avi"_s;
    // The folder is used exactly as given and a separator is added in every row. So a trailing
    // backslash doubles, an empty folder leaves a leading separator, and surrounding spaces stay.
    QTest::newRow("win folder with backslash") << win << u"C:\\a.mp4"_s << u"D:\\"_s << u"D:\\\\a.avi"_s;
    QTest::newRow("win empty folder") << win << u"C:\\a.mp4"_s << QString() << u"\\a.avi"_s;
    QTest::newRow("win folder untouched") << win << u"a.mp4"_s << u" D:\\o ut "_s << u" D:\\o ut \\a.avi"_s;

    const auto posix = PathStyle::Posix;
    QTest::newRow("posix extension") << posix << u"/video/clip.mp4"_s << u"/out"_s << u"/out/clip.avi"_s;
    QTest::newRow("posix no extension") << posix << u"/video/clip"_s << u"/out"_s << u"/out/clip.avi"_s;
    QTest::newRow("posix two dots") << posix << u"/video/a.b.mpg"_s << u"/out"_s << u"/out/a.b.avi"_s;
    QTest::newRow("posix dot in folder") << posix << u"/v.1/clip"_s << u"/out"_s << u"/out/clip.avi"_s;
    QTest::newRow("posix dot only") << posix << u"/video/.mp4"_s << u"/out"_s << u"/out/.avi"_s;
    QTest::newRow("posix japanese") << posix << u"/video/ソース.wmv"_s << u"/out"_s << u"/out/ソース.avi"_s;
    QTest::newRow("posix input itself") << posix << u"/out/clip.avi"_s << u"/out"_s << u"/out/clip.avi"_s;
    // Under POSIX only the slash separates, so a backslash or a colon stays part of the name.
    QTest::newRow("posix backslash is a name character")
        << posix << u"/video/a\\b.mp4"_s << u"/out"_s << u"/out/a\\b.avi"_s;
    QTest::newRow("posix colon is a name character")
        << posix << u"/video/c:d.mp4"_s << u"/out"_s << u"/out/c:d.avi"_s;
    QTest::newRow("posix folder with slash") << posix << u"/a.mp4"_s << u"/out/"_s << u"/out//a.avi"_s;
    QTest::newRow("posix empty folder") << posix << u"/a.mp4"_s << QString() << u"/a.avi"_s;
}

void TestEncoderCommand::outputPath()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, input);
    QFETCH(QString, folder);
    QFETCH(QString, expected);
    QCOMPARE(EncoderCommand::buildOutputPath(folder, input, style), expected);
}

void TestEncoderCommand::thumbnailPath_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QString>("expected");
    // The thumbnail sits directly in the given program folder under the fixed name _thumb.jpg,
    // joined with the style's separator.
    QTest::newRow("windows") << PathStyle::Windows << u"C:\\Tevaro"_s << u"C:\\Tevaro\\_thumb.jpg"_s;
    QTest::newRow("posix") << PathStyle::Posix << u"/opt/tevaro"_s << u"/opt/tevaro/_thumb.jpg"_s;
}

void TestEncoderCommand::thumbnailPath()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, programDir);
    QFETCH(QString, expected);
    QCOMPARE(EncoderCommand::thumbnailPath(programDir, style), expected);
}

void TestEncoderCommand::commandLineExample_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QByteArray>("expected");

    // The reference line holds no device options; the test inserts them itself. The default
    // settings give 640x480, 4:3, 2048k, 30 fps, 128k and 48000 Hz, and both paths are wrapped in
    // double quotes.
    QTest::newRow("windows") << PathStyle::Windows << u"ffmpeg.exe"_s << u"C:\\video\\clip.mp4"_s
                             << u"D:\\out"_s
                             << QByteArray(
                                    "ffmpeg.exe -i \"C:\\video\\clip.mp4\" -y -flags bitexact -s 640x480 "
                                    "-aspect 4:3 -vcodec mjpeg -b 2048k -r 30 -acodec pcm_s16le -ab 128k "
                                    "-ar 48000 -f avi \"D:\\out\\clip.avi\"");
    QTest::newRow("posix") << PathStyle::Posix << u"ffmpeg"_s << u"/video/clip.mp4"_s << u"/out"_s
                           << QByteArray(
                                  "ffmpeg -i \"/video/clip.mp4\" -y -flags bitexact -s 640x480 "
                                  "-aspect 4:3 -vcodec mjpeg -b 2048k -r 30 -acodec pcm_s16le -ab 128k "
                                  "-ar 48000 -f avi \"/out/clip.avi\"");
}

void TestEncoderCommand::commandLineExample()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, program);
    QFETCH(QString, input);
    QFETCH(QString, folder);
    QFETCH(QByteArray, expected);

    // Only the codec and the folder are set; every other value is the EncodeSettings default.
    EncodeSettings settings;
    settings.videoCodec = u"MJPEG"_s;
    settings.outputFolder = folder;
    const QString output = EncoderCommand::buildOutputPath(settings.outputFolder, input, style);
    const QByteArray line = EncoderCommand::buildEncodeCommandLine(program, settings, input, output).toUtf8();
    // The reference command line, with the options for devices put in before "-f avi".
    QByteArray run = expected;
    // The device options are joined with spaces and inserted, after one space of their own, just
    // before " -f avi ". This reproduces the full line the code renders.
    run.insert(run.indexOf(" -f avi "), ' ' + EncoderCommand::deviceOptions(settings).join(u' ').toUtf8());
    QCOMPARE(line, run);
    // A change to the Windows reference text changes this byte count and fails the test.
    if (style == PathStyle::Windows)
        QCOMPARE(expected.size(), 166);

    // The list QProcess gets holds the same pieces, unquoted.
    QStringList arguments = QString::fromUtf8(run).split(u' ').mid(1);
    arguments[1].remove(u'"');
    arguments.last().remove(u'"');
    QCOMPARE(EncoderCommand::buildEncodeArguments(settings, input, output, style), arguments);
}

void TestEncoderCommand::encodeOptions_data()
{
    QTest::addColumn<int>("frameSize");
    QTest::addColumn<int>("sampleRate");
    QTest::addColumn<int>("frameRate");
    QTest::addColumn<int>("videoBitrate");
    QTest::addColumn<int>("audioBitrate");
    QTest::addColumn<QString>("codec");
    QTest::addColumn<QString>("options");

    // frameSize and sampleRate are choice positions. Frame size 0 is 640x480 at 4:3 and 1 is
    // 720x480 at 16:9; sample rate 0 is 48000 Hz and 1 is 24000 Hz.
    QTest::newRow("wide, 24000 Hz")
        << 1 << 1 << 30 << 2048 << 128 << u"MJPEG"_s
        << u"-y -flags bitexact -s 720x480 -aspect 16:9 -vcodec mjpeg -b 2048k -r 30 "
           "-acodec pcm_s16le -ab 128k -ar 24000 -f avi"_s;
    QTest::newRow("lowest") << 0 << 0 << 1 << 512 << 64 << u"MJPEG"_s
                            << u"-y -flags bitexact -s 640x480 -aspect 4:3 -vcodec mjpeg -b 512k -r 1 "
                               "-acodec pcm_s16le -ab 64k -ar 48000 -f avi"_s;
    QTest::newRow("highest") << 1 << 0 << 30 << 8000 << 320 << u"MJPEG"_s
                             << u"-y -flags bitexact -s 720x480 -aspect 16:9 -vcodec mjpeg -b 8000k -r 30 "
                                "-acodec pcm_s16le -ab 320k -ar 48000 -f avi"_s;
    // Lower-casing of the codec touches only ASCII A to Z. À, É and the full-width Ｚ pass through,
    // so "MjPeG_ÀÉ-Ｚ9" becomes "mjpeg_ÀÉ-Ｚ9".
    QTest::newRow("only A-Z lowered")
        << 0 << 1 << 25 << 1000 << 96 << u"MjPeG_ÀÉ-Ｚ9"_s
        << u"-y -flags bitexact -s 640x480 -aspect 4:3 -vcodec mjpeg_ÀÉ-Ｚ9 -b 1000k "
           "-r 25 -acodec pcm_s16le -ab 96k -ar 24000 -f avi"_s;
}

void TestEncoderCommand::encodeOptions()
{
    QFETCH(int, frameSize);
    QFETCH(int, sampleRate);
    QFETCH(int, frameRate);
    QFETCH(int, videoBitrate);
    QFETCH(int, audioBitrate);
    QFETCH(QString, codec);
    QFETCH(QString, options);

    EncodeSettings settings;
    settings.setValue(Parameter::FrameSize, frameSize);
    settings.setValue(Parameter::SampleRate, sampleRate);
    settings.setValue(Parameter::FrameRate, frameRate);
    settings.setValue(Parameter::VideoBitrate, videoBitrate);
    settings.setValue(Parameter::AudioBitrate, audioBitrate);
    settings.videoCodec = codec;

    // The device options go in before " -f avi", so the expected text matches the full output. The
    // rendered line adds the program in front, the quoted input after "-i" and the quoted output
    // at the end.
    options.insert(options.indexOf(u" -f avi"_s), u' ' + EncoderCommand::deviceOptions(settings).join(u' '));
    QCOMPARE(EncoderCommand::buildEncodeCommandLine(u"ffmpeg"_s, settings, u"/in.mp4"_s, u"/out.avi"_s),
             u"ffmpeg -i \"/in.mp4\" "_s + options + u" \"/out.avi\""_s);
    // The argument list holds the same pieces without the program and without quotes. The absolute
    // POSIX paths come through unmarked.
    const QStringList expected =
        QStringList{u"-i"_s, u"/in.mp4"_s} + options.split(u' ') + QStringList{u"/out.avi"_s};
    QCOMPARE(EncoderCommand::buildEncodeArguments(settings, u"/in.mp4"_s, u"/out.avi"_s, PathStyle::Posix),
             expected);
}

void TestEncoderCommand::deviceOptions_data()
{
    QTest::addColumn<int>("frameSize");
    QTest::addColumn<int>("frameRate");
    QTest::addColumn<PictureFit>("fit");
    QTest::addColumn<QString>("inputMatrix");
    QTest::addColumn<QString>("filter");

    // Each chain deinterlaces only frames flagged as interlaced, forces the chosen frame rate, and
    // scales into the frame size with BT.601 full-range output before ending in yuvj420p.
    QTest::newRow("4:3 stretched")
        << 0 << 30 << PictureFit::Stretch << QString()
        << u"bwdif=mode=send_frame:deint=interlaced,fps=30,"
           "scale=640:480:in_color_matrix=auto:out_color_matrix=bt601:out_range=full,"
           "format=yuvj420p"_s;
    QTest::newRow("16:9 stretched, 1 fps")
        << 1 << 1 << PictureFit::Stretch << QString()
        << u"bwdif=mode=send_frame:deint=interlaced,fps=1,"
           "scale=720:480:in_color_matrix=auto:out_color_matrix=bt601:out_range=full,"
           "format=yuvj420p"_s;
    // With bars, the picture is scaled to fit the box while keeping the display aspect ratio dar,
    // with each side rounded to an even number, then centred by pad in black. For a 16:9 source in
    // the 640x480 box, w = 2*trunc(min(640, 853.3)/2+0.5) = 640 and h = 2*trunc(min(480,
    // 360)/2+0.5) = 360. That leaves 60 black rows above and below.
    QTest::newRow("4:3 with bars")
        << 0 << 15 << PictureFit::Pad << QString()
        << u"bwdif=mode=send_frame:deint=interlaced,fps=15,"
           "scale=w='2*trunc(min(640,640*dar/(4/3))/2+0.5)':h='2*trunc(min(480,480*(4/3)/dar)/2+0.5)':"
           "in_color_matrix=auto:out_color_matrix=bt601:out_range=full,"
           "format=yuvj420p,pad=640:480:(ow-iw)/2:(oh-ih)/2:black"_s;
    // When inputMatrix names the source's matrix, zscale takes the place of scale. min gives that
    // input matrix (709, or 2020_ncl for bt2020), m=470bg the BT.601 output, r=full the range, and
    // f=bicubic the resize filter.
    QTest::newRow("4:3, BT.709 frames")
        << 0 << 30 << PictureFit::Stretch << u"bt709"_s
        << u"bwdif=mode=send_frame:deint=interlaced,fps=30,"
           "zscale=640:480:f=bicubic:min=709:m=470bg:r=full,format=yuvj420p"_s;
    QTest::newRow("16:9, BT.2020 frames")
        << 1 << 30 << PictureFit::Stretch << u"bt2020"_s
        << u"bwdif=mode=send_frame:deint=interlaced,fps=30,"
           "zscale=720:480:f=bicubic:min=2020_ncl:m=470bg:r=full,format=yuvj420p"_s;
    QTest::newRow("16:9 with bars")
        << 1 << 24 << PictureFit::Pad << QString()
        << u"bwdif=mode=send_frame:deint=interlaced,fps=24,"
           "scale=w='2*trunc(min(720,720*dar/(16/9))/2+0.5)':h='2*trunc(min(480,480*(16/9)/dar)/2+0.5)':"
           "in_color_matrix=auto:out_color_matrix=bt601:out_range=full,"
           "format=yuvj420p,pad=720:480:(ow-iw)/2:(oh-ih)/2:black"_s;
}

// The options added to the reference line's, in their order, with the filter that makes the picture.
void TestEncoderCommand::deviceOptions()
{
    QFETCH(int, frameSize);
    QFETCH(int, frameRate);
    QFETCH(PictureFit, fit);
    QFETCH(QString, inputMatrix);
    QFETCH(QString, filter);

    EncodeSettings settings;
    settings.setValue(Parameter::FrameSize, frameSize);
    settings.setValue(Parameter::FrameRate, frameRate);
    settings.fit = fit;
    settings.inputMatrix = inputMatrix;
    // The order is fixed: the first video stream, the first audio stream if there is one (the
    // trailing ? in 0:a:0?), the filter chain, constant-frame-rate output, then audio limited to
    // mono or stereo.
    QCOMPARE(EncoderCommand::deviceOptions(settings),
             (QStringList{u"-map"_s, u"0:V:0"_s, u"-map"_s, u"0:a:0?"_s, u"-vf"_s, filter, u"-fps_mode"_s,
                          u"cfr"_s, u"-af"_s, u"aformat=channel_layouts=mono|stereo"_s}));
}

void TestEncoderCommand::expectedVideoBitrate_data()
{
    QTest::addColumn<int>("frameSize");
    QTest::addColumn<int>("frameRate");
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("low");
    QTest::addColumn<int>("high");
    // What the encoder writes, not what is asked, where the two differ.
    QTest::newRow("512 at 640x480, 30 fps") << 0 << 30 << 512 << 2000 << 2600;
    QTest::newRow("512 at 640x480, 10 fps") << 0 << 10 << 512 << 850 << 1200;
    QTest::newRow("1024 at 720x480, 15 fps") << 1 << 15 << 1024 << 1300 << 1700;
    QTest::newRow("above the floor: as asked") << 0 << 30 << 4096 << 4096 << 4096;
    QTest::newRow("highest") << 1 << 30 << 8000 << 8000 << 8000;
    QTest::newRow("1 fps: as asked") << 0 << 1 << 512 << 512 << 512;
}

void TestEncoderCommand::expectedVideoBitrate()
{
    QFETCH(int, frameSize);
    QFETCH(int, frameRate);
    QFETCH(int, asked);
    QFETCH(int, low);
    QFETCH(int, high);
    EncodeSettings settings;
    settings.setValue(Parameter::FrameSize, frameSize);
    settings.setValue(Parameter::FrameRate, frameRate);
    settings.setValue(Parameter::VideoBitrate, asked);
    const int expected = EncoderCommand::expectedVideoKbps(settings);
    QVERIFY2(expected >= low && expected <= high, qPrintable(QString::number(expected)));
}

// More frames, or larger ones, never give a smaller file.
void TestEncoderCommand::reachableFloorGrowsWithFrames()
{
    EncodeSettings settings;
    // The lowest video bitrate is asked, so wherever the encoder's floor lies above it, the floor
    // decides each result.
    settings.setValue(Parameter::VideoBitrate, Parameters::info(Parameter::VideoBitrate).minimum);
    int previous = 0;
    for (int rate = Parameters::info(Parameter::FrameRate).minimum;
         rate <= Parameters::info(Parameter::FrameRate).maximum; ++rate) {
        settings.setValue(Parameter::FrameRate, rate);
        // The frame size is set back to Standard on each pass because the previous pass left it at
        // Wide.
        settings.setValue(Parameter::FrameSize, ChoicePosition::of(FrameSize::Standard));
        const int standard = EncoderCommand::expectedVideoKbps(settings);
        settings.setValue(Parameter::FrameSize, ChoicePosition::of(FrameSize::Wide));
        const int wide = EncoderCommand::expectedVideoKbps(settings);
        // previous follows only the standard size. So the check is that each frame rate gives at
        // least the previous rate's standard figure, and that wide is not below standard at the
        // same rate.
        QVERIFY2(standard >= previous && wide >= standard, qPrintable(QString::number(rate)));
        previous = standard;
    }
}

void TestEncoderCommand::thumbnailParameters_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("programDir");
    QTest::addColumn<QString>("expected");
    // The rendered parameters quote both paths and name no program. The thumbnail is one 80x60
    // image2 frame taken 5 seconds in, with audio dropped.
    QTest::newRow("windows") << PathStyle::Windows << u"C:\\video\\my clip.mp4"_s << u"C:\\Tevaro"_s
                             << u"-i \"C:\\video\\my clip.mp4\" -f image2 -ss 5 -vframes 1 -s 80x60 -an "
                                "\"C:\\Tevaro\\_thumb.jpg\""_s;
    QTest::newRow("posix") << PathStyle::Posix << u"/video/my clip.mp4"_s << u"/opt/tevaro"_s
                           << u"-i \"/video/my clip.mp4\" -f image2 -ss 5 -vframes 1 -s 80x60 -an "
                              "\"/opt/tevaro/_thumb.jpg\""_s;
}

void TestEncoderCommand::thumbnailParameters()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, input);
    QFETCH(QString, programDir);
    QFETCH(QString, expected);
    QCOMPARE(EncoderCommand::buildThumbnailParameters(input, programDir, style), expected);

    // The argument list takes the thumbnail path itself rather than the program folder, so it is
    // built with thumbnailPath first. Paths are unquoted, and the one with a space stays a single
    // element.
    const QString thumb = EncoderCommand::thumbnailPath(programDir, style);
    const QStringList arguments{u"-i"_s,       input,  u"-f"_s, u"image2"_s, u"-ss"_s, u"5"_s,
                                u"-vframes"_s, u"1"_s, u"-s"_s, u"80x60"_s,  u"-an"_s, thumb};
    QCOMPARE(EncoderCommand::buildThumbnailArguments(input, thumb, style), arguments);
}

void TestEncoderCommand::encoderPathArgument_data()
{
    QTest::addColumn<PathStyle>("style");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    const auto posix = PathStyle::Posix;
    const auto win = PathStyle::Windows;
    // Handed over unchanged: ffmpeg already opens these as files.
    QTest::newRow("absolute") << posix << u"/v/clip.mp4"_s << u"/v/clip.mp4"_s;
    QTest::newRow("shell characters")
        << posix << u"/v/a b \"q\" $HOME `x` 'y'\n.mp4"_s << u"/v/a b \"q\" $HOME `x` 'y'\n.mp4"_s;
    // A colon is passed through once a slash, a space or a non-ASCII character comes before it. A
    // dash that is not first, and a name with no colon such as "subfile,x.mp4", are passed through
    // too.
    QTest::newRow("colon after slash") << posix << u"/v/http:x.mp4"_s << u"/v/http:x.mp4"_s;
    QTest::newRow("relative, colon after folder") << posix << u"dir/a:b.mp4"_s << u"dir/a:b.mp4"_s;
    QTest::newRow("colon after a space") << posix << u"a b:c.mp4"_s << u"a b:c.mp4"_s;
    QTest::newRow("dash inside") << posix << u"/v/-x.mp4"_s << u"/v/-x.mp4"_s;
    QTest::newRow("non-ascii before colon") << posix << u"ソ:x.mp4"_s << u"ソ:x.mp4"_s;
    QTest::newRow("subfile without colon") << posix << u"subfile,x.mp4"_s << u"subfile,x.mp4"_s;
    // On Windows a single letter before the colon counts as a drive, with or without a backslash
    // after it. A UNC path starting with backslashes stays as it is.
    QTest::newRow("windows drive") << win << u"C:\\video\\clip.mp4"_s << u"C:\\video\\clip.mp4"_s;
    QTest::newRow("windows drive-relative") << win << u"C:clip.mp4"_s << u"C:clip.mp4"_s;
    QTest::newRow("windows unc") << win << u"\\\\server\\share\\a:b"_s << u"\\\\server\\share\\a:b"_s;
    // An empty path stays empty rather than becoming "file:".
    QTest::newRow("empty") << posix << QString() << QString();

    // Read as a protocol, a pipe or an option unless marked as a file.
    QTest::newRow("dash first") << posix << u"-x.mp4"_s << u"file:-x.mp4"_s;
    QTest::newRow("lone dash") << posix << u"-"_s << u"file:-"_s;
    QTest::newRow("windows dash first") << win << u"-y"_s << u"file:-y"_s;
    // These are prefixed whatever comes before the first colon: letters, digits, "-", "." and "+"
    // as in "my-clip.v2+x", nothing at all, or the commas of the subfile row.
    QTest::newRow("proto-like name") << posix << u"a:b.mp4"_s << u"file:a:b.mp4"_s;
    QTest::newRow("url-like name") << posix << u"http://host/x.mp4"_s << u"file:http://host/x.mp4"_s;
    QTest::newRow("scheme characters") << posix << u"my-clip.v2+x:1.mp4"_s << u"file:my-clip.v2+x:1.mp4"_s;
    QTest::newRow("leading colon") << posix << u":x.mp4"_s << u"file::x.mp4"_s;
    // A name that already starts with "file:" gets a second prefix, so the first one stays part of
    // the name.
    QTest::newRow("file prefix kept literally") << posix << u"file:x"_s << u"file:file:x"_s;
    QTest::newRow("drive letter on posix") << posix << u"C:\\x.mp4"_s << u"file:C:\\x.mp4"_s;
    QTest::newRow("subfile with colon")
        << posix << u"subfile,,start,0,end,9,,:x"_s << u"file:subfile,,start,0,end,9,,:x"_s;
    // On Windows, two letters before the colon, or text after a file name's colon, is not a drive,
    // so the prefix is added.
    QTest::newRow("windows stream name") << win << u"clip.mp4:s"_s << u"file:clip.mp4:s"_s;
    QTest::newRow("windows two letters") << win << u"ab:c"_s << u"file:ab:c"_s;
}

void TestEncoderCommand::encoderPathArgument()
{
    QFETCH(PathStyle, style);
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(EncoderCommand::encoderPathArgument(path, style), expected);
}

void TestEncoderCommand::hostilePathsInArgumentLists_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("inputArgument");
    QTest::addColumn<QString>("outputArgument");

    // Each row gives the raw input and output and the form both must take in the argument lists.
    // Only a leading dash or a protocol-like name gains "file:"; quotes, a newline, $( ) and
    // backticks pass through as they are.
    QTest::newRow("plain") << u"/v/a b.mp4"_s << u"/o/a b.avi"_s << u"/v/a b.mp4"_s << u"/o/a b.avi"_s;
    QTest::newRow("dash names") << u"-i"_s << u"-y.avi"_s << u"file:-i"_s << u"file:-y.avi"_s;
    QTest::newRow("protocol names") << u"pipe:0"_s << u"tcp:x.avi"_s << u"file:pipe:0"_s
                                    << u"file:tcp:x.avi"_s;
    QTest::newRow("quotes and newline")
        << u"/v/\"a\"\n$(rm).mp4"_s << u"/o/`b`;.avi"_s << u"/v/\"a\"\n$(rm).mp4"_s << u"/o/`b`;.avi"_s;
}

void TestEncoderCommand::hostilePathsInArgumentLists()
{
    QFETCH(QString, input);
    QFETCH(QString, output);
    QFETCH(QString, inputArgument);
    QFETCH(QString, outputArgument);

    EncodeSettings settings;
    settings.videoCodec = u"MJPEG"_s;
    const QStringList encode =
        EncoderCommand::buildEncodeArguments(settings, input, output, PathStyle::Posix);
    // 24 counts the reference line's pieces after the program, from "-i" to the output path. The
    // device options add to that, sitting between "-ar 48000" and "-f avi".
    QCOMPARE(encode.size(), 24 + EncoderCommand::deviceOptions(settings).size());
    QCOMPARE(encode.at(0), u"-i"_s);
    QCOMPARE(encode.at(1), inputArgument);
    QCOMPARE(encode.at(2), u"-y"_s);
    QCOMPARE(encode.at(encode.size() - 2), u"avi"_s);
    QCOMPARE(encode.last(), outputArgument);

    // The output path is passed as the thumbnail path, so its marking is checked in this
    // 12-element list too, with the input second and the thumbnail last.
    const QStringList thumb = EncoderCommand::buildThumbnailArguments(input, output, PathStyle::Posix);
    QCOMPARE(thumb.size(), 12);
    QCOMPARE(thumb.at(1), inputArgument);
    QCOMPARE(thumb.last(), outputArgument);

    // The display rendering shows both paths as they are, quoted alike, and is the very list
    // the process gets with the paths in their place.
    const QString line = EncoderCommand::buildEncodeCommandLine(u"ffmpeg"_s, settings, input, output);
    // The display line shows the raw paths, without "file:", inside double quotes, and the quotes
    // and newline they contain are left unescaped.
    QVERIFY(line.startsWith(u"ffmpeg -i \""_s + input + u"\" -y "_s));
    QVERIFY(line.endsWith(u" -f avi \""_s + output + u'"'));
    // Rebuilding the line from the list, with only the two paths swapped for their quoted raw
    // forms, proves that every other piece is the same in both.
    QStringList shown = encode;
    shown[1] = u'"' + input + u'"';
    shown.last() = u'"' + output + u'"';
    QCOMPARE(line, u"ffmpeg "_s + shown.join(u' '));
    // encodeRun gives one description of the run. Its display line, after the program name, equals
    // the rendered line, and its POSIX list equals the argument list.
    QCOMPARE(u"ffmpeg "_s + EncoderCommand::encodeRun(settings, input, output).toDisplayLine(), line);
    QCOMPARE(EncoderCommand::encodeRun(settings, input, output).toList(PathStyle::Posix), encode);
}

void TestEncoderCommand::thumbnailNameWithPercent()
{
    // "%d" in the folder would otherwise be replaced by a frame number.
    const QString thumb = EncoderCommand::thumbnailPath(u"/home/u/100%d"_s, PathStyle::Posix);
    // Only the last four elements are compared. Here "-an" is followed by "-update 1" and then the
    // path, which keeps "%d" as written; the thumbnailParameters rows, whose paths have no percent
    // sign, end at "-an" and the path.
    const QStringList arguments =
        EncoderCommand::buildThumbnailArguments(u"/v/a.mp4"_s, thumb, PathStyle::Posix);
    QCOMPARE(arguments.mid(arguments.size() - 4),
             (QStringList{u"-an"_s, u"-update"_s, u"1"_s, u"/home/u/100%d/_thumb.jpg"_s}));
    // The rendered line is the run's: it names the option too.
    QCOMPARE(
        EncoderCommand::buildThumbnailParameters(u"/v/a.mp4"_s, u"/home/u/100%d"_s, PathStyle::Posix),
        u"-i \"/v/a.mp4\" -f image2 -ss 5 -vframes 1 -s 80x60 -an -update 1 \"/home/u/100%d/_thumb.jpg\""_s);
}

// Runs the test slots without a GUI application object.
QTEST_GUILESS_MAIN(TestEncoderCommand)
#include "tst_encoder_command.moc"
