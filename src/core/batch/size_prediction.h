#pragma once

#include <optional>

#include <QByteArrayView>
#include <QString>

#include "core/batch/output_volume.h"
#include "core/settings/encode_settings.h"

/// What the encoder says about its input before it converts: the input's duration and its
/// sound channels. The header is complete once the encoder turns to its output ("Stream
/// mapping:" or "Output #0"), before it writes a frame.
class EncoderHeader
{
public:
    /// Feeds one line of the error output; true when this line completed the header.
    bool addLine(QByteArrayView line);

    bool isComplete() const { return m_complete; }
    /// The input's duration; nothing when the encoder did not know it ("N/A").
    std::optional<qint64> durationUs() const { return m_durationUs; }
    /// The most channels of any sound stream of the input; 0 without sound.
    int audioChannels() const { return m_audioChannels; }

private:
    std::optional<qint64> m_durationUs;
    bool m_durationSeen = false;
    int m_audioChannels = 0;
    bool m_complete = false;
};

/// The size of an output, known from the input's duration before the conversion writes it, and
/// whether it can be written where it goes. Errs on the large side.
class SizePredictor
{
public:
    explicit SizePredictor(const EncodeSettings &settings);

    /// The channel count of a "Stream ... Audio: ..." line's layout ("stereo" 2, "5.1" 6,
    /// "3 channels" 3); nothing when the line names none.
    static std::optional<int> channelsOfLayout(QByteArrayView layout);

    /// The video bitrate, in kbps, that the MJPEG encoder writes for these settings, on the large
    /// side: the encoder's expected bitrate with a margin for hard pictures.
    static int writtenVideoKbps(const EncodeSettings &settings);

    /// Bytes of the output of an input of durationUs with inputChannels sound channels (0: none;
    /// the output's sound is mono or stereo).
    qint64 predictedBytes(qint64 durationUs, int inputChannels) const;

    /// Why an output of predicted bytes cannot be written: beyond the volume's file size limit,
    /// or more than freeBytes (-1: unknown). Empty when it fits.
    static QString refusal(qint64 predicted, const OutputVolume &volume, qint64 freeBytes);

    /// Bytes for people: "850 KB", "12.3 MB", "4.6 GB" (1000 bytes to the KB, as the window shows).
    static QString formatBytes(qint64 bytes);

private:
    EncodeSettings m_settings;
};
