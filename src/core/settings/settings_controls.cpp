/*
 * Keeps the preset and codec lists and their selections, and gathers the current values into
 * EncodeSettings; each selection change is passed on through showPresetIndex or showCodecIndex.
 */
#include "core/settings/settings_controls.h"

#include "core/settings/preset_rows.h"

SettingsControls::SettingsControls()
{
    m_codecs.setLines(PresetRows::codecRows());
}

void SettingsControls::setPresetLines(const QStringList &lines)
{
    // Row 0 is the header, so line k becomes row k+1.
    m_presets.setLines(QStringList{PresetRows::headerRow()} + lines);
    m_presetIndex = -1;
    showPresetIndex(-1);
}

void SettingsControls::setPresetIndex(int index)
{
    // With two preset lines, rowCount is 3, so index 3 becomes -1.
    m_presetIndex = index >= 0 && index < m_presets.rowCount() ? index : -1;
    showPresetIndex(m_presetIndex);
}

void SettingsControls::setCodecIndex(int index)
{
    m_codecIndex = index >= 0 && index < m_codecs.rowCount() ? index : -1;
    showCodecIndex(m_codecIndex);
}

EncodeSettings SettingsControls::encodeSettings() const
{
    EncodeSettings settings;
    for (const ParameterInfo &row : Parameters::Table)
        settings.setValue(row.parameter, value(row.parameter));
    // With no codec selected, codecName(-1) gives an empty name.
    settings.videoCodec = codecName(codecIndex());
    settings.outputFolder = outputFolder();
    settings.fit = pictureFit();
    return settings;
}
