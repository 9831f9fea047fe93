/*
 * Prefers X over native Wayland when a session offers both, and tells whether the platform lets
 * windows place themselves.
 */
#include "core/program/window_system.h"

using namespace Qt::StringLiterals;

namespace WindowSystem {

QByteArray preferredPlatform(const QProcessEnvironment &environment)
{
    if (!environment.value(u"QT_QPA_PLATFORM"_s).isEmpty())
        return {};
    const bool waylandSession = environment.value(u"XDG_SESSION_TYPE"_s) == u"wayland"_s ||
                                !environment.value(u"WAYLAND_DISPLAY"_s).isEmpty();
    // A Wayland session without DISPLAY has no X to go through, so Qt chooses.
    if (!waylandSession || environment.value(u"DISPLAY"_s).isEmpty())
        return {};
    return QByteArrayLiteral("xcb;wayland");
}

bool knowsWindowPositions(const QString &platformName)
{
    return !platformName.startsWith(u"wayland"_s);
}

} // namespace WindowSystem
