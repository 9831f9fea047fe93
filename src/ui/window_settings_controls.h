#pragma once

#include <array>

#include <QMetaObject>
#include <QPoint>

#include "core/settings/settings_controls.h"

class BrowseEdit;
class MultiColumnComboBox;
class QWidget;

/// The main window's widgets that show its settings.
struct SettingsWidgets
{
    QWidget *window = nullptr;
    MultiColumnComboBox *presets = nullptr;
    MultiColumnComboBox *codecs = nullptr;
    /// Each parameter's control; its user property (a slider's position, a bar's number) is the
    /// parameter's value.
    std::array<QWidget *, Parameters::Count> parameters{};
    BrowseEdit *outputFolder = nullptr;
};

/// SettingsControls over the main window's widgets: the preset and codec lists show the tables
/// kept here, a preset the user picks becomes the selection. The output folder is given and
/// taken without trailing separators. Where the window system does not tell windows their
/// position (native Wayland), the position is the last one known: the one restored, else the
/// design position.
class WindowSettingsControls : public SettingsControls
{
public:
    explicit WindowSettingsControls(const SettingsWidgets &widgets);
    ~WindowSettingsControls() override;

    int windowLeft() const override;
    int windowTop() const override;
    void setWindowLeft(int left) override;
    void setWindowTop(int top) override;

    QString outputFolder() const override;
    void setOutputFolder(const QString &folder) override;

protected:
    int storedValue(Parameter parameter) const override;
    void storeValue(Parameter parameter, int value) override;
    void showPresetIndex(int index) override;
    void showCodecIndex(int index) override;

private:
    bool positionsKnown() const;

    SettingsWidgets m_widgets;
    QPoint m_lastPosition;
    QMetaObject::Connection m_presetChoice;
};
