#pragma once

#include <QPoint>

#include "core/settings/settings_controls.h"

class BrowseEdit;
class DigitBar;
class MultiColumnComboBox;
class QSlider;
class QWidget;

/// The main window's widgets that hold its settings.
struct SettingsWidgets
{
    QWidget *window = nullptr;
    MultiColumnComboBox *presets = nullptr;
    MultiColumnComboBox *codecs = nullptr;
    DigitBar *frameRate = nullptr;
    DigitBar *videoBitrate = nullptr;
    QSlider *sampleRate = nullptr;
    DigitBar *audioBitrate = nullptr;
    QSlider *frameSize = nullptr;
    BrowseEdit *outputFolder = nullptr;
};

/// SettingsControls over the main window's widgets; the widgets keep values within range. The
/// output folder is given and taken without trailing separators. Where the window system does
/// not tell windows their position (native Wayland), the position is the last one known: the
/// one restored, else the design position.
class WindowSettingsControls : public SettingsControls
{
public:
    explicit WindowSettingsControls(const SettingsWidgets &widgets);

    int windowLeft() const override;
    int windowTop() const override;
    void setWindowLeft(int left) override;
    void setWindowTop(int top) override;

    int presetRowCount() const override;
    QStringList presetFields(int index) const override;
    int presetIndex() const override;
    void setPresetIndex(int index) override;

    int codecCount() const override;
    QString codecName(int index) const override;
    int codecIndex() const override;
    void setCodecIndex(int index) override;

    int frameRate() const override;
    void setFrameRate(int value) override;
    int videoBitrate() const override;
    void setVideoBitrate(int value) override;
    SampleRate sampleRate() const override;
    void setSampleRate(SampleRate rate) override;
    int audioBitrate() const override;
    void setAudioBitrate(int value) override;
    FrameSize frameSize() const override;
    void setFrameSize(FrameSize size) override;

    QString outputFolder() const override;
    void setOutputFolder(const QString &folder) override;

private:
    bool positionsKnown() const;

    SettingsWidgets m_widgets;
    QPoint m_lastPosition;
};
