#include "core/settings/settings_values.h"

#include "core/settings/preset_rows.h"
#include "core/text/path_rules.h"

SettingsValues::SettingsValues(const QStringList &presetLines)
    : SettingsValues(presetLines, PresetRows::codecRows())
{}

SettingsValues::SettingsValues(const QStringList &presetLines, const QStringList &codecLines)
{
    setPresetLines(presetLines);
    setCodecLines(codecLines);
}

void SettingsValues::setOutputFolder(const QString &folder)
{
    // Like the window's edit: only a changed text runs its normalisation.
    if (folder != m_outputFolder)
        m_outputFolder = PathRules::withoutTrailingSeparators(folder, PathRules::nativeStyle());
}
