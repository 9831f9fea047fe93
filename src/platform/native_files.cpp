/*
 * Answers questions about the file system and changes it. On Unix it uses POSIX calls on the exact
 * bytes from FileNames::encodeFileName(); on other systems it uses Qt's QFile, QFileInfo, QDir and
 * QSaveFile, with the same set of functions in both branches. Many functions treat an empty path
 * as a failure before any system call is made. kindOf() and specialKindOf() each call statusOf()
 * again, so a caller that asks both makes two stat calls, and these can disagree if the entry
 * changes in between. On Linux, free space and the file-system type come from statvfs() and
 * statfs(); elsewhere, QStorageInfo gives the free space.
 */
#include "platform/native_files.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStorageInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text/file_names.h"
#endif

#ifdef Q_OS_LINUX
#include <sys/statfs.h>
#include <sys/statvfs.h>
#endif

namespace NativeFiles {

#ifdef Q_OS_UNIX

namespace {

// Only regular files and directories are told apart here. Pipes, sockets and devices all become
// Other, and statusOf() sorts them further through the special field.
Kind kindOfMode(mode_t mode)
{
    if (S_ISREG(mode))
        return Kind::File;
    if (S_ISDIR(mode))
        return Kind::Folder;
    return Kind::Other;
}

QString currentFolder()
{
    // Starts with PATH_MAX bytes and doubles the buffer while getcwd() reports ERANGE, for example
    // 4096 then 8192. Any other error falls back to QDir::currentPath().
    QByteArray buffer(PATH_MAX, Qt::Uninitialized);
    while (::getcwd(buffer.data(), size_t(buffer.size())) == nullptr) {
        if (errno != ERANGE)
            return QDir::currentPath();
        buffer.resize(buffer.size() * 2);
    }
    return FileNames::decodeFileName(buffer.constData());
}

} // namespace

Kind kindOf(const QString &path)
{
    const std::optional<Status> status = statusOf(path);
    return status ? status->kind : Kind::Missing;
}

Special specialKindOf(const QString &path)
{
    const std::optional<Status> status = statusOf(path);
    return status ? status->special : Special::None;
}

std::optional<Status> statusOf(const QString &path)
{
    struct stat status
    {
    };
    // stat() follows links, so a dangling link comes back as nothing. isSymLink() is the way to
    // tell such a link apart from a missing entry.
    if (path.isEmpty() || ::stat(FileNames::encodeFileName(path).constData(), &status) != 0)
        return std::nullopt;
    Status found;
    found.kind = kindOfMode(status.st_mode);
    // special stays None for files and folders. A FIFO, socket or device keeps the kind Other but
    // gets its own special value.
    if (S_ISFIFO(status.st_mode))
        found.special = Special::Fifo;
    else if (S_ISSOCK(status.st_mode))
        found.special = Special::Socket;
    else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        found.special = Special::Device;
    found.size = qint64(status.st_size);
    // Seconds and nanoseconds are joined into one count: 12 s and 5 ns give 12000000005.
    found.modifiedNs = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    found.device = quint64(status.st_dev);
    found.inode = quint64(status.st_ino);
    return found;
}

qint64 openedSize(const QString &path)
{
    if (path.isEmpty())
        return -1;
    // A pipe must not block the open.
    const int descriptor =
        ::open(FileNames::encodeFileName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return -1;
    struct stat status;
    // The size comes from the opened descriptor, so it belongs to what was actually opened. A
    // folder can be opened read-only, but it is reported as -1.
    const bool known = ::fstat(descriptor, &status) == 0 && !S_ISDIR(status.st_mode);
    ::close(descriptor);
    return known ? qint64(status.st_size) : -1;
}

QByteArray firstBytes(const QString &path, qsizetype size)
{
    const int descriptor =
        path.isEmpty() ? -1 : ::open(FileNames::encodeFileName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return {};
    // A single pread() from offset 0 fills at most size bytes. A shorter answer, from a small file
    // or a device, is kept by truncating to the count received.
    QByteArray bytes(size, Qt::Uninitialized);
    const ssize_t got = ::pread(descriptor, bytes.data(), size_t(size), 0);
    ::close(descriptor);
    // A read error gives an empty array, the same as a failed open.
    if (got < 0)
        return {};
    bytes.truncate(qsizetype(got));
    return bytes;
}

bool forEachEntry(const QByteArray &folder, bool followLink,
                  const std::function<void(const char *name, bool isFolder)> &visit)
{
    // O_DIRECTORY makes the open fail on anything but a folder. O_NOFOLLOW, used when followLink
    // is false, refuses a link at the folder itself, so a subfolder that was swapped for a link is
    // never entered.
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (followLink ? 0 : O_NOFOLLOW);
    const int descriptor = ::open(folder.constData(), flags);
    if (descriptor < 0)
        return false; // unreadable, or replaced meanwhile
    // On success, fdopendir() takes over the descriptor, and only closedir() closes it after that.
    // If fdopendir() fails, the descriptor is closed by hand.
    DIR *entries = ::fdopendir(descriptor);
    if (!entries) {
        ::close(descriptor);
        return false;
    }
    while (const dirent *entry = ::readdir(entries)) {
        const char *name = entry->d_name;
        // Skips exactly "." and "..". A name such as ".x" or "..x" passes, because its second or
        // third byte is not the terminator.
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        bool isFolder = entry->d_type == DT_DIR;
        // Some file systems leave d_type unknown. fstatat() is then called relative to the open
        // descriptor without following links, so a link to a folder still counts as no folder,
        // just as DT_LNK does.
        if (entry->d_type == DT_UNKNOWN) {
            struct stat status;
            isFolder =
                ::fstatat(descriptor, name, &status, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(status.st_mode);
        }
        visit(name, isFolder);
    }
    ::closedir(entries);
    return true;
}

bool isSymLink(const QString &path)
{
    struct stat status;
    // lstat() looks at the entry itself, so a link whose target is gone still gives true.
    return !path.isEmpty() && ::lstat(FileNames::encodeFileName(path).constData(), &status) == 0 &&
           S_ISLNK(status.st_mode);
}

QString absolutePath(const QString &path)
{
    if (path.startsWith(u'/'))
        return QDir::cleanPath(path);
    // Only a leading slash counts as absolute. cleanPath() then folds "." and ".." as text, so
    // "a/../b" under "/srv" gives "/srv/b".
    return QDir::cleanPath(currentFolder() + u'/' + path);
}

bool makePath(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    const QByteArray bytes = FileNames::encodeFileName(folder);
    // Only a missing parent is worth making parents for: a name too long or a parent that is a
    // file fails at once, leaving no half-made folders behind.
    if (::mkdir(bytes.constData(), 0777) == 0)
        return true;
    // The first plain mkdir() covers the case where only the last level is missing. Any error
    // other than ENOENT still counts as success when a folder is now there, which is how an
    // existing folder (EEXIST) returns true.
    if (errno != ENOENT)
        return kindOf(folder) == Kind::Folder;
    // Each missing folder from the top down; one made meanwhile by someone else is as good.
    for (qsizetype end = 1; end <= bytes.size(); ++end) {
        // end stops before each slash after the first byte, and at the end of the path. So "/a/b"
        // tries "/a" and then "/a/b", and a lone leading "/" is never tried.
        if (end < bytes.size() && bytes.at(end) != '/')
            continue;
        const QByteArray prefix = bytes.first(end);
        // A failure other than EEXIST is forgiven only when the prefix turns out to be a folder,
        // for example a permission error on a parent that already exists. A file in the way ends
        // the walk with false.
        if (::mkdir(prefix.constData(), 0777) != 0 && errno != EEXIST) {
            struct stat status;
            if (::stat(prefix.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
                return false;
        }
    }
    return kindOf(folder) == Kind::Folder;
}

QString makePathError(const QString &folder)
{
    // The first folder on the way that cannot be made says why: a missing parent only means
    // that the parent failed.
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    for (;;) {
        if (::mkdir(FileNames::encodeFileName(path).constData(), 0777) == 0)
            return QString();
        // EEXIST on something that is not a folder is reported as ENOTDIR, so a file in the way
        // reads as "not a directory" and is not treated as success.
        const int error = errno == EEXIST && !QFileInfo(path).isDir() ? ENOTDIR : errno;
        const QString parent = QFileInfo(path).path();
        // The climb stops at the root, where QFileInfo::path() returns the path itself, or at any
        // error other than ENOENT. EEXIST on a folder gives an empty message.
        if (error != ENOENT || parent == path)
            return error == EEXIST ? QString() : qt_error_string(error);
        path = parent;
    }
}

bool removeFile(const QString &path)
{
    // unlink() never removes a folder, so a folder's path gives false.
    return !path.isEmpty() && ::unlink(FileNames::encodeFileName(path).constData()) == 0;
}

bool createNewFile(const QString &path, QString *error)
{
    // O_CREAT with O_EXCL fails with EEXIST when anything, even a dangling link, is at path, so
    // the file is always newly made.
    const int descriptor = path.isEmpty()
                               ? -1
                               : ::open(FileNames::encodeFileName(path).constData(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        // An empty path makes no system call that would set errno, so ENOENT's message is reported
        // for it.
        if (error)
            *error = qt_error_string(path.isEmpty() ? ENOENT : errno);
        return false;
    }
    ::close(descriptor);
    return true;
}

bool replaceFile(const QString &from, const QString &to, QString *error)
{
    // rename() acts on the entry at to, so it replaces a link there rather than the link's target.
    if (::rename(FileNames::encodeFileName(from).constData(), FileNames::encodeFileName(to).constData()) == 0)
        return true;
    if (error)
        *error = qt_error_string(errno);
    return false;
}

QStringList entryNames(const QString &folder)
{
    QStringList names;
    DIR *entries = folder.isEmpty() ? nullptr : ::opendir(FileNames::encodeFileName(folder).constData());
    if (!entries)
        return names;
    while (const dirent *entry = ::readdir(entries)) {
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        // Unlike forEachEntry(), this decodes names to QString and does not tell folders apart.
        names.append(FileNames::decodeFileName(name));
    }
    ::closedir(entries);
    return names;
}

bool removeEmptyFolder(const QString &folder)
{
    return !folder.isEmpty() && ::rmdir(FileNames::encodeFileName(folder).constData()) == 0;
}

ReadResult readRegularFile(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    const QByteArray name = FileNames::encodeFileName(path);
    struct stat status
    {
    };
    if (::stat(name.constData(), &status) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ReadResult::Missing : ReadResult::Refused;
    if (!S_ISREG(status.st_mode))
        return ReadResult::Refused;
    // O_NONBLOCK keeps the open from waiting if the entry was swapped for a FIFO after the stat.
    // The fstat() that follows then checks the type on the descriptor itself.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0 || ::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        if (descriptor >= 0)
            ::close(descriptor);
        return ReadResult::Refused;
    }
    // The stat size only reserves space in advance. The loop reads until end of file, so a file
    // that grows or shrinks in the meantime is read as it is then.
    bytes.reserve(qsizetype(status.st_size));
    char buffer[1 << 16];
    ReadResult result = ReadResult::Read;
    for (;;) {
        // Reads 64 KiB at a time and retries on EINTR. Any other error gives Refused, even though
        // bytes may already hold part of the file.
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got > 0) {
            bytes.append(buffer, got);
        } else if (got == 0) {
            break;
        } else if (errno != EINTR) {
            result = ReadResult::Refused;
            break;
        }
    }
    ::close(descriptor);
    return result;
}

namespace {

// The new file takes the old one's owner and mode: a save run by root must not hand a user's
// settings to root. Where the owner cannot be given (not root, a file system without owners),
// the file stays the saving user's; false then.
bool keepOwnerAndMode(QFileDevice &file, const struct stat &old)
{
    struct stat now
    {
    };
    if (::fstat(file.handle(), &now) != 0)
        return false;
    // fchown() is called only when the owner or group differs, so a save of a file that the saving
    // user already owns never needs the privilege.
    const bool owner = (now.st_uid == old.st_uid && now.st_gid == old.st_gid) ||
                       ::fchown(file.handle(), old.st_uid, old.st_gid) == 0;
    // After the owner, as a change of owner clears the set-id bits.
    return ::fchmod(file.handle(), old.st_mode & 07777) == 0 && owner;
}

} // namespace

bool replaceRegularFile(const QString &path, const QByteArray &bytes)
{
    // QSaveFile names the file through Qt's own encoding, which cannot spell every name: a name
    // it would spell differently is refused rather than another file written in its place.
    const QByteArray name = FileNames::encodeFileName(path);
    if (QFile::encodeName(path) != name)
        return false;
    // What the path leads to now: the save replaces that file, and nothing but a regular one.
    struct stat old
    {
    };
    // stat() follows links, so old describes a link's target. When nothing exists there, exists is
    // false and keepOwnerAndMode() is never called.
    const bool exists = ::stat(name.constData(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode))
        return false;
    // QSaveFile's own buffering can hide a full disk (its commit() then still renames a short
    // file over the old one), so every write goes to the file at once and is checked, and the
    // data must be on the disk, at full size, before the rename.
    QSaveFile file(path);
    // The chain stops at the first failure: the open, a full write, flush(), fsync(), and a final
    // check that the size equals bytes.size().
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                         file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0 &&
                         file.size() == bytes.size();
    // The result of keepOwnerAndMode() is ignored: a file whose owner cannot be given back is
    // still committed.
    if (written && exists)
        keepOwnerAndMode(file, old);
    // Without commit(), the QSaveFile is discarded when it goes out of scope, and the old file
    // stays as it was.
    return written && file.commit();
}

QString canonicalPath(const QString &path)
{
    if (path.isEmpty())
        return {};
    // With a null buffer, realpath() allocates its result, which is freed once it has been
    // decoded. realpath() fails when any part of the path does not exist.
    char *resolved = ::realpath(FileNames::encodeFileName(path).constData(), nullptr);
    if (!resolved)
        return {};
    const QString canonical = FileNames::decodeFileName(resolved);
    std::free(resolved);
    return canonical;
}

#else

Kind kindOf(const QString &path)
{
    const QFileInfo info(path);
    // QFileInfo::exists() follows links, so a dangling link is Missing here as well.
    if (path.isEmpty() || !info.exists())
        return Kind::Missing;
    return info.isFile() ? Kind::File : info.isDir() ? Kind::Folder : Kind::Other;
}

Special specialKindOf(const QString &path)
{
    Q_UNUSED(path);
    // This branch never reports a special kind.
    return Special::None;
}

std::optional<Status> statusOf(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists())
        return std::nullopt;
    Status found;
    found.kind = kindOf(path);
    found.size = info.size();
    found.modifiedNs = info.lastModified().toMSecsSinceEpoch();
    return found;
}

qint64 openedSize(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return -1;
    return file.size();
}

QByteArray firstBytes(const QString &path, qsizetype size)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return file.read(size);
}

bool isSymLink(const QString &path)
{
    return !path.isEmpty() && QFileInfo(path).isSymLink();
}

QString absolutePath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool makePath(const QString &folder)
{
    // QDir::mkpath() also returns true when the folder already exists.
    return !folder.isEmpty() && QDir().mkpath(folder);
}

QString makePathError(const QString &folder)
{
    Q_UNUSED(folder);
    // This branch finds no reason and returns an empty string in every case.
    return QString();
}

bool removeFile(const QString &path)
{
    return !path.isEmpty() && QFile::remove(path);
}

bool createNewFile(const QString &path, QString *error)
{
    QFile file(path);
    // A link at path is refused before the open, and QIODevice::NewOnly then fails when a file
    // already exists there.
    if (!path.isEmpty() && !QFileInfo(path).isSymLink() && file.open(QIODevice::NewOnly))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool replaceFile(const QString &from, const QString &to, QString *error)
{
    // QFile::rename() does not overwrite, so an existing file or link at to is removed first.
    if (QFileInfo(to).isSymLink() || QFileInfo(to).isFile())
        QFile::remove(to);
    QFile file(from);
    if (file.rename(to))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

QStringList entryNames(const QString &folder)
{
    // Hidden and system entries are included, so every name is listed.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool removeEmptyFolder(const QString &folder)
{
    return !folder.isEmpty() && QDir().rmdir(folder);
}

ReadResult readRegularFile(const QString &path, QByteArray &bytes)
{
    bytes.clear();
    const QFileInfo info(path);
    if (!info.exists())
        return ReadResult::Missing;
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return ReadResult::Refused;
    bytes = file.readAll();
    // readAll() reads everything at once. file.error() afterwards tells a failed read apart from
    // an empty file.
    return file.error() == QFileDevice::NoError ? ReadResult::Read : ReadResult::Refused;
}

bool replaceRegularFile(const QString &path, const QByteArray &bytes)
{
    if (QFileInfo::exists(path) && !QFileInfo(path).isFile())
        return false;
    QSaveFile file(path);
    // The same checked, unbuffered write as on Unix, without fsync() and without carrying over
    // owner or mode.
    const bool written = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                         file.write(bytes) == bytes.size() && file.flush() && file.size() == bytes.size();
    return written && file.commit();
}

QString canonicalPath(const QString &path)
{
    // canonicalFilePath() is empty when nothing exists at the path.
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

#endif

#ifdef Q_OS_LINUX
std::optional<quint64> fileSystemMagic(const QString &path)
{
    struct statfs fs;
    if (path.isEmpty() || ::statfs(FileNames::encodeFileName(path).constData(), &fs) != 0)
        return std::nullopt;
    // The cast through unsigned long keeps a magic value with its top bit set from being
    // sign-extended where long is narrower than 64 bits.
    return quint64(static_cast<unsigned long>(fs.f_type));
}

qint64 availableBytes(const QString &path)
{
    struct statvfs fs;
    if (path.isEmpty() || ::statvfs(FileNames::encodeFileName(path).constData(), &fs) != 0)
        return -1;
    // Blocks free to unprivileged users times the fragment size: 1000 blocks of 4096 bytes give
    // 4096000.
    return qint64(fs.f_bavail) * qint64(fs.f_frsize);
}
#else
qint64 availableBytes(const QString &path)
{
    const QStorageInfo storage(path);
    // An invalid storage gives -1, the same failure value as the Linux branch.
    return storage.isValid() ? storage.bytesAvailable() : -1;
}
#endif

} // namespace NativeFiles
