#pragma once

#include <QDBusConnection>
#include <QObject>

/// A desktop notification through the freedesktop Notifications service on the session bus.
/// Never blocks: the call is sent and its answer arrives later. Without a bus or a service
/// nothing is shown and nothing is reported to the user.
class DesktopNotifier : public QObject
{
    Q_OBJECT

public:
    DesktopNotifier(QDBusConnection bus, QString appId, QObject *parent = nullptr);

    void notify(const QString &summary, const QString &body);
    /// The end of a batch: how many files converted and how many failed.
    void notifyBatchEnd(int converted, int failed);

signals:
    /// The service's answer to a notify(): false when there was no bus, no service or an error.
    void answered(bool shown);

private:
    QDBusConnection m_bus;
    QString m_appId;
};
