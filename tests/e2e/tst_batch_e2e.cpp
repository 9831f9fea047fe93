/*
 * Runs whole batches through BatchDriver with the real ffmpeg and ffprobe, showing progress in a
 * real ProgressWindow. The window is wrapped by WatchedWindow, which forwards each call but counts
 * pictures that really displayed and beeps, and keeps messages in a list. initTestCase makes one
 * 60-second test clip. init and cleanup give each test a fresh driver, window and temporary
 * folders. Each test copies the clip under new names, runs a batch to its end and inspects the
 * outputs with ffprobe.
 */
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include "core/batch/batch_driver.h"
#include "platform/local_batch_platform.h"
#include "support/card_volume.h"
#include "support/main_window_controls.h"
#include "support/odd_names.h"
#include "support/tool_run.h"
#include "ui/progress_window.h"
#include "ui/widgets/fade_button.h"
#include "ui/widgets/palette.h"

using namespace Qt::StringLiterals;

// Whole batches with the real encoder, through the progress window.

namespace {

// 300000 ms, five minutes.
constexpr int Patience = 300000; // only a bound on waiting, never a measurement

// The progress window, with the picture loads counted and the messages kept instead of shown
// in a modal box.
class WatchedWindow : public ProgressView
{
public:
    // Only a reference is held, so the window must outlive this wrapper; cleanup deletes the
    // wrapper first.
    explicit WatchedWindow(ProgressWindow &window)
        : m_window(window)
    {}

    void setMaximum(int maximum) override { m_window.setMaximum(maximum); }
    void setPosition(int position) override { m_window.setPosition(position); }
    void showView() override { m_window.showView(); }
    void setNames(const QString &names) override { m_window.setNames(names); }
    void clearThumbnail() override { m_window.clearThumbnail(); }
    bool showThumbnail(const QString &path) override
    {
        // A picture counts only when the window reports it shown and its label really holds a
        // pixmap.
        const bool shown = m_window.showThumbnail(path);
        const QLabel *picture = ProgressWindowControls(m_window).thumbnail();
        if (shown && picture && !picture->pixmap().isNull())
            ++pictures;
        return shown;
    }
    void setSizePollActive(bool active) override { m_window.setSizePollActive(active); }
    // Beeps are counted instead of sounded.
    void beep() override { ++beeps; }
    // Messages are kept in order, so tests can check how many came and what the first says.
    void showMessage(const QString &message) override { messages.append(message); }
    void closeView() override { m_window.closeView(); }

    int pictures = 0;
    int beeps = 0;
    QStringList messages;

private:
    ProgressWindow &m_window;
};

// "codec_name=mjpeg|width=640|..." for each stream of the file.
QStringList streams(const QString &path)
{
    // The "file:" prefix makes ffprobe read the path as a file even when it starts with "-" or
    // holds a colon. compact=p=0 gives one line per stream without the section name. A failed run
    // yields an empty list, so the comparisons fail without crashing.
    QByteArray output;
    if (!runTool(u"ffprobe"_s,
                 {u"-v"_s, u"error"_s, u"-show_entries"_s,
                  u"stream=codec_name,width,height,r_frame_rate,sample_rate"_s, u"-of"_s, u"compact=p=0"_s,
                  u"file:"_s + path},
                 &output))
        return {};
    // One entry per stream, in stream order; empty lines are dropped.
    return QString::fromUtf8(output).split(u'\n', Qt::SkipEmptyParts);
}

} // namespace

class TestBatchEndToEnd : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_clips;
    // 60 seconds: the picture 5 seconds in exists, and the conversion, which runs beside the
    // thumbnail run, outlasts it, so that every item shows its picture.
    QString m_clip;
    QTemporaryDir *m_programDir = nullptr;
    QTemporaryDir *m_work = nullptr;
    LocalBatchPlatform *m_platform = nullptr;
    BatchDriver *m_driver = nullptr;
    ProgressWindow *m_window = nullptr;
    WatchedWindow *m_view = nullptr;

    // Creates the parent folders under the work folder first. A failed copy returns an empty
    // string, which some tests check for.
    QString copyOfClip(const QString &relativePath)
    {
        const QString path = m_work->filePath(relativePath);
        QDir().mkpath(QFileInfo(path).path());
        return QFile::copy(m_clip, path) ? path : QString();
    }

    bool runBatch(const QStringList &inputs, const EncodeSettings &settings)
    {
        if (!m_driver->start(inputs, settings, *m_view))
            return false;
        // qWaitFor keeps processing events while it polls. It returns false if the driver is still
        // running after Patience.
        return QTest::qWaitFor([this] { return !m_driver->isRunning(); }, Patience);
    }

    // Position 0 of a choice is 640x480 or 48000 Hz and position 1 is 720x480 or 24000 Hz, so the
    // defaults give 640x480 at 10 fps with 24000 Hz sound.
    static EncodeSettings settings(const QString &folder, int frameSize = 0, int frameRate = 10,
                                   int sampleRate = 1)
    {
        EncodeSettings settings;
        settings.frameSize = ChoicePosition::frameSizeAt(frameSize);
        settings.videoCodec = u"MJPEG"_s;
        settings.frameRate = frameRate;
        settings.sampleRate = ChoicePosition::sampleRateAt(sampleRate);
        settings.outputFolder = folder;
        return settings;
    }

private slots:
    void initTestCase()
    {
        // Skipping in initTestCase skips every test of the class.
        if (QStandardPaths::findExecutable(u"ffmpeg"_s).isEmpty() ||
            QStandardPaths::findExecutable(u"ffprobe"_s).isEmpty())
            QSKIP("ffmpeg and ffprobe are needed");
        Look::installFontSubstitutions();
        m_clip = m_clips.filePath(u"clip.mp4"_s);
        // A 64x48 test picture at 10 fps and a 440 Hz tone at 8000 Hz, both 60 seconds, stored as
        // MPEG-4 video with AAC sound.
        QVERIFY(runTool(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                                      u"testsrc=size=64x48:rate=10:duration=60"_s, u"-f"_s, u"lavfi"_s,
                                      u"-i"_s, u"sine=frequency=440:sample_rate=8000:duration=60"_s,
                                      u"-c:v"_s, u"mpeg4"_s, u"-c:a"_s, u"aac"_s, u"-shortest"_s, m_clip}));
    }

    void init()
    {
        // Fresh folders per test, so the check for a leftover _thumb.jpg sees only this test's
        // files.
        m_programDir = new QTemporaryDir;
        m_work = new QTemporaryDir;
        m_platform = new LocalBatchPlatform(m_programDir->path());
        m_driver = new BatchDriver(*m_platform, m_programDir->path());
        m_window = new ProgressWindow(*m_driver);
        m_view = new WatchedWindow(*m_window);
    }
    void cleanup()
    {
        // Deleted in reverse order of creation: each object holds a reference to the one made
        // before it.
        delete m_view;
        delete m_window;
        delete m_driver;
        delete m_platform;
        delete m_work;
        delete m_programDir;
    }

    void clipsConvert_data()
    {
        QTest::addColumn<int>("frameSize");
        QTest::addColumn<int>("frameRate");
        QTest::addColumn<int>("sampleRate");
        QTest::addColumn<QString>("expectedVideo");
        QTest::addColumn<QString>("expectedAudio");
        // ffprobe prints every requested entry for every stream, so the audio line carries
        // r_frame_rate=0/0 and the video line no sample rate.
        QTest::newRow("4:3, 48000 Hz")
            << 0 << 10 << 0 << u"codec_name=mjpeg|width=640|height=480|r_frame_rate=10/1"_s
            << u"codec_name=pcm_s16le|sample_rate=48000|r_frame_rate=0/0"_s;
        QTest::newRow("16:9, 24000 Hz")
            << 1 << 15 << 1 << u"codec_name=mjpeg|width=720|height=480|r_frame_rate=15/1"_s
            << u"codec_name=pcm_s16le|sample_rate=24000|r_frame_rate=0/0"_s;
    }
    void clipsConvert()
    {
        QFETCH(int, frameSize);
        QFETCH(int, frameRate);
        QFETCH(int, sampleRate);
        QFETCH(QString, expectedVideo);
        QFETCH(QString, expectedAudio);
        // Two inputs from different folders go to one output folder, "out/new", that does not
        // exist yet.
        const QStringList inputs{copyOfClip(u"a/first.mp4"_s), copyOfClip(u"b/second.mp4"_s)};
        const QString out = m_work->filePath(u"out/new"_s);
        QVERIFY(runBatch(inputs, settings(out, frameSize, frameRate, sampleRate)));

        QVERIFY2(m_view->messages.isEmpty(), qPrintable(m_view->messages.join(u'\n')));
        // Two items, one beep: the beep comes once per batch.
        QCOMPARE(m_view->beeps, 1);
        QCOMPARE(m_view->pictures, 2);
        // The thumbnail file in the program folder is gone once the batch ends.
        QVERIFY(!QFile::exists(m_programDir->filePath(u"_thumb.jpg"_s)));
        QVERIFY(!m_window->isVisible());
        for (const QString &name : {u"first.avi"_s, u"second.avi"_s})
            QCOMPARE(streams(out + u'/' + name), (QStringList{expectedVideo, expectedAudio}));
    }

    // Names that are not valid UTF-8 reach both runs of each item (the pictures show) and give
    // outputs with readable names; the inputs stay byte for byte.
    void oddNamesConvert()
    {
        // The same clip bytes are written under two odd names, and the inputs are read back at the
        // end to prove nothing changed them.
        const QByteArray clip = readExact(m_clip);
        const QString folder = m_work->filePath(u"in"_s);
        QVERIFY(QDir().mkpath(folder));
        const QStringList inputs{oddPath(folder, ShiftJisName), oddPath(folder, InvalidName)};
        for (const QString &input : inputs)
            QVERIFY(writeExact(input, clip));
        const QString out = m_work->filePath(u"out"_s);
        QVERIFY(runBatch(inputs, settings(out)));

        QVERIFY2(m_view->messages.isEmpty(), qPrintable(m_view->messages.join(u'\n')));
        QCOMPARE(m_view->pictures, 2);
        // An undecodable byte in an input name becomes the four characters \xFF in the output
        // name.
        QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name), QStringList({u"a\\xFF.avi"_s, u"標準.avi"_s}));
        for (const QString &name : {u"a\\xFF.avi"_s, u"標準.avi"_s})
            QCOMPARE(streams(out + u'/' + name),
                     QStringList({u"codec_name=mjpeg|width=640|height=480|r_frame_rate=10/1"_s,
                                  u"codec_name=pcm_s16le|sample_rate=24000|r_frame_rate=0/0"_s}));
        for (const QString &input : inputs)
            QCOMPARE(readExact(input), clip);
    }

    // An exFAT card as the output folder: the characters it refuses get stand-ins, names that
    // then differ only in case are numbered, and the end report names the renamed outputs.
    void cardNamesConvert()
    {
        const CardVolume card(CardVolume::Kind::ExFat, 96);
        if (!card.isMounted())
            QSKIP(qPrintable(u"no exFAT folder: "_s + card.whyNotMounted()));
        // The first name is full of characters that exFAT refuses. "Q：R" already has a full-width
        // colon. "q:r" becomes "q：r" after substitution, which differs from "Q：R" only in case, so
        // it is numbered " (2)".
        const QStringList inputs{copyOfClip(u"in/a:b?c*d\"e<f>g|h\\i.mp4"_s), copyOfClip(u"in/Q：R.mp4"_s),
                                 copyOfClip(u"in2/q:r.mp4"_s)};
        QVERIFY(!inputs.contains(QString()));
        const QString out = card.path() + u"/DCIM"_s;
        QVERIFY(runBatch(inputs, settings(out)));

        QCOMPARE(m_view->messages.size(), 1);
        const QString &report = m_view->messages.constFirst();
        QVERIFY2(report.contains(u"a:b?c*d\"e<f>g|h\\i.mp4 -> a：b？c＊d＂e＜f＞g｜h＼i.avi"_s),
                 qPrintable(report));
        QVERIFY2(report.contains(u"q:r.mp4 -> q：r (2).avi"_s), qPrintable(report));
        // "Q：R" needed no change, so the report leaves it out.
        QVERIFY2(!report.contains(u"Q：R.mp4"_s), qPrintable(report));
        QCOMPARE(QDir(out).entryList(QDir::Files, QDir::Name),
                 QStringList({u"Q：R.avi"_s, u"a：b？c＊d＂e＜f＞g｜h＼i.avi"_s, u"q：r (2).avi"_s}));
        QCOMPARE(streams(out + u"/q：r (2).avi"_s).size(), 2);
    }

    // The cancel button ends the run under way; its output goes and the next input converts.
    void cancelDeletesThePartialOutput()
    {
        // A concatenation of the clip thousands of times: a run that only a cancel ends soon.
        const QString endless = m_work->filePath(u"in/endless.mp4"_s);
        // The concat list names clip.mp4 relative to its own folder, so the clip is copied beside
        // it first. 5000 copies of 60 seconds make a run far longer than Patience.
        QVERIFY(!copyOfClip(u"in/clip.mp4"_s).isEmpty());
        QFile list(endless);
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("ffconcat version 1.0\n");
        for (int i = 0; i < 5000; ++i)
            list.write("file 'clip.mp4'\n");
        list.close();
        const QString next = copyOfClip(u"in/next.mp4"_s);
        const QString out = m_work->filePath(u"out"_s);
        const QString output = out + u"/endless.avi"_s;

        QVERIFY(m_driver->start({endless, next}, settings(out), *m_view));
        // The run writes a hidden file of its own; the output's name waits for its success.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(m_driver->writtenPath()).size() > 0 || !m_driver->isRunning(),
                                 Patience);
        QVERIFY(m_driver->isRunning());
        const QString partial = m_driver->writtenPath();
        QVERIFY(!QFile::exists(output));
        // The real cancel button is clicked, so the window's own wiring to the driver is tested.
        QTest::mouseClick(ProgressWindowControls(*m_window).cancelButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!m_driver->isRunning(), Patience);

        // Neither the final name nor the hidden partial file exists after the cancel. The second
        // input still converts, and a cancel brings no message.
        QVERIFY(!QFile::exists(output));
        QVERIFY(!QFile::exists(partial));
        QCOMPARE(streams(out + u"/next.avi"_s).size(), 2);
        QVERIFY2(m_view->messages.isEmpty(), qPrintable(m_view->messages.join(u'\n')));
    }

    // A large frame makes the thumbnail run take longer than a second (it decodes five seconds
    // of video); the conversion beside it runs on, and the picture shows when it is written.
    void slowPictureOfALargeFrameIsShown()
    {
        const QString second = m_work->filePath(u"in/second.mp4"_s);
        QDir().mkpath(QFileInfo(second).path());
        // One second of 3840x2160 video in H.264, whose decoding makes the thumbnail run slow.
        QVERIFY(runTool(u"ffmpeg"_s, {u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                                      u"testsrc2=size=3840x2160:rate=10:duration=1"_s, u"-f"_s, u"lavfi"_s,
                                      u"-i"_s, u"sine=sample_rate=8000:duration=1"_s, u"-c:v"_s, u"libx264"_s,
                                      u"-preset"_s, u"ultrafast"_s, u"-c:a"_s, u"aac"_s, second}));
        // Fifteen seconds of it, so that the conversion outlasts the thumbnail run.
        const QString large = m_work->filePath(u"in/large.ffconcat"_s);
        QFile list(large);
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write("ffconcat version 1.0\n");
        for (int i = 0; i < 15; ++i)
            list.write("file 'second.mp4'\n");
        list.close();
        const QString out = m_work->filePath(u"out"_s);

        QVERIFY(runBatch({large}, settings(out)));
        QVERIFY2(m_view->messages.isEmpty(), qPrintable(m_view->messages.join(u'\n')));
        // The one item still shows its picture, though the thumbnail run takes long.
        QCOMPARE(m_view->pictures, 1);
        QCOMPARE(streams(out + u"/large.avi"_s).size(), 2);
    }

    // Names that a shell or the encoder's own syntax would take apart reach it unchanged.
    void hostileNamesConvert()
    {
        // Names carry spaces, quotes of both kinds, shell expansions, a newline, non-ASCII text, a
        // leading dash, a colon and a percent pattern. The input folder and the output folder add
        // spaces, $, backticks and quotes.
        const QStringList names{u"with space.mp4"_s,   u"double\"quote.mp4"_s, u"it's.mp4"_s,
                                u"$HOME.mp4"_s,        u"`id`.mp4"_s,          u"new\nline.mp4"_s,
                                u"日本語の名前.mp4"_s, u"-leading.mp4"_s,      u"name:colon.mp4"_s,
                                u"100%d.mp4"_s};
        QStringList inputs;
        for (const QString &name : names)
            inputs.append(copyOfClip(u"in $dir `x`/"_s + name));
        const QString out = m_work->filePath(u"出力 'out' $x"_s);
        QVERIFY(runBatch(inputs, settings(out)));
        QVERIFY2(m_view->messages.isEmpty(), qPrintable(m_view->messages.join(u'\n')));
        QCOMPARE(m_view->pictures, int(names.size()));
        for (const QString &name : names) {
            // chopped(4) drops ".mp4", so each output is the input's name with ".avi".
            const QString output = out + u'/' + name.chopped(4) + u".avi"_s;
            QVERIFY2(streams(output).size() == 2, qPrintable(output));
        }
    }

    // Relative names that begin with "-" or look like a protocol, in the current folder.
    void relativeNamesThatLookLikeOptions()
    {
        const QString saved = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_work->path()));
        // An input is given only if its copy succeeded; otherwise an empty name stands in its
        // place.
        const QStringList inputs{copyOfClip(u"-dash.mp4"_s).isEmpty() ? QString() : u"-dash.mp4"_s,
                                 copyOfClip(u"http:x.mp4"_s).isEmpty() ? QString() : u"http:x.mp4"_s};
        // The output folder "-out" is relative too. The current folder is restored before any
        // check, so a failure does not leave it changed for later tests.
        const bool ran = runBatch(inputs, settings(u"-out"_s));
        QDir::setCurrent(saved);
        QVERIFY(ran);
        QVERIFY2(m_view->messages.isEmpty(), qPrintable(m_view->messages.join(u'\n')));
        QCOMPARE(m_view->pictures, 2);
        QCOMPARE(streams(m_work->filePath(u"-out/-dash.avi"_s)).size(), 2);
        QCOMPARE(streams(m_work->filePath(u"-out/http:x.avi"_s)).size(), 2);
    }

    void unreadableInputIsListed()
    {
        const QString broken = m_work->filePath(u"broken.mp4"_s);
        QFile file(broken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("this is no video at all");
        file.close();
        const QString good = copyOfClip(u"good.mp4"_s);
        const QString out = m_work->filePath(u"out"_s);
        // The unreadable file comes first, so the good one shows that the batch goes on after a
        // failure.
        QVERIFY(runBatch({broken, good}, settings(out)));
        QCOMPARE(m_view->messages.size(), 1);
        const QString message = m_view->messages.constFirst();
        // The message starts with a fixed heading line, then the file's name and the encoder's own
        // error text.
        QVERIFY2(message.startsWith(u"次のファイルは変換できませんでした。\nbroken.mp4: "_s),
                 qPrintable(message));
        QVERIFY2(message.contains(u"Invalid data"_s), qPrintable(message));
        QCOMPARE(streams(out + u"/good.avi"_s).size(), 2);
    }
};

QTEST_MAIN(TestBatchEndToEnd)
#include "tst_batch_e2e.moc"
