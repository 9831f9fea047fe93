#pragma once

#include <algorithm>

#include <QString>

/// The picture size of the output.
enum class FrameSize
{
    Standard, ///< 640x480, aspect 4:3
    Wide,     ///< 720x480, aspect 16:9
};

/// The audio sample rate of the output.
enum class SampleRate
{
    Hz48000,
    Hz24000,
};

/// How the picture takes the output frame.
enum class PictureFit
{
    Stretch, ///< the whole frame, whatever the source's shape
    Pad,     ///< the source's shape kept, black bars around it
};

/// The conversion parameters, read from the main window's controls when a batch item starts.
struct EncodeSettings
{
    FrameSize frameSize = FrameSize::Standard;
    QString videoCodec;      ///< the codec list's selected item, e.g. "MJPEG"
    int videoBitrate = 2048; ///< kbps, 512..8000
    int frameRate = 30;      ///< fps, 1..30
    int audioBitrate = 128;  ///< kbps, 64..320
    SampleRate sampleRate = SampleRate::Hz48000;
    QString outputFolder; ///< the output-folder text, unchanged
    PictureFit fit = PictureFit::Stretch;
    /// The source's colour matrix as the batch has read it from the encoder's listing: empty
    /// for the frames' own, "bt709" or "bt2020" (see SourceStreams). Not a setting.
    QString inputMatrix;

    friend bool operator==(const EncodeSettings &, const EncodeSettings &) = default;
};

/// Ranges of the parameter controls; a value beyond an end becomes that end.
namespace ParameterRange {
inline constexpr int FrameRateMin = 1, FrameRateMax = 30, FrameRateDefault = 30;
inline constexpr int VideoBitrateMin = 512, VideoBitrateMax = 8000, VideoBitrateDefault = 2048;
inline constexpr int AudioBitrateMin = 64, AudioBitrateMax = 320, AudioBitrateDefault = 128;
} // namespace ParameterRange

/// The frame size and sample rate as slider positions and settings-file numbers: 0 for the
/// first value, 1 for the second; a number beyond an end becomes that end.
namespace ChoicePosition {
inline int of(FrameSize size)
{
    return size == FrameSize::Wide ? 1 : 0;
}
inline int of(SampleRate rate)
{
    return rate == SampleRate::Hz24000 ? 1 : 0;
}
inline FrameSize frameSizeAt(int position)
{
    return std::clamp(position, 0, 1) == 1 ? FrameSize::Wide : FrameSize::Standard;
}
inline SampleRate sampleRateAt(int position)
{
    return std::clamp(position, 0, 1) == 1 ? SampleRate::Hz24000 : SampleRate::Hz48000;
}
} // namespace ChoicePosition
