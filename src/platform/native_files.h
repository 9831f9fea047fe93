#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

/// The local file system reached by a path's exact bytes (see FileNames): on POSIX systems Qt's
/// own file classes cannot name a file whose name is not valid UTF-8. On Windows they are used
/// as they are.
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

/// The path made absolute against the current folder, whose own bytes are kept; "." and ".."
/// are resolved textually.
QString absolutePath(const QString &path);

/// Creates the folder and every missing parent; true when it is a folder afterwards.
bool makePath(const QString &folder);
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
/// The absolute path with links, "." and ".." resolved; empty when nothing exists there.
QString canonicalPath(const QString &path);

} // namespace NativeFiles
