#pragma once

#include "core/batch/batch_platform.h"
#include "platform/process_links.h"
#include "platform/process_priority.h"

/// The batch's platform on this system: QProcess runs, the encoder lookup from the program's
/// folder, and the local file system, every path reached by its exact bytes.
class LocalBatchPlatform : public BatchPlatform
{
public:
    explicit LocalBatchPlatform(QString programDir);

    /// The priority of the runs it starts from now on (default: low).
    void setRunPriority(ProcessPriority::Level level) { m_priority = level; }

    ProcessRunner *createRunner(QObject *parent) override;
    EncoderProgram findEncoder() override;
    bool makePath(const QString &folder) override;
    QString makePathError(const QString &folder) override;
    OutputVolume outputVolume(const QString &folder) override;
    qint64 freeBytes(const QString &path) override;
    bool isFile(const QString &path) override;
    bool removeFile(const QString &path) override;
    EntryKind entryKind(const QString &path) override;
    bool createNewFile(const QString &path, QString *error) override;
    bool replaceFile(const QString &from, const QString &to, QString *error) override;
    QStringList entryNames(const QString &folder) override;
    OwnedNames::Owner currentOwner() override;
    bool isOwnerGone(const OwnedNames::Owner &owner) override;
    QString canonicalPath(const QString &path) override;
    QString fileIdentity(const QString &path) override;
    bool hasFileIdentities() const override;
    FileStamp fileStamp(const QString &path) override;
    QString processPath(const QString &path) override;

private:
    QString m_programDir;
    ProcessLinks m_links;
    ProcessPriority::Level m_priority = ProcessPriority::Level::Low;
};
