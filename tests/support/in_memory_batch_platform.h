#pragma once

#include <algorithm>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include "core/batch/batch_driver.h"
#include "core/batch/batch_platform.h"
#include "core/batch/process_runner.h"

/// A process that does only what the test tells it, when the test tells it.
class ScriptedRunner : public ProcessRunner
{
public:
    ScriptedRunner(bool startable, QObject *parent)
        : ProcessRunner(parent)
        , m_startable(startable)
    {}

    void start(const QString &startedProgram, const QStringList &startedArguments) override
    {
        program = startedProgram;
        arguments = startedArguments;
        if (!m_startable) {
            emit failedToStart(QStringLiteral("No such file or directory"));
            return;
        }
        running = true;
        emit started();
    }
    bool kill() override
    {
        if (!running)
            return false;
        killed = true;
        return true;
    }
    bool isRunning() const override { return running; }
    QString errorTail() const override { return tail; }
    QString signalName() const override { return signal; }

    bool isThumbnailRun() const { return arguments.contains(QStringLiteral("image2")); }
    /// The file the run writes: its last argument.
    QString output() const { return arguments.isEmpty() ? QString() : arguments.last(); }
    void say(const QByteArray &line, bool onOutput = false)
    {
        if (onOutput)
            emit outputLine(line);
        else
            emit errorLine(line);
    }
    void finish(int exitCode = 0, bool crashed = false)
    {
        running = false;
        emit finished(exitCode, crashed);
    }

    QString program;
    QStringList arguments;
    bool running = false;
    bool killed = false;
    QString tail;
    QString signal;

private:
    bool m_startable;
};

/// A batch platform of scripted runs and a set of files held in memory; nothing touches the system.
class InMemoryBatchPlatform : public BatchPlatform
{
public:
    ProcessRunner *createRunner(QObject *parent) override
    {
        auto *runner = new ScriptedRunner(startable, parent);
        runners.append(runner);
        return runner;
    }
    EncoderProgram findEncoder() override
    {
        return {QStringLiteral("ffmpeg"), encoderPath, encoderSearchStart};
    }
    bool makePath(const QString &folder) override
    {
        madePaths.append(folder);
        return pathError.isEmpty();
    }
    QString makePathError(const QString &) override { return pathError; }
    OutputVolume outputVolume(const QString &) override { return volume; }
    qint64 freeBytes(const QString &) override { return free; }
    bool isFile(const QString &path) override { return files.contains(path); }
    EntryKind entryKind(const QString &path) override
    {
        if (const auto kind = kinds.constFind(path); kind != kinds.constEnd())
            return *kind;
        return files.contains(path) ? EntryKind::File : EntryKind::Missing;
    }
    bool createNewFile(const QString &path, QString *error) override
    {
        const QString refusal = !createError.isEmpty() ? createError
                                : files.contains(path) ? QStringLiteral("File exists")
                                                       : QString();
        if (!refusal.isEmpty()) {
            if (error)
                *error = refusal;
            return false;
        }
        write(path);
        return true;
    }
    bool replaceFile(const QString &from, const QString &to, QString *error) override
    {
        const QString refusal = !renameError.isEmpty() ? renameError
                                : files.contains(from) ? QString()
                                                       : QStringLiteral("No such file or directory");
        if (!refusal.isEmpty()) {
            if (error)
                *error = refusal;
            return false;
        }
        files.remove(from);
        versions.remove(from);
        write(to);
        return true;
    }
    QStringList entryNames(const QString &folder) override
    {
        QStringList names;
        for (const QString &path : std::as_const(files)) {
            if (path.startsWith(folder + u'/') && !path.sliced(folder.size() + 1).contains(u'/'))
                names.append(path.sliced(folder.size() + 1));
        }
        return names;
    }
    OwnedNames::Owner currentOwner() override { return owner; }
    bool isOwnerGone(const OwnedNames::Owner &other) override
    {
        return other.machine == owner.machine && goneProcesses.contains(other.pid);
    }
    // The partial file that the run numbered serial of this process writes for a file in folder.
    QString partialPath(const QString &folder, int serial) const
    {
        return folder + u'/' + OwnedNames::partialOutputName(owner, quint64(serial));
    }
    bool removeFile(const QString &path) override
    {
        removed.append(path);
        return !stuck.contains(path) && files.remove(path);
    }
    QString canonicalPath(const QString &path) override { return files.contains(path) ? path : QString(); }
    QString processPath(const QString &path) override { return processPaths.value(path, path); }
    FileStamp fileStamp(const QString &path) override
    {
        FileStamp stamp;
        stamp.exists = files.contains(path);
        stamp.modified = stamp.exists ? versions.value(path) : -1;
        stamp.size = stamp.exists ? sizes.value(path) : -1;
        return stamp;
    }
    // A run writes path: a new file, or new content in the one there.
    void write(const QString &path)
    {
        files.insert(path);
        ++versions[path];
    }
    // The processes that were killed end now.
    void endKilled()
    {
        for (const QPointer<ScriptedRunner> &runner : std::as_const(runners)) {
            if (runner && runner->killed && runner->running)
                runner->finish(9, true);
        }
    }
    int liveRunners() const
    {
        return int(std::count_if(runners.cbegin(), runners.cend(),
                                 [](const QPointer<ScriptedRunner> &runner) { return !runner.isNull(); }));
    }

    // The runs started so far, of one kind; null where a runner has been deleted.
    QList<ScriptedRunner *> runs(bool thumbnail) const
    {
        QList<ScriptedRunner *> result;
        for (const QPointer<ScriptedRunner> &runner : runners) {
            if (runner && runner->isThumbnailRun() == thumbnail)
                result.append(runner);
        }
        return result;
    }
    ScriptedRunner *lastRun(bool thumbnail) const
    {
        const QList<ScriptedRunner *> all = runs(thumbnail);
        return all.isEmpty() ? nullptr : all.last();
    }
    ScriptedRunner *thumbnailRun() const { return lastRun(true); }
    ScriptedRunner *encoderRun() const { return lastRun(false); }

    bool startable = true;
    QString pathError;               // makePath() fails with it when set
    QString createError;             // createNewFile() fails with it when set
    QString renameError;             // replaceFile() fails with it when set
    QHash<QString, EntryKind> kinds; // entries that are no plain files
    OwnedNames::Owner owner{QStringLiteral("0000beef"), 4242};
    QSet<qint64> goneProcesses; // processes of this machine that have ended
    OutputVolume volume;
    qint64 free = -1;
    QHash<QString, qint64> sizes; // bytes of the files written (0 when not set)
    QString encoderPath = QStringLiteral("/opt/bin/ffmpeg");
    QString encoderSearchStart = QStringLiteral("/pd");
    QSet<QString> files;
    QHash<QString, int> versions;
    QSet<QString> stuck; // files that cannot be removed
    QStringList madePaths;
    QStringList removed;
    QHash<QString, QString> processPaths; // path -> what a process is handed instead
    QList<QPointer<ScriptedRunner>> runners;
};

/// A batch driver over the in-memory platform: a batch that the test drives run by run.
struct InMemoryBatch
{
    InMemoryBatchPlatform platform;
    BatchDriver driver{platform, platform.encoderSearchStart};
};
