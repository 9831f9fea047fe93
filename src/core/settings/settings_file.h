#pragma once

#include <QString>

class SettingsControls;
class SettingsStorage;

/// "Tevaro.ini": where the window position, the preset, the parameters and the output folder
/// are kept between runs.
namespace SettingsFile {

inline constexpr char16_t FileName[] = u"Tevaro.ini";

/// Reads the file at iniPath, through storage, into the controls: the position, the preset (applied at once),
/// then each saved parameter over the preset's value, then the folder, then the picture's fit
/// ("FIT" of "SET2": pad or stretch, a key the user sets by hand and no save writes). Throws
/// TevaroError when the preset cannot be applied (the restore stops there). An empty output
/// folder afterwards becomes programDir.
void restoreSettings(const SettingsStorage &storage, const QString &iniPath, SettingsControls &controls,
                     const QString &programDir);

/// Writes all nine keys, keeping everything else in the file; a missing folder is made first. The file is
/// replaced as a whole and atomically, so a failed save leaves it as it was. Throws TevaroError
/// "%s に書き込めません" with the file's full path when it cannot be written.
void saveSettings(const SettingsStorage &storage, const QString &iniPath, const SettingsControls &controls);

} // namespace SettingsFile
