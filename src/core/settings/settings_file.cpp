#include "core/settings/settings_file.h"

#include <iterator>

#include <QDir>
#include <QFileInfo>

#include "core/settings/ini_file.h"
#include "core/settings/preset_rows.h"
#include "core/settings/settings_controls.h"

namespace SettingsFile {

namespace {

// The integer keys, in the order in which they are restored and saved. The frame size and the
// sample rate are kept as their positions, 0 or 1.
struct IntegerKey
{
    QStringView section;
    QStringView key;
    int (*get)(const SettingsControls &);
    void (*set)(SettingsControls &, int);
};

const IntegerKey IntegerKeys[] = {
    {u"SET", u"M_LEFT", [](const SettingsControls &c) { return c.windowLeft(); },
     [](SettingsControls &c, int v) { c.setWindowLeft(v); }},
    {u"SET", u"M_TOP", [](const SettingsControls &c) { return c.windowTop(); },
     [](SettingsControls &c, int v) { c.setWindowTop(v); }},
    {u"SET1", u"C0", [](const SettingsControls &c) { return c.presetIndex(); },
     [](SettingsControls &c, int v) { c.setPresetIndex(v); }},
    {u"SET1", u"C1", [](const SettingsControls &c) { return c.frameRate(); },
     [](SettingsControls &c, int v) { c.setFrameRate(v); }},
    {u"SET1", u"C2", [](const SettingsControls &c) { return c.videoBitrate(); },
     [](SettingsControls &c, int v) { c.setVideoBitrate(v); }},
    {u"SET1", u"C3", [](const SettingsControls &c) { return ChoicePosition::of(c.sampleRate()); },
     [](SettingsControls &c, int v) { c.setSampleRate(ChoicePosition::sampleRateAt(v)); }},
    {u"SET1", u"C4", [](const SettingsControls &c) { return c.audioBitrate(); },
     [](SettingsControls &c, int v) { c.setAudioBitrate(v); }},
    {u"SET1", u"C5", [](const SettingsControls &c) { return ChoicePosition::of(c.frameSize()); },
     [](SettingsControls &c, int v) { c.setFrameSize(ChoicePosition::frameSizeAt(v)); }},
};
// The preset is applied right after its index is restored, so the values saved after it win.
constexpr auto PresetKey = std::begin(IntegerKeys) + 2;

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
    for (auto key = std::begin(IntegerKeys); key != std::end(IntegerKeys); ++key) {
        key->set(controls, ini.readInt(key->section, key->key, key->get(controls)));
        if (key == PresetKey)
            PresetRows::applySelectedPreset(controls);
    }
    controls.setOutputFolder(ini.readString(FolderSection, FolderKey, controls.outputFolder()));
    if (controls.outputFolder().isEmpty())
        controls.setOutputFolder(programDir);
    restoreFit(ini, controls);
}

void saveSettings(const SettingsStorage &storage, const QString &iniPath, const SettingsControls &controls)
{
    IniFile ini(iniPath, storage);
    for (const IntegerKey &key : IntegerKeys)
        ini.writeInt(key.section, key.key, key.get(controls));
    ini.writeString(FolderSection, FolderKey, controls.outputFolder());
    // The first save of an installed program makes its folder in the user's config folder; a
    // folder that cannot be made fails in save() with the file's name.
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    ini.save();
}

} // namespace SettingsFile
