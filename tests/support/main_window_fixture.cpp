/*
 * Builds a main window the way the program does, over a program folder, two recorders for the
 * messages and addresses it would show or open, and a batch driver on either the local platform or
 * an in-memory scripted one. The members are declared folder, recorders, platform, driver, window,
 * so they are destroyed in reverse: the window goes first, while the driver and recorders it holds
 * by reference still exist. The driver in turn goes before the platform it was built on.
 */
#include "support/main_window_fixture.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>

#include "core/batch/batch_driver.h"
#include "platform/local_batch_platform.h"
#include "support/in_memory_batch_platform.h"
#include "ui/main_window.h"

// An empty programFolder makes a fresh temporary folder, which writes the default profile;
// otherwise the test's folder is used as it is and is left in place.
MainWindowFixture::MainWindowFixture(const WindowOptions &options)
    : m_folder(options.programFolder.isEmpty() ? ProgramFolder()
                                               : ProgramFolder::existing(options.programFolder))
{
    // Written after the folder exists, so a given profile replaces the default one.
    if (options.profile)
        m_folder.writeFile(QStringLiteral("profile.txt"), *options.profile);
    if (!options.settings.isEmpty())
        m_folder.writeFile(QStringLiteral("Tevaro.ini"), options.settings);
    if (options.realEncoder) {
        m_platform = std::make_unique<LocalBatchPlatform>(m_folder.path());
        m_driver = std::make_unique<BatchDriver>(*m_platform);
        m_driver->setThumbnailFolder(m_folder.path());
    } else {
        auto scripted = std::make_unique<InMemoryBatchPlatform>();
        m_driver = std::make_unique<BatchDriver>(*scripted);
        m_driver->setThumbnailFolder(scripted->encoderSearchStart);
        // Moved only after its last use, since scripted is null once moved; the driver keeps its
        // reference to the object, which m_platform now owns.
        m_platform = std::move(scripted);
    }
    ProgramContext context;
    context.layout = ProgramLayout::portable(m_folder.filePath(options.executableName));
    context.arguments = options.arguments;
    m_window = std::make_unique<MainWindow>(context, m_errors, m_launcher, *m_driver);
}

MainWindowFixture::~MainWindowFixture() = default;

MainWindowControls MainWindowFixture::controls() const
{
    return MainWindowControls(*m_window);
}

InMemoryBatchPlatform &MainWindowFixture::platform()
{
    // Null for a window on the local platform, and qFatal then aborts the test run.
    auto *scripted = dynamic_cast<InMemoryBatchPlatform *>(m_platform.get());
    if (!scripted)
        qFatal("a window on the real encoder has no scripted runs");
    return *scripted;
}

void sendActivation(QWidget &window)
{
    QEvent activation(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&window, &activation);
}

void returnFromAnotherProgram(QWidget &window)
{
    // The state change comes before the activation, so that activation counts as a return from
    // another program.
    emit qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    sendActivation(window);
}
