/*
 * Checks what a screen reader receives over AT-SPI. The built program is launched once from a
 * temporary folder with its own settings file, and an external Python script reads it as a tree of
 * accessible objects. Each data row must find an object with its name and the expected role,
 * description and value. Two further tests install an update handler that records accessibility
 * events, then check that setting a control's value, and setting the progress window's position,
 * each raise ValueChanged.
 */
#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QProcess>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include "support/in_memory_batch_platform.h"
#include "support/main_window_fixture.h"
#include "ui/main_window.h"
#include "ui/progress_window.h"
#include "ui/widgets/accessibility.h"
#include "ui/widgets/gradient_progress_bar.h"

using namespace Qt::StringLiterals;

// What a screen reader hears, through the real AT-SPI bus of a private session.

namespace {

constexpr int Patience = 60000; // a bound on waiting, never a measurement

// Events seen by recordEvent; the list is shared, so each test clears it before installing the
// handler.
QList<QPair<QAccessible::Event, QObject *>> g_events;

void recordEvent(QAccessibleEvent *event)
{
    g_events.append({event->type(), event->object()});
}

struct Line
{
    QString role, name, description, value;
};

// Runs the Python reader named by TEVARO_ATSPI_READER for the given accessible name and parses its
// output, one object per line, as tab-separated role, name, description and value, with missing
// fields left empty. Returns an empty list when the reader times out or exits nonzero.
QList<Line> readTree(const QString &application)
{
    QProcess reader;
    reader.setStandardInputFile(QProcess::nullDevice());
    // The reader's error output goes to the test's own, so a failing reader stays visible.
    reader.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    reader.start(u"/usr/bin/python3"_s, {qEnvironmentVariable("TEVARO_ATSPI_READER"), application});
    if (!reader.waitForFinished(Patience) || reader.exitCode() != 0)
        return {};
    QList<Line> lines;
    for (const QString &text :
         QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts)) {
        const QStringList fields = text.split(u'\t');
        lines.append({fields.value(0), fields.value(1), fields.value(2), fields.value(3)});
    }
    return lines;
}

} // namespace

class TestScreenReader : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The in-process tests below query interfaces of the program's widgets, so they are
        // installed before any window is made.
        Accessibility::installInterfaces();
        // The bridge listens once it has found the session's accessibility bus.
        QTRY_VERIFY_WITH_TIMEOUT(QAccessible::isActive(), Patience);
    }

    void theProgramReadsAloud_data()
    {
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("value");
        // A null description or value accepts whatever the object reports; an empty string would
        // demand empty text.
        QTest::newRow("main window") << u"frame"_s << u"Tevaro"_s << QString() << QString();
        QTest::newRow("close") << u"push button"_s << u"閉じる"_s << u"閉じる"_s << QString();
        QTest::newRow("minimize") << u"push button"_s << u"最小化"_s << u"最小化"_s << QString();
        QTest::newRow("guide") << u"push button"_s << u"ユーザーズガイド"_s << u"ユーザーズガイド"_s
                               << QString();
        QTest::newRow("information") << u"push button"_s << u"インフォメーション"_s << u"インフォメーション"_s
                                     << QString();
        QTest::newRow("clear") << u"push button"_s << u"一覧をクリア"_s << u"一覧をクリア"_s << QString();
        QTest::newRow("presets")
            << u"combo box"_s << u"おまかせ設定"_s << u"おまかせ設定"_s
            << u"標準 4:3, AVI, 640x480, MJPEG, 30fps, 2048kbps, PCM, 48000Hz, 128kbps"_s;
        QTest::newRow("frame rate") << u"spin button"_s << u"動画フレームレート (fps)"_s
                                    << u"動画のフレームレート"_s << u"30"_s;
        QTest::newRow("video bitrate")
            << u"spin button"_s << u"動画ビットレート (kbps)"_s << u"動画のビットレート"_s << u"2048"_s;
        QTest::newRow("sample rate") << u"slider"_s << u"音声サンプルレート (Hz)"_s
                                     << u"音声のサンプルレート"_s << u"48000"_s;
        QTest::newRow("audio bitrate")
            << u"spin button"_s << u"音声ビットレート (kbps)"_s << u"音声のビットレート"_s << u"128"_s;
        QTest::newRow("frame size") << u"slider"_s << u"動画のサイズ"_s << u"動画のサイズ"_s << u"640"_s;
        QTest::newRow("start") << u"push button"_s << u"変換開始"_s << u"変換後⇒ファイル保存"_s << QString();
        QTest::newRow("output folder")
            << u"text"_s << u"保存先のフォルダー"_s << u"/srv/videos"_s << QString();
    }
    void theProgramReadsAloud()
    {
        QFETCH(QString, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        QFETCH(QString, value);
        // Read on the first row and kept for the others; if the read comes back empty, the next
        // row launches the program again.
        if (m_tree.isEmpty()) {
            // One run of the program serves every row.
            ProgramFolder folder;
            // The settings file gives the output folder with a trailing separator; the output
            // folder row expects /srv/videos without it.
            folder.writeFile(u"Tevaro.ini"_s, "[SET1]\nC0=1\n[SET2]\nC11=/srv/videos/\n");
            const QString program = folder.filePath(u"tevaro"_s);
            // The copy runs from the temporary folder, beside the settings file written there.
            QVERIFY(QFile::copy(QStringLiteral(TEVARO_EXECUTABLE), program));
            QProcess tevaro;
            tevaro.setProcessChannelMode(QProcess::ForwardedChannels);
            tevaro.start(program, {});
            QVERIFY(tevaro.waitForStarted(Patience));
            // Kills the program whenever this block is left, failed verifications included, and
            // waits so that no process outlives the test.
            auto stop = qScopeGuard([&tevaro] {
                tevaro.kill();
                tevaro.waitForFinished(Patience);
            });
            m_tree = readTree(u"Tevaro"_s);
            QVERIFY2(!m_tree.isEmpty(), "the program never showed itself on the accessibility bus");
        }
        QStringList seen;
        // Several objects may share a name; any one with the right role, description and value
        // passes, and every candidate is listed if none does.
        for (const Line &line : std::as_const(m_tree)) {
            if (line.name != name)
                continue;
            seen.append(line.role + u'|' + line.description + u'|' + line.value);
            if (line.role == role && (description.isNull() || line.description == description) &&
                (value.isNull() || line.value == value))
                return;
        }
        QFAIL(qPrintable(u"not heard as expected; heard: "_s + seen.join(u", "_s)));
    }

    void valueChangesAreAnnounced_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("set");
        QTest::newRow("frame rate") << u"DigitBar1"_s << 24;
        QTest::newRow("audio bitrate") << u"DigitBar3"_s << 64;
        QTest::newRow("sample rate") << u"TrackBar1"_s << 24000;
        QTest::newRow("frame size") << u"TrackBar2"_s << 720;
    }
    void valueChangesAreAnnounced()
    {
        QFETCH(QString, control);
        QFETCH(int, set);
        MainWindowFixture fixture;
        MainWindow &window = fixture.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QWidget *widget = window.findChild<QWidget *>(control);
        g_events.clear();
        // Records events in place of the previous handler, which the guard restores even when a
        // check fails.
        const auto previous = QAccessible::installUpdateHandler(recordEvent);
        auto restore = qScopeGuard([previous] { QAccessible::installUpdateHandler(previous); });
        // Sets the value through the accessible value interface, as an assistive tool would,
        // rather than through the widget.
        QAccessible::queryAccessibleInterface(widget)->valueInterface()->setCurrentValue(set);
        QVERIFY(g_events.contains(qMakePair(QAccessible::ValueChanged, static_cast<QObject *>(widget))));
    }

    void progressIsAnnounced()
    {
        InMemoryBatch batch;
        ProgressWindow progress(batch.driver);
        // Position 2 of a maximum of 3 is 66.7 percent, which the bar must report as "67 %".
        progress.setMaximum(3);
        g_events.clear();
        const auto previous = QAccessible::installUpdateHandler(recordEvent);
        auto restore = qScopeGuard([previous] { QAccessible::installUpdateHandler(previous); });
        progress.setPosition(2);
        QObject *bar = ProgressWindowControls(progress).progressBar();
        QVERIFY(g_events.contains(qMakePair(QAccessible::ValueChanged, bar)));
        QCOMPARE(QAccessible::queryAccessibleInterface(bar)->text(QAccessible::Value), u"67 %"_s);
    }

private:
    QList<Line> m_tree;
};

QTEST_MAIN(TestScreenReader)
#include "tst_screen_reader.moc"
