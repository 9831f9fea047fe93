#include "ui/window_settings_controls.h"

#include <QGuiApplication>
#include <QSlider>

#include "core/program/window_system.h"
#include "core/text/path_rules.h"
#include "ui/widgets/browse_edit.h"
#include "ui/widgets/digit_bar.h"
#include "ui/widgets/multi_column_combo_box.h"

WindowSettingsControls::WindowSettingsControls(const SettingsWidgets &widgets)
    : m_widgets(widgets)
    , m_lastPosition(widgets.window->pos())
{}

bool WindowSettingsControls::positionsKnown() const
{
    return WindowSystem::knowsWindowPositions(QGuiApplication::platformName());
}

int WindowSettingsControls::windowLeft() const
{
    return positionsKnown() ? m_widgets.window->x() : m_lastPosition.x();
}
int WindowSettingsControls::windowTop() const
{
    return positionsKnown() ? m_widgets.window->y() : m_lastPosition.y();
}
void WindowSettingsControls::setWindowLeft(int left)
{
    m_lastPosition.setX(left);
    m_widgets.window->move(left, m_widgets.window->y());
}
void WindowSettingsControls::setWindowTop(int top)
{
    m_lastPosition.setY(top);
    m_widgets.window->move(m_widgets.window->x(), top);
}

int WindowSettingsControls::presetRowCount() const
{
    return m_widgets.presets->count();
}
QStringList WindowSettingsControls::presetFields(int index) const
{
    return m_widgets.presets->cells(index);
}
int WindowSettingsControls::presetIndex() const
{
    return m_widgets.presets->currentIndex();
}
void WindowSettingsControls::setPresetIndex(int index)
{
    m_widgets.presets->setCurrentIndex(index >= 0 && index < m_widgets.presets->count() ? index : -1);
}

int WindowSettingsControls::codecCount() const
{
    return m_widgets.codecs->count();
}
QString WindowSettingsControls::codecName(int index) const
{
    return m_widgets.codecs->cell(index, 0);
}
int WindowSettingsControls::codecIndex() const
{
    return m_widgets.codecs->currentIndex();
}
void WindowSettingsControls::setCodecIndex(int index)
{
    m_widgets.codecs->setCurrentIndex(index);
}

int WindowSettingsControls::frameRate() const
{
    return m_widgets.frameRate->value();
}
void WindowSettingsControls::setFrameRate(int value)
{
    m_widgets.frameRate->setValue(value);
}
int WindowSettingsControls::videoBitrate() const
{
    return m_widgets.videoBitrate->value();
}
void WindowSettingsControls::setVideoBitrate(int value)
{
    m_widgets.videoBitrate->setValue(value);
}
SampleRate WindowSettingsControls::sampleRate() const
{
    return ChoicePosition::sampleRateAt(m_widgets.sampleRate->value());
}
void WindowSettingsControls::setSampleRate(SampleRate rate)
{
    m_widgets.sampleRate->setValue(ChoicePosition::of(rate));
}
int WindowSettingsControls::audioBitrate() const
{
    return m_widgets.audioBitrate->value();
}
void WindowSettingsControls::setAudioBitrate(int value)
{
    m_widgets.audioBitrate->setValue(value);
}
FrameSize WindowSettingsControls::frameSize() const
{
    return ChoicePosition::frameSizeAt(m_widgets.frameSize->value());
}
void WindowSettingsControls::setFrameSize(FrameSize size)
{
    m_widgets.frameSize->setValue(ChoicePosition::of(size));
}

QString WindowSettingsControls::outputFolder() const
{
    return PathRules::withoutTrailingSeparators(m_widgets.outputFolder->text(), PathRules::nativeStyle());
}
void WindowSettingsControls::setOutputFolder(const QString &folder)
{
    m_widgets.outputFolder->setText(PathRules::withoutTrailingSeparators(folder, PathRules::nativeStyle()));
}
