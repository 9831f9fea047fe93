#pragma once

#include <QStringList>

#include "core/settings/encode_settings.h"

/// What the preset rules and the settings file read and set: the window position, the preset
/// and codec lists, the parameters and the output folder. The main window implements it over
/// its widgets, SettingsValues over plain values.
/// Every parameter setter keeps the value within its range (a value beyond an end becomes that
/// end).
class SettingsControls
{
public:
    virtual ~SettingsControls() = default;

    virtual int windowLeft() const = 0;
    virtual int windowTop() const = 0;
    virtual void setWindowLeft(int left) = 0;
    virtual void setWindowTop(int top) = 0;

    /// Rows of the preset list, the header row at 0; each row is the fields of its line.
    virtual int presetRowCount() const = 0;
    virtual QStringList presetFields(int index) const = 0;
    /// -1 when nothing is selected.
    virtual int presetIndex() const = 0;
    /// An index outside 0..presetRowCount()-1 leaves nothing selected. Raises no change event.
    virtual void setPresetIndex(int index) = 0;

    virtual int codecCount() const = 0;
    /// The codec's name, the first field of its row; empty for an index out of range.
    virtual QString codecName(int index) const = 0;
    /// -1 when nothing is selected.
    virtual int codecIndex() const = 0;
    virtual void setCodecIndex(int index) = 0;

    virtual int frameRate() const = 0;
    virtual void setFrameRate(int value) = 0;
    virtual int videoBitrate() const = 0;
    virtual void setVideoBitrate(int value) = 0;
    virtual SampleRate sampleRate() const = 0;
    virtual void setSampleRate(SampleRate rate) = 0;
    virtual int audioBitrate() const = 0;
    virtual void setAudioBitrate(int value) = 0;
    virtual FrameSize frameSize() const = 0;
    virtual void setFrameSize(FrameSize size) = 0;

    virtual QString outputFolder() const = 0;
    /// Setting a different text runs the edit's normalisation (trailing separators removed).
    virtual void setOutputFolder(const QString &folder) = 0;

    /// How the picture takes the frame. Kept only in the settings file, where the user sets
    /// it; the window has no control for it.
    PictureFit pictureFit() const { return m_pictureFit; }
    void setPictureFit(PictureFit fit) { m_pictureFit = fit; }

    /// The conversion parameters as set now; the codec is the selected codec's name.
    EncodeSettings encodeSettings() const;

private:
    PictureFit m_pictureFit = PictureFit::Stretch;
};
