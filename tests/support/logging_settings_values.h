#pragma once

#include <QStringList>

#include "core/settings/settings_values.h"

/// SettingsValues that append every setter call to log as "name=value", so tests can check the
/// order of a pass. The frame size and sample rate are logged as their positions.
class LoggingSettingsValues : public SettingsValues
{
public:
    using SettingsValues::SettingsValues;
    /// With other codecs than the program's.
    LoggingSettingsValues(const QStringList &presetLines, const QStringList &codecLines)
        : SettingsValues(presetLines)
    {
        codecModel()->setLines(codecLines);
    }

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
    void setOutputFolder(const QString &folder) override
    {
        log.append(QStringLiteral("folder=") + folder);
        SettingsValues::setOutputFolder(folder);
    }

    /// The parameters' names in the log.
    static QString nameOf(Parameter parameter)
    {
        switch (parameter) {
        case Parameter::FrameRate:
            return QStringLiteral("frameRate");
        case Parameter::VideoBitrate:
            return QStringLiteral("videoBitrate");
        case Parameter::AudioBitrate:
            return QStringLiteral("audioBitrate");
        case Parameter::SampleRate:
            return QStringLiteral("sampleRate");
        case Parameter::FrameSize:
            return QStringLiteral("frameSize");
        default:
            return QString::number(int(parameter));
        }
    }

protected:
    // Logs the value kept, after the range has brought it in.
    void storeValue(Parameter parameter, int value) override
    {
        SettingsValues::storeValue(parameter, value);
        logged(nameOf(parameter), SettingsValues::value(parameter));
    }

private:
    int logged(QStringView name, int value)
    {
        log.append(name.toString() + u'=' + QString::number(value));
        return value;
    }
};
