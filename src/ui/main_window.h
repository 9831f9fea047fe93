#pragma once

#include <array>
#include <functional>
#include <memory>

#include <QWidget>

#include "core/batch/input_list.h"
#include "core/program/program_layout.h"
#include "core/settings/encode_settings.h"

class BatchDriver;
struct BatchSummary;
class BevelPanel;
class ProgressWindow;
class BrowseEdit;
class DesktopLauncher;
class ErrorSink;
class FadeButton;
class MultiColumnComboBox;
class SettingsControls;
class QListView;
class QSlider;
class WidestRowDelegate;
class WindowDrag;

/// What the main window needs to know about the running program.
struct ProgramContext
{
    ProgramLayout layout;  ///< where the presets, the settings and the guide are
    QStringList arguments; ///< command-line inputs, taken at the first activation
};

/// The borderless main window: the input list, the preset and parameter controls, the output
/// folder and the start button. It lays out and wires; the rules live in core.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    /// Asks the user for inputs to add; an empty list when the user cancels.
    using InputPicker = std::function<QStringList(QWidget *parent, const QString &startFolder)>;

    /// Loads the presets; throws TevaroError when "profile.txt" cannot be opened. The window
    /// runs its batches on batch, which must outlive it.
    MainWindow(const ProgramContext &context, ErrorSink &errors, DesktopLauncher &launcher,
               BatchDriver &batch, QWidget *parent = nullptr);
    ~MainWindow() override;

    bool startupDone() const { return m_firstActivation == FirstActivation::Done; }

    /// Adds one dropped item or command-line argument: a file as given, a folder's every entry
    /// below it, nothing for a path that names nothing.
    void addInputItem(const QString &path);

    /// The batch's progress window, made when it is first needed.
    ProgressWindow &progressWindow();

    /// Ends the program for a signal (logout, shutdown, a closed terminal): a running batch
    /// stops as a cancel stops a run, without a beep or a message; then the settings are saved
    /// as a close saves them, and every event loop ends. Nothing waits for the user: a failed
    /// save is told on the error output.
    void endForSignal();

    /// Replaces the dialogs of Ctrl+O (files) and Ctrl+Shift+O (a folder); Qt's own file dialog,
    /// in Japanese, by default.
    void setInputPickers(InputPicker files, InputPicker folder);
    /// Adds what the user picks in the file dialog, or in the folder dialog.
    void addInputsFromDialog(bool folder);

signals:
    /// The end of a batch this window ran has been told and the progress window has gone; this
    /// window is enabled right after.
    void batchEndShown(const BatchSummary &summary);

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    /// The work of the first activation; does nothing once it has succeeded.
    void runFirstActivation();
    void retryFirstActivation();
    /// The conversion parameters as the controls show them now.
    EncodeSettings currentEncodeSettings() const;
    QString settingsPath() const;
    void buildTitleStrip();
    void buildInputArea();
    void buildParameterPanel();
    void buildOutputArea();
    void setTabOrderChain();
    void nameForScreenReaders();
    void addShortcuts();
    void keepTitleStripOnScreen();

    void loadPresets();
    void applyPresetChosenByUser();
    void normaliseOutputFolder();
    void showOutputFolderHint();
    void clearInputs();
    void updateInputState();
    void openUserGuide();
    void openInformationPage();
    void startBatch();
    void showBatchEnd(const BatchSummary &summary);
    void batchShown(const BatchSummary &summary);
    void saveAndQuit();

    /// Where the work of the first activation stands. It runs at the window's first activation
    /// (or once the window is shown, on a window system that may never activate it); after a
    /// failure it runs again at the window's first activation after the user has come back from
    /// another program.
    enum class FirstActivation
    {
        Awaited,              ///< the window has not been activated yet
        FailedAwaitingReturn, ///< it failed; a return from another program retries it
        RetryAtActivation,    ///< the user came back: the window's next activation retries it
        Done                  ///< it has succeeded; later activations do nothing
    };

    ProgramContext m_context;
    ErrorSink &m_errors;
    DesktopLauncher &m_launcher;
    BatchDriver &m_batch;
    InputList m_inputs;
    FirstActivation m_firstActivation = FirstActivation::Awaited;
    bool m_showingBatch = false; // from the start of a batch this window runs to the end of its telling
    bool m_ending = false;
    std::unique_ptr<WindowDrag> m_drag;
    std::unique_ptr<SettingsControls> m_controls;
    std::unique_ptr<ProgressWindow> m_progressWindow;
    InputPicker m_pickFiles;
    InputPicker m_pickFolder;
    QString m_lastPickedFolder;

    FadeButton *m_closeButton = nullptr;
    FadeButton *m_minimizeButton = nullptr;
    FadeButton *m_guideButton = nullptr;
    FadeButton *m_infoButton = nullptr;
    FadeButton *m_clearButton = nullptr;
    FadeButton *m_startButton = nullptr;
    QListView *m_inputList = nullptr;
    WidestRowDelegate *m_inputRows = nullptr;
    BevelPanel *m_dropHint = nullptr;
    MultiColumnComboBox *m_presetCombo = nullptr;
    MultiColumnComboBox *m_codecList = nullptr;
    BrowseEdit *m_outputFolderEdit = nullptr;
    /// Each parameter's control: a DigitBar for a range, a ChoiceSlider for choices.
    std::array<QWidget *, Parameters::Count> m_parameterControls{};
};
