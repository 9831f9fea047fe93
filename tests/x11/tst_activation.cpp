#include <QApplication>
#include <QListView>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include "support/file_bytes.h"
#include "support/main_window_fixture.h"
#include "support/tool_run.h"
#include "ui/main_window.h"
#include "ui/widgets/digit_bar.h"

using namespace Qt::StringLiterals;

// Activation as the X server delivers it: another program's window takes the focus and gives it
// back. Qt reports the application active before it marks the window active, so a retry that
// looked only at one of the two never ran.

namespace {

constexpr int Patience = 30000; // a bound on waiting, never a measurement

QString xdotool(const QStringList &arguments)
{
    return toolOutput(u"xdotool"_s, arguments);
}

} // namespace

class TestActivation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        for (const QString &tool : {u"xdotool"_s, u"xmessage"_s})
            if (QStandardPaths::findExecutable(tool).isEmpty())
                QSKIP(qPrintable(tool + u" is not installed (scripts/setup installs it)"_s));
    }

    void failedFirstActivationRunsAgainWhenTheUserComesBack()
    {
        // Row 1 cannot be applied, so the first activation fails; the user then saves a good row.
        QTemporaryDir media;
        const QString clip = media.filePath(u"clip.mp4"_s);
        QVERIFY(touch(clip));
        MainWindowFixture fixture({.profile = "broken,AVI,640x480,MJPEG,fast,2048kbps,PCM,48000Hz,128kbps\n"
                                              "good,AVI,720x480,MJPEG,25fps,3000kbps,PCM,48000Hz,128kbps\n",
                                   .arguments = {clip}});
        MainWindow &window = fixture.window();
        window.show();
        window.activateWindow(); // as the program does: without a window manager nobody else would
        QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), Patience);
        QCOMPARE(fixture.errors().messages, QStringList({u"'' は整数ではありません."_s}));
        QVERIFY(!window.startupDone());
        fixture.folder().writeFile(u"Tevaro.ini"_s, "[SET1]\nC0=2\n[SET2]\nC11=/videos\n");

        // Another program's window takes the focus.
        QProcess other;
        other.start(u"xmessage"_s,
                    {u"-name"_s, u"another-program"_s, u"-geometry"_s, u"+600+400"_s, u"another program"_s});
        QVERIFY(other.waitForStarted(Patience));
        auto stopOther = qScopeGuard([&other] {
            other.kill();
            other.waitForFinished(Patience);
        });
        QString otherWindow;
        QTRY_VERIFY_WITH_TIMEOUT(!(otherWindow = xdotool({u"search"_s, u"--sync"_s, u"--onlyvisible"_s,
                                                          u"--classname"_s, u"another-program"_s})
                                                     .section(u'\n', 0, 0))
                                      .isEmpty(),
                                 Patience);
        xdotool({u"windowfocus"_s, u"--sync"_s, otherWindow});
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::applicationState(), Qt::ApplicationInactive, Patience);
        QVERIFY(!window.isActiveWindow());

        // And gives it back, as a window manager does when the user clicks the window.
        xdotool({u"windowfocus"_s, u"--sync"_s, QString::number(window.winId())});
        QTRY_VERIFY_WITH_TIMEOUT(window.startupDone(), Patience);
        QCOMPARE(listed(window), QStringList{clip});
        QCOMPARE(fixture.controls().frameRateBar()->value(), 25);
        QCOMPARE(fixture.controls().videoBitrateBar()->value(), 3000);
        QCOMPARE(fixture.errors().messages.size(), 1);

        // Later activations read nothing again.
        xdotool({u"windowfocus"_s, u"--sync"_s, otherWindow});
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::applicationState(), Qt::ApplicationInactive, Patience);
        xdotool({u"windowfocus"_s, u"--sync"_s, QString::number(window.winId())});
        QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), Patience);
        QCOMPARE(listed(window), QStringList{clip});
        QCOMPARE(fixture.errors().messages.size(), 1);
    }
};

QTEST_MAIN(TestActivation)
#include "tst_activation.moc"
