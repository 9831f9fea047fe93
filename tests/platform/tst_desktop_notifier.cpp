/*
 * Checks that the desktop notifier sends batch-end notices over D-Bus and reports whether each one
 * was accepted. Each test starts its own dbus-daemon through PrivateBus, so nothing reaches the
 * user's real desktop. FakeNotifications is exported on that bus as the notification service and
 * keeps the arguments of the last Notify call. The notifier gets its own named client connection,
 * and the tests wait on its answered signal, whose first argument says whether the call succeeded.
 * Named connections are dropped at the end of each test so the same names can be used again.
 */
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include "platform/desktop_notifier.h"

using namespace Qt::StringLiterals;

/// Stands in for the desktop's notification service and records what it was asked to show.
class FakeNotifications : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")

public:
    // These hold the values of the last Notify call; each call overwrites them, so the checks
    // after the second batch see only that batch.
    QString appName, icon, summary, body;
    QVariantMap hints;

public slots:
    // The parameters follow the standard Notify signature; the unnamed ones (the id to replace,
    // the actions and the timeout) are ignored, and a fixed id is returned as the reply.
    uint Notify(const QString &app, uint, const QString &appIcon, const QString &title, const QString &text,
                const QStringList &, const QVariantMap &hintMap, int)
    {
        appName = app;
        icon = appIcon;
        summary = title;
        body = text;
        hints = hintMap;
        // This is emitted only after every field is stored, so a spy that sees the signal also
        // sees complete values.
        emit received();
        return 7;
    }

signals:
    void received();
};

/// A private session bus for one test, with no services of the system behind it.
class PrivateBus
{
public:
    // Blocks until the daemon prints its address on its first output line; if the daemon exits
    // first, the loop ends and the address stays empty, which the tests check.
    PrivateBus()
    {
        // The system's own session configuration, on a bus of its own that ends with the test.
        m_daemon.start(u"dbus-daemon"_s, {u"--session"_s, u"--nofork"_s, u"--print-address=1"_s});
        while (m_daemon.state() != QProcess::NotRunning && !m_daemon.canReadLine())
            m_daemon.waitForReadyRead(30000);
        m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus()
    {
        // The daemon is killed and then reaped, so no daemon outlives the test.
        m_daemon.kill();
        m_daemon.waitForFinished();
    }
    const QString &address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};

class TestDesktopNotifier : public QObject
{
    Q_OBJECT

private slots:
    void serviceShowsBatchEnd()
    {
        PrivateBus bus;
        QVERIFY(!bus.address().isEmpty());
        // Service and client use separate named connections, so the notifier's call really crosses
        // the bus to reach the fake.
        QDBusConnection service = QDBusConnection::connectToBus(bus.address(), u"service"_s);
        QVERIFY(service.isConnected());
        FakeNotifications fake;
        QVERIFY(service.registerObject(u"/org/freedesktop/Notifications"_s, &fake,
                                       QDBusConnection::ExportAllSlots));
        QVERIFY(service.registerService(u"org.freedesktop.Notifications"_s));

        DesktopNotifier notifier(QDBusConnection::connectToBus(bus.address(), u"client"_s),
                                 u"io.github.tevaro.Tevaro"_s);
        QSignalSpy received(&fake, &FakeNotifications::received);
        QSignalSpy answered(&notifier, &DesktopNotifier::answered);
        // With 3 converted and 1 failed, the body must carry both numbers and the summary must
        // mark the failure.
        notifier.notifyBatchEnd(3, 1);
        QVERIFY(answered.wait(30000));
        QCOMPARE(answered.first().first().toBool(), true);
        QCOMPARE(received.count(), 1);
        QCOMPARE(fake.appName, u"Tevaro"_s);
        QCOMPARE(fake.icon, u"io.github.tevaro.Tevaro"_s);
        QCOMPARE(fake.hints.value(u"desktop-entry"_s).toString(), u"io.github.tevaro.Tevaro"_s);
        QVERIFY(fake.summary.contains(u"失敗あり"_s));
        QCOMPARE(fake.body, u"変換 3 件、失敗 1 件"_s);

        // With no failures, the summary changes to a different fixed text, and both counts still
        // appear in the body.
        notifier.notifyBatchEnd(5, 0);
        QVERIFY(answered.wait(30000));
        QCOMPARE(fake.summary, u"変換が終わりました"_s);
        QCOMPARE(fake.body, u"変換 5 件、失敗 0 件"_s);

        QDBusConnection::disconnectFromBus(u"client"_s);
        QDBusConnection::disconnectFromBus(u"service"_s);
    }

    // Both rows expect a false answer: one bus where no one owns the notification name, and one
    // address where no bus listens.
    void noServiceNoBus_data()
    {
        QTest::addColumn<bool>("withBus");
        QTest::newRow("bus without the service") << true;
        QTest::newRow("no bus at all") << false;
    }
    void noServiceNoBus()
    {
        QFETCH(bool, withBus);
        PrivateBus bus;
        // A PrivateBus is started in both rows; the second row just does not use it.
        const QString address = withBus ? bus.address() : u"unix:path=/nonexistent/tevaro-bus"_s;
        DesktopNotifier notifier(QDBusConnection::connectToBus(address, u"lonely"_s), u"id"_s);
        QSignalSpy answered(&notifier, &DesktopNotifier::answered);
        notifier.notifyBatchEnd(1, 0);
        // answered must still arrive when the call fails, so a caller waiting on it does not hang.
        QVERIFY(answered.wait(30000));
        QCOMPARE(answered.first().first().toBool(), false);
        QDBusConnection::disconnectFromBus(u"lonely"_s);
    }
};

QTEST_GUILESS_MAIN(TestDesktopNotifier)
#include "tst_desktop_notifier.moc"
