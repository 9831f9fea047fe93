#include "core/batch/size_prediction.h"

#include <algorithm>
#include <cmath>

#include "core/batch/encoder_command.h"
#include "core/batch/encoder_progress.h"

using namespace Qt::StringLiterals;

namespace {

// Channel counts and layout numbers have a few digits at most.
std::optional<int> smallNumber(QByteArrayView text)
{
    const std::optional<qint64> value = EncoderProgress::decimalDigits(text, 3);
    return value ? std::optional<int>(int(*value)) : std::nullopt;
}

// The channels of the "Audio:" stream line's layout, the field after the sample rate.
std::optional<int> channelsOfAudioLine(QByteArrayView line)
{
    const qsizetype audio = line.indexOf("Audio:");
    if (audio < 0)
        return std::nullopt;
    QByteArrayView rest = line.sliced(audio + 6);
    bool afterRate = false;
    while (!rest.isEmpty()) {
        const qsizetype comma = rest.indexOf(',');
        const QByteArrayView field = EncoderProgress::trimmedField(comma < 0 ? rest : rest.first(comma));
        if (afterRate)
            return SizePredictor::channelsOfLayout(field);
        afterRate = field.endsWith(" Hz");
        rest = comma < 0 ? QByteArrayView() : rest.sliced(comma + 1);
    }
    return std::nullopt;
}

// Margins over the encoder's expected bitrate, which is the mean of a clean and a noisy source:
// near its floor a fractal writes about 2,800 kbps at 640x480 and 30 fps where 2,300 is expected;
// above the floor a hard picture overshoots the asked bitrate by about 5 %.
constexpr double FloorMargin = 1.3;
constexpr double AskedMargin = 1.1;

// Bytes the AVI container adds: its headers and index, a chunk header and an index entry for each
// frame and each sound packet (about 1024 samples).
qint64 containerBytes(double seconds, int frameRate, int sampleRate, bool sound)
{
    constexpr qint64 Headers = 64 * 1024;
    constexpr double PerChunk = 8 + 16 + 8; // chunk header, index entry, OpenDML index entry
    const double chunksPerSecond = frameRate + (sound ? sampleRate / 1024.0 + 1 : 0);
    return Headers + qint64(std::ceil(seconds * chunksPerSecond * PerChunk));
}

} // namespace

bool EncoderHeader::addLine(QByteArrayView line)
{
    if (m_complete)
        return false;
    const QByteArrayView text = EncoderProgress::trimmedField(line);
    // The first "Duration:" is the input's.
    if (!m_durationSeen && text.startsWith("Duration:")) {
        m_durationSeen = true;
        m_durationUs = EncoderProgress::parseDurationLine(text);
        return false;
    }
    if (text.startsWith("Stream #") && text.contains(": Audio:")) {
        m_audioChannels = std::max(m_audioChannels, channelsOfAudioLine(text).value_or(2));
        return false;
    }
    if (text.startsWith("Stream mapping:") || text.startsWith("Output #")) {
        m_complete = true;
        return true;
    }
    return false;
}

SizePredictor::SizePredictor(const EncodeSettings &settings)
    : m_settings(settings)
{}

std::optional<int> SizePredictor::channelsOfLayout(QByteArrayView layout)
{
    layout = EncoderProgress::trimmedField(layout);
    if (const qsizetype paren = layout.indexOf('('); paren > 0)
        layout = layout.first(paren); // "5.1(side)"
    if (layout == "mono")
        return 1;
    if (layout == "stereo" || layout == "downmix")
        return 2;
    if (layout == "quad")
        return 4;
    if (layout == "hexagonal")
        return 6;
    if (layout == "octagonal")
        return 8;
    if (layout.endsWith(" channels"))
        return smallNumber(layout.chopped(9));
    // "2.1", "5.1", "7.1", "22.2": the main channels and the low-frequency ones.
    if (const qsizetype dot = layout.indexOf('.'); dot > 0) {
        const auto main = smallNumber(layout.first(dot));
        const auto low = smallNumber(layout.sliced(dot + 1));
        if (main && low)
            return *main + *low;
    }
    return std::nullopt;
}

int SizePredictor::writtenVideoKbps(const EncodeSettings &settings)
{
    EncodeSettings lowest = settings;
    lowest.setValue(Parameter::VideoBitrate, Parameters::info(Parameter::VideoBitrate).minimum);
    double floor = EncoderCommand::expectedVideoKbps(lowest);
    // Below 10 fps the expectation shrinks with the rate, but the rate control spends more on
    // each frame: a noisy source writes about 850 kbps at 5 fps where 506 is expected.
    if (settings.value(Parameter::FrameRate) < 10) {
        EncodeSettings ten = lowest;
        ten.setValue(Parameter::FrameRate, 10);
        floor = std::max(floor, EncoderCommand::expectedVideoKbps(ten) *
                                    (0.5 + 0.05 * settings.value(Parameter::FrameRate)));
    }
    return int(
        std::ceil(std::max(settings.value(Parameter::VideoBitrate) * AskedMargin, floor * FloorMargin)));
}

qint64 SizePredictor::predictedBytes(qint64 durationUs, int inputChannels) const
{
    const double seconds = std::max<qint64>(0, durationUs) / 1e6;
    const int sampleRate = m_settings.sampleRate() == SampleRate::Hz24000 ? 24000 : 48000;
    const double video = writtenVideoKbps(m_settings) * 1000.0 / 8 * seconds;
    // Mono stays mono; more channels are mixed down to stereo.
    const int channels = std::clamp(inputChannels, 0, 2);
    const double audio = double(sampleRate) * channels * 2 * seconds;
    return qint64(std::ceil(video + audio)) +
           containerBytes(seconds, m_settings.value(Parameter::FrameRate), sampleRate, channels > 0);
}

QString SizePredictor::refusal(qint64 predicted, const OutputVolume &volume, qint64 freeBytes)
{
    const QString size = formatBytes(predicted);
    const qint64 limit = volume.fileSizeLimit();
    if (limit >= 0 && predicted > limit)
        return u"出力が約 %1 になり、FAT32 の 4 GB 上限を超えます"_s.arg(size);
    if (freeBytes >= 0 && predicted > freeBytes)
        return u"保存先の空き容量が足りません (必要 約 %1、空き %2)"_s.arg(size, formatBytes(freeBytes));
    return {};
}

QString SizePredictor::formatBytes(qint64 bytes)
{
    bytes = std::max<qint64>(0, bytes);
    if (bytes < 1000 * 1000)
        return u"%1 KB"_s.arg(bytes / 1000);
    if (bytes < 1000LL * 1000 * 1000)
        return u"%1 MB"_s.arg(double(bytes) / 1e6, 0, 'f', 1);
    return u"%1 GB"_s.arg(double(bytes) / 1e9, 0, 'f', 1);
}
