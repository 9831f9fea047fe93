/*
 * Finds the main window's and the progress window's controls by objectName through one template,
 * so tests reach widgets by role. Any lookup that finds nothing stops the whole test run with
 * qFatal instead of returning null. listedInputs() and inputPaths() walk the list view's model row
 * by row, reading the display text and InputList::PathRole respectively, so the two lists line up
 * index for index.
 */
#include "support/main_window_controls.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QListView>
#include <QSlider>
#include <QTimer>

#include "core/batch/input_list.h"
#include "ui/widgets/bevel_panel.h"
#include "ui/widgets/browse_edit.h"
#include "ui/widgets/digit_bar.h"
#include "ui/widgets/fade_button.h"
#include "ui/widgets/gradient_progress_bar.h"
#include "ui/widgets/multi_column_combo_box.h"

namespace {

// Each control's objectName is its control code ("Button10", "DigitBar1", ...).
template<typename T> T *control(const QWidget &window, const char *name)
{
    // findChild searches all descendants and needs both the name and the type to match, so a
    // control of the wrong class also counts as missing.
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    // qFatal does not return, so every accessor's result can be dereferenced without a null check.
    if (!found)
        qFatal("%s has no %s named %s", qPrintable(window.objectName()), T::staticMetaObject.className(),
               name);
    return found;
}

} // namespace

FadeButton *MainWindowControls::closeButton() const
{
    return control<FadeButton>(m_window, "Button1");
}
FadeButton *MainWindowControls::minimizeButton() const
{
    return control<FadeButton>(m_window, "Button2");
}
FadeButton *MainWindowControls::guideButton() const
{
    return control<FadeButton>(m_window, "Button3");
}
FadeButton *MainWindowControls::informationButton() const
{
    return control<FadeButton>(m_window, "Button4");
}
FadeButton *MainWindowControls::clearButton() const
{
    return control<FadeButton>(m_window, "Button5");
}
FadeButton *MainWindowControls::startButton() const
{
    return control<FadeButton>(m_window, "Button10");
}
QListView *MainWindowControls::inputList() const
{
    return control<QListView>(m_window, "ListBox1");
}
BevelPanel *MainWindowControls::dropHint() const
{
    return control<BevelPanel>(m_window, "Panel11");
}
MultiColumnComboBox *MainWindowControls::presetList() const
{
    return control<MultiColumnComboBox>(m_window, "C2_00");
}
MultiColumnComboBox *MainWindowControls::codecList() const
{
    return control<MultiColumnComboBox>(m_window, "C2_04");
}
BrowseEdit *MainWindowControls::outputFolderEdit() const
{
    return control<BrowseEdit>(m_window, "C1_03");
}
DigitBar *MainWindowControls::frameRateBar() const
{
    return control<DigitBar>(m_window, "DigitBar1");
}
DigitBar *MainWindowControls::videoBitrateBar() const
{
    return control<DigitBar>(m_window, "DigitBar2");
}
DigitBar *MainWindowControls::audioBitrateBar() const
{
    return control<DigitBar>(m_window, "DigitBar3");
}
QSlider *MainWindowControls::sampleRateSlider() const
{
    return control<QSlider>(m_window, "TrackBar1");
}
QSlider *MainWindowControls::frameSizeSlider() const
{
    return control<QSlider>(m_window, "TrackBar2");
}
BevelPanel *MainWindowControls::frameSizeDivider() const
{
    return control<BevelPanel>(m_window, "Bevel2");
}

QStringList MainWindowControls::listedInputs() const
{
    // Rows come through the view's model rather than its items, so this works whatever model the
    // window sets.
    const QAbstractItemModel *rows = inputList()->model();
    QStringList items;
    for (int i = 0; i < rows->rowCount(); ++i)
        items.append(rows->index(i, 0).data(Qt::DisplayRole).toString());
    return items;
}

QStringList MainWindowControls::inputPaths() const
{
    const QAbstractItemModel *rows = inputList()->model();
    QStringList paths;
    for (int i = 0; i < rows->rowCount(); ++i)
        paths.append(rows->index(i, 0).data(InputList::PathRole).toString());
    return paths;
}

QLabel *ProgressWindowControls::thumbnail() const
{
    return control<QLabel>(m_window, "Image1");
}
QLabel *ProgressWindowControls::namesLabel() const
{
    return control<QLabel>(m_window, "Label1");
}
QLabel *ProgressWindowControls::sizesLabel() const
{
    return control<QLabel>(m_window, "Label2");
}
GradientProgressBar *ProgressWindowControls::progressBar() const
{
    return control<GradientProgressBar>(m_window, "ProgressBar1");
}
FadeButton *ProgressWindowControls::cancelButton() const
{
    // The progress window's cancel button shares the name "Button1" with the main window's close
    // button; each lookup searches only its own window, so the two never clash.
    return control<FadeButton>(m_window, "Button1");
}
QTimer *ProgressWindowControls::sizePoll() const
{
    // A QTimer is no widget, but findChild finds any QObject child of that class with the name.
    return control<QTimer>(m_window, "Timer1");
}
