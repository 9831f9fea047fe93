#pragma once

#include <functional>
#include <optional>

#include <QByteArray>
#include <QString>
#include <QStringList>

/// The local file system reached by a path's exact bytes (see FileNames): on POSIX systems Qt's
/// own file classes cannot name a file whose name is not valid UTF-8. On Windows they are used
/// as they are. Every query of the system's file calls (stat, open, statfs) is made here.
namespace NativeFiles {

/// What lstat() or stat() tells about a path.
enum class Kind
{
    Missing,
    File,
    Folder,
    Other ///< a device, a pipe, a socket; a dangling link when links are not followed
};

/// What is at path, links followed.
Kind kindOf(const QString &path);
/// What a special entry at path is, links followed; found by stat(), never by opening it.
enum class Special
{
    None, ///< a file, a folder, or nothing
    Fifo,
    Socket,
    Device
};
Special specialKindOf(const QString &path);
/// True when path itself is a symbolic link (a dangling one included).
bool isSymLink(const QString &path);

/// What is at a path, links followed.
struct Status
{
    Kind kind = Kind::Missing;
    Special special = Special::None;
    qint64 size = 0;
    qint64 modifiedNs = 0; ///< nanoseconds since the epoch (milliseconds' worth where not POSIX)
    quint64 device = 0;    ///< with inode, the file's identity; 0 where not known
    quint64 inode = 0;
};
/// Nothing when path names nothing that can be reached.
std::optional<Status> statusOf(const QString &path);
/// The size of what path opens to, found on the open file, without waiting on a pipe; -1 for a
/// folder or what cannot be opened.
qint64 openedSize(const QString &path);
/// Up to size bytes from the start of path (a device included); empty when it cannot be read.
QByteArray firstBytes(const QString &path, qsizetype size);

#ifdef Q_OS_UNIX
/// Calls visit with the name and whether it is a folder (a link to one is not), for each entry
/// of the folder named by its exact bytes, without "." and "..". The folder is read through one
/// descriptor, so that it cannot be swapped underneath; with followLink false a link at folder
/// is not entered. False when the folder cannot be read.
bool forEachEntry(const QByteArray &folder, bool followLink,
                  const std::function<void(const char *name, bool isFolder)> &visit);
#endif

#ifdef Q_OS_LINUX
/// The kernel's number for the type of file system holding path (statfs's f_type).
std::optional<quint64> fileSystemMagic(const QString &path);
#endif
/// Bytes an unprivileged program can still write on the file system holding path; -1 when not
/// known.
qint64 availableBytes(const QString &path);

/// The path made absolute against the current folder, whose own bytes are kept; "." and ".."
/// are resolved textually.
QString absolutePath(const QString &path);

/// Creates the folder and every missing parent; true when it is a folder afterwards.
bool makePath(const QString &folder);
/// Makes the folder and its parents, as makePath() does, and says why it failed: the system's
/// message for the first folder on the way that could not be made; empty when it could.
QString makePathError(const QString &folder);
/// Deletes a file (never a folder); false when it could not.
bool removeFile(const QString &path);
/// Makes a new empty file, only where nothing is (not even a link); on failure error, when
/// given, says why.
bool createNewFile(const QString &path, QString *error = nullptr);
/// Renames from to to in one step, replacing the entry at to (a link itself, not its target).
bool replaceFile(const QString &from, const QString &to, QString *error = nullptr);
/// The names of a folder's entries, without "." and ".."; empty when it cannot be read.
QStringList entryNames(const QString &folder);
/// Removes an empty folder; false when it could not.
bool removeEmptyFolder(const QString &folder);
/// What readRegularFile() found.
enum class ReadResult
{
    Read,
    Missing,
    Refused ///< no regular file, or an error while reading
};
/// Reads the whole file at path, links followed, into bytes, only when it is a regular file: a
/// FIFO, a device or a socket is never opened (an open could wait for a writer, or act on a
/// device). The type is checked again on the open file and the open never waits.
ReadResult readRegularFile(const QString &path, QByteArray &bytes);
/// Replaces the file at path (a link's target) with bytes by a new file renamed over it, every
/// write checked and synced to the disk before the rename, so that a full disk or any other
/// failure leaves the old file whole. The new file takes the old one's owner (where the process
/// may give it) and mode. Nothing but a regular file or nothing at all is replaced, and only
/// under a name that Qt's file classes spell with the same bytes; false when the file was not
/// replaced.
bool replaceRegularFile(const QString &path, const QByteArray &bytes);

/// The absolute path with links, "." and ".." resolved; empty when nothing exists there.
QString canonicalPath(const QString &path);

} // namespace NativeFiles
