#include <QApplication>
#include <QListView>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include "../ui/support/fake_batch.h"
#include "../ui/support/listed_inputs.h"
#include "../ui/support/program_folder.h"
#include "../ui/support/recorders.h"
#include "support/file_bytes.h"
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
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(u"xdotool"_s, arguments);
    if (!process.waitForFinished(Patience) || process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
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
        ProgramFolder folder("broken,AVI,640x480,MJPEG,fast,2048kbps,PCM,48000Hz,128kbps\n"
                             "good,AVI,720x480,MJPEG,25fps,3000kbps,PCM,48000Hz,128kbps\n");
        QTemporaryDir media;
        const QString clip = media.filePath(u"clip.mp4"_s);
        QVERIFY(touch(clip));
        RecordingErrorSink errors;
        RecordingLauncher launcher;
        FakeBatch batch;
        MainWindow window(folder.context({clip}), errors, launcher, batch.driver);
        window.show();
        window.activateWindow(); // as the program does: without a window manager nobody else would
        QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), Patience);
        QCOMPARE(errors.messages, QStringList({u"'' は整数ではありません."_s}));
        QVERIFY(!window.startupDone());
        folder.writeFile(u"Tevaro.ini"_s, "[SET1]\nC0=2\n[SET2]\nC11=/videos\n");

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
        QCOMPARE(window.findChild<DigitBar *>(u"DigitBar1"_s)->value(), 25);
        QCOMPARE(window.findChild<DigitBar *>(u"DigitBar2"_s)->value(), 3000);
        QCOMPARE(errors.messages.size(), 1);

        // Later activations read nothing again.
        xdotool({u"windowfocus"_s, u"--sync"_s, otherWindow});
        QTRY_COMPARE_WITH_TIMEOUT(QGuiApplication::applicationState(), Qt::ApplicationInactive, Patience);
        xdotool({u"windowfocus"_s, u"--sync"_s, QString::number(window.winId())});
        QTRY_VERIFY_WITH_TIMEOUT(window.isActiveWindow(), Patience);
        QCOMPARE(listed(window), QStringList{clip});
        QCOMPARE(errors.messages.size(), 1);
    }
};

QTEST_MAIN(TestActivation)
#include "tst_activation.moc"
