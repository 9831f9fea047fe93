/*
 * Builds the settings for a run without the window and reports problems in the returned BatchSetup
 * instead of throwing: a non-empty error means the batch must not run, and warnings are passed on.
 * Each step writes into one SettingsValues in order (saved file, chosen preset, single parameters,
 * fit, folder), so a later step overrides an earlier one, and the result is encoded once at the
 * end.
 */
#include "core/batch/batch_setup.h"

#include "core/program/tevaro_error.h"
#include "core/settings/preset_rows.h"
#include "core/settings/settings_file.h"
#include "core/settings/settings_values.h"

using namespace Qt::StringLiterals;

namespace BatchSettings {

BatchSetup resolve(const BatchOptions &options, const QStringList &presetLines,
                   const SettingsStorage &storage, const QString &iniPath, const QString &defaultOutputFolder)
{
    BatchSetup setup;
    SettingsValues controls(presetLines);
    try {
        SettingsFile::restoreSettings(storage, iniPath, controls, defaultOutputFolder);
    } catch (const TevaroError &error) {
        // A failed restore is fatal only without --preset; with one, the preset is about to be
        // applied over what was restored, so the failure becomes a warning and the run goes on.
        if (!options.preset) {
            setup.error =
                u"前回の設定を読み込めません: %1 (--preset でプリセットを選べます)"_s.arg(error.message());
            return setup;
        }
        setup.warnings.append(u"前回の設定を読み込めません: %1"_s.arg(error.message()));
    }
    if (options.preset) {
        const std::optional<int> row = BatchCommandLine::findPresetRow(presetLines, *options.preset);
        if (!row) {
            // The message gives the valid range from presetLines.size(), e.g. 1〜12 for twelve
            // lines.
            setup.error = u"プリセット「%1」はありません (1〜%2 の番号か、profile.txt の 1 列目の名前)"_s.arg(
                *options.preset, QString::number(presetLines.size()));
            return setup;
        }
        controls.setPresetIndex(*row);
        try {
            PresetRows::applySelectedPreset(controls);
        } catch (const TevaroError &error) {
            setup.error = u"プリセット「%1」を使えません: %2"_s.arg(*options.preset, error.message());
            return setup;
        }
    }
    // Only parameters the options actually give are written; the others keep the restored or
    // preset value.
    for (const ParameterInfo &row : Parameters::Table) {
        if (const std::optional<int> value = options.value(row.parameter))
            controls.setValue(row.parameter, *value);
    }
    if (options.fit)
        controls.setPictureFit(*options.fit == 1 ? PictureFit::Pad : PictureFit::Stretch);
    if (options.outputFolder)
        controls.setOutputFolder(*options.outputFolder);
    // A restore that stopped at the preset never reached the folder.
    if (controls.outputFolder().isEmpty())
        controls.setOutputFolder(defaultOutputFolder);
    setup.settings = controls.encodeSettings();
    return setup;
}

} // namespace BatchSettings
