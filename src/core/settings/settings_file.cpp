#include "core/settings/settings_file.h"

#include <QDir>
#include <QFileInfo>

#include "core/settings/ini_file.h"
#include "core/settings/preset_rows.h"
#include "core/settings/settings_controls.h"

namespace SettingsFile {

namespace {

// The whole numbers are kept in this order: the position, the preset, then the parameters in
// their own order. The frame size and the sample rate are kept as their positions, 0 or 1.
constexpr QStringView PositionSection = u"SET";
constexpr QStringView LeftKey = u"M_LEFT";
constexpr QStringView TopKey = u"M_TOP";
constexpr QStringView ParameterSection = u"SET1";
// Applied as soon as it is restored, so that the parameters saved after it win.
constexpr QStringView PresetKey = u"C0";

constexpr QStringView FolderSection = u"SET2";
constexpr QStringView FolderKey = u"C11";

// Set by hand, never written: "pad" (or 1) gives black bars, "stretch" (or 0) the whole frame.
constexpr QStringView FitKey = u"FIT";

void restoreFit(const IniFile &ini, SettingsControls &controls)
{
    const QString value = ini.readString(FolderSection, FitKey, QString()).toLower();
    if (value == u"pad" || value == u"1")
        controls.setPictureFit(PictureFit::Pad);
    else if (value == u"stretch" || value == u"0")
        controls.setPictureFit(PictureFit::Stretch);
}

} // namespace

void restoreSettings(const SettingsStorage &storage, const QString &iniPath, SettingsControls &controls,
                     const QString &programDir)
{
    const IniFile ini(iniPath, storage);
    controls.setWindowLeft(ini.readInt(PositionSection, LeftKey, controls.windowLeft()));
    controls.setWindowTop(ini.readInt(PositionSection, TopKey, controls.windowTop()));
    controls.setPresetIndex(ini.readInt(ParameterSection, PresetKey, controls.presetIndex()));
    PresetRows::applySelectedPreset(controls);
    for (const Parameter parameter : Parameters::SettingsFileOrder) {
        const QStringView key = Parameters::info(parameter).iniKey;
        controls.setValue(parameter, ini.readInt(ParameterSection, key, controls.value(parameter)));
    }
    controls.setOutputFolder(ini.readString(FolderSection, FolderKey, controls.outputFolder()));
    if (controls.outputFolder().isEmpty())
        controls.setOutputFolder(programDir);
    restoreFit(ini, controls);
}

void saveSettings(const SettingsStorage &storage, const QString &iniPath, const SettingsControls &controls)
{
    IniFile ini(iniPath, storage);
    ini.writeInt(PositionSection, LeftKey, controls.windowLeft());
    ini.writeInt(PositionSection, TopKey, controls.windowTop());
    ini.writeInt(ParameterSection, PresetKey, controls.presetIndex());
    for (const Parameter parameter : Parameters::SettingsFileOrder)
        ini.writeInt(ParameterSection, Parameters::info(parameter).iniKey, controls.value(parameter));
    ini.writeString(FolderSection, FolderKey, controls.outputFolder());
    // The first save of an installed program makes its folder in the user's config folder; a
    // folder that cannot be made fails in save() with the file's name.
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    ini.save();
}

} // namespace SettingsFile
