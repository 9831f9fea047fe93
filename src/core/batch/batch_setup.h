#pragma once

#include <QStringList>

#include "core/batch/batch_options.h"
#include "core/settings/encode_settings.h"

class SettingsStorage;

/// The parameters of a headless batch: the window's last settings, then the options over them.
struct BatchSetup
{
    EncodeSettings settings;
    QStringList warnings;
    QString error; ///< empty when the batch can run
};

namespace BatchSettings {

/// Restores the settings file at iniPath (read through storage) over the preset lines as the window's first
/// activation does (an empty output folder becomes defaultOutputFolder), then applies --preset, then the
/// single parameters and --output. Only reads: the settings file is never written.
/// A saved preset that cannot be applied is an error unless --preset chooses another.
BatchSetup resolve(const BatchOptions &options, const QStringList &presetLines,
                   const SettingsStorage &storage, const QString &iniPath,
                   const QString &defaultOutputFolder);

} // namespace BatchSettings
