/*
 * Checks collectInputs, which turns one given path into the list of inputs to process. A folder
 * gives every entry below it as an absolute path without a doubled slash, including subfolders,
 * hidden files and names that are not valid UTF-8. A file gives itself exactly as typed, and an
 * empty, missing or root path gives nothing. Symbolic links are listed but not followed, and
 * unreadable folders are listed but not entered. Each test builds its own tree in a QTemporaryDir
 * and sorts the result before comparing, so only the set of paths matters.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/input_collector.h"
#include "support/file_bytes.h"
#include "support/odd_names.h"

using namespace Qt::StringLiterals;

class TestInputCollector : public QObject
{
    Q_OBJECT

private slots:
    void folderGivesEveryEntryBelowIt()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        QVERIFY(touch(root + u"/a.mp4"_s));
        QVERIFY(QDir(root).mkpath(u"sub/deeper"_s));
        QVERIFY(touch(root + u"/sub/b.mp4"_s));
        QVERIFY(touch(root + u"/sub/.hidden.mp4"_s));
        QVERIFY(touch(root + u"/sub/deeper/c.mov"_s));

        // The folder that was asked for is not in the result, but each subfolder below it is, next
        // to its files.
        QStringList found = collectInputs(root);
        found.sort();
        QCOMPARE(found, QStringList({root + u"/a.mp4"_s, root + u"/sub"_s, root + u"/sub/.hidden.mp4"_s,
                                     root + u"/sub/b.mp4"_s, root + u"/sub/deeper"_s,
                                     root + u"/sub/deeper/c.mov"_s}));
    }

    void folderWithTrailingSlashGivesCleanPaths()
    {
        QTemporaryDir dir;
        QVERIFY(touch(dir.path() + u"/a.mp4"_s));
        // A trailing slash on the folder must not lead to a doubled slash in the entries.
        QCOMPARE(collectInputs(dir.path() + u"/"_s), QStringList({dir.path() + u"/a.mp4"_s}));
    }

    void relativeFolderGivesAbsoluteEntries()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkpath(u"clips"_s));
        QVERIFY(touch(dir.path() + u"/clips/x.mp4"_s));
        const QString previous = QDir::currentPath();
        // The relative folder is resolved against the current directory, so that directory is
        // changed for the two calls and restored before any check can return early.
        QDir::setCurrent(dir.path());
        const QStringList found = collectInputs(u"clips"_s);
        const QStringList file = collectInputs(u"clips/x.mp4"_s);
        QDir::setCurrent(previous);
        QCOMPARE(found, QStringList({dir.path() + u"/clips/x.mp4"_s}));
        QCOMPARE(file, QStringList({u"clips/x.mp4"_s})); // a file is listed as typed
    }

    void emptyAndMissing()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"empty"_s));
        QVERIFY(collectInputs(dir.path() + u"/empty"_s).isEmpty());
        QVERIFY(collectInputs(dir.path() + u"/missing.mp4"_s).isEmpty());
        QVERIFY(collectInputs(QString()).isEmpty());
        // The root folder gives nothing instead of a walk through the whole file system.
        QVERIFY(collectInputs(QDir::rootPath()).isEmpty());
    }

    void symlinkLoopEnds()
    {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"a"_s));
        QVERIFY(touch(dir.path() + u"/a/clip.mp4"_s));
        // a/loop points back at a, so following it would recurse without end.
        QVERIFY(QFile::link(dir.path() + u"/a"_s, dir.path() + u"/a/loop"_s));

        QStringList found = collectInputs(dir.path());
        found.sort();
        // The link is listed, but not followed into the folder it names.
        QCOMPARE(found, QStringList({dir.path() + u"/a"_s, dir.path() + u"/a/clip.mp4"_s,
                                     dir.path() + u"/a/loop"_s}));
    }

    // Names that are not valid UTF-8 are files like any other: found by a folder's search, and
    // named alone, by their exact bytes.
    void oddNamesAreListed()
    {
        QTemporaryDir dir;
        const QString root = dir.path();
        const QString folder = oddPath(root, ShiftJisFolder);
        // The folder is made with mkdir on the encoded bytes, because its name is not valid UTF-8.
        QCOMPARE(::mkdir(FileNames::encodeFileName(folder).constData(), 0700), 0);
        QVERIFY(writeExact(oddPath(root, ShiftJisName), {}));
        QVERIFY(writeExact(oddPath(root, InvalidName), {}));
        QVERIFY(writeExact(oddPath(folder, ShiftJisName), {}));
        QVERIFY(touch(root + u"/ok.mp4"_s));

        QStringList found = collectInputs(root);
        found.sort();
        QStringList expected{oddPath(root, ShiftJisName), oddPath(root, InvalidName), folder,
                             oddPath(folder, ShiftJisName), root + u"/ok.mp4"_s};
        expected.sort();
        QCOMPARE(found, expected);
        // Given alone, a file with an invalid name comes back unchanged.
        QCOMPARE(collectInputs(oddPath(root, InvalidName)), QStringList{oddPath(root, InvalidName)});
        // The odd folder is walked by its bytes and reaches the file inside it.
        QCOMPARE(collectInputs(folder), QStringList{oddPath(folder, ShiftJisName)});
    }

    void unreadableFolderIsSkipped()
    {
        // Root ignores the cleared permissions, so the folder would be read and the expected
        // result would not hold.
        if (::geteuid() == 0)
            QSKIP("root reads every folder");
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(u"locked"_s));
        QVERIFY(touch(dir.path() + u"/locked/secret.mp4"_s));
        QVERIFY(touch(dir.path() + u"/open.mp4"_s));
        // Clearing every permission means the folder cannot be listed.
        QFile::setPermissions(dir.path() + u"/locked"_s, QFileDevice::Permissions());
        QStringList found = collectInputs(dir.path());
        // Permissions are restored before comparing, so QTemporaryDir can delete the folder even
        // if the check fails.
        QFile::setPermissions(dir.path() + u"/locked"_s,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        found.sort();
        // The locked folder itself is still listed; only its contents are missing.
        QCOMPARE(found, QStringList({dir.path() + u"/locked"_s, dir.path() + u"/open.mp4"_s}));
    }
};

QTEST_GUILESS_MAIN(TestInputCollector)
#include "tst_input_collector.moc"
