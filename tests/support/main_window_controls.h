#pragma once

#include <QStringList>
#include <QWidget>

class BevelPanel;
class BrowseEdit;
class DigitBar;
class FadeButton;
class GradientProgressBar;
class MultiColumnComboBox;
class QLabel;
class QListView;
class QSlider;
class QTimer;

/// The main window's controls by what they are, so that a test reads "startButton()" where the
/// window names it "Button10". A missing control ends the test run with its name.
class MainWindowControls
{
public:
    explicit MainWindowControls(const QWidget &window)
        : m_window(window)
    {}

    FadeButton *closeButton() const;
    FadeButton *minimizeButton() const;
    FadeButton *guideButton() const;
    FadeButton *informationButton() const;
    FadeButton *clearButton() const;
    FadeButton *startButton() const;
    QListView *inputList() const;
    BevelPanel *dropHint() const;
    MultiColumnComboBox *presetList() const;
    MultiColumnComboBox *codecList() const;
    BrowseEdit *outputFolderEdit() const;
    DigitBar *frameRateBar() const;
    DigitBar *videoBitrateBar() const;
    DigitBar *audioBitrateBar() const;
    QSlider *sampleRateSlider() const;
    QSlider *frameSizeSlider() const;
    /// The line between the value bars and the frame size slider.
    BevelPanel *frameSizeDivider() const;

    /// The rows of the input list, as the user sees them.
    QStringList listedInputs() const;
    /// The exact paths behind the listed rows, as the batch takes them.
    QStringList inputPaths() const;

private:
    const QWidget &m_window;
};

/// The rows of the window's input list, as the user sees them.
inline QStringList listed(const QWidget &window)
{
    return MainWindowControls(window).listedInputs();
}

/// The progress window's controls by what they are.
class ProgressWindowControls
{
public:
    explicit ProgressWindowControls(const QWidget &window)
        : m_window(window)
    {}

    QLabel *thumbnail() const;
    QLabel *namesLabel() const;
    QLabel *sizesLabel() const;
    GradientProgressBar *progressBar() const;
    FadeButton *cancelButton() const;
    QTimer *sizePoll() const;

private:
    const QWidget &m_window;
};
