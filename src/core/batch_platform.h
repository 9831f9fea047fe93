#pragma once

#include <QString>
#include <QtGlobal>

#include "core/output_volume.h"

class ProcessRunner;
class QObject;

/// Where the encoder program was found, or where it was looked for in vain.
struct EncoderProgram
{
    QString name;       ///< the bare program name ("ffmpeg", "ffmpeg.exe" on Windows)
    QString path;       ///< the file found; empty when it was found nowhere
    QString programDir; ///< the first place searched, before the folders of PATH

    /// What to hand to the process start: the file found, else the bare name.
    QString program() const { return path.isEmpty() ? name : path; }
};

/// What is at a path at one moment, enough to tell whether a run has written there since.
struct FileStamp
{
    bool exists = false;
    qint64 size = -1;
    qint64 modified = -1; ///< last modification, in the platform's finest unit; -1 when unknown
    quint64 device = 0;
    quint64 inode = 0;

    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

/// What a batch needs of the system: process runs, the encoder lookup and a few file
/// operations. Abstract so that the batch can be driven step by step in tests.
class BatchPlatform
{
public:
    virtual ~BatchPlatform() = default;

    /// A new runner for one process run, owned by parent.
    virtual ProcessRunner *createRunner(QObject *parent) = 0;
    virtual EncoderProgram findEncoder() = 0;

    /// Creates the folder and every missing parent; false when it cannot.
    virtual bool makePath(const QString &folder) = 0;
    /// After makePath() failed: why, in the system's words; empty when not known.
    virtual QString makePathError(const QString &folder)
    {
        Q_UNUSED(folder);
        return QString();
    }
    /// True when the disk holding path has no room left for the encoder's next write.
    virtual bool isDiskFull(const QString &path)
    {
        Q_UNUSED(path);
        return false;
    }
    /// What the file system under an existing folder allows. The default: an ordinary one.
    virtual OutputVolume outputVolume(const QString &folder)
    {
        Q_UNUSED(folder);
        return {};
    }
    /// Bytes that can still be written to the disk holding path; -1 when not known.
    virtual qint64 freeBytes(const QString &path)
    {
        Q_UNUSED(path);
        return -1;
    }
    /// True only for an existing file, not for a folder.
    virtual bool isFile(const QString &path) = 0;
    /// Deletes a file; false when it could not (a missing file included).
    virtual bool removeFile(const QString &path) = 0;
    /// The absolute path with links, "." and ".." resolved; empty when nothing exists there.
    virtual QString canonicalPath(const QString &path) = 0;
    /// What makes an existing file the one it is, whatever the name it is reached by (its device
    /// and inode, so that hard links match); empty when nothing exists there or the system has
    /// no such notion.
    virtual QString fileIdentity(const QString &path)
    {
        Q_UNUSED(path);
        return QString();
    }
    /// Whether fileIdentity() names every existing file; then an empty one means nothing is there.
    virtual bool hasFileIdentities() const { return false; }
    /// A spelling of path that a process can be handed as an argument and that names the same
    /// file (a path whose bytes are not valid UTF-8 cannot cross the process start as it is).
    /// The default is path itself.
    virtual QString processPath(const QString &path) { return path; }
    /// What is at path now. The default knows only whether a file is there.
    virtual FileStamp fileStamp(const QString &path)
    {
        FileStamp stamp;
        stamp.exists = isFile(path);
        return stamp;
    }
};
