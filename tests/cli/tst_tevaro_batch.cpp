#include <cerrno>
#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "core/batch/batch_listing.h"
#include "core/settings/encode_settings.h"
#include "platform/encoder_lookup.h"
#include "platform/input_expansion.h"
#include "platform/local_batch_platform.h"
#include "support/card_volume.h"
#include "support/odd_names.h"
#include "support/run_traces.h"
#include "support/small_disk.h"

using namespace Qt::StringLiterals;

// tevaro-batch run as a user runs it: a portable program folder of its own, with the fake
// encoder or the real ffmpeg.
class TestTevaroBatch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void exitCodes_data();
    void exitCodes();
    void missingEncoderIsNamed();
    void encoderThatCannotRunIsNamed_data();
    void encoderThatCannotRunIsNamed();
    void failedJobDoesNotStopTheOthers();
    void memoryStaysFlat();
    void dryRunShowsTheRenderedCommandLines();
    void signalStopsRealRunAndDeletesPartialOutput_data();
    void signalStopsRealRunAndDeletesPartialOutput();
    void commandsReproduceTheBatch_data();
    void commandsReproduceTheBatch();
    void listedLinesFollowTheSourceMatrix_data();
    void listedLinesFollowTheSourceMatrix();
    void failedCommandLeavesNothing_data();
    void failedCommandLeavesNothing();
    void hostileNamesConvert();
    void oddNamesConvert();
    void oddNameThatCannotConvertIsNamed();
    void inputWithoutPictureFails();
    void neverWritesTheSettingsFile();
    void settingsFileThatIsAFifoIsNotRead_data();
    void settingsFileThatIsAFifoIsNotRead();
    void hostileOutputFolders_data();
    void hostileOutputFolders();
    void cardNamesAndSizes();
    void encoderPriority_data();
    void encoderPriority();
    void killsLeaveNothingUnderTheName_data();
    void killsLeaveNothingUnderTheName();
    void linkPlantedAtAnOutputName();
    void specialFilesAreSkipped();
    void sameFileNamedTwiceConvertsOnce();
    void cleanupTestCase();

private:
    QString m_ffmpeg;
    QString m_hostileBatch; // outputs of a plain batch over hostileNames(), made once
    std::unique_ptr<QTemporaryDir> m_hostileMedia;
};

namespace {

// A tiny clip with sound made by the encoder at path; false when it could not be made.
bool makeClip(const QString &ffmpeg, const QString &path)
{
    QProcess make;
    make.start(ffmpeg, {u"-nostdin"_s, u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                        u"testsrc=size=160x120:rate=10:duration=1"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                        u"sine=duration=1"_s, u"-shortest"_s, path});
    return make.waitForFinished(60000) && make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0;
}

struct Result
{
    int exitCode = -1;
    QByteArray out;
    QString err;
};

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(path));
    file.write(bytes);
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Program
{
public:
    /// withFake: the fake encoder as "ffmpeg" in the program folder.
    explicit Program(bool withFake)
    {
        QFile::copy(QStringLiteral(TEVARO_BATCH), exe());
        QFile::copy(QStringLiteral(TEVARO_PROFILE), m_dir.filePath(u"profile.txt"_s));
        if (withFake)
            QFile::link(QStringLiteral(TEVARO_FAKE_ENCODER), m_dir.filePath(EncoderLookup::programName()));
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(u"XDG_CONFIG_HOME"_s, m_dir.filePath(u"config"_s));
    }

    QString exe() const { return m_dir.filePath(u"tevaro-batch"_s); }
    QString path(const QString &name) const { return m_dir.filePath(name); }
    QProcessEnvironment &environment() { return m_environment; }
    const QProcessEnvironment &environment() const { return m_environment; }

    void start(QProcess &process, const QStringList &arguments) const
    {
        process.setProcessEnvironment(m_environment);
        process.setStandardInputFile(QProcess::nullDevice());
        process.start(exe(), arguments);
    }

    Result run(const QStringList &arguments) const
    {
        QProcess process;
        start(process, arguments);
        Result result;
        if (!process.waitForFinished(240000))
            return result;
        result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = process.readAllStandardOutput();
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }

private:
    QTemporaryDir m_dir;
    QProcessEnvironment m_environment;
};

// A concatenation list of clip, repeated: a conversion that lasts until it is stopped.
void writeList(const QString &path, const QString &clipName, int repeats)
{
    QByteArray list = "ffconcat version 1.0\n";
    for (int i = 0; i < repeats; ++i)
        list += "file '" + clipName.toUtf8() + "'\n";
    writeFile(path, list);
}

QStringList aviFiles(const QString &folder)
{
    QStringList names = QDir(folder).entryList({u"*.avi"_s}, QDir::Files);
    names.sort();
    return names;
}

} // namespace

void TestTevaroBatch::initTestCase()
{
    m_ffmpeg = QStandardPaths::findExecutable(u"ffmpeg"_s);
}

void TestTevaroBatch::exitCodes_data()
{
    QTest::addColumn<QStringList>("scripts"); // one input file per entry: "name=script"
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");      // -1: any failure (a signal may end the shell itself)
    QTest::addColumn<QStringList>("named"); // texts the error output must hold

    QTest::newRow("all converted") << QStringList{u"a.mp4="_s, u"b.mp4="_s} << QStringList{} << 0
                                   << QStringList{u"変換 2 / 2"_s};
    QTest::newRow("one fails, named with its reason")
        << QStringList{u"a.mp4="_s, u"b.mp4=encode stderr b.mp4: Invalid data found\nencode exit 1"_s}
        << QStringList{} << 1 << QStringList{u"b.mp4: b.mp4: Invalid data found"_s, u"失敗 1"_s};
    QTest::newRow("a crash fails") << QStringList{u"a.mp4=encode crash"_s} << QStringList{u"-q"_s} << 1
                                   << QStringList{u"a.mp4"_s};
    QTest::newRow("skip existing is success")
        << QStringList{u"a.mp4="_s, u"b.mp4="_s} << QStringList{u"--skip-existing"_s} << 0
        << QStringList{u"既存のためスキップ 1"_s, u"b.mp4 -> b.avi  出力先が既にあるため"_s};
    QTest::newRow("input that is its own output is skipped for safety")
        << QStringList{u"out/c.avi="_s, u"a.mp4="_s} << QStringList{} << 1
        << QStringList{u"安全のためスキップ 1"_s, u"c.avi"_s};
    QTest::newRow("unknown option") << QStringList{u"a.mp4="_s} << QStringList{u"--turbo"_s} << 2
                                    << QStringList{u"--turbo"_s, u"--help"_s};
    QTest::newRow("malformed value") << QStringList{u"a.mp4="_s} << QStringList{u"--fps"_s, u"x"_s} << 2
                                     << QStringList{u"--fps"_s};
    QTest::newRow("clamped value warns and runs")
        << QStringList{u"a.mp4="_s} << QStringList{u"--fps"_s, u"99"_s} << 0
        << QStringList{u"警告"_s, u"30"_s};
    QTest::newRow("unknown preset") << QStringList{u"a.mp4="_s} << QStringList{u"--preset"_s, u"99"_s} << 2
                                    << QStringList{u"99"_s};
    QTest::newRow("names nothing") << QStringList{} << QStringList{u"none.mp4"_s} << 1
                                   << QStringList{u"見つかりません: none.mp4"_s};
    QTest::newRow("one name of several missing")
        << QStringList{u"a.mp4="_s} << QStringList{u"none.mp4"_s} << 1
        << QStringList{u"見つかりません: none.mp4"_s, u"変換 1 / 1"_s};
    QTest::newRow("empty folder") << QStringList{u"empty/="_s} << QStringList{} << 2
                                  << QStringList{u"変換するファイルが見つかりません"_s};
}

void TestTevaroBatch::exitCodes()
{
    QFETCH(QStringList, scripts);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QStringList, named);

    Program program(true);
    QTemporaryDir media;
    const QString out = media.filePath(u"out"_s);
    QStringList arguments = options + QStringList{u"-o"_s, out};
    for (const QString &entry : std::as_const(scripts)) {
        const QString name = entry.section(u'=', 0, 0);
        if (name.endsWith(u'/'))
            QDir().mkpath(media.filePath(name));
        else
            writeFile(media.filePath(name), entry.section(u'=', 1).toUtf8());
        arguments.append(media.filePath(name));
    }
    // One output already there, for the skip.
    writeFile(media.filePath(u"out/b.avi"_s), "old");

    const Result result = program.run(arguments);
    QVERIFY2(result.exitCode == exitCode, qPrintable(result.err));
    for (const QString &text : std::as_const(named))
        QVERIFY2(result.err.contains(text), qPrintable(result.err));
    if (options.contains(u"--skip-existing"_s))
        QCOMPARE(readFile(media.filePath(u"out/b.avi"_s)), QByteArray("old"));
}

void TestTevaroBatch::missingEncoderIsNamed()
{
    Program program(false);
    QTemporaryDir media;
    QTemporaryDir emptyPath;
    program.environment().insert(u"PATH"_s, emptyPath.path());
    writeFile(media.filePath(u"a.mp4"_s), "");
    const Result result = program.run({u"-o"_s, media.filePath(u"out"_s), media.filePath(u"a.mp4"_s)});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(EncoderLookup::programName()), qPrintable(result.err));
    QVERIFY2(result.err.contains(QFileInfo(program.exe()).path()), qPrintable(result.err));
}

void TestTevaroBatch::encoderThatCannotRunIsNamed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // the system's words, after the file tried
    QTest::newRow("not executable") << u"mode 644"_s << u"Permission denied"_s;
    QTest::newRow("not a program") << u"garbage"_s << u"Exec format error"_s;
}

// An encoder in the program's folder that cannot run: the message names the very file, not
// only the places searched, and says why.
void TestTevaroBatch::encoderThatCannotRunIsNamed()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    Program program(false);
    const QString encoder = program.path(EncoderLookup::programName());
    if (kind == u"garbage"_s) {
        writeFile(encoder, QByteArray("\x7F"
                                      "ELF not really a program"));
        QVERIFY(QFile::setPermissions(encoder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    } else {
        QVERIFY(QFile::copy(QStringLiteral(TEVARO_FAKE_ENCODER), encoder));
        QVERIFY(QFile::setPermissions(encoder, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                   QFile::ReadOther));
    }
    QTemporaryDir media;
    QTemporaryDir emptyPath;
    program.environment().insert(u"PATH"_s, emptyPath.path());
    writeFile(media.filePath(u"a.mp4"_s), "");
    writeFile(media.filePath(u"b.mp4"_s), "");
    const Result result = program.run(
        {u"-o"_s, media.filePath(u"out"_s), media.filePath(u"a.mp4"_s), media.filePath(u"b.mp4"_s)});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(u"起動しようとしたファイル: "_s + encoder), qPrintable(result.err));
    QVERIFY2(result.err.contains(reason), qPrintable(result.err));
    QCOMPARE(readFile(media.filePath(u"a.mp4"_s)), QByteArray());
    QCOMPARE(aviFiles(media.filePath(u"out"_s)), QStringList());
}

void TestTevaroBatch::failedJobDoesNotStopTheOthers()
{
    // Two jobs: while one input hangs, the others pass through the second job; SIGTERM then ends
    // the hung run, and its output goes.
    Program program(true);
    QTemporaryDir media;
    const QString out = media.filePath(u"out"_s);
    writeFile(media.filePath(u"a.mp4"_s), "encode write\nencode hang\n");
    writeFile(media.filePath(u"b.mp4"_s), "encode stderr broken input\nencode exit 1\n");
    writeFile(media.filePath(u"c.mp4"_s), "");
    writeFile(media.filePath(u"C.mov"_s), "");
    writeFile(media.filePath(u"sub/c.mp4"_s), "");
    QStringList arguments{u"--jobs"_s, u"2"_s, u"-o"_s, out};
    for (const QString &name : {u"a.mp4"_s, u"b.mp4"_s, u"c.mp4"_s, u"C.mov"_s, u"sub/c.mp4"_s})
        arguments.append(media.filePath(name));
    QProcess process;
    program.start(process, arguments);
    QVERIFY(process.waitForStarted());
    // Every other file has finished (a line each) while the hung run goes on.
    QByteArray errors;
    QTRY_VERIFY_WITH_TIMEOUT((errors += process.readAllStandardError()).count("変換しました") == 3, 60000);
    QVERIFY(process.state() == QProcess::Running);
    QVERIFY2(!QFile::exists(out + u"/a.avi"_s), "a run still going has no output name");
    QCOMPARE(partialsIn(out).size(), 1);
    ::kill(pid_t(process.processId()), SIGTERM);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 143);
    // The planned names: one per input, a later twin numbered; the hung run's output deleted.
    QCOMPARE(aviFiles(out), (QStringList{u"C.avi"_s, u"c (2).avi"_s, u"c.avi"_s}));
    QCOMPARE(partialsIn(out), QStringList());
    const QString err = QString::fromUtf8(errors + process.readAllStandardError());
    QVERIFY2(err.contains(u"b.mp4: broken input"_s), qPrintable(err));
}

void TestTevaroBatch::memoryStaysFlat()
{
#ifdef TEVARO_SANITIZED_BUILD
    QSKIP("AddressSanitizer keeps freed memory in its quarantine; the plain build measures this");
#endif
    Program program(true);
    QTemporaryDir media;
    const int count = 1000;
    for (int i = 0; i < count; ++i)
        writeFile(media.filePath(u"in/clip %1.mp4"_s.arg(i, 4, 10, QChar(u'0'))), "");
    QProcess process;
    program.start(process, {u"--jobs"_s, u"4"_s, u"-o"_s, media.filePath(u"out"_s), media.filePath(u"in"_s)});
    QVERIFY(process.waitForStarted());
    const QString status = u"/proc/%1/status"_s.arg(process.processId());

    // The resident size when a tenth of the batch is done, and its largest value after that.
    qint64 early = -1;
    qint64 late = -1;
    int finishedLines = 0;
    QByteArray errors;
    QTimer sampler;
    connect(&sampler, &QTimer::timeout, this, [&] {
        errors += process.readAllStandardError();
        finishedLines = int(errors.count("変換しました"));
        const QByteArray text = readFile(status);
        const qsizetype at = text.indexOf("VmRSS:");
        if (at < 0)
            return;
        const qint64 kb =
            text.mid(at + 6, text.indexOf('\n', at) - at - 6).trimmed().split(' ').first().toLongLong();
        if (finishedLines >= count / 10 && early < 0)
            early = kb;
        else if (early >= 0)
            late = std::max(late, kb);
    });
    sampler.start(20);
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(process.state() == QProcess::NotRunning, 240000);
    sampler.stop();
    QCOMPARE(process.exitCode(), 0);
    QCOMPARE(aviFiles(media.filePath(u"out"_s)).size(), count);
    QVERIFY(early > 0);
    if (late > 0)
        QVERIFY2(late <= early + 4096, qPrintable(u"%1 KB then %2 KB"_s.arg(early).arg(late)));
}

void TestTevaroBatch::dryRunShowsTheRenderedCommandLines()
{
    Program program(true);
    QTemporaryDir media;
    for (const QString &name : {u"x.mp4"_s, u"x.mov"_s, u"sub/y z.mkv"_s})
        writeFile(media.filePath(name), "");
    const QString out = media.filePath(u"out"_s);
    const Result result = program.run({u"--dry-run"_s, u"--size=720x480"_s, u"--fps=24"_s,
                                       u"--sample-rate=24000"_s, u"-o"_s, out, media.path()});
    QCOMPARE(result.exitCode, 0);
    QVERIFY(!QFileInfo::exists(out)); // nothing made, nothing converted

    EncodeSettings settings;
    settings.frameSize = FrameSize::Wide;
    settings.videoCodec = u"MJPEG"_s;
    settings.frameRate = 24;
    settings.sampleRate = SampleRate::Hz24000;
    settings.outputFolder = out;
    LocalBatchPlatform platform(QFileInfo(program.exe()).path());
    const QString encoder = platform.findEncoder().program();
    QStringList expected;
    for (const BatchListing::Line &line :
         BatchListing::plan(expandInputs({media.path()}), settings, false, platform))
        expected.append(BatchListing::dryRunLine(encoder, settings, line.item));
    QCOMPARE(QString::fromUtf8(result.out).split(u'\n', Qt::SkipEmptyParts), expected);
    QCOMPARE(expected.size(), 4); // the subfolder is an entry too, as in the window
    QVERIFY(expected.filter(u"/out/x (2).avi\""_s).size() == 1);
}

void TestTevaroBatch::signalStopsRealRunAndDeletesPartialOutput_data()
{
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("wholeGroup"); // as a terminal sends it: to the encoder too
    QTest::addColumn<int>("exitCode");
    QTest::newRow("SIGINT") << int(SIGINT) << false << 130;
    QTest::newRow("Ctrl+C on a terminal") << int(SIGINT) << true << 130;
    QTest::newRow("SIGTERM") << int(SIGTERM) << false << 143;
    QTest::newRow("closed terminal (SIGHUP)") << int(SIGHUP) << true << 129;
    QTest::newRow("SIGQUIT") << int(SIGQUIT) << false << 131;
}

void TestTevaroBatch::signalStopsRealRunAndDeletesPartialOutput()
{
    QFETCH(int, signalNumber);
    QFETCH(bool, wholeGroup);
    QFETCH(int, exitCode);
    if (m_ffmpeg.isEmpty())
        QSKIP("ffmpeg is missing");

    Program program(false);
    QTemporaryDir media;
    const QString input = media.filePath(u"long clip.mp4"_s);
    QProcess make;
    make.start(m_ffmpeg,
               {u"-nostdin"_s, u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                u"testsrc=size=320x240:rate=25:duration=120"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                u"sine=duration=120"_s, u"-c:v"_s, u"mpeg4"_s, u"-q:v"_s, u"31"_s, u"-shortest"_s, input});
    QVERIFY(make.waitForFinished(240000));
    QCOMPARE(make.exitCode(), 0);
    const QByteArray before = readFile(input);

    const QString output = media.filePath(u"out/long clip.avi"_s);
    QProcess process;
    // A process group of its own, as a terminal gives a command; the test stays out of it.
    process.setChildProcessModifier([] { ::setpgid(0, 0); });
    program.start(process, {u"-o"_s, media.filePath(u"out"_s), input});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(partialSize(media.filePath(u"out"_s)) > 0, 120000);
    QVERIFY(process.state() == QProcess::Running);
    const pid_t pid = pid_t(process.processId());
    ::kill(wholeGroup ? -pid : pid, signalNumber);
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), exitCode);
    QVERIFY(!QFileInfo::exists(output));
    QCOMPARE(partialsIn(media.filePath(u"out"_s)), QStringList());
    QCOMPARE(readFile(input), before);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(err.contains(u"中断"_s), qPrintable(err));
}

namespace {

// A tiny clip made by the encoder; empty when it could not be made.
QByteArray tinyClip(const QString &ffmpeg, const QString &folder)
{
    const QString clip = folder + u"/clip.mp4"_s;
    return makeClip(ffmpeg, clip) ? readFile(clip) : QByteArray();
}

// Removes a folder of the test's own whose names QDir cannot reach (bytes that are no UTF-8).
void removeTree(QTemporaryDir &folder)
{
    QProcess remove;
    remove.start(u"rm"_s, {u"-rf"_s, u"--"_s, folder.path()});
    remove.waitForFinished(60000);
}

// Names that a shell line must carry exactly: every kind of quote and shell sign, control
// characters that would break or hide a line, non-ASCII text, bytes that are no UTF-8, and
// names the encoder would read as an option or a protocol.
QList<QByteArray> hostileNames()
{
    return {"a b.mp4",       "\"q\" 'r'.mp4",   "$HOME ${x} $(id).mp4",
            "`id`.mp4",      "line\nbreak.mp4", "two\n\nbreaks\n.mp4",
            "tab\there.mp4", "cr\rhere.mp4",    "esc\x1b[31mred.mp4",
            "del\x7f.mp4",   "動画 ソース.mp4", "-y.mp4",
            "http:x.mp4",    "pipe:0.mp4",      "100%d.mp4",
            "*?[a].mp4",     ShiftJisName,      InvalidName};
}

// Every entry of a folder, hidden ones too, with the bytes of each file.
QMap<QByteArray, QByteArray> folderContent(const QString &folder)
{
    QMap<QByteArray, QByteArray> content;
    QDirIterator entries(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (entries.hasNext()) {
        const QString path = entries.next();
        content.insert(FileNames::encodeFileName(entries.fileName()), readExact(path));
    }
    return content;
}

} // namespace

void TestTevaroBatch::commandsReproduceTheBatch_data()
{
    QTest::addColumn<QString>("shell");
    QTest::addColumn<bool>("script"); // the whole output as one script, else one shell per line

    // Debian's sh (dash) and bash, as xargs and GNU parallel's nodes run a line, and as a script.
    QTest::newRow("dash, one line each") << u"dash"_s << false;
    QTest::newRow("bash, one line each") << u"bash"_s << false;
    QTest::newRow("dash, one script") << u"dash"_s << true;
}

void TestTevaroBatch::commandsReproduceTheBatch()
{
    QFETCH(QString, shell);
    QFETCH(bool, script);
    if (m_ffmpeg.isEmpty())
        QSKIP("ffmpeg is missing");
    if (QStandardPaths::findExecutable(shell).isEmpty())
        QSKIP("the shell is missing");
    Program program(false);
    if (!m_hostileMedia) {
        m_hostileMedia = std::make_unique<QTemporaryDir>();
        const QByteArray clip = tinyClip(m_ffmpeg, m_hostileMedia->path());
        QVERIFY(!clip.isEmpty());
        QVERIFY(QDir().mkpath(m_hostileMedia->filePath(u"in"_s)));
        for (const QByteArray &name : hostileNames())
            QVERIFY2(writeExact(oddPath(m_hostileMedia->filePath(u"in"_s), name), clip), name.constData());
        const QString byBatch = m_hostileMedia->filePath(u"batch"_s);
        const Result batch = program.run({u"-q"_s, u"-o"_s, byBatch, m_hostileMedia->filePath(u"in"_s)});
        QVERIFY2(batch.exitCode == 0, qPrintable(batch.err));
        m_hostileBatch = byBatch;
    }
    const QMap<QByteArray, QByteArray> expected = folderContent(m_hostileBatch);
    QCOMPARE(expected.size(), hostileNames().size());

    QTemporaryDir work;
    const QString byShell = work.filePath(u"shell"_s);
    const Result commands =
        program.run({u"--commands"_s, u"-o"_s, byShell, m_hostileMedia->filePath(u"in"_s)});
    QVERIFY2(commands.exitCode == 0, qPrintable(commands.err));
    // One line per input, whatever the names hold, and the encoder each machine finds itself.
    QCOMPARE(commands.out.count('\n'), hostileNames().size());
    QVERIFY(!commands.out.contains('\r'));
    QVERIFY(!commands.out.contains(m_ffmpeg.toUtf8()));

    QProcess run;
    run.setWorkingDirectory(work.path());
    run.setStandardOutputFile(QProcess::nullDevice());
    if (script) {
        writeFile(work.filePath(u"commands.sh"_s), commands.out);
        run.setStandardInputFile(QProcess::nullDevice());
        run.start(shell, {work.filePath(u"commands.sh"_s)});
    } else {
        run.start(u"xargs"_s, {u"-d"_s, u"\\n"_s, u"-n"_s, u"1"_s, u"-P"_s, u"2"_s, shell, u"-c"_s});
        QVERIFY(run.waitForStarted());
        run.write(commands.out);
        run.closeWriteChannel();
    }
    QVERIFY(run.waitForFinished(240000));
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
             run.readAllStandardError().right(2000).constData());
    // The very same files, byte for byte, and nothing else (no temporary file left).
    const QMap<QByteArray, QByteArray> made = folderContent(byShell);
    QCOMPARE(made.keys(), expected.keys());
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        QVERIFY2(made.value(it.key()) == it.value(), it.key().constData());
}

void TestTevaroBatch::listedLinesFollowTheSourceMatrix_data()
{
    QTest::addColumn<QString>("picture");  // the clip's lavfi source
    QTest::addColumn<QStringList>("tags"); // the encoder's options that tag its colours
    QTest::addColumn<bool>("withProber");
    QTest::addColumn<bool>("throughZimg"); // the listed line names the matrix to zimg

    const QString hd = u"testsrc=size=1280x720:rate=2:duration=1"_s;
    const QString small = u"testsrc=size=160x120:rate=10:duration=1"_s;
    const QStringList bt709{u"-colorspace"_s, u"bt709"_s,      u"-color_primaries"_s,
                            u"bt709"_s,       u"-color_trc"_s, u"bt709"_s};
    QTest::newRow("HD without a tag") << hd << QStringList{} << true << true;
    QTest::newRow("small BT.709") << small << bt709 << true << true;
    QTest::newRow("small without a tag") << small << QStringList{} << true << false;
    // Without the prober the lines stay the first run's, and the listing says so.
    QTest::newRow("HD without a tag, no prober") << hd << QStringList{} << false << false;
}

void TestTevaroBatch::listedLinesFollowTheSourceMatrix()
{
    QFETCH(QString, picture);
    QFETCH(QStringList, tags);
    QFETCH(bool, withProber);
    QFETCH(bool, throughZimg);
    if (m_ffmpeg.isEmpty())
        QSKIP("ffmpeg is missing");
    if (withProber && QStandardPaths::findExecutable(u"ffprobe"_s).isEmpty())
        QSKIP("ffprobe is missing");
    QTemporaryDir work;
    const QString clip = work.filePath(u"clip.mp4"_s);
    QProcess make;
    make.start(m_ffmpeg, QStringList{u"-nostdin"_s, u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                                     picture, u"-pix_fmt"_s, u"yuv420p"_s} +
                             tags + QStringList{clip});
    QVERIFY(make.waitForFinished(60000) && make.exitStatus() == QProcess::NormalExit && make.exitCode() == 0);

    Program program(false);
    if (!withProber) {
        // A PATH of the encoder alone.
        const QString bin = work.filePath(u"bin"_s);
        QVERIFY(QDir().mkpath(bin));
        QVERIFY(QFile::link(m_ffmpeg, bin + u"/ffmpeg"_s));
        program.environment().insert(u"PATH"_s, bin);
    }
    const Result dryRun = program.run({u"--dry-run"_s, u"-o"_s, work.filePath(u"dry"_s), clip});
    QVERIFY2(dryRun.exitCode == 0, qPrintable(dryRun.err));
    QCOMPARE(dryRun.out.count('\n'), 1);
    QCOMPARE(dryRun.out.contains(":min=709:"), throughZimg);
    QCOMPARE(dryRun.err.contains(u"ffprobe"_s), !withProber);

    const QString byShell = work.filePath(u"shell"_s);
    const Result commands = program.run({u"--commands"_s, u"-o"_s, byShell, clip});
    QVERIFY2(commands.exitCode == 0, qPrintable(commands.err));
    QCOMPARE(commands.out.count('\n'), 1);
    QCOMPARE(commands.out.contains(":min=709:"), throughZimg);
    QCOMPARE(commands.err.contains(u"ffprobe"_s), !withProber);
    if (!withProber)
        return;

    // The line run by a shell makes the batch's very file.
    QProcess run;
    run.setProcessEnvironment(program.environment());
    run.setWorkingDirectory(work.path());
    run.setStandardOutputFile(QProcess::nullDevice());
    run.start(u"sh"_s, {u"-c"_s, QString::fromUtf8(commands.out)});
    QVERIFY(run.waitForFinished(240000));
    QVERIFY2(run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0,
             run.readAllStandardError().right(2000).constData());
    const QString byBatch = work.filePath(u"batch"_s);
    const Result batch = program.run({u"-q"_s, u"-o"_s, byBatch, clip});
    QVERIFY2(batch.exitCode == 0, qPrintable(batch.err));
    const QByteArray expected = readFile(byBatch + u"/clip.avi"_s);
    QVERIFY(!expected.isEmpty());
    QVERIFY(readFile(byShell + u"/clip.avi"_s) == expected);
}

void TestTevaroBatch::failedCommandLeavesNothing_data()
{
    QTest::addColumn<QString>("shell");
    QTest::addColumn<QByteArray>("script");   // what the fake encoder does
    QTest::addColumn<bool>("terminate");      // the line's process group gets SIGTERM mid-run
    QTest::addColumn<bool>("folderInTheWay"); // a folder stands at the output's name
    QTest::addColumn<int>("exitCode");        // -1: any failure (a signal may end the shell itself)

    for (const QString &shell : {u"dash"_s, u"bash"_s}) {
        const QByteArray name = shell.toLatin1();
        QTest::addRow("%s, encoder fails", name.constData())
            << shell << QByteArray("encode write\nencode exit 3\n") << false << false << 3;
        QTest::addRow("%s, encoder crashes", name.constData())
            << shell << QByteArray("encode write\nencode crash\n") << false << false << -1;
        QTest::addRow("%s, terminated", name.constData())
            << shell << QByteArray("encode write\nencode touch %MARK%\nencode hang\n") << true << false << -1;
        QTest::addRow("%s, a folder at the output's name", name.constData())
            << shell << QByteArray("encode write\n") << false << true << 1;
    }
}

// A line whose run does not succeed leaves no file, neither under the output's name nor a
// temporary one, and says so by its exit status.
void TestTevaroBatch::failedCommandLeavesNothing()
{
    QFETCH(QString, shell);
    QFETCH(QByteArray, script);
    QFETCH(bool, terminate);
    QFETCH(bool, folderInTheWay);
    QFETCH(int, exitCode);
    if (QStandardPaths::findExecutable(shell).isEmpty())
        QSKIP("the shell is missing");

    // The program folder holds a fake encoder; the line must run the one on the PATH instead.
    Program program(true);
    QTemporaryDir work;
    const QString bin = work.filePath(u"bin"_s);
    QVERIFY(QDir().mkpath(bin));
    QVERIFY(QFile::link(QStringLiteral(TEVARO_FAKE_ENCODER), bin + u"/ffmpeg"_s));
    const QString mark = work.filePath(u"running"_s);
    const QString input = work.filePath(u"in/it's.mp4"_s);
    writeFile(input, QByteArray(script).replace("%MARK%", mark.toUtf8()));
    const QString out = work.filePath(u"out"_s);
    const Result commands = program.run({u"--commands"_s, u"-o"_s, out, input});
    QCOMPARE(commands.exitCode, 0);
    QVERIFY(!commands.out.contains(program.path(u"ffmpeg"_s).toUtf8()));
    if (folderInTheWay)
        QVERIFY(QDir().mkpath(out + u"/it's.avi/inside"_s));

    QProcess run;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"PATH"_s, bin + u':' + environment.value(u"PATH"_s));
    run.setProcessEnvironment(environment);
    run.setStandardInputFile(QProcess::nullDevice());
    // A group of its own, as GNU parallel gives each job, so that a signal reaches the whole job.
    run.setChildProcessModifier([] { ::setpgid(0, 0); });
    run.start(shell, {u"-c"_s, QString::fromUtf8(commands.out.trimmed())});
    QVERIFY(run.waitForStarted());
    if (terminate) {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(mark), 60000);
        QCOMPARE(::kill(-pid_t(run.processId()), SIGTERM), 0);
    }
    QVERIFY(run.waitForFinished(60000));
    const bool succeeded = run.exitStatus() == QProcess::NormalExit && run.exitCode() == 0;
    if (exitCode >= 0)
        QCOMPARE(run.exitCode(), exitCode);
    QVERIFY(!succeeded);
    // The line's own shell ends before its subshell has cleaned up after a signal.
    const QStringList left = folderInTheWay ? QStringList{u"it's.avi"_s} : QStringList();
    QTRY_COMPARE_WITH_TIMEOUT(
        QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System), left,
        30000);
    if (folderInTheWay)
        QCOMPARE(QDir(out + u"/it's.avi"_s).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList{u"inside"_s});
}

void TestTevaroBatch::hostileNamesConvert()
{
    if (m_ffmpeg.isEmpty())
        QSKIP("ffmpeg is missing");
    Program program(false);
    QTemporaryDir media;
    const QString clip = media.filePath(u"clip.mp4"_s);
    QVERIFY(makeClip(m_ffmpeg, clip));
    const QStringList names{u"a b.mp4"_s,         u"\"q\" 'r'.mp4"_s,   u"$HOME.mp4"_s, u"`id`.mp4"_s,
                            u"line\nbreak.mp4"_s, u"動画 ソース.mp4"_s, u"-y.mp4"_s,    u"http:x.mp4"_s,
                            u"pipe:0.mp4"_s,      u"100%d.mp4"_s};
    QStringList expected;
    for (const QString &name : names) {
        QVERIFY(
            QFile::copy(clip, media.filePath(u"in/"_s + name)) ||
            (QDir().mkpath(media.filePath(u"in"_s)) && QFile::copy(clip, media.filePath(u"in/"_s + name))));
        expected.append(name.left(name.size() - 4) + u".avi"_s);
    }
    expected.sort();
    const QString out = media.filePath(u"out"_s);
    const Result result = program.run({u"-o"_s, out, media.filePath(u"in"_s)});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(aviFiles(out), expected);
    for (const QString &name : expected)
        QVERIFY2(QFileInfo(out + u'/' + name).size() > 1000, qPrintable(name));
}

namespace {

// A shell word that printf turns back into exactly these bytes.
QString printfWord(const QByteArray &bytes)
{
    QString escaped;
    for (const char byte : bytes)
        escaped += u"\\%1"_s.arg(uint(uchar(byte)), 3, 8, QChar(u'0'));
    return u"\"$(printf '"_s + escaped + u"')\""_s;
}

// Runs the program with arguments of the bytes the paths stand for, through a shell: a process
// started by Qt could not carry them.
Result runWithBytes(const Program &program, const QStringList &arguments)
{
    QString script = u"exec \"$0\""_s;
    for (const QString &argument : arguments)
        script += u' ' + printfWord(FileNames::encodeFileName(argument));
    QProcess shell;
    shell.setProcessEnvironment(program.environment());
    shell.setStandardInputFile(QProcess::nullDevice());
    shell.start(u"sh"_s, {u"-c"_s, script, program.exe()});
    Result result;
    if (!shell.waitForFinished(240000))
        return result;
    result.exitCode = shell.exitStatus() == QProcess::NormalExit ? shell.exitCode() : -1;
    result.out = shell.readAllStandardOutput();
    result.err = QString::fromUtf8(shell.readAllStandardError());
    return result;
}

} // namespace

// Names that are not valid UTF-8, from a folder's search and as arguments of their own bytes,
// convert to outputs with readable names; the printed commands, run by a shell, do the same.
void TestTevaroBatch::oddNamesConvert()
{
    if (m_ffmpeg.isEmpty())
        QSKIP("ffmpeg is missing");
    Program program(false);
    QTemporaryDir media;
    const QByteArray clip = tinyClip(m_ffmpeg, media.path());
    QVERIFY(!clip.isEmpty());
    const QString in = media.filePath(u"in"_s);
    QVERIFY(QDir().mkpath(in));
    const QStringList inputs{oddPath(in, ShiftJisName), oddPath(in, InvalidName)};
    for (const QString &input : inputs)
        QVERIFY(writeExact(input, clip));
    const QStringList expected{u"a\\xFF.avi"_s, u"標準.avi"_s};

    const QString byFolder = media.filePath(u"folder"_s);
    const Result searched = program.run({u"-o"_s, byFolder, in});
    QVERIFY2(searched.exitCode == 0, qPrintable(searched.err));
    QCOMPARE(aviFiles(byFolder), expected);
    QVERIFY2(searched.err.contains(u"標準.mp4 -> 標準.avi"_s), qPrintable(searched.err));
    for (const QString &name : expected) {
        const QByteArray avi = readFile(byFolder + u'/' + name);
        QVERIFY2(avi.size() > 1000 && avi.startsWith("RIFF") && avi.mid(8, 4) == "AVI ", qPrintable(name));
    }

    // Arguments handed over as bytes, the way a shell passes them on.
    const QString byArguments = media.filePath(u"arguments"_s);
    const Result named = runWithBytes(program, QStringList{u"-q"_s, u"-o"_s, byArguments} + inputs);
    QVERIFY2(named.exitCode == 0, qPrintable(named.err));
    QCOMPARE(aviFiles(byArguments), expected);

    // The dry run prints the files' own bytes.
    const Result dry = program.run({u"--dry-run"_s, u"-o"_s, byFolder, in});
    QCOMPARE(dry.exitCode, 0);
    for (const QString &input : inputs)
        QVERIFY(dry.out.contains(QByteArray('"' + FileNames::encodeFileName(input) + '"')));

    const QString byShell = media.filePath(u"shell"_s);
    const Result commands = program.run({u"--commands"_s, u"-o"_s, byShell, in});
    QCOMPARE(commands.exitCode, 0);
    const QString script = media.filePath(u"commands.sh"_s);
    writeFile(script, commands.out);
    QProcess run;
    run.start(u"sh"_s, {script});
    QVERIFY(run.waitForFinished(120000));
    QVERIFY2(run.exitCode() == 0, run.readAllStandardError().constData());
    QCOMPARE(aviFiles(byShell), expected);
    for (const QString &name : expected) {
        QCOMPARE(readFile(byShell + u'/' + name), readFile(byFolder + u'/' + name));
        QCOMPARE(readFile(byArguments + u'/' + name), readFile(byFolder + u'/' + name));
    }
    for (const QString &input : inputs)
        QCOMPARE(readExact(input), clip);
    removeTree(media);
}

// What the encoder refuses is named readably at the end, and left as it was.
void TestTevaroBatch::oddNameThatCannotConvertIsNamed()
{
    if (m_ffmpeg.isEmpty())
        QSKIP("ffmpeg is missing");
    Program program(false);
    QTemporaryDir media;
    const QString input = oddPath(media.path(), ShiftJisName);
    QVERIFY(writeExact(input, "not a video"));
    const Result result = runWithBytes(program, {u"-q"_s, u"-o"_s, media.filePath(u"out"_s), input});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(u"失敗 1"_s) && result.err.contains(u"\n標準.mp4: "_s),
             qPrintable(result.err));
    QCOMPARE(readExact(input), "not a video"_ba);
}

// A file of sound only is no conversion: it is named with its reason, counts as failed in the
// summary and the exit code, and leaves nothing in the folder.
void TestTevaroBatch::inputWithoutPictureFails()
{
    if (m_ffmpeg.isEmpty())
        QSKIP("ffmpeg is missing");
    Program program(false);
    QTemporaryDir media;
    const QString song = media.filePath(u"in/song.wav"_s);
    const QString clip = media.filePath(u"in/clip.mp4"_s);
    QDir().mkpath(media.filePath(u"in"_s));
    QProcess make;
    make.start(m_ffmpeg, {u"-nostdin"_s, u"-v"_s, u"error"_s, u"-f"_s, u"lavfi"_s, u"-i"_s,
                          u"sine=duration=0.5"_s, song});
    QVERIFY(make.waitForFinished(60000) && make.exitCode() == 0);
    QVERIFY(makeClip(m_ffmpeg, clip));
    const QString out = media.filePath(u"out"_s);
    const Result result = program.run({u"-q"_s, u"-o"_s, out, song, clip});
    QCOMPARE(result.exitCode, 1);
    QVERIFY2(result.err.contains(u"失敗 1"_s) && result.err.contains(u"\nsong.wav: 映像がありません"_s),
             qPrintable(result.err));
    QCOMPARE(QDir(out).entryList(QDir::Files | QDir::Hidden), QStringList{u"clip.avi"_s});
}

void TestTevaroBatch::neverWritesTheSettingsFile()
{
    Program program(true);
    QTemporaryDir media;
    writeFile(media.filePath(u"a.mp4"_s), "");
    const QByteArray ini = "[SET]\r\nM_LEFT=5\r\n[SET1]\r\nC0=3\r\nC1=12\r\n[SET2]\r\nC11="_ba +
                           media.filePath(u"saved"_s).toUtf8() + "\r\n";
    writeFile(program.path(u"Tevaro.ini"_s), ini);
    const Result result = program.run({media.filePath(u"a.mp4"_s)});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    // The window's last folder is used, and the file stays as it was.
    QVERIFY(QFileInfo::exists(media.filePath(u"saved/a.avi"_s)));
    QCOMPARE(readFile(program.path(u"Tevaro.ini"_s)), ini);
}

void TestTevaroBatch::settingsFileThatIsAFifoIsNotRead_data()
{
    QTest::addColumn<bool>("linked");
    QTest::newRow("a FIFO") << false;
    QTest::newRow("a link to a FIFO") << true;
}

// Opening a FIFO for reading would wait for a writer that never comes: the batch starts from the
// defaults instead, and leaves the FIFO as it is.
void TestTevaroBatch::settingsFileThatIsAFifoIsNotRead()
{
    QFETCH(bool, linked);
    Program program(true);
    QTemporaryDir media;
    const QString fifo = linked ? media.filePath(u"fifo"_s) : program.path(u"Tevaro.ini"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    if (linked)
        QVERIFY(QFile::link(fifo, program.path(u"Tevaro.ini"_s)));
    writeFile(media.filePath(u"a.mp4"_s), "");
    const Result result =
        program.run({u"--dry-run"_s, u"-o"_s, media.filePath(u"out"_s), media.filePath(u"a.mp4"_s)});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QVERIFY(result.out.contains(" -r 30 "));
    QVERIFY(QFileInfo(fifo).exists() && !QFileInfo(fifo).isFile());
}

void TestTevaroBatch::hostileOutputFolders_data()
{
    QTest::addColumn<QString>("place");
    QTest::addColumn<QStringList>("named"); // texts the error output must hold

    QTest::newRow("read-only folder")
        << u"read-only"_s << QStringList{u"失敗 2"_s, u"Read-only file system"_s};
    QTest::newRow("read-only, folder to make")
        << u"read-only/out"_s
        << QStringList{u"保存先フォルダ"_s, u"(Read-only file system)"_s, u"未変換 2"_s};
    // Too small for the clip's predicted size: refused before the encoder writes.
    QTest::newRow("full") << u"full"_s << QStringList{u"失敗 2"_s, u"保存先の空き容量が足りません"_s};
    QTest::newRow("under a file") << u"file/out"_s
                                  << QStringList{u"保存先フォルダ"_s, u"(Not a directory)"_s, u"未変換 2"_s};
    QTest::newRow("path over 4096 bytes")
        << u"long"_s << QStringList{u"保存先フォルダ"_s, u"(File name too long)"_s, u"未変換 2"_s};
}

// Every way the output folder can refuse: a clear reason, exit code 1, no input changed and
// nothing left behind.
void TestTevaroBatch::hostileOutputFolders()
{
    QFETCH(QString, place);
    QFETCH(QStringList, named);
    if (m_ffmpeg.isEmpty())
        QSKIP("ffmpeg is missing");

    Program program(false);
    QTemporaryDir media;
    const QString clip = media.filePath(u"a.mp4"_s);
    QVERIFY(makeClip(m_ffmpeg, clip));
    QVERIFY(QFile::copy(clip, media.filePath(u"b.mp4"_s)));
    const QByteArray before = readFile(clip);

    const SmallDisk disk(64);
    QString out;
    QString watched; // the folder that must stay empty
    if (place.startsWith(u"read-only"_s) || place == u"full"_s) {
        if (!disk.isMounted())
            QSKIP(qPrintable(disk.whyNotMounted()));
        QVERIFY(place == u"full"_s || disk.makeReadOnly());
        watched = disk.path();
        out = place == u"read-only/out"_s ? disk.filePath(u"out"_s) : disk.path();
    } else if (place == u"file/out"_s) {
        writeFile(media.filePath(u"file"_s), "a file");
        out = media.filePath(u"file/out"_s);
    } else {
        out = media.path();
        while (QFile::encodeName(out).size() <= 4096)
            out += u'/' + QString(200, u'd');
    }

    const Result result = program.run({u"--jobs"_s, u"1"_s, u"-o"_s, out, clip, media.filePath(u"b.mp4"_s)});
    QVERIFY2(result.exitCode == 1, qPrintable(result.err));
    for (const QString &text : std::as_const(named))
        QVERIFY2(result.err.contains(text), qPrintable(result.err));
    QCOMPARE(readFile(clip), before);
    QCOMPARE(readFile(media.filePath(u"b.mp4"_s)), before);
    if (!watched.isEmpty())
        QCOMPARE(QDir(watched).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList());
    QCOMPARE(QDir(media.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             place == u"file/out"_s ? (QStringList{u"a.mp4"_s, u"b.mp4"_s, u"file"_s})
                                    : (QStringList{u"a.mp4"_s, u"b.mp4"_s}));
}

// An exFAT card as the output folder: every character it refuses is replaced in the names, names
// that meet once replaced or differ only in case are numbered, the summary lists them, and the
// dry run shows the same names with the predicted sizes against the card's free space.
void TestTevaroBatch::cardNamesAndSizes()
{
    if (m_ffmpeg.isEmpty())
        QSKIP("ffmpeg is missing");
    const CardVolume card(CardVolume::Kind::ExFat);
    if (!card.isMounted())
        QSKIP(qPrintable(u"no exFAT folder: "_s + card.whyNotMounted()));

    Program program(false);
    QTemporaryDir media;
    const QStringList names{u"a:b?c*d\"e<f>g|h\\i.mp4"_s, u"tab\there.mp4"_s, u"x:y.mp4"_s, u"X：Y.mp4"_s,
                            u"plain.mp4"_s};
    QStringList inputs;
    for (const QString &name : names) {
        inputs.append(media.filePath(name));
        QVERIFY(makeClip(m_ffmpeg, inputs.last()));
    }
    const QString out = card.path() + u"/videos"_s;

    const Result dry = program.run(QStringList{u"--dry-run"_s, u"-o"_s, out} + inputs);
    QCOMPARE(dry.exitCode, 0);
    QVERIFY2(dry.out.contains(u"/videos/a：b？c＊d＂e＜f＞g｜h＼i.avi\""_s.toUtf8()), dry.out.constData());
    QCOMPARE(dry.err.count(u"予測サイズ 約"_s), names.size());
    QVERIFY2(dry.err.contains(u"予測サイズの合計 約"_s) && dry.err.contains(u"保存先の空き"_s),
             qPrintable(dry.err));

    const Result result = program.run(QStringList{u"-o"_s, out} + inputs);
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(aviFiles(out), (QStringList{u"X：Y (2).avi"_s, u"a：b？c＊d＂e＜f＞g｜h＼i.avi"_s,
                                         u"plain.avi"_s, u"tab␉here.avi"_s, u"x：y.avi"_s}));
    QVERIFY2(result.err.contains(u"名前を変更 3"_s), qPrintable(result.err));
    for (const QString &line : {u"a:b?c*d\"e<f>g|h\\i.mp4 -> a：b？c＊d＂e＜f＞g｜h＼i.avi"_s,
                                u"tab\there.mp4 -> tab␉here.avi"_s, u"x:y.mp4 -> x：y.avi"_s})
        QVERIFY2(result.err.contains(line), qPrintable(result.err));
}

void TestTevaroBatch::encoderPriority_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<bool>("low");
    QTest::newRow("default") << QStringList{} << true;
    QTest::newRow("--priority low") << QStringList{u"--priority"_s, u"low"_s} << true;
    QTest::newRow("--priority normal") << QStringList{u"--priority=normal"_s} << false;
}

// The nice value of the running encoder, read from /proc.
void TestTevaroBatch::encoderPriority()
{
    QFETCH(QStringList, options);
    QFETCH(bool, low);
    Program program(true);
    QTemporaryDir media;
    const QString pidFile = media.filePath(u"pid"_s);
    const QString go = media.filePath(u"go"_s);
    writeFile(media.filePath(u"a.mp4"_s),
              "encode pid " + pidFile.toUtf8() + "\nencode await " + go.toUtf8() + "\nencode write\n");
    QProcess process;
    program.start(process,
                  options + QStringList{u"-o"_s, media.filePath(u"out"_s), media.filePath(u"a.mp4"_s)});
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(pidFile).size() > 0, 60000);
    QFile stat(u"/proc/%1/stat"_s.arg(QString::fromLatin1(readFile(pidFile))));
    QVERIFY(stat.open(QIODevice::ReadOnly));
    const QByteArray text = stat.readAll();
    const int nice = text.mid(text.lastIndexOf(')') + 2).split(' ').value(16).toInt();
    writeFile(go, "");
    QVERIFY(process.waitForFinished(60000));
    QCOMPARE(process.exitCode(), 0);
    errno = 0;
    const int own = ::getpriority(PRIO_PROCESS, 0);
    QCOMPARE(nice, low ? std::max(own, 10) : own);
}

void TestTevaroBatch::killsLeaveNothingUnderTheName_data()
{
    QTest::addColumn<bool>("killProgram"); // else the encoder alone
    QTest::newRow("SIGKILL of tevaro-batch") << true;
    QTest::newRow("SIGKILL of the encoder") << false;
}

// A kill that no handler sees: the encoder dies with the program, nothing takes the output's
// name, and the next --skip-existing converts the file (removing the dead run's leftover).
void TestTevaroBatch::killsLeaveNothingUnderTheName()
{
    QFETCH(bool, killProgram);
    if (m_ffmpeg.isEmpty())
        QSKIP("ffmpeg is missing");
    Program program(false);
    QTemporaryDir media;
    QVERIFY(makeClip(m_ffmpeg, media.filePath(u"clip.mp4"_s)));
    const QString input = media.filePath(u"long.mp4"_s);
    writeList(input, u"clip.mp4"_s, 3000);
    const QString out = media.filePath(u"out"_s);

    QProcess process;
    program.start(process, {u"-q"_s, u"-o"_s, out, input});
    QVERIFY(process.waitForStarted());
    QTRY_VERIFY_WITH_TIMEOUT(partialSize(out) > 0, 120000);
    const QList<qint64> encoders = childrenOf(process.processId());
    QCOMPARE(encoders.size(), 1);
    const qint64 encoder = encoders.first();
    ::kill(pid_t(killProgram ? process.processId() : encoder), SIGKILL);
    QVERIFY(process.waitForFinished(60000));
    // A generous bound on waiting, never a measure of speed.
    QTRY_VERIFY_WITH_TIMEOUT(!isAlive(encoder), 30000);
    QVERIFY(!QFileInfo::exists(out + u"/long.avi"_s));
    if (killProgram) {
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QCOMPARE(partialsIn(out).size(), 1); // what the dead run left
    } else {
        QCOMPARE(process.exitCode(), 1);
        const QString err = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(err.contains(u"SIGKILL"_s) && err.contains(u"long.mp4"_s), qPrintable(err));
        QCOMPARE(partialsIn(out), QStringList());
    }

    writeList(input, u"clip.mp4"_s, 1);
    const Result again = program.run({u"-q"_s, u"--skip-existing"_s, u"-o"_s, out, input});
    QVERIFY2(again.exitCode == 0, qPrintable(again.err));
    QVERIFY(QFileInfo(out + u"/long.avi"_s).size() > 1000);
    QCOMPARE(partialsIn(out), QStringList());
}

// A link in a shared output folder, named as an output: replaced, the file it leads to kept.
void TestTevaroBatch::linkPlantedAtAnOutputName()
{
    if (m_ffmpeg.isEmpty())
        QSKIP("ffmpeg is missing");
    Program program(false);
    QTemporaryDir media;
    QVERIFY(makeClip(m_ffmpeg, media.filePath(u"a.mp4"_s)));
    const QString target = media.filePath(u"someone's file"_s);
    writeFile(target, "precious");
    const QString out = media.filePath(u"shared"_s);
    QVERIFY(QDir().mkpath(out));
    QVERIFY(QFile::link(target, out + u"/a.avi"_s));
    const Result result = program.run({u"-q"_s, u"-o"_s, out, media.filePath(u"a.mp4"_s)});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(readFile(target), QByteArray("precious"));
    QVERIFY(!QFileInfo(out + u"/a.avi"_s).isSymLink());
    QVERIFY(readFile(out + u"/a.avi"_s).startsWith("RIFF"));
}

// A FIFO found in a folder, or named, is never opened (that would wait for a writer for ever):
// it is named with the reason, the batch counts it, and the files convert.
void TestTevaroBatch::specialFilesAreSkipped()
{
    if (m_ffmpeg.isEmpty())
        QSKIP("ffmpeg is missing");
    Program program(false);
    QTemporaryDir media;
    const QString in = media.filePath(u"in"_s);
    QVERIFY(QDir().mkpath(in));
    QVERIFY(makeClip(m_ffmpeg, in + u"/a.mp4"_s));
    QCOMPARE(::mkfifo(QFile::encodeName(in + u"/pipe.mp4"_s).constData(), 0600), 0);
    const QString out = media.filePath(u"out"_s);
    for (const QStringList &named : {QStringList{in}, QStringList{in + u"/a.mp4"_s, in + u"/pipe.mp4"_s}}) {
        const Result result = program.run(QStringList{u"-o"_s, out} + named);
        QVERIFY2(result.exitCode == 1, qPrintable(result.err));
        QVERIFY2(result.err.contains(u"pipe.mp4: 名前付きパイプ (FIFO) です"_s), qPrintable(result.err));
        QVERIFY2(result.err.contains(u"ファイルでないためスキップ 1"_s), qPrintable(result.err));
        QCOMPARE(aviFiles(out), QStringList{u"a.avi"_s});
    }
    const Result dry = program.run({u"--dry-run"_s, u"-o"_s, out, in});
    QCOMPARE(dry.exitCode, 0);
    QCOMPARE(dry.out.count('\n'), 1);
    QVERIFY2(dry.err.contains(u"pipe.mp4 (名前付きパイプ (FIFO) です)"_s), qPrintable(dry.err));
}

// The same file by several names is converted once, and the batch says so.
void TestTevaroBatch::sameFileNamedTwiceConvertsOnce()
{
    Program program(true);
    QTemporaryDir media;
    const QString clip = media.filePath(u"a.mp4"_s);
    writeFile(clip, "");
    const QString hard = media.filePath(u"hard.mp4"_s);
    QVERIFY(::link(QFile::encodeName(clip).constData(), QFile::encodeName(hard).constData()) == 0);
    const QString out = media.filePath(u"out"_s);
    const Result result =
        program.run({u"--jobs"_s, u"2"_s, u"-o"_s, out, clip, media.filePath(u"./a.mp4"_s), hard});
    QVERIFY2(result.exitCode == 0, qPrintable(result.err));
    QCOMPARE(result.err.count(u"一度だけ変換します"_s), 2);
    QVERIFY2(result.err.contains(u"変換 1 / 1"_s), qPrintable(result.err));
    QCOMPARE(aviFiles(out), QStringList{u"a.avi"_s});
}

void TestTevaroBatch::cleanupTestCase()
{
    if (m_hostileMedia)
        removeTree(*m_hostileMedia);
}

QTEST_GUILESS_MAIN(TestTevaroBatch)
#include "tst_tevaro_batch.moc"
