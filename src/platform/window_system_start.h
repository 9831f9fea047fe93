#pragma once

#include <QString>
#include <QtGlobal>

/// What the window program says, instead of Qt's abort, when it has no display to show its window
/// on. Command-line answers (--help, --version) come before it and need no display.
namespace WindowSystemStart {

/// Why no window system can be reached, judged from the environment before Qt is started; empty
/// when one may be. On X11 and Wayland systems Qt needs DISPLAY or WAYLAND_DISPLAY unless a
/// platform is named in QT_QPA_PLATFORM.
QString missingDisplayReason();

/// Makes a failure to start the window system while the application object is built print a
/// clear message and end the program with exit code 1, not abort it. Returns the message
/// handler to restore once the application object exists.
QtMessageHandler exitOnPlatformFailure();

} // namespace WindowSystemStart
