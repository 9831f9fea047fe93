#pragma once

#include <memory>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "support/main_window_controls.h"
#include "support/program_folder.h"
#include "support/recorders.h"

class BatchDriver;
class BatchPlatform;
class InMemoryBatchPlatform;
class MainWindow;
class QWidget;

/// How a test's main window is made; each field left out keeps the plain default.
struct WindowOptions
{
    /// Written to the program folder's "profile.txt"; none: the folder keeps the one it has (two
    /// presets in the fixture's own folder).
    std::optional<QByteArray> profile{};
    /// Written to "Tevaro.ini" before the window reads it; empty: no such file.
    QByteArray settings{};
    /// The command-line inputs, taken at the first activation.
    QStringList arguments{};
    /// A folder the test made, which the window takes for its program folder; empty: a temporary
    /// folder of the fixture's own.
    QString programFolder{};
    /// The executable's name in the program folder (the information page is asked by it).
    QString executableName = QStringLiteral("tevaro");
    /// Batches run the real encoder on real files instead of the scripted runs in memory.
    bool realEncoder = false;
};

/// A main window built as the program builds it, over a program folder with presets, a batch of
/// scripted runs held in memory (or of the real encoder), and recorders for the messages it
/// would show and the addresses it would open. Constructing it throws what the window throws.
class MainWindowFixture
{
public:
    explicit MainWindowFixture(const WindowOptions &options = {});
    ~MainWindowFixture();
    MainWindowFixture(const MainWindowFixture &) = delete;
    MainWindowFixture &operator=(const MainWindowFixture &) = delete;

    MainWindow &window() { return *m_window; }
    MainWindowControls controls() const;
    const ProgramFolder &folder() const { return m_folder; }
    RecordingErrorSink &errors() { return m_errors; }
    RecordingLauncher &launcher() { return m_launcher; }
    /// The scripted runs and files of the batch; not for a window on the real encoder.
    InMemoryBatchPlatform &platform();
    BatchDriver &driver() { return *m_driver; }

private:
    ProgramFolder m_folder;
    RecordingErrorSink m_errors;
    RecordingLauncher m_launcher;
    std::unique_ptr<BatchPlatform> m_platform;
    std::unique_ptr<BatchDriver> m_driver;
    std::unique_ptr<MainWindow> m_window;
};

/// What the window system sends when the window turns active: the first one runs the window's
/// first activation, later ones retry it only after a return from another program.
void sendActivation(QWidget &window);
/// The user coming back from another program, then the window turning active.
void returnFromAnotherProgram(QWidget &window);
