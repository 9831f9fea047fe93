#include <QGuiApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <QWindow>

#include "support/in_memory_batch_platform.h"
#include "support/main_window_fixture.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"
#include "ui/widgets/fade_button.h"

using namespace Qt::StringLiterals;

// A Wayland session: the window system the program chooses, and the window's behaviour where it runs
// natively all the same.

namespace {

constexpr int Patience = 60000; // a bound on waiting, never a measurement

/// The platform plug-in a running program has loaded, read from its memory map; empty until one is.
/// Wayland's plug-in is loaded only when it is used, where X's may stay after a failed attempt.
QString loadedPlatform(qint64 pid)
{
    QFile maps(u"/proc/%1/maps"_s.arg(pid));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    const QByteArray map = maps.readAll();
    if (map.contains("libqwayland"))
        return u"wayland"_s;
    if (map.contains("libqxcb.so"))
        return u"xcb"_s;
    return {};
}

} // namespace

class TestWaylandSession : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QCOMPARE(QGuiApplication::platformName(), u"wayland"_s);
    }

    void programChoosesItsWindowSystem_data()
    {
        QTest::addColumn<QString>("display"); // "xwayland": the session's Xwayland
        QTest::addColumn<QString>("userChoice");
        QTest::addColumn<QString>("expected");
        QTest::newRow("with Xwayland") << u"xwayland"_s << QString() << u"xcb"_s;
        QTest::newRow("without X") << QString() << QString() << u"wayland"_s;
        QTest::newRow("an X display that does not answer") << u":1999"_s << QString() << u"wayland"_s;
        QTest::newRow("the user asks for Wayland") << u"xwayland"_s << u"wayland"_s << u"wayland"_s;
    }
    void programChoosesItsWindowSystem()
    {
        QFETCH(QString, display);
        QFETCH(QString, userChoice);
        QFETCH(QString, expected);
        if (display == u"xwayland"_s) {
            display = qEnvironmentVariable("TEVARO_XWAYLAND_DISPLAY");
            if (display.isEmpty())
                QSKIP("Xwayland is not installed (scripts/setup installs xwayland)");
        }
        ProgramFolder folder;
        const QString program = folder.filePath(u"tevaro"_s);
        QVERIFY(QFile::copy(QStringLiteral(TEVARO_EXECUTABLE), program));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(u"QT_QPA_PLATFORM"_s);
        environment.remove(u"DISPLAY"_s);
        if (!display.isEmpty())
            environment.insert(u"DISPLAY"_s, display);
        if (!userChoice.isEmpty())
            environment.insert(u"QT_QPA_PLATFORM"_s, userChoice);
        QProcess tevaro;
        tevaro.setProcessEnvironment(environment);
        tevaro.setProcessChannelMode(QProcess::ForwardedChannels);
        tevaro.start(program, {});
        QVERIFY(tevaro.waitForStarted(Patience));
        auto stop = qScopeGuard([&tevaro] {
            tevaro.kill();
            tevaro.waitForFinished(Patience);
        });
        QString platform;
        QTRY_VERIFY_WITH_TIMEOUT(!(platform = loadedPlatform(tevaro.processId())).isEmpty() ||
                                     tevaro.state() != QProcess::Running,
                                 Patience);
        // Once its window is up it stays on one system: a failed X connection has turned to Wayland.
        QTest::qWait(1000);
        QCOMPARE(tevaro.state(), QProcess::Running);
        QCOMPARE(loadedPlatform(tevaro.processId()), expected);
    }

    // Natively, a window neither learns nor chooses its place, and may be shown without the
    // keyboard: what the program does still holds.
    void nativeWindowsKeepTheirBehaviour()
    {
        QTemporaryDir media;
        const QString clip = media.filePath(u"clip.mp4"_s);
        QFile(clip).open(QIODevice::WriteOnly);
        MainWindowFixture fixture(
            {.settings = "[SET]\nM_LEFT=300\nM_TOP=200\n[SET1]\nC0=2\n", .arguments = {clip}});
        MainWindow &window = fixture.window();
        window.show();
        // The first activation's work runs once the window is shown, focus or no focus.
        QTRY_VERIFY_WITH_TIMEOUT(window.startupDone(), Patience);
        QVERIFY(QTest::qWaitForWindowExposed(&window, Patience));

        // The progress window is the main window's transient child, so that it stays above it.
        QTest::mouseClick(fixture.controls().startButton(), Qt::LeftButton);
        ProgressWindow &progress = window.progressWindow();
        QVERIFY(progress.isVisible());
        QCOMPARE(progress.windowHandle()->transientParent(), window.windowHandle());
        fixture.platform().thumbnailRun()->finish();
        fixture.platform().encoderRun()->finish();

        // The position saved is the last one the program knew, not Wayland's 0,0.
        window.close();
        const QByteArray saved = fixture.folder().readFile(u"Tevaro.ini"_s);
        QVERIFY2(saved.contains("M_LEFT=300\n") && saved.contains("M_TOP=200\n"), saved.constData());
        QVERIFY(fixture.errors().messages.isEmpty());
    }
};

QTEST_MAIN(TestWaylandSession)
#include "tst_wayland_session.moc"
