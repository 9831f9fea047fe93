#pragma once

#include <QString>

#include "core/settings/parameters.h"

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
    ParameterValues parameters;
    QString videoCodec;   ///< the codec list's selected item, e.g. "MJPEG"
    QString outputFolder; ///< the output-folder text, unchanged
    PictureFit fit = PictureFit::Stretch;
    /// The source's colour matrix as the batch has read it from the encoder's listing: empty
    /// for the frames' own, "bt709" or "bt2020" (see SourceStreams). Not a setting.
    QString inputMatrix;

    int value(Parameter parameter) const { return parameters.value(parameter); }
    void setValue(Parameter parameter, int value) { parameters.setValue(parameter, value); }
    FrameSize frameSize() const;
    SampleRate sampleRate() const;

    friend bool operator==(const EncodeSettings &, const EncodeSettings &) = default;
};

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
    return Parameters::clamped(Parameter::FrameSize, position) == 1 ? FrameSize::Wide : FrameSize::Standard;
}
inline SampleRate sampleRateAt(int position)
{
    return Parameters::clamped(Parameter::SampleRate, position) == 1 ? SampleRate::Hz24000
                                                                     : SampleRate::Hz48000;
}
} // namespace ChoicePosition

inline FrameSize EncodeSettings::frameSize() const
{
    return ChoicePosition::frameSizeAt(value(Parameter::FrameSize));
}
inline SampleRate EncodeSettings::sampleRate() const
{
    return ChoicePosition::sampleRateAt(value(Parameter::SampleRate));
}
