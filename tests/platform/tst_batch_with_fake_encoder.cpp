/*
 * Runs BatchDriver on the real local platform against a fake encoder, which is copied into a
 * temporary program folder under the name the lookup expects. Each input file holds a script of
 * lines that the fake encoder follows. The thumbnail step and the conversion step coordinate
 * through marker files in the work folder, which lets a test fix the order in which pictures,
 * writes and exits happen. Each test gets a fresh program folder, work folder, platform and driver
 * from init(), and cleanup() tears them down. The tests check outputs, leftover partial files, the
 * view's recorded pictures and messages, and the BatchSummary carried by batchFinished.
 */
#include <memory>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "core/batch/batch_driver.h"
#include "platform/encoder_lookup.h"
#include "platform/local_batch_platform.h"
#include "platform/process_priority.h"
#include "platform/qprocess_runner.h"
#include "platform/run_owner.h"
#include "support/card_volume.h"
#include "support/recording_progress_view.h"
#include "support/small_disk.h"

using namespace Qt::StringLiterals;

// The driver with its real platform: process runs, the lookup in the program's folder and the
// file system, against the fake encoder installed there under the encoder's name.

namespace {

constexpr int Patience = 60000; // only a bound on waiting, never a measurement

// The local platform on a file system of another kind than the one the test can make.
class PlatformOfKind : public LocalBatchPlatform
{
public:
    // The folder is passed through unchanged, so runs and encoder lookup behave as on the plain
    // local platform. Only the reported volume kind changes.
    PlatformOfKind(const QString &programDir, OutputVolume::Kind kind)
        : LocalBatchPlatform(programDir)
        , m_kind(kind)
    {}
    // Ignores the path and returns a default OutputVolume with only its kind set. A row can then
    // see FAT handling on an ordinary temporary folder.
    OutputVolume outputVolume(const QString &) override
    {
        OutputVolume volume;
        volume.kind = m_kind;
        return volume;
    }

private:
    OutputVolume::Kind m_kind;
};

// The nice value of a process, field 19 of /proc/<pid>/stat (after the name in parentheses).
int niceOf(qint64 pid)
{
    // Linux-only. If the stat file cannot be opened, the result is -100, which lies outside the
    // nice range of -20 to 19.
    QFile stat(u"/proc/%1/stat"_s.arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return -100;
    const QByteArray text = stat.readAll();
    // Splits after the last ')' so that a name containing spaces or parentheses cannot shift the
    // fields. The +2 skips the ')' and the following space.
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    // After the name: state is field 3, nice field 19.
    return fields.size() > 16 ? fields.at(16).toInt() : -100;
}

// The disk priority class and level of a process (class 0: none set, which follows the nice value).
long ioPriorityOf(qint64 pid)
{
    // Returns the raw value, which holds the class in bits 13 and up and the level in the low 13
    // bits; encoderPriority splits it that way. It returns -1 on failure.
    return ::syscall(SYS_ioprio_get, 1 /* IOPRIO_WHO_PROCESS */, int(pid));
}

} // namespace

class TestBatchWithFakeEncoder : public QObject
{
    Q_OBJECT

private:
    // Created in init() and deleted in cleanup(), so no file from one test is seen by the next.
    QTemporaryDir *m_programDir = nullptr;
    QTemporaryDir *m_work = nullptr;
    LocalBatchPlatform *m_platform = nullptr;
    BatchDriver *m_driver = nullptr;
    // Reset in init(). It records the pictures shown, each as true or false depending on whether
    // loadThumbnail succeeded, and the messages the batch reports.
    RecordingProgressView m_view;

    QString output(const QString &name) const { return m_work->filePath(u"out/"_s + name); }
    // The partial files in the output folder, by name.
    QStringList partials() const
    {
        // QDir::Hidden is needed because the partial names start with a dot.
        return QDir(m_work->filePath(u"out"_s))
            .entryList({u".tevaro-partial-*"_s}, QDir::Files | QDir::Hidden);
    }
    // Whether a partial file that the encoder has begun to write is there.
    bool partialWritten() const
    {
        const QStringList names = partials();
        return std::any_of(names.cbegin(), names.cend(), [this](const QString &name) {
            // A size above zero separates an encoder that has started writing from a partial file
            // that has only been created.
            return QFileInfo(m_work->filePath(u"out/"_s + name)).size() > 0;
        });
    }
    EncodeSettings settingsForOut() const
    {
        EncodeSettings settings;
        settings.videoCodec = u"MJPEG"_s;
        settings.outputFolder = m_work->filePath(u"out"_s);
        return settings;
    }
    QString picture() const { return m_programDir->filePath(u"_thumb.jpg"_s); }

    // Script lines that keep the conversion going until its picture has been shown and removed.
    QByteArray untilShown(const QString &name) const
    {
        const QByteArray marker = m_work->filePath(name + u".shown"_s).toUtf8();
        // The thumbnail step writes the picture and then touches the marker. The encoder waits for
        // the marker and for the picture to be gone before it writes its output, so the item
        // cannot finish before its picture has been handled.
        return "thumb write\nthumb touch " + marker + "\nencode await " + marker + "\nencode await-gone " +
               picture().toUtf8() + "\nencode write\n";
    }

    // An input whose content tells the fake encoder what to do.
    QString input(const QString &name, const QByteArray &script = {})
    {
        const QString path = m_work->filePath(name);
        QFile file(path);
        // If the open fails, the path is still returned with no file behind it. An empty script
        // gives an input the fake encoder converts with no special behaviour.
        if (file.open(QIODevice::WriteOnly))
            file.write(script);
        return path;
    }

    static QByteArray readAll(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }

    // Returns false if the driver refuses to start, or if it is still running once Patience has
    // run out.
    bool run(const QStringList &inputs)
    {
        EncodeSettings settings;
        settings.videoCodec = u"MJPEG"_s;
        settings.outputFolder = m_work->filePath(u"out"_s);
        if (!m_driver->start(inputs, settings, m_view))
            return false;
        return QTest::qWaitFor([this] { return !m_driver->isRunning(); }, Patience);
    }

private slots:
    void init()
    {
        m_programDir = new QTemporaryDir;
        m_work = new QTemporaryDir;
        const QString encoder = m_programDir->filePath(EncoderLookup::programName());
        // The copy must carry EncoderLookup's program name, because that is what the platform
        // looks for in the program folder.
        QVERIFY(QFile::copy(QStringLiteral(TEVARO_FAKE_ENCODER), encoder));
        m_platform = new LocalBatchPlatform(m_programDir->path());
        // The driver is built on the platform object, so cleanup() deletes it before the platform.
        m_driver = new BatchDriver(*m_platform, m_programDir->path());
        m_view = {};
        // A picture counts as shown only if Qt can decode it, which is how the broken-thumbnail
        // case shows up in m_view.pictures as false.
        m_view.loadThumbnail = [](const QString &path) { return !QImageReader(path).read().isNull(); };
    }
    void cleanup()
    {
        delete m_driver;
        delete m_platform;
        delete m_work;
        delete m_programDir;
    }

    void convertsAndListsFailures()
    {
        // d's thumbnail fails while its conversion has no script. b fails with exit code 2 and c
        // crashes after writing a progress line.
        const QStringList inputs{
            input(u"a.txt"_s, untilShown(u"a"_s)),
            input(u"b.txt"_s, untilShown(u"b"_s) + "encode write\nencode stderr boom\nencode exit 2\n"),
            input(u"c.txt"_s,
                  untilShown(u"c"_s) + "encode stderr frame=  1 fps=1 size=1kB time=0\nencode crash\n"),
            input(u"d.txt"_s, "thumb exit 1\n")};
        QVERIFY(run(inputs));
        QVERIFY(QFile::exists(output(u"a.avi"_s)));
        QVERIFY2(!QFile::exists(output(u"b.avi"_s)), "a failed run leaves nothing under the name");
        QVERIFY2(!QFile::exists(output(u"c.avi"_s)), "a crashed run leaves nothing under the name");
        QCOMPARE(partials(), QStringList());
        // A failed thumbnail does not stop the conversion, so d converts and is missing from both
        // the pictures and the failure list.
        QVERIFY(QFile::exists(output(u"d.avi"_s)));
        // Three pictures for a, b and c, each shown before its conversion ended, including the two
        // that then fail.
        QCOMPARE(m_view.pictures, (QList<bool>{true, true, true}));
        QVERIFY2(!QFile::exists(m_programDir->filePath(u"_thumb.jpg"_s)), "the picture is removed");
        // One message for the whole batch: a heading, then one line per failed input. b's reason
        // is its stderr line. For c, the progress line is not used; its reason names the signal
        // instead.
        QCOMPARE(m_view.messages, QStringList{u"次のファイルは変換できませんでした。\n"
                                              u"b.txt: boom\n"
                                              u"c.txt: エンコーダーが異常終了しました (SIGSEGV)"_s});
    }

    // However the encoder fails, the batch goes on, names the file with a bounded reason and
    // leaves the input as it was.
    void misbehavingEncoders_data()
    {
        QTest::addColumn<QByteArray>("script");
        // The flood rows check that only a bounded tail of stderr becomes the reason.
        QTest::addColumn<QString>("reason"); // empty: only its length is checked
        QTest::newRow("exit 1") << QByteArray("encode stderr boom\nencode exit 1\n") << u"boom"_s;
        QTest::newRow("crash") << QByteArray("encode crash\n")
                               << u"エンコーダーが異常終了しました (SIGSEGV)"_s;
        QTest::newRow("floods its error output")
            << QByteArray("encode flood 200000\nencode stderr last words\nencode exit 1\n")
            << u"last words"_s;
        // A single line of 8000000 bytes with no line end, so the exact reason is not fixed and
        // only its length is checked.
        QTest::newRow("one endless line")
            << QByteArray("encode flood-line 8000000\nencode exit 1\n") << QString();
    }
    void misbehavingEncoders()
    {
        QFETCH(QByteArray, script);
        QFETCH(QString, reason);
        // Thumbnails are off, so the only coordination in this test is between the two inputs.
        m_driver->setThumbnails(false);
        QSignalSpy finished(m_driver, &BatchDriver::batchFinished);
        const QStringList inputs{input(u"a.txt"_s, script), input(u"b.txt"_s)};
        QVERIFY(run(inputs));
        // Whatever the encoder did, the script file it read still holds exactly the bytes that
        // were written.
        QCOMPARE(readAll(inputs.first()), script);
        QVERIFY2(QFile::exists(output(u"b.avi"_s)), "the next input converts");
        const auto summary = finished.constFirst().at(0).value<BatchSummary>();
        QCOMPARE(summary.converted, 1);
        QCOMPARE(summary.failures.size(), 1);
        const QString given = summary.failures.constFirst().reason;
        if (!reason.isEmpty())
            QCOMPARE(given, reason);
        // Every reason must be non-empty and fit within QProcessRunner::TailLimit. The failure
        // message shows its first 80 characters.
        QVERIFY2(!given.isEmpty() && given.size() <= QProcessRunner::TailLimit, qPrintable(given.left(80)));
        // One message lists the single failure.
        QCOMPARE(m_view.messages.size(), 1);
    }

    void cancelKillsTheRunAndTheNextInputConverts()
    {
        const QStringList inputs{input(u"a.txt"_s, "encode write\nencode hang\n"), input(u"b.txt"_s)};
        EncodeSettings settings;
        settings.videoCodec = u"MJPEG"_s;
        settings.outputFolder = m_work->filePath(u"out"_s);
        QVERIFY(m_driver->start(inputs, settings, m_view));
        // Cancelling is deferred until the encoder has really written to its partial file, so
        // there is output that must be removed.
        QTRY_VERIFY_WITH_TIMEOUT(partialWritten(), Patience);
        QVERIFY2(!QFile::exists(output(u"a.avi"_s)), "the name waits for the run's end");
        // cancel() stops only the current item: a's partial file is deleted, the batch moves on to
        // b, and no message is reported for a cancelled item.
        m_driver->cancel();
        QTRY_VERIFY_WITH_TIMEOUT(!m_driver->isRunning(), Patience);
        QVERIFY(!QFile::exists(output(u"a.avi"_s)));
        QCOMPARE(partials(), QStringList());
        QVERIFY(QFile::exists(output(u"b.avi"_s)));
        QVERIFY(m_view.messages.isEmpty());
    }

    void unreadablePictureStopsTheBatch()
    {
        // The conversion runs beside the thumbnail; it is stopped and what it wrote deleted.
        QVERIFY(run({input(u"a.txt"_s, "thumb broken\nencode write\nencode hang\n"), input(u"b.txt"_s)}));
        // The thumbnail cannot be decoded, so the view records one false. The batch then aborts:
        // the hanging encoder is stopped, its output deleted, and b never starts.
        QCOMPARE(m_view.pictures, QList<bool>{false});
        QCOMPARE(m_view.messages, QStringList{u"非対応フォーマットが含まれていました。処理を中止します。"_s});
        QVERIFY(!QFile::exists(output(u"a.avi"_s)));
        QVERIFY(!QFile::exists(output(u"b.avi"_s)));
    }

    void stalePictureIsNeverShown()
    {
        QFile stale(m_programDir->filePath(u"_thumb.jpg"_s));
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("left by a run long ago");
        stale.close();
        // With no new thumbnail written, the old file at the picture path must not be taken for
        // this item's picture.
        QVERIFY(run({input(u"a.txt"_s, "thumb exit 1\n")}));
        QVERIFY(m_view.pictures.isEmpty());
        QVERIFY(m_view.messages.isEmpty());
        QVERIFY(QFile::exists(output(u"a.avi"_s)));
    }

    // The output folder holds second names (hard links) of an input: writing one would
    // overwrite the input through it.
    void hardLinkOfAnInputIsNeverWritten()
    {
        const QStringList inputs{input(u"clip.avi"_s, "encode write\n"),
                                 input(u"other.mp4"_s, "encode write\n")};
        QVERIFY(QDir().mkpath(m_work->filePath(u"out"_s)));
        // Both names in the output folder are hard links to the first input, clip.avi.
        for (const QString &link : {output(u"clip.avi"_s), output(u"other.avi"_s)}) {
            QCOMPARE(
                ::link(QFile::encodeName(inputs.first()).constData(), QFile::encodeName(link).constData()),
                0);
        }
        QVERIFY(run(inputs));
        // Neither input's content changes, because no output is written through a link.
        for (const QString &path : inputs)
            QCOMPARE(readAll(path), QByteArray("encode write\n"));
        // other.mp4 would produce other.avi, which is taken, so it gets the " (2)" name.
        // clip.avi's own output name leads back to its input, so that item fails, and the one
        // message names it.
        QVERIFY2(QFile::exists(output(u"other (2).avi"_s)), "the other input gets a name of its own");
        QCOMPARE(m_view.messages.size(), 1);
        QVERIFY2(m_view.messages.first().contains(u"clip.avi"_s), qPrintable(m_view.messages.first()));
    }

    // A thumbnail that takes longer than the conversion's start is still shown, for its item.
    void slowPictureIsShownForItsItem()
    {
        const QByteArray started = m_work->filePath(u"started"_s).toUtf8();
        const QByteArray shown = m_work->filePath(u"shown"_s).toUtf8();
        // The encoder touches "started" before the thumbnail step may write. The picture therefore
        // arrives after the conversion has begun, and the encoder then waits until the picture has
        // been shown and removed.
        QVERIFY(run({input(u"a.txt"_s, "encode write\nencode touch " + started + "\nencode await " + shown +
                                           "\nencode await-gone " + picture().toUtf8() + "\nthumb await " +
                                           started + "\nthumb write\nthumb touch " + shown + "\n")}));
        QCOMPARE(m_view.pictures, QList<bool>{true});
        QVERIFY(QFile::exists(output(u"a.avi"_s)));
        QVERIFY(m_view.messages.isEmpty());
    }

    // Still writing when its item's conversion ends: stopped, never shown, its file removed.
    void pictureStillGoingAtTheEndIsDropped()
    {
        // The encoder waits only until the picture file exists, then writes and ends while the
        // thumbnail step hangs. At the item's end the thumbnail is stopped, not shown, and its
        // file deleted.
        QVERIFY(run({input(u"a.txt"_s, "thumb write\nthumb hang\nencode await " + picture().toUtf8() +
                                           "\nencode write\n"),
                     input(u"b.txt"_s, "thumb exit 1\n")}));
        QVERIFY(m_view.pictures.isEmpty());
        QVERIFY(!QFile::exists(picture()));
        QVERIFY(QFile::exists(output(u"a.avi"_s)));
        QVERIFY(QFile::exists(output(u"b.avi"_s)));
    }

    // An input at the thumbnail's own path is converted and never removed.
    void inputAtThePicturePathStays()
    {
        // The input itself lives at the picture path. Its script makes the thumbnail step write
        // there, but the input must keep its content and no new name is made next to it.
        const QByteArray script = "thumb write\n";
        QFile file(picture());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(script);
        file.close();
        QVERIFY(run({picture()}));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), script);
        QVERIFY(QFile::exists(output(u"_thumb.avi"_s)));
        QVERIFY(!QFile::exists(m_programDir->filePath(u"_thumb (2).jpg"_s)));
    }

    // Several encoders at once, one failing: the others convert, and the lines reach the signals.
    void severalJobsWithRealProcesses()
    {
        // With three jobs at once, thumbnails are skipped; the test asserts this at the end.
        m_driver->setJobs(3);
        m_driver->setReadEncoderOutput(true);
        QSignalSpy errorLines(m_driver, &BatchDriver::itemErrorLine);
        QSignalSpy finished(m_driver, &BatchDriver::batchFinished);
        QStringList inputs;
        for (int i = 0; i < 7; ++i)
            inputs.append(
                input(u"in%1.txt"_s.arg(i), i == 2 ? "encode stderr broken input\nencode exit 1\n" : ""));
        EncodeSettings settings;
        settings.videoCodec = u"MJPEG"_s;
        settings.outputFolder = m_work->filePath(u"out"_s);
        // Started without a view, so results are read only from the two signal spies.
        QVERIFY(m_driver->start(inputs, settings));
        QVERIFY(QTest::qWaitFor([this] { return !m_driver->isRunning(); }, Patience));
        for (int i = 0; i < 7; ++i)
            QCOMPARE(QFile::exists(output(u"in%1.avi"_s.arg(i))), i != 2);
        QCOMPARE(finished.size(), 1);
        const auto summary = finished.constFirst().at(0).value<BatchSummary>();
        QCOMPARE(summary.converted, 6);
        QCOMPARE(summary.failures.size(), 1);
        QCOMPARE(summary.failures.constFirst().reason, u"broken input"_s);
        QCOMPARE(errorLines.size(), 1);
        // The error-line signal carries the item's index: 2, the failing input.
        QCOMPARE(errorLines.constFirst().at(0).toInt(), 2);
        QVERIFY2(!QFile::exists(picture()), "no pictures with several jobs");
    }

    // An output that cannot fit where it goes is stopped as soon as the encoder has named the
    // input's length (a run that would never end by itself here); the next input converts.
    void outputsThatCannotFit_data()
    {
        QTest::addColumn<QString>("place");
        QTest::addColumn<QByteArray>("length");
        QTest::addColumn<QString>("reason");
        // Both FAT rows expect the same reason. For the "fat-kind" row it comes only from the
        // platform's reported kind.
        const QString fat = u"FAT32 の 4 GB 上限を超えます"_s;
        QTest::newRow("FAT32 card") << u"fat32"_s << QByteArray("10:00:00.00") << fat;
        QTest::newRow("FAT kind from the platform") << u"fat-kind"_s << QByteArray("10:00:00.00") << fat;
        // The tmpfs row uses a shorter length of 10 minutes. Even that cannot fit the small disk,
        // while the FAT rows use 10 hours to exceed 4 GB.
        QTest::newRow("small disk") << u"tmpfs"_s << QByteArray("00:10:00.00")
                                    << u"保存先の空き容量が足りません"_s;
    }
    void outputsThatCannotFit()
    {
        QFETCH(QString, place);
        QFETCH(QByteArray, length);
        QFETCH(QString, reason);

        // Declared before the platform and the driver, so these objects are destroyed after them:
        // the mounts stay in place until the driver is gone.
        std::unique_ptr<CardVolume> card;
        std::unique_ptr<SmallDisk> disk;
        QString folder = m_work->filePath(u"out"_s);
        std::unique_ptr<LocalBatchPlatform> platform;
        if (place == u"fat32"_s) {
            card = std::make_unique<CardVolume>(CardVolume::Kind::Fat32);
            if (!card->isMounted())
                QSKIP(qPrintable(u"no FAT32 folder: "_s + card->whyNotMounted()));
            folder = card->path();
        } else if (place == u"tmpfs"_s) {
            disk = std::make_unique<SmallDisk>(256);
            if (!disk->isMounted())
                QSKIP(qPrintable(disk->whyNotMounted()));
            folder = disk->path();
        }
        if (place == u"fat-kind"_s)
            platform = std::make_unique<PlatformOfKind>(m_programDir->path(), OutputVolume::Kind::Fat);
        else
            platform = std::make_unique<LocalBatchPlatform>(m_programDir->path());
        // A driver of its own, because the platform differs per row. m_driver stays unused in this
        // test.
        BatchDriver driver(*platform, m_programDir->path());
        driver.setThumbnails(false);
        QSignalSpy finished(&driver, &BatchDriver::batchFinished);
        // Once the encoder reports the duration, it writes and then hangs. The size check, not the
        // encoder, must end the run.
        const QStringList inputs{
            input(u"long.txt"_s, "encode duration " + length + "\nencode write\nencode hang\n"),
            input(u"short.txt"_s)};
        EncodeSettings settings;
        settings.videoCodec = u"MJPEG"_s;
        settings.outputFolder = folder;
        QVERIFY(driver.start(inputs, settings));
        QVERIFY(finished.wait(Patience));
        const auto summary = finished.constFirst().at(0).value<BatchSummary>();
        QCOMPARE(summary.failures.size(), 1);
        QCOMPARE(summary.failures.constFirst().inputPath, inputs.first());
        QVERIFY2(summary.failures.constFirst().reason.contains(reason),
                 qPrintable(summary.failures.constFirst().reason));
        QCOMPARE(summary.converted, 1);
        // Only the short input's output remains, with no partial file from the stopped run.
        QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{u"short.avi"_s});
    }

    // Encoder runs start at a lower CPU and disk priority unless normal is asked for; read from
    // the running encoder itself.
    void encoderPriority_data()
    {
        QTest::addColumn<bool>("low");
        QTest::newRow("low, the default") << true;
        QTest::newRow("normal") << false;
    }
    void encoderPriority()
    {
        QFETCH(bool, low);
        // The low level is the platform's default, so only the normal row changes anything.
        if (!low)
            m_platform->setRunPriority(ProcessPriority::Level::Normal);
        m_driver->setThumbnails(false);
        const QString pidFile = m_work->filePath(u"pid"_s);
        const QString go = m_work->filePath(u"go"_s);
        // The encoder writes its pid to a file and then waits for the "go" file, so its priorities
        // can be read while it is still running.
        const QStringList inputs{input(u"a.txt"_s, "encode pid " + pidFile.toUtf8() + "\nencode await " +
                                                       go.toUtf8() + "\nencode write\n")};
        QSignalSpy finished(m_driver, &BatchDriver::batchFinished);
        EncodeSettings settings;
        settings.videoCodec = u"MJPEG"_s;
        settings.outputFolder = m_work->filePath(u"out"_s);
        QVERIFY(m_driver->start(inputs, settings));
        QTRY_VERIFY_WITH_TIMEOUT(QFile(pidFile).size() > 0, Patience);
        const qint64 pid = readAll(pidFile).toLongLong();
        const int nice = niceOf(pid);
        const long io = ioPriorityOf(pid);
        // Creating the "go" file releases the waiting encoder.
        QFile(go).open(QIODevice::WriteOnly);
        QVERIFY(finished.wait(Patience));

        errno = 0;
        const int ownNice = ::getpriority(PRIO_PROCESS, 0);
        const long ownIo = ioPriorityOf(::getpid());
        if (low) {
            // The nice value is never made lower than the test's own, so a test that already runs
            // with a higher nice passes its own value on.
            QCOMPARE(nice, std::max(ownNice, ProcessPriority::LowNice));
            // Class 3 is the idle I/O class. An encoder started from an idle-class process is not
            // checked for best effort.
            const bool idle = (ownIo >> 13) == 3;
            if (!idle) {
                QCOMPARE(io >> 13, 2L); // best effort
                // The low 13 bits hold the level within the class.
                QCOMPARE(io & 0x1FFF, long(ProcessPriority::LowIoLevel));
            }
        } else {
            QCOMPARE(nice, ownNice);
            // At normal priority the encoder keeps the test process's own nice value and I/O
            // priority.
            QCOMPARE(io, ownIo);
        }
        QVERIFY(QFile::exists(output(u"a.avi"_s)));
    }

    void stopAllDeletesWhatTheRunsWrote()
    {
        m_driver->setJobs(2);
        const QStringList inputs{input(u"a.txt"_s, "encode write\nencode hang\n"),
                                 input(u"b.txt"_s, "encode write\nencode hang\n"), input(u"c.txt"_s)};
        QSignalSpy finished(m_driver, &BatchDriver::batchFinished);
        EncodeSettings settings;
        settings.videoCodec = u"MJPEG"_s;
        settings.outputFolder = m_work->filePath(u"out"_s);
        QVERIFY(m_driver->start(inputs, settings));
        // Both jobs must have their partial files and at least one must have written data before
        // the stop, so there is real output to delete.
        QTRY_VERIFY_WITH_TIMEOUT(partials().size() == 2 && partialWritten(), Patience);
        // stopAll() ends the whole batch: both running items are killed, c never starts, and the
        // summary is marked interrupted.
        m_driver->stopAll();
        QVERIFY(finished.wait(Patience));
        QCOMPARE(partials(), QStringList());
        QVERIFY(!QFile::exists(output(u"a.avi"_s)));
        QVERIFY(!QFile::exists(output(u"b.avi"_s)));
        QVERIFY(!QFile::exists(output(u"c.avi"_s)));
        QVERIFY(finished.constFirst().at(0).value<BatchSummary>().interrupted);
    }

    // A link planted at an output's name is replaced by the output; what it leads to stays.
    void linkAtTheOutputNameIsReplaced()
    {
        const QString target = m_work->filePath(u"someone else's file"_s);
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("precious");
        file.close();
        QVERIFY(QDir().mkpath(m_work->filePath(u"out"_s)));
        // A symbolic link stands at the output's name and points to a file outside the output
        // folder.
        QVERIFY(QFile::link(target, output(u"a.avi"_s)));
        m_driver->setThumbnails(false);
        QVERIFY(run({input(u"a.txt"_s, "encode write\n")}));
        QCOMPARE(readAll(target), QByteArray("precious"));
        QVERIFY(!QFileInfo(output(u"a.avi"_s)).isSymLink());
        // AVI files begin with "RIFF", so the name now holds a real output, not the link's target.
        QVERIFY(readAll(output(u"a.avi"_s)).startsWith("RIFF"));
        QVERIFY(m_view.messages.isEmpty());
    }

    // The folder goes while the encoder writes: the run ends well, but its file is gone, and
    // the item is reported as what it is.
    void outputFolderRemovedMidRun()
    {
        const QByteArray gate = m_work->filePath(u"gate"_s).toUtf8();
        m_driver->setThumbnails(false);
        QSignalSpy finished(m_driver, &BatchDriver::batchFinished);
        QVERIFY(m_driver->start({input(u"a.txt"_s, "encode write\nencode await " + gate + "\n")},
                                settingsForOut(), m_view));
        QTRY_VERIFY_WITH_TIMEOUT(partialWritten(), Patience);
        // Removes the folder while the encoder is still waiting on the gate, after it has started
        // writing its partial file.
        QVERIFY(QDir(m_work->filePath(u"out"_s)).removeRecursively());
        // Creating the gate file lets the encoder exit normally. Saving the output then fails, and
        // the reason carries the system's error text.
        QFile(QString::fromUtf8(gate)).open(QIODevice::WriteOnly);
        QVERIFY(finished.wait(Patience));
        const auto summary = finished.constFirst().at(0).value<BatchSummary>();
        QCOMPARE(summary.converted, 0);
        QCOMPARE(summary.failures.size(), 1);
        QCOMPARE(summary.failures.constFirst().reason,
                 u"出力ファイルを保存できませんでした (No such file or directory)"_s);
        // The driver does not create the removed folder again.
        QVERIFY(!QFileInfo::exists(m_work->filePath(u"out"_s)));
    }

    // One file listed twice with two jobs: the second run waits for the first, and cancelling
    // it keeps the output the first finished.
    void sameFileTwiceWithTwoJobs()
    {
        const QByteArray gate = m_work->filePath(u"gate"_s).toUtf8();
        const QByteArray done = m_work->filePath(u"done"_s).toUtf8();
        // Each run writes and then hangs if "done" already exists. Otherwise it waits for the gate
        // and touches "done". The second run, started only after the first is done, therefore
        // hangs.
        const QString clip = input(u"a.txt"_s, "encode write\nencode hang-if " + done + "\nencode await " +
                                                   gate + "\nencode touch " + done + "\n");
        m_driver->setJobs(2);
        QSignalSpy finished(m_driver, &BatchDriver::batchFinished);
        QVERIFY(m_driver->start({clip, clip}, settingsForOut(), m_view));
        QTRY_VERIFY_WITH_TIMEOUT(partialWritten(), Patience);
        // One partial file while the gate is closed: the second run of the same input has not
        // started.
        QCOMPARE(partials().size(), 1);
        QFile(QString::fromUtf8(gate)).open(QIODevice::WriteOnly);
        // The first has its name; the second writes a file of its own and hangs.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(output(u"a.avi"_s)) && partialWritten(), Patience);
        const QByteArray first = readAll(output(u"a.avi"_s));
        m_driver->cancel();
        QVERIFY(finished.wait(Patience));
        // Cancelling the second run leaves the first run's finished output byte for byte.
        QCOMPARE(readAll(output(u"a.avi"_s)), first);
        QCOMPARE(partials(), QStringList());
        const auto summary = finished.constFirst().at(0).value<BatchSummary>();
        QCOMPARE(summary.converted, 1);
        QCOMPARE(summary.cancelled, 1);
    }

    // What runs that died left is removed by the next batch into the folder; a live run's file,
    // and everything else, stays.
    void leftoversOfDeadRunsAreRemoved()
    {
        QVERIFY(QDir().mkpath(m_work->filePath(u"out"_s)));
        // A process that has surely ended: a child that has been waited for.
        QProcess gone;
        // Started and then killed and waited for, so its pid surely belongs to no running process.
        gone.start(QStringLiteral(TEVARO_FAKE_ENCODER), {u"--hang"_s});
        QVERIFY(gone.waitForStarted(Patience));
        const qint64 deadPid = gone.processId();
        QVERIFY(deadPid > 0);
        gone.kill();
        QVERIFY(gone.waitForFinished(Patience));
        const QString tag = RunOwner::machineTag();
        const QString dead = OwnedNames::partialOutputName({tag, deadPid}, 1);
        // The parent of the test process is surely alive while the test runs, so a name built on
        // its pid stands for a live run.
        const QString live = OwnedNames::partialOutputName({tag, qint64(::getppid())}, 1);
        // Same dead pid, but under another machine's tag, so it cannot be judged dead from here.
        const QString foreign = OwnedNames::partialOutputName({u"00000000"_s, deadPid}, 1);
        // The last name has the partial prefix but not the owned form, so the driver must not
        // touch it.
        for (const QString &name : {dead, live, foreign, u".tevaro-partial-mine.avi"_s}) {
            QFile file(output(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        m_driver->setThumbnails(false);
        QVERIFY(run({input(u"a.txt"_s)}));
        // Only the dead run's file on this machine is removed; the batch's own output is set aside
        // before comparing.
        QStringList expected{live, foreign, u".tevaro-partial-mine.avi"_s};
        expected.sort();
        QStringList left = QDir(output(QString())).entryList(QDir::Files | QDir::Hidden);
        left.removeOne(u"a.avi"_s);
        left.sort();
        QCOMPARE(left, expected);
    }
};

QTEST_GUILESS_MAIN(TestBatchWithFakeEncoder)
#include "tst_batch_with_fake_encoder.moc"
