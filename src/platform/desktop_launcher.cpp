/*
 * Hands a URL to the desktop's default handler, ignoring whether it opened.
 */
#include "platform/desktop_launcher.h"

#include <QDesktopServices>

void SystemDesktopLauncher::open(const QUrl &url)
{
    QDesktopServices::openUrl(url);
}
