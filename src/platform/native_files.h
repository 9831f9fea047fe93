#pragma once

#include <QByteArray>
#include <QString>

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
/// True when path itself is a symbolic link (a dangling one included).
bool isSymLink(const QString &path);

/// The path made absolute against the current folder, whose own bytes are kept; "." and ".."
/// are resolved textually.
QString absolutePath(const QString &path);

/// Creates the folder and every missing parent; true when it is a folder afterwards.
bool makePath(const QString &folder);
/// Deletes a file (never a folder); false when it could not.
bool removeFile(const QString &path);
/// The absolute path with links, "." and ".." resolved; empty when nothing exists there.
QString canonicalPath(const QString &path);

} // namespace NativeFiles
