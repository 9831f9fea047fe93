#pragma once

#include <QByteArray>
#include <QProcessEnvironment>

/// Which of the desktop's window systems the program's windows use.
namespace WindowSystem {

/// The Qt platform to ask for before the application object exists, or an empty text to leave
/// the choice to Qt. In a Wayland session that also offers an X display (Xwayland) and where the
/// user has chosen no platform (QT_QPA_PLATFORM), the windows go through X, where windows place
/// themselves: the saved position is kept and restored, the progress window stays above the
/// main window and is centred. Native Wayland remains the fallback when X cannot be reached.
QByteArray preferredPlatform(const QProcessEnvironment &environment);

/// False for native Wayland, where a window neither learns nor chooses its position.
bool knowsWindowPositions(const QString &platformName);

} // namespace WindowSystem
