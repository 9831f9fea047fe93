#pragma once

#include <QStringList>

#include "core/settings/encode_settings.h"
#include "core/settings/preset_table.h"

/// What the preset rules and the settings file read and set: the window position, the preset
/// and codec lists and their selected rows, the parameters, the output folder and the picture's
/// fit. The lists and the selections are kept here; the main window implements the rest over
/// its widgets, SettingsValues over plain values.
class SettingsControls
{
public:
    /// No preset or codec selected; the codec list holds the program's codecs.
    SettingsControls();
    virtual ~SettingsControls() = default;

    virtual int windowLeft() const = 0;
    virtual int windowTop() const = 0;
    virtual void setWindowLeft(int left) = 0;
    virtual void setWindowTop(int top) = 0;

    /// The preset list: the header row at 0, then one row per line. Selects nothing.
    void setPresetLines(const QStringList &lines);
    const PresetTable &presets() const { return m_presets; }
    /// -1 when nothing is selected.
    int presetIndex() const { return m_presetIndex; }
    /// An index outside the list leaves nothing selected. Raises no change event.
    virtual void setPresetIndex(int index);

    /// The codec list: the program's codecs, one row each, the codec's name first.
    const PresetTable &codecs() const { return m_codecs; }
    /// The codec's name, the first field of its row; empty for an index out of range.
    QString codecName(int index) const { return m_codecs.fields(index).value(0); }
    /// -1 when nothing is selected.
    int codecIndex() const { return m_codecIndex; }
    /// An index outside the list leaves nothing selected.
    virtual void setCodecIndex(int index);

    int value(Parameter parameter) const { return storedValue(parameter); }
    /// A value beyond an end of the parameter's range becomes that end.
    void setValue(Parameter parameter, int value)
    {
        storeValue(parameter, Parameters::clamped(parameter, value));
    }

    virtual QString outputFolder() const = 0;
    /// Setting a different text runs the edit's normalisation (trailing separators removed).
    virtual void setOutputFolder(const QString &folder) = 0;

    /// How the picture takes the frame. Kept only in the settings file, where the user sets
    /// it; the window has no control for it.
    PictureFit pictureFit() const { return m_pictureFit; }
    void setPictureFit(PictureFit fit) { m_pictureFit = fit; }

    /// The conversion parameters as set now; the codec is the selected codec's name.
    EncodeSettings encodeSettings() const;

protected:
    virtual int storedValue(Parameter parameter) const = 0;
    /// Keeps a value already within range.
    virtual void storeValue(Parameter parameter, int value) = 0;
    /// Shows a new selection where the lists are on screen.
    virtual void showPresetIndex(int) {}
    virtual void showCodecIndex(int) {}
    /// The tables, for the views that show them.
    PresetTable *presetModel() { return &m_presets; }
    PresetTable *codecModel() { return &m_codecs; }
    /// The user has selected a preset on screen.
    void presetShown(int index) { m_presetIndex = index; }

private:
    PresetTable m_presets;
    int m_presetIndex = -1;
    PresetTable m_codecs;
    int m_codecIndex = -1;
    PictureFit m_pictureFit = PictureFit::Stretch;
};
