/*
 * Shows desktop notifications over D-Bus and reports through answered() whether the notification
 * service accepted each one. notifyBatchEnd builds the summary and the counts for a finished
 * batch.
 */
#include "platform/desktop_notifier.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QTimer>
#include <QVariantMap>

using namespace Qt::StringLiterals;

DesktopNotifier::DesktopNotifier(QDBusConnection bus, QString appId, QObject *parent)
    : QObject(parent)
    , m_bus(std::move(bus))
    , m_appId(std::move(appId))
{}

void DesktopNotifier::notify(const QString &summary, const QString &body)
{
    if (!m_bus.isConnected()) {
        // Deferred to the event loop, so answered() arrives after notify() returns, as a D-Bus
        // reply would.
        QTimer::singleShot(0, this, [this] { emit answered(false); });
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.Notifications"_s,
                                                       u"/org/freedesktop/Notifications"_s,
                                                       u"org.freedesktop.Notifications"_s, u"Notify"_s);
    const QVariantMap hints{{u"desktop-entry"_s, m_appId}};
    // Notify's arguments in order: application name, replaces-id 0 for a new notification, icon,
    // summary, body, no actions, hints, and -1 for the server's default timeout.
    call << u"Tevaro"_s << uint(0) << m_appId << summary << body << QStringList() << hints << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *done) {
        const QDBusPendingReply<uint> reply = *done;
        // The watcher is parented to this object, so it is deleted here after its one reply rather
        // than piling up.
        done->deleteLater();
        emit answered(!reply.isError());
    });
}

void DesktopNotifier::notifyBatchEnd(int converted, int failed)
{
    const QString summary = failed == 0 ? u"変換が終わりました"_s : u"変換が終わりました (失敗あり)"_s;
    notify(summary, u"変換 %1 件、失敗 %2 件"_s.arg(converted).arg(failed));
}
