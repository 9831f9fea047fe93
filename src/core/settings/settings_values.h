#pragma once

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

    int windowLeft() const override { return m_left; }
    int windowTop() const override { return m_top; }
    void setWindowLeft(int left) override { m_left = left; }
    void setWindowTop(int top) override { m_top = top; }

    QString outputFolder() const override { return m_outputFolder; }
    void setOutputFolder(const QString &folder) override;

protected:
    int storedValue(Parameter parameter) const override { return m_parameters.value(parameter); }
    void storeValue(Parameter parameter, int value) override { m_parameters.setValue(parameter, value); }

private:
    int m_left = 20;
    int m_top = 20;
    ParameterValues m_parameters;
    QString m_outputFolder;
};
