#include "core/settings/settings_controls.h"

EncodeSettings SettingsControls::encodeSettings() const
{
    EncodeSettings settings;
    settings.frameSize = frameSize();
    settings.videoCodec = codecName(codecIndex());
    settings.videoBitrate = videoBitrate();
    settings.frameRate = frameRate();
    settings.audioBitrate = audioBitrate();
    settings.sampleRate = sampleRate();
    settings.outputFolder = outputFolder();
    settings.fit = pictureFit();
    return settings;
}
