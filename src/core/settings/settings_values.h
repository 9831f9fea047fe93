#pragma once

#include <QList>
#include <QStringList>

#include "core/settings/settings_controls.h"

/// SettingsControls over plain values, for running the preset and settings rules without a
/// window. Starts as the main window does: at 20, 20, no preset or codec selected, the default
/// parameters, no output folder.
class SettingsValues : public SettingsControls
{
public:
    /// The preset list holds the header row and then one row per line; the codec list holds
    /// the program's codecs.
    explicit SettingsValues(const QStringList &presetLines = {});
    /// The same with the given codec rows.
    SettingsValues(const QStringList &presetLines, const QStringList &codecLines);

    int windowLeft() const override { return m_left; }
    int windowTop() const override { return m_top; }
    void setWindowLeft(int left) override { m_left = left; }
    void setWindowTop(int top) override { m_top = top; }

    int presetRowCount() const override { return int(m_presetRows.size()); }
    QStringList presetFields(int index) const override { return m_presetRows.value(index); }
    int presetIndex() const override { return m_presetIndex; }
    void setPresetIndex(int index) override;

    int codecCount() const override { return int(m_codecRows.size()); }
    QString codecName(int index) const override { return m_codecRows.value(index).value(0); }
    int codecIndex() const override { return m_codecIndex; }
    void setCodecIndex(int index) override;

    int frameRate() const override { return m_parameters.frameRate; }
    void setFrameRate(int value) override;
    int videoBitrate() const override { return m_parameters.videoBitrate; }
    void setVideoBitrate(int value) override;
    SampleRate sampleRate() const override { return m_parameters.sampleRate; }
    void setSampleRate(SampleRate rate) override { m_parameters.sampleRate = rate; }
    int audioBitrate() const override { return m_parameters.audioBitrate; }
    void setAudioBitrate(int value) override;
    FrameSize frameSize() const override { return m_parameters.frameSize; }
    void setFrameSize(FrameSize size) override { m_parameters.frameSize = size; }

    QString outputFolder() const override { return m_parameters.outputFolder; }
    void setOutputFolder(const QString &folder) override;

private:
    int m_left = 20;
    int m_top = 20;
    QList<QStringList> m_presetRows;
    int m_presetIndex = -1;
    QList<QStringList> m_codecRows;
    int m_codecIndex = -1;
    EncodeSettings m_parameters;
};
