/*
 * Binds the settings logic to the main window's widgets. The constructor gives both lists their
 * models and shows the current indexes before it starts listening for the user's preset choice, so
 * those first setCurrentIndex calls never reach presetShown. Parameter values pass through each
 * control's user property. Window coordinates pass through the window itself, with a remembered
 * point used where the platform does not report positions.
 */
#include "ui/window_settings_controls.h"

#include <QGuiApplication>
#include <QMetaProperty>

#include "core/program/window_system.h"
#include "core/text/path_rules.h"
#include "ui/widgets/browse_edit.h"
#include "ui/widgets/multi_column_combo_box.h"

WindowSettingsControls::WindowSettingsControls(const SettingsWidgets &widgets)
    : m_widgets(widgets)
    , m_lastPosition(widgets.window->pos())
{
    m_widgets.presets->setModel(presetModel());
    m_widgets.codecs->setModel(codecModel());
    showPresetIndex(presetIndex());
    showCodecIndex(codecIndex());
    // The presets widget is the context, so the connection also ends when that widget is
    // destroyed.
    m_presetChoice = QObject::connect(m_widgets.presets, &QComboBox::currentIndexChanged, m_widgets.presets,
                                      [this](int index) { presetShown(index); });
}

WindowSettingsControls::~WindowSettingsControls()
{
    // The list outlives the tables and empties itself when they go.
    QObject::disconnect(m_presetChoice);
}

bool WindowSettingsControls::positionsKnown() const
{
    return WindowSystem::knowsWindowPositions(QGuiApplication::platformName());
}

int WindowSettingsControls::windowLeft() const
{
    // Where the platform does not report positions, the remembered point is returned in place of
    // the window's own coordinate.
    return positionsKnown() ? m_widgets.window->x() : m_lastPosition.x();
}
int WindowSettingsControls::windowTop() const
{
    return positionsKnown() ? m_widgets.window->y() : m_lastPosition.y();
}
void WindowSettingsControls::setWindowLeft(int left)
{
    // Remembered before the move, so windowLeft() returns it even where x() does not follow the
    // move.
    m_lastPosition.setX(left);
    m_widgets.window->move(left, m_widgets.window->y());
}
void WindowSettingsControls::setWindowTop(int top)
{
    m_lastPosition.setY(top);
    m_widgets.window->move(m_widgets.window->x(), top);
}

void WindowSettingsControls::showPresetIndex(int index)
{
    m_widgets.presets->setCurrentIndex(index);
}
void WindowSettingsControls::showCodecIndex(int index)
{
    m_widgets.codecs->setCurrentIndex(index);
}

int WindowSettingsControls::storedValue(Parameter parameter) const
{
    const QWidget *control = m_widgets.parameters.at(std::size_t(parameter));
    // Reads whatever property the control's class marks as its user property, converted to int;
    // storeValue writes through the same property.
    return control->metaObject()->userProperty().read(control).toInt();
}
void WindowSettingsControls::storeValue(Parameter parameter, int value)
{
    QWidget *control = m_widgets.parameters.at(std::size_t(parameter));
    control->metaObject()->userProperty().write(control, value);
}

QString WindowSettingsControls::outputFolder() const
{
    return PathRules::withoutTrailingSeparators(m_widgets.outputFolder->text(), PathRules::nativeStyle());
}
void WindowSettingsControls::setOutputFolder(const QString &folder)
{
    m_widgets.outputFolder->setText(PathRules::withoutTrailingSeparators(folder, PathRules::nativeStyle()));
}
