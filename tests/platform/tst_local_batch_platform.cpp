/*
 * Checks the platform layer a batch runs on: how the encoder program is found, how file sizes are
 * read, and what LocalBatchPlatform does to files. The lookup prefers an executable in the
 * program's folder, then one on PATH. Failing both, it still names a non-executable file in the
 * program's folder. PathVariable points PATH at a temporary folder for the length of a test, so
 * only the files made here can be found. Names that are not valid UTF-8 are reached by their
 * bytes. processPath hands a child process a link under a readable name, and that link is removed
 * along with the platform object. A file's identity follows the file through hard and symbolic
 * links.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/encoder_lookup.h"
#include "platform/file_size.h"
#include "platform/local_batch_platform.h"
#include "support/file_bytes.h"
#include "support/odd_names.h"

using namespace Qt::StringLiterals;

namespace {

// Every placed file uses this name, so the lookup can only find the files the test made while PATH
// points at a temporary folder.
const QString Name = u"tevaro-test-encoder"_s;

// Grows the file with resize, which leaves it sparse, and with executable set adds execute
// permission for the owner. Returns false if the file cannot be opened or grown.
bool writeFile(const QString &path, qint64 bytes, bool executable = false)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(bytes))
        return false;
    file.close();
    if (executable)
        file.setPermissions(file.permissions() | QFile::ExeOwner | QFile::ExeUser);
    return true;
}

// Sets PATH for the length of a test.
class PathVariable
{
public:
    // The old value is saved first so the destructor can put it back, also when a failed check
    // returns from the test early.
    explicit PathVariable(const QString &value)
        : m_saved(qgetenv("PATH"))
    {
        qputenv("PATH", QFile::encodeName(value));
    }
    ~PathVariable() { qputenv("PATH", m_saved); }

private:
    QByteArray m_saved;
};

} // namespace

class TestLocalBatchPlatform : public QObject
{
    Q_OBJECT

private slots:
    // Only on Windows does the program name carry an executable suffix.
    void encoderName()
    {
#ifdef Q_OS_WIN
        QCOMPARE(EncoderLookup::programName(), u"ffmpeg.exe"_s);
#else
        QCOMPARE(EncoderLookup::programName(), u"ffmpeg"_s);
#endif
    }

    void programFolderComesBeforePath()
    {
        QTemporaryDir programDir;
        QTemporaryDir pathDir;
        QVERIFY(writeFile(programDir.filePath(Name), 10, true));
        QVERIFY(writeFile(pathDir.filePath(Name), 10, true));
        const PathVariable path(pathDir.path());

        // Both folders hold an executable copy, and the one in the program folder must win.
        const EncoderProgram found = EncoderLookup::find(Name, programDir.path());
        QCOMPARE(found.path, programDir.filePath(Name));
        // When a path was found, program() gives that full path.
        QCOMPARE(found.program(), programDir.filePath(Name));
        QCOMPARE(found.name, Name);
        QCOMPARE(found.programDir, programDir.path());
    }

    void pathIsSearchedNext()
    {
        QTemporaryDir programDir;
        QTemporaryDir pathDir;
        // This copy has no execute permission, so the runnable copy on PATH is chosen instead.
        QVERIFY(writeFile(programDir.filePath(Name), 10, false)); // not a program
        QVERIFY(writeFile(pathDir.filePath(Name), 10, true));
        const PathVariable path(pathDir.path());
        QCOMPARE(EncoderLookup::find(Name, programDir.path()).path, pathDir.filePath(Name));
    }

    // With nothing runnable anywhere, a file in the program's folder is still named, so that
    // its failure to start says where it is and why.
    void unrunnableFileInTheProgramFolder_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("file that may not run") << false;
        QTest::newRow("folder of that name") << true;
    }
    void unrunnableFileInTheProgramFolder()
    {
        QFETCH(bool, folder);
        QTemporaryDir programDir;
        QTemporaryDir pathDir;
        const QString placed = programDir.filePath(Name);
        // Row false places a non-executable file, which is still returned as the path. Row true
        // places a folder, which is not, so the path stays empty.
        QVERIFY(folder ? QDir().mkdir(placed) : writeFile(placed, 10, false));
        const PathVariable path(pathDir.path());
        QCOMPARE(EncoderLookup::find(Name, programDir.path()).path, folder ? QString() : placed);
    }

    void foundNowhere()
    {
        QTemporaryDir programDir;
        QTemporaryDir pathDir;
        const PathVariable path(pathDir.path());
        const EncoderProgram found = EncoderLookup::find(Name, programDir.path());
        QVERIFY(found.path.isEmpty());
        // With no path found, program() falls back to the bare name, while programDir is still
        // reported.
        QCOMPARE(found.program(), Name);
        QCOMPARE(found.programDir, programDir.path());
    }

    void fileSize_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("empty file") << u"a"_s << qint64(0) << qint64(0);
        QTest::newRow("small") << u"b"_s << qint64(999) << qint64(999);
        // 5 << 30 is 5 × 1073741824 = 5368709120 bytes, more than a 32-bit size can hold.
        QTest::newRow("beyond 32 bits") << u"c"_s << (qint64(5) << 30) << (qint64(5) << 30);
        // A negative byte count means no file is written. -1 is the expected result for a missing
        // entry, a folder and an empty path.
        QTest::newRow("missing") << u"d"_s << qint64(-1) << qint64(-1);
        QTest::newRow("folder") << u"."_s << qint64(-1) << qint64(-1);
        QTest::newRow("empty path") << QString() << qint64(-1) << qint64(-1);
    }
    void fileSize()
    {
        QFETCH(QString, name);
        QFETCH(qint64, bytes);
        QFETCH(qint64, expected);
        QTemporaryDir dir;
        if (bytes >= 0)
            QVERIFY(writeFile(dir.filePath(name), bytes)); // sparse: no disk space needed
        // An empty name is passed as an empty path rather than as the temporary folder itself.
        QCOMPARE(FileSize::of(name.isEmpty() ? QString() : dir.filePath(name)), expected);
    }

    void fileSizeOfUnreadableFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"locked"_s);
        QVERIFY(writeFile(path, 5000));
        QFile::setPermissions(path, QFileDevice::Permissions());
        // If the open still succeeds, as it does for root, the cleared permissions prove nothing,
        // so the test is skipped.
        if (QFile(path).open(QIODevice::ReadOnly))
            QSKIP("this user can read any file");
        // The file exists with 5000 bytes, yet its size is reported as -1 because it cannot be
        // read.
        QCOMPARE(FileSize::of(path), qint64(-1));
    }

    void fileOperations()
    {
        QTemporaryDir dir;
        LocalBatchPlatform platform(dir.path());
        // An empty path is refused, while a nested path is made together with all of its parents.
        QVERIFY(!platform.makePath(QString()));
        const QString nested = dir.filePath(u"a/b/c"_s);
        QVERIFY(platform.makePath(nested));
        QVERIFY(QFileInfo(nested).isDir());
        QVERIFY(!platform.isFile(nested));

        const QString file = dir.filePath(u"a/f.avi"_s);
        QVERIFY(writeFile(file, 3));
        QVERIFY(platform.isFile(file));
        QVERIFY(QFile::link(file, dir.filePath(u"link.avi"_s)));
        // canonicalPath resolves both symbolic links and .. parts to the real file; for a missing
        // file it gives an empty string.
        QCOMPARE(platform.canonicalPath(dir.filePath(u"link.avi"_s)), QFileInfo(file).canonicalFilePath());
        QCOMPARE(platform.canonicalPath(dir.filePath(u"a/b/../f.avi"_s)),
                 QFileInfo(file).canonicalFilePath());
        QVERIFY(platform.canonicalPath(dir.filePath(u"none.avi"_s)).isEmpty());

        QVERIFY(platform.removeFile(file));
        QVERIFY(!QFile::exists(file));
        // Removing the same file again fails, and removeFile does not remove a folder.
        QVERIFY(!platform.removeFile(file));
        QVERIFY(!platform.removeFile(nested));
    }

    // Every file operation reaches a name that is not valid UTF-8 by its bytes; Qt's own file
    // classes would look for a name with U+FFFD in it.
    void oddNamesReachTheirFiles()
    {
        QTemporaryDir dir;
        LocalBatchPlatform platform(dir.path());
        const QString folder = oddPath(dir.path(), ShiftJisFolder);
        QVERIFY(platform.makePath(folder + u"/sub"_s));
        const QString file = oddPath(folder, ShiftJisName);
        QVERIFY(writeExact(file, "12345"));

        QVERIFY(platform.isFile(file));
        QVERIFY(!platform.isFile(folder));
        QCOMPARE(FileSize::of(file), qint64(5));
        const FileStamp stamp = platform.fileStamp(file);
        QVERIFY(stamp.exists);
        QCOMPARE(stamp.size, qint64(5));
        QVERIFY(!platform.fileIdentity(file).isEmpty());
        // Joining the decoded odd name to a path that passes through sub/.. must reach the same
        // file, both by identity and by canonical path.
        QCOMPARE(platform.fileIdentity(folder + u"/sub/../"_s + FileNames::decodeFileName(ShiftJisName)),
                 platform.fileIdentity(file));
        // The temporary folder may itself lie behind a link, so the expected path is built from
        // its canonical form.
        const QString canonicalDir = QFileInfo(dir.path()).canonicalFilePath();
        QCOMPARE(platform.canonicalPath(folder + u"/sub/../"_s + FileNames::decodeFileName(ShiftJisName)),
                 oddPath(oddPath(canonicalDir, ShiftJisFolder), ShiftJisName));

        QVERIFY(platform.removeFile(file));
        QVERIFY(!platform.isFile(file));
        // After removal, every query agrees that the file is gone.
        QVERIFY(!platform.fileStamp(file).exists);
        QCOMPARE(FileSize::of(file), qint64(-1));
    }

    // A process is handed a readable link to such a name, made once, in a private folder, and
    // gone with the platform; what it names stays.
    void processPathIsAReadableLinkToTheSameFile()
    {
        QTemporaryDir dir;
        const QString file = oddPath(dir.path(), ShiftJisName);
        QVERIFY(writeExact(file, "content"));
        const QString folder = oddPath(dir.path(), ShiftJisFolder);
        QVERIFY(QDir().mkpath(dir.filePath(u"plain"_s)));
        QCOMPARE(::mkdir(FileNames::encodeFileName(folder).constData(), 0700), 0);
        const QString output = folder + u"/x.avi"_s;
        const QString plain = dir.filePath(u"plain/clip.mp4"_s);
        QString link;
        QString outputLink;
        {
            LocalBatchPlatform platform(dir.path());
            // A path that needs no link is returned unchanged.
            QCOMPARE(platform.processPath(plain), plain);
            link = platform.processPath(file);
            // The link is named with the decoded, valid form of the odd name, so the child sees
            // plain text rather than escaped bytes.
            QCOMPARE(QFileInfo(link).fileName(), u"標準.mp4"_s);
            QVERIFY(!FileNames::hasEscapedBytes(link));
            QCOMPARE(readBytes(link), "content"_ba);
            // Asking again returns the same link; no second one is made.
            QCOMPARE(platform.processPath(file), link);
            struct stat status;
            // The folder two levels above the link must be open only to its owner, which means
            // mode 0700.
            QCOMPARE(::stat(QFile::encodeName(QFileInfo(QFileInfo(link).path()).path()).constData(), &status),
                     0);
            QCOMPARE(status.st_mode & 0777, mode_t(0700));

            // An output in a folder of such a name is written through a link to the folder.
            outputLink = platform.processPath(output);
            // For an output file, the odd folder is linked instead and the file name is kept, so
            // the file can be created through the link and lands in the real folder.
            QVERIFY(outputLink.endsWith(u"/動画/x.avi"_s));
            QVERIFY(writeBytes(outputLink, "written"));
            QCOMPARE(readExact(output), "written"_ba);
        }
        // Once the platform is destroyed, its links and private folder are gone, but the files
        // they named keep their content.
        QVERIFY(!QFileInfo(link).isSymLink());
        QVERIFY(!QFileInfo::exists(QFileInfo(QFileInfo(link).path()).path()));
        QVERIFY(!QFileInfo(outputLink).dir().exists());
        QCOMPARE(readExact(file), "content"_ba);
        QCOMPARE(readExact(output), "written"_ba);
    }

    void fileIdentityFollowsTheFileNotTheName()
    {
        QTemporaryDir dir;
        LocalBatchPlatform platform(dir.path());
        const QString file = dir.filePath(u"clip.avi"_s);
        const QString other = dir.filePath(u"other.avi"_s);
        QVERIFY(writeFile(file, 3));
        QVERIFY(writeFile(other, 3));
        const QString hardLink = dir.filePath(u"hard.avi"_s);
        // A hard link shares the inode and a soft link resolves to the file, so both must give the
        // same identity. A separate file of the same size must not.
        QCOMPARE(::link(QFile::encodeName(file).constData(), QFile::encodeName(hardLink).constData()), 0);
        QVERIFY(QFile::link(file, dir.filePath(u"soft.avi"_s)));

        const QString identity = platform.fileIdentity(file);
        QVERIFY(!identity.isEmpty());
        QCOMPARE(platform.fileIdentity(hardLink), identity);
        QCOMPARE(platform.fileIdentity(dir.filePath(u"soft.avi"_s)), identity);
        QVERIFY(platform.fileIdentity(other) != identity);
        QVERIFY(platform.fileIdentity(dir.filePath(u"none.avi"_s)).isEmpty());
        QVERIFY(platform.fileIdentity(QString()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestLocalBatchPlatform)
#include "tst_local_batch_platform.moc"
