#pragma once

#include <array>
#include <optional>
#include <span>

#include <QStringView>

/// An encoding parameter: set in the window, by a preset, in "Tevaro.ini" and on tevaro-batch's
/// command line. Declared in the order of tevaro-batch's options.
enum class Parameter
{
    FrameRate,
    VideoBitrate,
    AudioBitrate,
    SampleRate,
    FrameSize,
};

/// One value of a parameter that takes one of a few values; the value kept is its position.
struct ParameterChoice
{
    QStringView text{};  ///< on the command line, and in a preset's field (with the parameter's unit)
    QStringView usage{}; ///< how --help names it
    QStringView name{};  ///< how the window's slider names it
    double quantity = 0; ///< the number a screen reader says for it
};

/// Everything about one parameter that the settings file, the presets, the options and the
/// window read.
struct ParameterInfo
{
    Parameter parameter{};
    QStringView iniKey{};        ///< in the settings file's "SET1"
    int presetColumn = 0;        ///< the field of a preset row, 0 being the preset's name
    QStringView presetCaption{}; ///< the preset list's header cell of that column
    /// What follows the number in a preset's field; empty where the field is a choice's whole text.
    QStringView unit{};
    QStringView option{};      ///< tevaro-batch's option
    QStringView optionValue{}; ///< the option's value as --help writes it
    QStringView usage{};       ///< --help's text; the range or the choices follow it
    int minimum = 0;
    int maximum = 0;
    int defaultValue = 0;
    /// Empty for a number within minimum..maximum; else the values, minimum 0 and maximum the last.
    std::span<const ParameterChoice> choices{};
    QStringView hint{}; ///< the window control's hint
};

namespace Parameters {

inline constexpr ParameterChoice SampleRates[] = {
    {u"48000", u"48000", u"48000 Hz", 48000},
    {u"24000", u"24000", u"24000 Hz", 24000},
};
inline constexpr ParameterChoice FrameSizes[] = {
    {u"640x480", u"640x480 (4:3)", u"640x480", 640},
    {u"720x480", u"720x480 (16:9)", u"720x480", 720},
};

inline constexpr ParameterInfo Table[] = {
    {.parameter = Parameter::FrameRate,
     .iniKey = u"C1",
     .presetColumn = 4,
     .presetCaption = u"[ﾌﾚｰﾑﾚｰﾄ]",
     .unit = u"fps",
     .option = u"--fps",
     .optionValue = u"N",
     .usage = u"フレームレート",
     .minimum = 1,
     .maximum = 30,
     .defaultValue = 30,
     .hint = u" 動画のﾌﾚｰﾑﾚｰﾄ"},
    {.parameter = Parameter::VideoBitrate,
     .iniKey = u"C2",
     .presetColumn = 5,
     .presetCaption = u"[ﾋﾞｯﾄﾚｰﾄ]",
     .unit = u"kbps",
     .option = u"--video-bitrate",
     .optionValue = u"N",
     .usage = u"映像ビットレート kbps",
     .minimum = 512,
     .maximum = 8000,
     .defaultValue = 2048,
     .hint = u" 動画のﾋﾞｯﾄﾚｰﾄ"},
    {.parameter = Parameter::AudioBitrate,
     .iniKey = u"C4",
     .presetColumn = 8,
     .presetCaption = u"[ﾋﾞｯﾄﾚｰﾄ]",
     .unit = u"kbps",
     .option = u"--audio-bitrate",
     .optionValue = u"N",
     .usage = u"音声ビットレート kbps",
     .minimum = 64,
     .maximum = 320,
     .defaultValue = 128,
     .hint = u" 音声のﾋﾞｯﾄﾚｰﾄ"},
    {.parameter = Parameter::SampleRate,
     .iniKey = u"C3",
     .presetColumn = 7,
     .presetCaption = u"[ｻﾝﾌﾟﾙﾚｰﾄ]",
     .unit = u"Hz",
     .option = u"--sample-rate",
     .optionValue = u"R",
     .usage = u"サンプルレート",
     .minimum = 0,
     .maximum = 1,
     .defaultValue = 0,
     .choices = SampleRates,
     .hint = u" 音声のｻﾝﾌﾟﾙﾚｰﾄ"},
    {.parameter = Parameter::FrameSize,
     .iniKey = u"C5",
     .presetColumn = 2,
     .presetCaption = u"[ｻｲｽﾞ]",
     .option = u"--size",
     .optionValue = u"WxH",
     .usage = u"フレームサイズ",
     .minimum = 0,
     .maximum = 1,
     .defaultValue = 0,
     .choices = FrameSizes,
     .hint = u" 動画のｻｲｽﾞ"},
};

inline constexpr int Count = int(std::size(Table));

constexpr bool tableFollowsTheEnum()
{
    for (int i = 0; i < Count; ++i) {
        if (int(Table[i].parameter) != i)
            return false;
    }
    return true;
}
static_assert(tableFollowsTheEnum(), "one row per parameter, in the enum's order");

constexpr const ParameterInfo &info(Parameter parameter)
{
    return Table[int(parameter)];
}

/// The value brought within the parameter's range: a value beyond an end becomes that end.
constexpr int clamped(Parameter parameter, int value)
{
    const ParameterInfo &row = info(parameter);
    return value < row.minimum ? row.minimum : value > row.maximum ? row.maximum : value;
}

/// The order in which the settings file keeps the parameters' keys, after the preset's.
inline constexpr Parameter SettingsFileOrder[] = {
    Parameter::FrameRate,    Parameter::VideoBitrate, Parameter::SampleRate,
    Parameter::AudioBitrate, Parameter::FrameSize,
};

/// The steps of applying a preset, in order: a parameter's field, or the video codec's field.
inline constexpr std::optional<Parameter> VideoCodecStep = std::nullopt;
inline constexpr std::optional<Parameter> PresetSteps[] = {
    Parameter::FrameSize,    VideoCodecStep,        Parameter::FrameRate,
    Parameter::VideoBitrate, Parameter::SampleRate, Parameter::AudioBitrate,
};

// A parameter left out of an order would silently never be saved or never come from a preset.
template<typename List> constexpr bool namesEachParameterOnce(const List &list)
{
    for (int i = 0; i < Count; ++i) {
        int seen = 0;
        for (const auto &entry : list)
            seen += entry == Parameter(i) ? 1 : 0;
        if (seen != 1)
            return false;
    }
    return true;
}
static_assert(namesEachParameterOnce(SettingsFileOrder), "the settings file keeps every parameter once");
static_assert(namesEachParameterOnce(PresetSteps), "a preset sets every parameter once");

} // namespace Parameters

/// A value for each parameter, each its default to begin with. Keeps what it is given; the
/// controls and the options clamp.
class ParameterValues
{
public:
    constexpr ParameterValues()
    {
        for (const ParameterInfo &row : Parameters::Table)
            m_values[std::size_t(row.parameter)] = row.defaultValue;
    }
    constexpr int value(Parameter parameter) const { return m_values[std::size_t(parameter)]; }
    constexpr void setValue(Parameter parameter, int value) { m_values[std::size_t(parameter)] = value; }

    friend bool operator==(const ParameterValues &, const ParameterValues &) = default;

private:
    std::array<int, Parameters::Count> m_values{};
};
