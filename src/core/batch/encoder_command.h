#pragma once

#include <QStringList>

#include "core/settings/encode_settings.h"
#include "core/text/path_rules.h"

/// The encoder's command lines. Pure functions of their arguments.
namespace EncoderCommand {

/// The thumbnail file's name inside the program folder.
inline constexpr char16_t ThumbnailFileName[] = u"_thumb.jpg";

/// folder + one separator + the input's file name with its extension changed to ".avi", the
/// name in its readable form (FileNames::readableFileName()).
/// The folder text is used unchanged (an empty one gives a path that starts with the separator).
QString buildOutputPath(const QString &outputFolder, const QString &inputPath, PathStyle style);

/// programDir + separator + "_thumb.jpg".
QString thumbnailPath(const QString &programDir, PathStyle style);

/// A path as the encoder must receive it to open it as a local file. ffmpeg reads "name:..." as
/// a protocol URL, "-" as a pipe and an output that begins with "-" as an option; such paths get
/// the "file:" prefix. Every other path is returned unchanged.
QString encoderPathArgument(const QString &path, PathStyle style);

/// What the encoder prints when the input has no picture to convert (no video stream, or only
/// a cover image), a run started with deviceOptions().
inline constexpr char16_t MissingPictureError[] = u"Stream map '0:V:0' matches no streams";

/// The conversion's video filter: interlaced frames deinterlaced, the frame rate made
/// constant by repeating or leaving out frames, the picture scaled to the frame (stretched, or
/// with black bars for PictureFit::Pad) and converted to BT.601 full range 4:2:0, the way
/// JPEG frames are decoded.
QString videoFilter(const EncodeSettings &settings);

/// The options that make the output play alike on every device, put before "-f avi": the first
/// picture stream (never a cover image) and the first sound stream if any, videoFilter(), a
/// real frame in every slot, and PCM of one or two channels.
QStringList deviceOptions(const EncodeSettings &settings);

/// The video bitrate in kbps that a conversion with these settings writes, which is not always
/// the one asked for: Motion-JPEG has a smallest frame at its coarsest quality, so below a floor
/// that grows with the frame size and rate the asked bitrate is not reached (512 kbps asked at
/// 640x480 and 30 fps writes about 2,300). The floors are measured (see the README); above them
/// the encoder comes near the asked bitrate.
int expectedVideoKbps(const EncodeSettings &settings);

/// One run's arguments in order, its file paths marked as such: the list handed to the process
/// and every rendering of the run are made from these same entries.
class RunArguments
{
public:
    struct Entry
    {
        QString text;
        bool isPath = false;
    };

    void addOptions(const QStringList &options);
    void addPath(const QString &path);
    /// Room for count arguments in all, so that a run's list is built without moving it.
    void reserve(qsizetype count) { m_entries.reserve(count); }

    const QList<Entry> &entries() const { return m_entries; }
    /// The index of the last path, the run's output; -1 when there is none.
    qsizetype outputIndex() const;
    /// As handed to the process (no program name, no quoting): each path through
    /// encoderPathArgument().
    QStringList toList(PathStyle style) const;
    /// The one-line rendering for display and logs (no program name): each path as it is,
    /// between double quotes, the other arguments as they are, joined by single spaces.
    QString toDisplayLine() const;

private:
    QList<Entry> m_entries;
};

/// The conversion run: -i IN -y -flags bitexact -s WxH -aspect A -vcodec codec -b Nk -r N
/// -acodec pcm_s16le -ab Nk -ar RATE, then deviceOptions(), then -f avi OUT.
RunArguments encodeRun(const EncodeSettings &settings, const QString &inputPath, const QString &outputPath);

/// The thumbnail run: -i IN -f image2 -ss 5 -vframes 1 -s 80x60 -an THUMB; a THUMB holding "%"
/// is preceded by "-update 1", so that the image writer takes it as a name and not as a pattern.
RunArguments thumbnailRun(const QString &inputPath, const QString &thumbnailPath);

/// The conversion run's arguments, as handed to the process (no program name, no quoting):
/// -i IN -y -flags bitexact -s WxH -aspect A -vcodec codec -b Nk -r N -acodec pcm_s16le -ab Nk
/// -ar RATE, then deviceOptions(), then -f avi OUT. IN and OUT pass through
/// encoderPathArgument() in the native style.
QStringList buildEncodeArguments(const EncodeSettings &settings, const QString &inputPath,
                                 const QString &outputPath);
QStringList buildEncodeArguments(const EncodeSettings &settings, const QString &inputPath,
                                 const QString &outputPath, PathStyle style);

/// The one-line rendering of the conversion run, for display and logs:
/// program + " -i \"IN\" -y ... -ar RATE " + deviceOptions() + " -f avi \"OUT\"".
QString buildEncodeCommandLine(const QString &program, const EncodeSettings &settings,
                               const QString &inputPath, const QString &outputPath);

/// The thumbnail run's arguments: -i IN -f image2 -ss 5 -vframes 1 -s 80x60 -an THUMB.
/// IN and THUMB pass through encoderPathArgument() in the native style; a THUMB holding "%" is
/// preceded by "-update 1", so that the image writer takes it as a name and not as a pattern.
QStringList buildThumbnailArguments(const QString &inputPath, const QString &thumbnailPath);
QStringList buildThumbnailArguments(const QString &inputPath, const QString &thumbnailPath, PathStyle style);

/// The thumbnail run's parameters as one line (no program name):
/// -i "IN" -f image2 -ss 5 -vframes 1 -s 80x60 -an "programDir<sep>_thumb.jpg" ("-update 1"
/// before a name holding "%", as the run has it).
QString buildThumbnailParameters(const QString &inputPath, const QString &programDir, PathStyle style);

} // namespace EncoderCommand
