#include "core/settings/settings_values.h"

#include "core/text/path_rules.h"

SettingsValues::SettingsValues(const QStringList &presetLines)
{
    setPresetLines(presetLines);
}

void SettingsValues::setOutputFolder(const QString &folder)
{
    // Like the window's edit: only a changed text runs its normalisation.
    if (folder != m_outputFolder)
        m_outputFolder = PathRules::withoutTrailingSeparators(folder, PathRules::nativeStyle());
}
