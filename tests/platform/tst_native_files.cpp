/*
 * Checks NativeFiles, which queries, reads, replaces and lists files by the bytes of their names.
 * Entries builds one temporary folder holding a regular file, a file whose name is not valid
 * UTF-8, a folder, a fifo, and links to a file, to a folder and to nothing. The data-driven tests
 * ask each query about each entry and check the identity and time against stat. Reading and
 * replacing accept only regular files, follow links to them, and do not wait on the fifo. The
 * destructor removes the odd file by its bytes before QTemporaryDir cleans up.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include "core/text/file_names.h"
#include "platform/native_files.h"
#include "support/file_bytes.h"
#include "support/odd_names.h"

using namespace Qt::StringLiterals;
using NativeFiles::Kind;
using NativeFiles::Special;

// These declarations let the enums and ReadResult be stored in QTest data columns.
Q_DECLARE_METATYPE(NativeFiles::Kind)
Q_DECLARE_METATYPE(NativeFiles::Special)
Q_DECLARE_METATYPE(NativeFiles::ReadResult)

namespace {

// One folder of every kind of entry the queries meet, each named as the rows name it.
class Entries
{
public:
    Entries()
    {
        // The links are made with symlink on encoded byte paths and relative targets, so they
        // resolve inside this folder.
        const QByteArray root = QFile::encodeName(m_dir.path()) + '/';
        const auto at = [&root](const char *name) { return QByteArray(root + name); };
        // Each step runs only if the one before it succeeded. ready() says whether all seven
        // entries exist, and every test checks it before querying.
        m_ready = writeBytes(path(u"file"_s), "abc") &&
                  writeExact(oddPath(m_dir.path(), InvalidName), "odd!") &&
                  QDir(m_dir.path()).mkdir(u"folder"_s) && ::mkfifo(at("fifo").constData(), 0600) == 0 &&
                  ::symlink("file", at("link to file").constData()) == 0 &&
                  ::symlink("gone", at("dangling").constData()) == 0 &&
                  ::symlink("folder", at("link to folder").constData()) == 0;
    }

    bool ready() const { return m_ready; }
    QString path(const QString &name) const
    {
        // The row name "odd bytes" maps to the non-UTF-8 name; every other row name is the entry's
        // own name.
        return name == u"odd bytes" ? oddPath(m_dir.path(), InvalidName) : m_dir.filePath(name);
    }

    // Qt's own removal cannot name the odd file.
    ~Entries() { NativeFiles::removeFile(oddPath(m_dir.path(), InvalidName)); }

private:
    QTemporaryDir m_dir;
    bool m_ready = false;
};

} // namespace

class TestNativeFiles : public QObject
{
    Q_OBJECT

private slots:
    // What a path leads to, found without opening it, and what an open finds of its size,
    // never waiting on a pipe.
    void queriesOfEveryKind_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("exists");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Special>("special");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("openedSize");

        QTest::newRow("file") << u"file"_s << true << Kind::File << Special::None << 3LL << 3LL;
        QTest::newRow("odd bytes") << u"odd bytes"_s << true << Kind::File << Special::None << 4LL << 4LL;
        QTest::newRow("link to file")
            << u"link to file"_s << true << Kind::File << Special::None << 3LL << 3LL;
        QTest::newRow("folder") << u"folder"_s << true << Kind::Folder << Special::None << -1LL << -1LL;
        QTest::newRow("link to folder")
            << u"link to folder"_s << true << Kind::Folder << Special::None << -1LL << -1LL;
        // The fifo exists but is neither a file nor a folder. Its size is 0, both from status and
        // from an open that must not wait for a writer.
        QTest::newRow("fifo") << u"fifo"_s << true << Kind::Other << Special::Fifo << 0LL << 0LL;
        QTest::newRow("dangling link")
            << u"dangling"_s << false << Kind::Missing << Special::None << -1LL << -1LL;
        QTest::newRow("missing") << u"missing"_s << false << Kind::Missing << Special::None << -1LL << -1LL;
        // A path below a regular file cannot exist, so it counts as missing, just like an absent
        // name.
        QTest::newRow("below a file")
            << u"file/x"_s << false << Kind::Missing << Special::None << -1LL << -1LL;
        QTest::newRow("empty") << QString() << false << Kind::Missing << Special::None << -1LL << -1LL;
    }

    void queriesOfEveryKind()
    {
        QFETCH(QString, name);
        QFETCH(bool, exists);
        QFETCH(Kind, kind);
        QFETCH(Special, special);
        QFETCH(qint64, size);
        QFETCH(qint64, openedSize);

        const Entries entries;
        QVERIFY(entries.ready());
        // The empty row keeps an empty path instead of naming the folder itself.
        const QString path = name.isEmpty() ? QString() : entries.path(name);
        const std::optional<NativeFiles::Status> status = NativeFiles::statusOf(path);
        QCOMPARE(status.has_value(), exists);
        QCOMPARE(NativeFiles::kindOf(path), kind);
        QCOMPARE(NativeFiles::specialKindOf(path), special);
        if (status) {
            QCOMPARE(status->kind, kind);
            QCOMPARE(status->special, special);
            // Size is compared only for files, since the other existing kinds have no size of
            // their own to check.
            if (kind == Kind::File)
                QCOMPARE(status->size, size);
            // The identity and time stat gives, not some other file's.
            struct stat expected;
            // stat follows links, so for the link rows the expected device, inode and time are
            // those of the target.
            QCOMPARE(::stat(FileNames::encodeFileName(path).constData(), &expected), 0);
            QCOMPARE(status->device, quint64(expected.st_dev));
            QCOMPARE(status->inode, quint64(expected.st_ino));
            // The time is seconds × 10^9 plus nanoseconds; for example, 2 s and 5 ns give
            // 2000000005.
            QCOMPARE(status->modifiedNs,
                     qint64(expected.st_mtim.tv_sec) * 1000000000 + expected.st_mtim.tv_nsec);
        }
        QCOMPARE(NativeFiles::openedSize(path), openedSize);
    }

    // The settings file's reading: a regular file only, a link followed, nothing opened that
    // could block or act.
    void readingRegularFilesOnly_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<NativeFiles::ReadResult>("result");
        QTest::addColumn<QByteArray>("bytes");

        using NativeFiles::ReadResult;
        QTest::newRow("file") << u"file"_s << ReadResult::Read << QByteArray("abc");
        QTest::newRow("odd bytes") << u"odd bytes"_s << ReadResult::Read << QByteArray("odd!");
        QTest::newRow("link to file") << u"link to file"_s << ReadResult::Read << QByteArray("abc");
        QTest::newRow("missing") << u"missing"_s << ReadResult::Missing << QByteArray();
        QTest::newRow("dangling link") << u"dangling"_s << ReadResult::Missing << QByteArray();
        QTest::newRow("below a file") << u"file/x"_s << ReadResult::Missing << QByteArray();
        QTest::newRow("folder") << u"folder"_s << ReadResult::Refused << QByteArray();
        QTest::newRow("fifo") << u"fifo"_s << ReadResult::Refused << QByteArray();
    }

    void readingRegularFilesOnly()
    {
        QFETCH(QString, name);
        QFETCH(NativeFiles::ReadResult, result);
        QFETCH(QByteArray, bytes);

        const Entries entries;
        QVERIFY(entries.ready());
        // The buffer starts non-empty, so the check also proves that a read which is not Read
        // leaves it empty.
        QByteArray read = "left over";
        QCOMPARE(NativeFiles::readRegularFile(entries.path(name), read), result);
        QCOMPARE(read, bytes);
        // The first bytes of what may be opened at all (a device's, where it is used).
        if (name != u"fifo")
            QCOMPARE(NativeFiles::firstBytes(entries.path(name), 2),
                     result == NativeFiles::ReadResult::Read ? bytes.first(2) : QByteArray());
    }

    // A replacement goes through a link to its target, keeps the mode, and never replaces what
    // is no regular file.
    void replacingRegularFilesOnly()
    {
        const Entries entries;
        QVERIFY(entries.ready());
        // A mode other than the default is set to show that the replacement keeps it.
        QCOMPARE(::chmod(QFile::encodeName(entries.path(u"file"_s)).constData(), 0640), 0);
        QVERIFY(NativeFiles::replaceRegularFile(entries.path(u"link to file"_s), "new"));
        // The link itself stays a link; only the content of its target changes.
        QVERIFY(NativeFiles::isSymLink(entries.path(u"link to file"_s)));
        QCOMPARE(readBytes(entries.path(u"file"_s)), QByteArray("new"));
        struct stat status;
        QCOMPARE(::stat(QFile::encodeName(entries.path(u"file"_s)).constData(), &status), 0);
        QCOMPARE(status.st_mode & 07777, mode_t(0640));

        // A name the save cannot reach by its own bytes is refused, never written elsewhere.
        QVERIFY(!NativeFiles::replaceRegularFile(entries.path(u"odd bytes"_s), "still odd"));
        QCOMPARE(readExact(entries.path(u"odd bytes"_s)), QByteArray("odd!"));
        // The folder still holds exactly the seven entries Entries made, so the refused save
        // created no file under another name.
        QCOMPARE(NativeFiles::entryNames(QFileInfo(entries.path(u"file"_s)).path()).size(), 7);

        // A name that does not exist yet is created as a new regular file.
        QVERIFY(NativeFiles::replaceRegularFile(entries.path(u"new"_s), "made"));
        QCOMPARE(readBytes(entries.path(u"new"_s)), QByteArray("made"));
        for (const QString &name : {u"fifo"_s, u"folder"_s, u"link to folder"_s})
            QVERIFY2(!NativeFiles::replaceRegularFile(entries.path(name), "x"), qPrintable(name));
        // The fifo is still a fifo and was not swapped for a regular file.
        QCOMPARE(NativeFiles::kindOf(entries.path(u"fifo"_s)), Kind::Other);
    }

    // A folder's entries by their own bytes, folders marked, links to folders not entered.
    void folderEntries()
    {
        const Entries entries;
        QVERIFY(entries.ready());
        QStringList found;
        // Cutting the six bytes of "folder" off its path leaves the parent path with its trailing
        // slash, which serves as the byte root.
        const QByteArray root = FileNames::encodeFileName(entries.path(u"folder"_s)).chopped(6);
        // The flag decides whether a link to a folder may be listed: false refuses it and true
        // lists it, as the two calls below show.
        QVERIFY(NativeFiles::forEachEntry(root, true, [&](const char *name, bool isFolder) {
            // Only the real folder is marked; the link to a folder is listed without the mark.
            found.append(FileNames::decodeFileName(name) + (isFolder ? u"/"_s : QString()));
        }));
        found.sort();
        QCOMPARE(found, QStringList({FileNames::decodeFileName(InvalidName), u"dangling"_s, u"fifo"_s,
                                     u"file"_s, u"folder/"_s, u"link to file"_s, u"link to folder"_s}));
        const auto ignore = [](const char *, bool) {};
        QVERIFY(!NativeFiles::forEachEntry(root + "link to folder", false, ignore));
        QVERIFY(NativeFiles::forEachEntry(root + "link to folder", true, ignore));
        // A regular file is not a folder, so listing it fails.
        QVERIFY(!NativeFiles::forEachEntry(root + "file", true, ignore));
    }
};

QTEST_GUILESS_MAIN(TestNativeFiles)
#include "tst_native_files.moc"
