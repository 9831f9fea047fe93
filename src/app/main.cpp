#include <csignal>
#include <cstdio>

#include <QApplication>
#include <QDBusConnection>
#include <QProcessEnvironment>
#include <QTranslator>

#include "core/batch/batch_driver.h"
#include "core/program/error_sink.h"
#include "core/program/program_layout.h"
#include "core/program/program_options.h"
#include "core/program/window_system.h"
#include "core/text/file_names.h"
#include "platform/desktop_launcher.h"
#include "platform/desktop_notifier.h"
#include "platform/local_batch_platform.h"
#include "platform/run_folders.h"
#include "platform/signal_relay.h"
#include "platform/system_folders.h"
#include "platform/window_system_start.h"
#include "ui/main_window.h"
#include "ui/message_box_error_sink.h"
#include "ui/qt_translation.h"
#include "ui/widgets/accessibility.h"
#include "ui/widgets/hint_controller.h"
#include "ui/widgets/palette.h"

namespace {

/// Prints what --help or --version asks for, before any window system is touched.
int answerOption(ProgramOptions::Action action, const char *programPath)
{
    const QString text = action == ProgramOptions::Action::Version
                             ? ProgramOptions::versionText(QStringLiteral(TEVARO_VERSION))
                             : ProgramOptions::helpText(QString::fromLocal8Bit(programPath));
    std::fputs(text.toLocal8Bit().append('\n').constData(), stdout);
    return 0;
}

void describeApplication()
{
    QApplication::setApplicationName(QStringLiteral("Tevaro"));
    QApplication::setApplicationDisplayName(QStringLiteral("Tevaro"));
    QApplication::setApplicationVersion(QStringLiteral(TEVARO_VERSION));
    QGuiApplication::setDesktopFileName(QStringLiteral(TEVARO_APP_ID));
}

ProgramLayout decideLayout()
{
    const ProgramLayout layout =
        ProgramLayout::decide(QApplication::applicationFilePath(), SystemFolders::current());
    // What runs that crashed left in their private folders goes first.
    RunFolders::removeStaleBeside(layout.thumbnailFolder());
    // A folder that cannot be made only costs the thumbnails; the encoder then fails to write them.
    layout.prepareThumbnailFolder();
    return layout;
}

/// A long batch that ends while the user is elsewhere is told by a desktop notification; with
/// no notification service nothing happens.
void notifyUnnoticedBatchEnds(MainWindow &window, DesktopNotifier &notifier)
{
    QObject::connect(&window, &MainWindow::batchEndShown, &notifier,
                     [&notifier](const BatchSummary &summary) {
                         if (QApplication::activeWindow() == nullptr)
                             notifier.notifyBatchEnd(summary.converted, int(summary.failures.size()));
                     });
}

} // namespace

int main(int argc, char *argv[])
{
    const ProgramOptions::Parsed options = ProgramOptions::parse(argc, argv);
    if (options.action != ProgramOptions::Action::Run)
        return answerOption(options.action, argv[0]);

    if (const QString reason = WindowSystemStart::missingDisplayReason(); !reason.isEmpty()) {
        std::fputs(reason.toLocal8Bit().append('\n').constData(), stderr);
        return 1;
    }
    int qtArgc = 1; // outlives the application object, which keeps a reference to it
    // Under Wayland the windows go through Xwayland where there is one (see README).
    const QByteArray platform = WindowSystem::preferredPlatform(QProcessEnvironment::systemEnvironment());
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    const QtMessageHandler messages = WindowSystemStart::exitOnPlatformFailure();
    QApplication app(qtArgc, argv);
    qInstallMessageHandler(messages);
    if (!platform.isEmpty())
        qunsetenv("QT_QPA_PLATFORM"); // programs opened from here choose for themselves
    Accessibility::installInterfaces();
    describeApplication();
    QTranslator qtTexts;
    QtTranslation::installJapanese(app, qtTexts);
    Look::installFontSubstitutions();
    // The caret blinks every 200 ms: one cycle is on, then off.
    QApplication::setCursorFlashTime(400);
    // Hints of both windows take the program's own style and timing.
    HintController hints(&app);

    ProgramContext context;
    context.layout = decideLayout();
    // Every argument from the first input on is an input, even one named like a Qt option
    // (-style, -reverse, -platform): Qt is given the program's name alone and takes its own
    // settings from its environment variables. Names keep their bytes (see FileNames).
    context.arguments = FileNames::decodeArguments(argc, argv, options.firstInput);

    MessageBoxErrorSink errors;
    SystemDesktopLauncher launcher;
    LocalBatchPlatform batchPlatform(context.layout.programDir());
    BatchDriver batch(batchPlatform);
    batch.setThumbnailFolder(context.layout.thumbnailFolder());
    DesktopNotifier notifier(QDBusConnection::sessionBus(), QStringLiteral(TEVARO_APP_ID));
    std::unique_ptr<MainWindow> window;
    // A window that cannot be built (no preset file) is reported and the program ends.
    if (!runGuarded(errors, [&] { window = std::make_unique<MainWindow>(context, errors, launcher, batch); }))
        return 0;
    notifyUnnoticedBatchEnds(*window, notifier);
    errors.setParent(window.get());
#ifdef Q_OS_UNIX
    // Logout, shutdown and a closed terminal end the program as a close would, with no one to ask.
    SignalRelay relay({SIGTERM, SIGHUP, SIGINT});
    QObject::connect(&relay, &SignalRelay::received, window.get(), &MainWindow::endForSignal);
#endif
    window->show();
    window->activateWindow();
    runGuarded(errors, [&] { QApplication::exec(); });
    RunFolders::remove(context.layout.thumbnailFolder());
    return 0;
}
