/*
 * Replaces Qt's abort on a window system that cannot be reached with a one-line message and exit
 * code 1. missingDisplayReason judges the environment before Qt starts. exitOnPlatformFailure
 * installs onStartMessage, which hands each non-fatal message to the handler it displaced (kept in
 * previousHandler), and on a fatal one prints the three display variables and exits at once.
 */
#include "platform/window_system_start.h"

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace WindowSystemStart {

namespace {

QtMessageHandler previousHandler = nullptr;

QString describeVariable(const char *name)
{
    const QByteArray value = qgetenv(name);
    // An empty variable counts as unset: DISPLAY=:0 gives "DISPLAY=:0", while an empty or missing
    // one gives "DISPLAY unset".
    return QString::fromLatin1(name) +
           (value.isEmpty() ? u" unset"_s : u"="_s + QString::fromLocal8Bit(value));
}

void printLine(const QString &text)
{
    std::fputs(text.toLocal8Bit().append('\n').constData(), stderr);
    std::fflush(stderr);
}

void onStartMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtFatalMsg) {
        if (previousHandler != nullptr)
            previousHandler(type, context, message);
        return;
    }
    // The only fatal error while the application object is built is a platform plug-in that
    // could not be started; Qt would abort with a core dump and advise reinstalling.
    printLine(u"tevaro: the window system could not be started ("_s + describeVariable("DISPLAY") + u", "_s +
              describeVariable("WAYLAND_DISPLAY") + u", "_s + describeVariable("QT_QPA_PLATFORM") +
              u"), so the window cannot be shown."_s);
    // _Exit runs no atexit handlers or static destructors; printLine flushed stderr first, so the
    // message is not lost.
    std::_Exit(1);
}

} // namespace

QString missingDisplayReason()
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_ANDROID)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return u"tevaro: no display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so the window "
               "cannot be shown. Start it in a desktop session, or convert from a terminal with "
               "tevaro-batch."_s;
#endif
    return {};
}

QtMessageHandler exitOnPlatformFailure()
{
    previousHandler = qInstallMessageHandler(onStartMessage);
    return previousHandler;
}

} // namespace WindowSystemStart
