#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "core/batch/owned_names.h"
#include "platform/run_folders.h"
#include "platform/run_owner.h"

using namespace Qt::StringLiterals;

// Private folders of runs: those of runs that died go at the next start, with the files in
// them; a live run's folder, another machine's and everything else stay.
class TestRunFolders : public QObject
{
    Q_OBJECT

private:
    static bool makeFolderWithFile(const QString &folder)
    {
        if (!QDir().mkpath(folder))
            return false;
        QFile file(folder + u"/_thumb.jpg"_s);
        return file.open(QIODevice::WriteOnly);
    }

    static QStringList entries(const QString &folder)
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

private slots:
    void staleFoldersGoAndOthersStay()
    {
        QTemporaryDir parent;
        // A process that has surely ended: a child that has been waited for.
        QProcess gone;
        gone.start(u"sleep"_s, {u"600"_s});
        QVERIFY(gone.waitForStarted());
        const qint64 deadPid = gone.processId();
        gone.kill();
        QVERIFY(gone.waitForFinished());

        const QString tag = RunOwner::machineTag();
        const QString mine = OwnedNames::runFolderName(RunOwner::current());
        const QString dead = OwnedNames::runFolderName({tag, deadPid});
        const QString live = OwnedNames::runFolderName({tag, qint64(QCoreApplication::applicationPid())});
        const QString foreign = OwnedNames::runFolderName({u"00000000"_s, deadPid});
        const QString deadLink = OwnedNames::runFolderName({tag, deadPid + 1000000});
        QVERIFY(makeFolderWithFile(parent.filePath(dead)));
        QVERIFY(makeFolderWithFile(parent.filePath(foreign)));
        QVERIFY(makeFolderWithFile(parent.filePath(u"keep"_s)));
        // A link named like a dead run's folder leads to a folder that must stay whole.
        QVERIFY(QFile::link(parent.filePath(u"keep"_s), parent.filePath(deadLink)));
        QVERIFY(live == mine);

        RunFolders::removeStaleBeside(parent.filePath(mine));
        QStringList expected{foreign, u"keep"_s, deadLink};
        expected.sort();
        QCOMPARE(entries(parent.path()), expected);
        QCOMPARE(entries(parent.filePath(u"keep"_s)), QStringList{u"_thumb.jpg"_s});

        // A folder that is not this run's own is never removed at the end.
        RunFolders::remove(parent.filePath(foreign));
        RunFolders::remove(parent.filePath(u"keep"_s));
        QCOMPARE(entries(parent.path()), expected);
        QVERIFY(makeFolderWithFile(parent.filePath(mine)));
        RunFolders::remove(parent.filePath(mine));
        QCOMPARE(entries(parent.path()), expected);
    }

    // The portable layout keeps its thumbnail beside the program: never a run folder.
    void programFolderIsNoRunFolder()
    {
        QTemporaryDir program;
        QVERIFY(makeFolderWithFile(program.filePath(u"bin"_s)));
        RunFolders::removeStaleBeside(program.filePath(u"bin"_s));
        RunFolders::remove(program.filePath(u"bin"_s));
        QCOMPARE(entries(program.filePath(u"bin"_s)), QStringList{u"_thumb.jpg"_s});
    }
};

QTEST_GUILESS_MAIN(TestRunFolders)
#include "tst_run_folders.moc"
