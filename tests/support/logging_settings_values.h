#pragma once

#include <QStringList>

#include "core/settings/settings_values.h"

/// SettingsValues that append every setter call to log as "name=value", so tests can check the
/// order of a pass. The frame size and sample rate are logged as their positions.
class LoggingSettingsValues : public SettingsValues
{
public:
    using SettingsValues::SettingsValues;

    QStringList log;

    void setWindowLeft(int left) override { SettingsValues::setWindowLeft(logged(u"left", left)); }
    void setWindowTop(int top) override { SettingsValues::setWindowTop(logged(u"top", top)); }
    void setPresetIndex(int index) override
    {
        SettingsValues::setPresetIndex(index);
        logged(u"preset", presetIndex());
    }
    void setCodecIndex(int index) override
    {
        SettingsValues::setCodecIndex(index);
        logged(u"codec", codecIndex());
    }
    void setFrameRate(int value) override
    {
        SettingsValues::setFrameRate(value);
        logged(u"frameRate", frameRate());
    }
    void setVideoBitrate(int value) override
    {
        SettingsValues::setVideoBitrate(value);
        logged(u"videoBitrate", videoBitrate());
    }
    void setSampleRate(SampleRate rate) override
    {
        SettingsValues::setSampleRate(rate);
        logged(u"sampleRate", ChoicePosition::of(rate));
    }
    void setAudioBitrate(int value) override
    {
        SettingsValues::setAudioBitrate(value);
        logged(u"audioBitrate", audioBitrate());
    }
    void setFrameSize(FrameSize size) override
    {
        SettingsValues::setFrameSize(size);
        logged(u"frameSize", ChoicePosition::of(size));
    }
    void setOutputFolder(const QString &folder) override
    {
        log.append(QStringLiteral("folder=") + folder);
        SettingsValues::setOutputFolder(folder);
    }

private:
    int logged(QStringView name, int value)
    {
        log.append(name.toString() + u'=' + QString::number(value));
        return value;
    }
};
