#include "core/settings/settings_values.h"

#include <algorithm>

#include "core/settings/preset_rows.h"
#include "core/text/path_rules.h"

SettingsValues::SettingsValues(const QStringList &presetLines)
    : SettingsValues(presetLines, PresetRows::codecRows())
{}

SettingsValues::SettingsValues(const QStringList &presetLines, const QStringList &codecLines)
{
    m_presetRows.append(PresetRows::splitPresetRow(PresetRows::headerRow()));
    for (const QString &line : presetLines)
        m_presetRows.append(PresetRows::splitPresetRow(line));
    for (const QString &line : codecLines)
        m_codecRows.append(PresetRows::splitPresetRow(line));
}

void SettingsValues::setPresetIndex(int index)
{
    m_presetIndex = index >= 0 && index < m_presetRows.size() ? index : -1;
}

void SettingsValues::setCodecIndex(int index)
{
    m_codecIndex = index >= 0 && index < m_codecRows.size() ? index : -1;
}

void SettingsValues::setFrameRate(int value)
{
    m_parameters.frameRate = std::clamp(value, ParameterRange::FrameRateMin, ParameterRange::FrameRateMax);
}

void SettingsValues::setVideoBitrate(int value)
{
    m_parameters.videoBitrate =
        std::clamp(value, ParameterRange::VideoBitrateMin, ParameterRange::VideoBitrateMax);
}

void SettingsValues::setAudioBitrate(int value)
{
    m_parameters.audioBitrate =
        std::clamp(value, ParameterRange::AudioBitrateMin, ParameterRange::AudioBitrateMax);
}

void SettingsValues::setOutputFolder(const QString &folder)
{
    // Like the window's edit: only a changed text runs its normalisation.
    if (folder != m_parameters.outputFolder)
        m_parameters.outputFolder = PathRules::withoutTrailingSeparators(folder, PathRules::nativeStyle());
}
