/*
 * Implements the JobControls interface on public plain fields, so a test can set a starting state
 * directly and read back what a pass left behind. Each int setter range-checks or clamps its
 * argument, stores the result and records it through logged, so both the final values and the
 * order of calls can be compared. The folder setter records the raw text first and normalises only
 * a changed text. Getters hand back the fields unchanged.
 */
#pragma once

#include <algorithm>

#include <QStringList>

#include "core/encode_settings.h"
#include "core/job_controls.h"
#include "core/path_rules.h"
#include "core/preset_rows.h"

/// JobControls over plain values, limited like the real controls. Starts in the state the main
/// window has before its first activation: at 20, 20, nothing selected, the design values.
/// Every setter call is appended to log as "name=value", so tests can check the order of a pass.
class FakeJobControls : public JobControls
{
public:
    FakeJobControls() = default;
    /// Header row plus the given lines as rows, the codec list holding "MJPEG".
    explicit FakeJobControls(const QStringList &presetLines)
        : rows(QStringList{PresetRows::headerRow()} + presetLines)
    {}

    int left = 20;
    int top = 20;
    // With the list constructor row 0 is the header row and the given lines follow; the default
    // constructor leaves the list empty, so presetRowCount is then 0.
    QStringList rows;
    // -1 is the no-selection value, the same one setPresetIndex stores for an index outside rows.
    int presetSelection = -1;
    QStringList codecs{QStringLiteral("MJPEG")};
    int codecSelection = -1;
    // These starting values are not clamped; only the setters apply the ParameterRange limits.
    int frameRateValue = 30;
    int videoBitrateValue = 2048;
    int sampleRateValue = 0;
    int audioBitrateValue = 128;
    int frameSizeValue = 0;
    QString folder;
    // Never cleared here, so entries pile up across every setter call since construction.
    QStringList log;

    int windowLeft() const override { return left; }
    int windowTop() const override { return top; }
    void setWindowLeft(int value) override { left = logged(u"left", value); }
    void setWindowTop(int value) override { top = logged(u"top", value); }

    int presetRowCount() const override { return int(rows.size()); }
    QString presetRow(int index) const override { return rows.value(index); }
    int presetIndex() const override { return presetSelection; }
    void setPresetIndex(int index) override
    {
        // An out-of-range index becomes -1, and the log shows -1 rather than the requested value:
        // with a header and two lines (size 3), setPresetIndex(3) logs preset=-1.
        presetSelection = logged(u"preset", index >= 0 && index < rows.size() ? index : -1);
    }

    int codecCount() const override { return int(codecs.size()); }
    QString codecItem(int index) const override { return codecs.value(index); }
    int codecIndex() const override { return codecSelection; }
    void setCodecIndex(int index) override
    {
        codecSelection = logged(u"codec", index >= 0 && index < codecs.size() ? index : -1);
    }

    int frameRate() const override { return frameRateValue; }
    void setFrameRate(int value) override
    {
        // std::clamp returns the nearer bound for a value outside the range, and the log records
        // that clamped value, not the argument.
        frameRateValue = logged(
            u"frameRate", std::clamp(value, ParameterRange::FrameRateMin, ParameterRange::FrameRateMax));
    }
    int videoBitrate() const override { return videoBitrateValue; }
    void setVideoBitrate(int value) override
    {
        videoBitrateValue = logged(u"videoBitrate", std::clamp(value, ParameterRange::VideoBitrateMin,
                                                               ParameterRange::VideoBitrateMax));
    }
    int sampleRate() const override { return sampleRateValue; }
    void setSampleRate(int value) override
    {
        sampleRateValue = logged(
            u"sampleRate", std::clamp(value, ParameterRange::SampleRateMin, ParameterRange::SampleRateMax));
    }
    int audioBitrate() const override { return audioBitrateValue; }
    void setAudioBitrate(int value) override
    {
        audioBitrateValue = logged(u"audioBitrate", std::clamp(value, ParameterRange::AudioBitrateMin,
                                                               ParameterRange::AudioBitrateMax));
    }
    int frameSize() const override { return frameSizeValue; }
    void setFrameSize(int value) override
    {
        frameSizeValue = logged(
            u"frameSize", std::clamp(value, ParameterRange::FrameSizeMin, ParameterRange::FrameSizeMax));
    }

    QString outputFolder() const override { return folder; }
    void setOutputFolder(const QString &text) override
    {
        // The entry is written even when the text equals the current folder, so repeated identical
        // calls still show in the log.
        log.append(QStringLiteral("folder=") + text);
        // Like the edit: only a changed text runs its normalisation.
        if (text != folder)
            folder = PathRules::withoutTrailingSeparators(text, PathRules::nativeStyle());
    }

private:
    // Returns its argument unchanged, so a setter can record and assign in one expression.
    int logged(QStringView name, int value)
    {
        log.append(name.toString() + u'=' + QString::number(value));
        return value;
    }
};
