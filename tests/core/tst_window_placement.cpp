/*
 * Tests two decisions about windows. ScreenPlacement::keepTitleStripOnScreens moves a saved
 * 400x550 window back onto the available screen areas when its 25-row title strip is out of reach.
 * WindowSystem::preferredPlatform reads a process environment and returns the platform list to
 * prefer. Both take their rows from _data slots.
 */
#include <QTest>

#include "core/program/screen_placement.h"
#include "core/program/window_system.h"

using namespace Qt::StringLiterals;

// Where the windows go: a saved position from another set of screens, and the window system
// chosen in a Wayland session.

class TestWindowPlacement : public QObject
{
    Q_OBJECT

private slots:
    void titleStripStaysOnAScreen_data()
    {
        QTest::addColumn<QPoint>("saved");
        QTest::addColumn<QList<QRect>>("screens"); // available areas
        QTest::addColumn<QPoint>("expected");
        // A move brings the whole window onto the screen, as far as it fits.
        const QRect laptop(0, 0, 1366, 738);        // a panel takes the bottom 30 rows
        const QRect second(1366, -200, 1920, 1080); // a taller monitor on the right
        QTest::newRow("on the screen") << QPoint(20, 20) << QList<QRect>{laptop} << QPoint(20, 20);
        // Part of the strip is still on the laptop, so the window keeps its position even though
        // its right side is off screen.
        QTest::newRow("strip partly off, enough to grab")
            << QPoint(1366 - 60, 100) << QList<QRect>{laptop} << QPoint(1366 - 60, 100);
        // With only the laptop left, x is clamped to 1366 - 400 = 966 and y to 738 - 550 = 188.
        QTest::newRow("from a monitor no longer there")
            << QPoint(2500, 300) << QList<QRect>{laptop} << QPoint(1366 - 400, 738 - 550);
        QTest::newRow("above the top") << QPoint(100, -500) << QList<QRect>{laptop} << QPoint(100, 0);
        // The strip from y 730 to 755 runs below 738, so the window moves up to 188 while x stays
        // 100.
        QTest::newRow("strip under the panel")
            << QPoint(100, 730) << QList<QRect>{laptop} << QPoint(100, 738 - 550);
        // Far to the left, the window lands on the laptop: x 0 and y 188.
        QTest::newRow("left of everything")
            << QPoint(-3000, 200) << QList<QRect>{laptop, second} << QPoint(0, 738 - 550);
        // x 3400 is beyond the second monitor's right edge at 3286, so x becomes 3286 - 400 =
        // 2886. y -150 is inside that monitor's top at -200 and stays.
        QTest::newRow("beside the second monitor")
            << QPoint(3400, -150) << QList<QRect>{laptop, second} << QPoint(1366 + 1920 - 400, -150);
        // y -150 is above the laptop and left of the second monitor, so the window goes onto the
        // laptop with y 0.
        QTest::newRow("in the gap above the laptop")
            << QPoint(300, -150) << QList<QRect>{laptop, second} << QPoint(300, 0);
        QTest::newRow("on the second monitor")
            << QPoint(1500, -150) << QList<QRect>{laptop, second} << QPoint(1500, -150);
        // A window larger than the only screen goes to its top-left corner.
        QTest::newRow("a screen smaller than the window")
            << QPoint(900, 900) << QList<QRect>{QRect(0, 0, 320, 240)} << QPoint(0, 0);
        // With no screens the saved position is returned unchanged.
        QTest::newRow("no screens") << QPoint(5000, 5000) << QList<QRect>{} << QPoint(5000, 5000);
    }
    void titleStripStaysOnAScreen()
    {
        QFETCH(QPoint, saved);
        QFETCH(QList<QRect>, screens);
        QFETCH(QPoint, expected);
        QCOMPARE(ScreenPlacement::keepTitleStripOnScreens(QRect(saved, QSize(400, 550)), 25, screens),
                 expected);
    }

    void platformForTheSession_data()
    {
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QByteArray>("expected");
        // With a Wayland display and an X display both present, the result is "xcb;wayland", even
        // without XDG_SESSION_TYPE. With no X display, or with QT_QPA_PLATFORM already set, or
        // outside Wayland, it is empty.
        QTest::newRow("Wayland session with Xwayland")
            << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"WAYLAND_DISPLAY=wayland-0"_s, u"DISPLAY=:1"_s}
            << QByteArray("xcb;wayland");
        QTest::newRow("compositor without a session type")
            << QStringList{u"WAYLAND_DISPLAY=wayland-0"_s, u"DISPLAY=:1"_s} << QByteArray("xcb;wayland");
        QTest::newRow("Wayland without X")
            << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"WAYLAND_DISPLAY=wayland-0"_s} << QByteArray();
        QTest::newRow("the user's choice")
            << QStringList{u"XDG_SESSION_TYPE=wayland"_s, u"WAYLAND_DISPLAY=wayland-0"_s, u"DISPLAY=:1"_s,
                           u"QT_QPA_PLATFORM=wayland"_s}
            << QByteArray();
        QTest::newRow("X11 session") << QStringList{u"XDG_SESSION_TYPE=x11"_s, u"DISPLAY=:0"_s}
                                     << QByteArray();
        QTest::newRow("no desktop") << QStringList{} << QByteArray();
    }
    void platformForTheSession()
    {
        QFETCH(QStringList, environment);
        QFETCH(QByteArray, expected);
        QProcessEnvironment env;
        for (const QString &entry : std::as_const(environment))
            env.insert(entry.section(u'=', 0, 0), entry.section(u'=', 1));
        QCOMPARE(WindowSystem::preferredPlatform(env), expected);
    }
};

QTEST_GUILESS_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
