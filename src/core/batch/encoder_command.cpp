#include "core/batch/encoder_command.h"

#include <algorithm>
#include <iterator>

#include "core/text/file_names.h"

using namespace Qt::StringLiterals;

namespace EncoderCommand {

namespace {

// Lower case for the letters A to Z only; every other character stays as it is.
QString asciiLower(const QString &text)
{
    QString result = text;
    for (QChar &c : result) {
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    }
    return result;
}

// The picture's size in the frame for PictureFit::Pad, as scale filter expressions: the
// source's display aspect (dar, after the encoder has turned a rotated source upright) kept
// inside the frame's display aspect, even sizes for 4:2:0. The larger side of the two fills the
// frame exactly: min() picks the frame's own number.
QString padScale(int width, int height, const QString &aspect)
{
    return u"w='2*trunc(min(%1,%1*dar/(%3))/2+0.5)':h='2*trunc(min(%2,%2*(%3)/dar)/2+0.5)'"_s.arg(width)
        .arg(height)
        .arg(aspect);
}

} // namespace

QString videoFilter(const EncodeSettings &settings)
{
    const bool wide = settings.frameSize() == FrameSize::Wide;
    const int width = wide ? 720 : 640;
    const int height = 480;
    const QString aspect = wide ? u"16/9"_s : u"4/3"_s;
    QStringList chain;
    // Only frames the source marks as interlaced, one picture per frame: fields scaled
    // together would blend into double images.
    chain += u"bwdif=mode=send_frame:deint=interlaced"_s;
    // Frames repeated or left out by their time: every slot of the output holds a real frame,
    // and the picture keeps with the sound at low rates.
    chain += u"fps=%1"_s.arg(settings.value(Parameter::FrameRate));
    // JPEG frames are decoded as BT.601 full range, whatever the source's matrix and range.
    const QString size =
        settings.fit == PictureFit::Pad ? padScale(width, height, aspect) : u"%1:%2"_s.arg(width).arg(height);
    if (settings.inputMatrix == u"bt709"_s || settings.inputMatrix == u"bt2020"_s) {
        // zimg converts the matrix directly, where the scaler goes through RGB at twice the
        // cost; it refuses frames without a tag unless the matrix is named.
        const QString matrix = settings.inputMatrix == u"bt709"_s ? u"709"_s : u"2020_ncl"_s;
        chain += u"zscale=%1:f=bicubic:min=%2:m=470bg:r=full"_s.arg(size, matrix);
    } else {
        const QString inputMatrix = settings.inputMatrix.isEmpty() ? u"auto"_s : settings.inputMatrix;
        chain +=
            u"scale=%1:in_color_matrix=%2:out_color_matrix=bt601:out_range=full"_s.arg(size, inputMatrix);
    }
    // 4:2:0, the one chroma layout every hardware JPEG decoder takes.
    chain += u"format=yuvj420p"_s;
    if (settings.fit == PictureFit::Pad)
        chain += u"pad=%1:%2:(ow-iw)/2:(oh-ih)/2:black"_s.arg(width).arg(height);
    return chain.join(u',');
}

QStringList deviceOptions(const EncodeSettings &settings)
{
    // "V": a video stream that is not a cover picture. Without one the encoder stops before it
    // writes anything (see MissingPictureError).
    return {u"-map"_s, u"0:V:0"_s, u"-map"_s, u"0:a:0?"_s, u"-vf"_s, videoFilter(settings), u"-fps_mode"_s,
            u"cfr"_s,
            // Mono stays mono; anything with more channels is mixed down to stereo.
            u"-af"_s, u"aformat=channel_layouts=mono|stereo"_s};
}

int expectedVideoKbps(const EncodeSettings &settings)
{
    // What 512 kbps asked writes (kbps), the mean of a clean and a noisy 1280x720 source.
    struct Floor
    {
        int frameRate;
        int standard; // 640x480
        int wide;     // 720x480
    };
    static constexpr Floor Floors[] = {
        {10, 1012, 1078}, {15, 1316, 1399}, {24, 1895, 2042}, {30, 2299, 2475}};
    const bool wide = settings.frameSize() == FrameSize::Wide;
    const auto kbps = [wide](const Floor &floor) { return double(wide ? floor.wide : floor.standard); };
    const int rate = Parameters::clamped(Parameter::FrameRate, settings.value(Parameter::FrameRate));
    double floor = kbps(Floors[0]) * rate / Floors[0].frameRate; // below the table: per frame alike
    for (size_t i = 1; i < std::size(Floors); ++i) {
        const Floor &low = Floors[i - 1];
        const Floor &high = Floors[i];
        if (rate > low.frameRate && rate <= high.frameRate)
            floor = kbps(low) +
                    (kbps(high) - kbps(low)) * (rate - low.frameRate) / (high.frameRate - low.frameRate);
    }
    return std::max(settings.value(Parameter::VideoBitrate), int(floor + 0.5));
}

namespace {

// Everything between the input and the output path, in order.
QStringList encodeOptions(const EncodeSettings &settings)
{
    const bool wide = settings.frameSize() == FrameSize::Wide;
    // The conversion's own options in their fixed order; the options for devices go before the
    // format.
    QStringList options{u"-y"_s,
                        u"-flags"_s,
                        u"bitexact"_s,
                        u"-s"_s,
                        wide ? u"720x480"_s : u"640x480"_s,
                        u"-aspect"_s,
                        wide ? u"16:9"_s : u"4:3"_s,
                        u"-vcodec"_s,
                        asciiLower(settings.videoCodec),
                        u"-b"_s,
                        QString::number(settings.value(Parameter::VideoBitrate)) + u'k',
                        u"-r"_s,
                        QString::number(settings.value(Parameter::FrameRate)),
                        u"-acodec"_s,
                        u"pcm_s16le"_s,
                        u"-ab"_s,
                        QString::number(settings.value(Parameter::AudioBitrate)) + u'k',
                        u"-ar"_s,
                        settings.sampleRate() == SampleRate::Hz24000 ? u"24000"_s : u"48000"_s};
    options += deviceOptions(settings);
    options += {u"-f"_s, u"avi"_s};
    return options;
}

QStringList thumbnailOptions()
{
    return {u"-f"_s, u"image2"_s, u"-ss"_s, u"5"_s, u"-vframes"_s, u"1"_s, u"-s"_s, u"80x60"_s, u"-an"_s};
}

bool isSchemeChar(QChar c)
{
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'+' ||
           c == u'-' || c == u'.';
}

} // namespace

QString buildOutputPath(const QString &outputFolder, const QString &inputPath, PathStyle style)
{
    // The output's name is text even where the input's bytes are not.
    const QString name = FileNames::readableFileName(PathRules::fileName(inputPath, style));
    return PathRules::join(outputFolder, PathRules::withAviExtension(name, style), style);
}

QString thumbnailPath(const QString &programDir, PathStyle style)
{
    return PathRules::join(programDir, QString::fromUtf16(ThumbnailFileName), style);
}

QString encoderPathArgument(const QString &path, PathStyle style)
{
    // ffmpeg picks the protocol from the characters before the first ':' when they are all
    // scheme characters (letters, digits, "+", "-", "."), even none at all; "subfile," with a
    // ':' anywhere after it is a protocol too. Its Windows builds take one character before
    // the ':' as a drive letter. "-" alone is a pipe, and an output path that begins with "-"
    // would be read as an option. The file protocol strips "file:" and opens the rest as is.
    bool prefix = path.startsWith(u'-');
    if (!prefix) {
        qsizetype schemeLength = 0;
        while (schemeLength < path.size() && isSchemeChar(path.at(schemeLength)))
            ++schemeLength;
        const bool drive = style == PathStyle::Windows && schemeLength == 1;
        prefix = (schemeLength < path.size() && path.at(schemeLength) == u':' && !drive) ||
                 (path.startsWith(u"subfile,"_s) && path.indexOf(u':', 8) >= 0);
    }
    if (!prefix)
        return path;
    return u"file:"_s + path;
}

void RunArguments::addOptions(const QStringList &options)
{
    for (const QString &option : options)
        m_entries.append({option, false});
}

void RunArguments::addPath(const QString &path)
{
    m_entries.append({path, true});
}

qsizetype RunArguments::outputIndex() const
{
    for (qsizetype i = m_entries.size() - 1; i >= 0; --i) {
        if (m_entries.at(i).isPath)
            return i;
    }
    return -1;
}

QStringList RunArguments::toList(PathStyle style) const
{
    QStringList arguments;
    arguments.reserve(m_entries.size());
    for (const Entry &entry : m_entries)
        arguments.append(entry.isPath ? encoderPathArgument(entry.text, style) : entry.text);
    return arguments;
}

QString RunArguments::toDisplayLine() const
{
    // One allocation: a dry run over a large folder renders a line per file.
    qsizetype size = 0;
    for (const Entry &entry : m_entries)
        size += entry.text.size() + 3;
    QString line;
    line.reserve(size);
    for (const Entry &entry : m_entries) {
        if (!line.isEmpty())
            line += u' ';
        if (entry.isPath) {
            line += u'"';
            line += entry.text;
            line += u'"';
        } else {
            line += entry.text;
        }
    }
    return line;
}

RunArguments encodeRun(const EncodeSettings &settings, const QString &inputPath, const QString &outputPath)
{
    const QStringList options = encodeOptions(settings);
    RunArguments run;
    run.reserve(options.size() + 3);
    run.addOptions({u"-i"_s});
    run.addPath(inputPath);
    run.addOptions(options);
    run.addPath(outputPath);
    return run;
}

RunArguments thumbnailRun(const QString &inputPath, const QString &thumbnailPath)
{
    RunArguments run;
    run.addOptions({u"-i"_s});
    run.addPath(inputPath);
    run.addOptions(thumbnailOptions());
    // The image writer expands "%d" and its kin in an output name unless told to write a
    // single file under exactly that name.
    if (thumbnailPath.contains(u'%'))
        run.addOptions({u"-update"_s, u"1"_s});
    run.addPath(thumbnailPath);
    return run;
}

QStringList buildEncodeArguments(const EncodeSettings &settings, const QString &inputPath,
                                 const QString &outputPath)
{
    return buildEncodeArguments(settings, inputPath, outputPath, PathRules::nativeStyle());
}

QStringList buildEncodeArguments(const EncodeSettings &settings, const QString &inputPath,
                                 const QString &outputPath, PathStyle style)
{
    return encodeRun(settings, inputPath, outputPath).toList(style);
}

QString buildEncodeCommandLine(const QString &program, const EncodeSettings &settings,
                               const QString &inputPath, const QString &outputPath)
{
    return program + u' ' + encodeRun(settings, inputPath, outputPath).toDisplayLine();
}

QStringList buildThumbnailArguments(const QString &inputPath, const QString &thumbnailPath)
{
    return buildThumbnailArguments(inputPath, thumbnailPath, PathRules::nativeStyle());
}

QStringList buildThumbnailArguments(const QString &inputPath, const QString &thumbnailPath, PathStyle style)
{
    return thumbnailRun(inputPath, thumbnailPath).toList(style);
}

QString buildThumbnailParameters(const QString &inputPath, const QString &programDir, PathStyle style)
{
    return thumbnailRun(inputPath, thumbnailPath(programDir, style)).toDisplayLine();
}

} // namespace EncoderCommand
