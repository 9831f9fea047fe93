#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "core/batch/output_volume.h"
#include "core/batch/owned_names.h"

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

/// What kind of entry a path names, links followed.
enum class EntryKind
{
    Missing, ///< nothing, or a link that leads nowhere
    File,
    Folder,
    Fifo,
    Socket,
    Device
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
    /// What is at path, found without opening it (opening a FIFO waits for a writer).
    virtual EntryKind entryKind(const QString &path)
    {
        return isFile(path) ? EntryKind::File : EntryKind::Missing;
    }
    /// Makes a new empty file at path, only when nothing at all is there (a link neither):
    /// nothing is followed or overwritten. On failure error, when given, says why in the
    /// system's words.
    virtual bool createNewFile(const QString &path, QString *error)
    {
        Q_UNUSED(path);
        if (error)
            *error = QString();
        return false;
    }
    /// Gives the file at from the name to in one step, replacing whatever entry is there (a
    /// link is replaced, never written through). On failure error says why.
    virtual bool replaceFile(const QString &from, const QString &to, QString *error)
    {
        Q_UNUSED(from);
        Q_UNUSED(to);
        if (error)
            *error = QString();
        return false;
    }
    /// The names of a folder's entries; empty when it cannot be read.
    virtual QStringList entryNames(const QString &folder)
    {
        Q_UNUSED(folder);
        return {};
    }
    /// This process, as the owner of the names it makes.
    virtual OwnedNames::Owner currentOwner() { return {}; }
    /// True only when owner is a process of this machine that has ended: names of another
    /// machine's runs, or of a live process, are never taken for leftovers.
    virtual bool isOwnerGone(const OwnedNames::Owner &owner)
    {
        Q_UNUSED(owner);
        return false;
    }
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
