#include "platform/native_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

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

namespace NativeFiles {

#ifdef Q_OS_UNIX

namespace {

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
    struct stat status;
    if (path.isEmpty() || ::stat(FileNames::encodeFileName(path).constData(), &status) != 0)
        return Kind::Missing;
    return kindOfMode(status.st_mode);
}

Special specialKindOf(const QString &path)
{
    struct stat status;
    if (path.isEmpty() || ::stat(FileNames::encodeFileName(path).constData(), &status) != 0)
        return Special::None;
    if (S_ISFIFO(status.st_mode))
        return Special::Fifo;
    if (S_ISSOCK(status.st_mode))
        return Special::Socket;
    if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        return Special::Device;
    return Special::None;
}

bool isSymLink(const QString &path)
{
    struct stat status;
    return !path.isEmpty() && ::lstat(FileNames::encodeFileName(path).constData(), &status) == 0 &&
           S_ISLNK(status.st_mode);
}

QString absolutePath(const QString &path)
{
    if (path.startsWith(u'/'))
        return QDir::cleanPath(path);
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
    if (errno != ENOENT)
        return kindOf(folder) == Kind::Folder;
    // Each missing folder from the top down; one made meanwhile by someone else is as good.
    for (qsizetype end = 1; end <= bytes.size(); ++end) {
        if (end < bytes.size() && bytes.at(end) != '/')
            continue;
        const QByteArray prefix = bytes.first(end);
        if (::mkdir(prefix.constData(), 0777) != 0 && errno != EEXIST) {
            struct stat status;
            if (::stat(prefix.constData(), &status) != 0 || !S_ISDIR(status.st_mode))
                return false;
        }
    }
    return kindOf(folder) == Kind::Folder;
}

bool removeFile(const QString &path)
{
    return !path.isEmpty() && ::unlink(FileNames::encodeFileName(path).constData()) == 0;
}

bool createNewFile(const QString &path, QString *error)
{
    const int descriptor = path.isEmpty()
                               ? -1
                               : ::open(FileNames::encodeFileName(path).constData(),
                                        O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        if (error)
            *error = qt_error_string(path.isEmpty() ? ENOENT : errno);
        return false;
    }
    ::close(descriptor);
    return true;
}

bool replaceFile(const QString &from, const QString &to, QString *error)
{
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
        names.append(FileNames::decodeFileName(name));
    }
    ::closedir(entries);
    return names;
}

bool removeEmptyFolder(const QString &folder)
{
    return !folder.isEmpty() && ::rmdir(FileNames::encodeFileName(folder).constData()) == 0;
}

QString canonicalPath(const QString &path)
{
    if (path.isEmpty())
        return {};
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
    if (path.isEmpty() || !info.exists())
        return Kind::Missing;
    return info.isFile() ? Kind::File : info.isDir() ? Kind::Folder : Kind::Other;
}

Special specialKindOf(const QString &path)
{
    Q_UNUSED(path);
    return Special::None;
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
    return !folder.isEmpty() && QDir().mkpath(folder);
}

bool removeFile(const QString &path)
{
    return !path.isEmpty() && QFile::remove(path);
}

bool createNewFile(const QString &path, QString *error)
{
    QFile file(path);
    if (!path.isEmpty() && !QFileInfo(path).isSymLink() && file.open(QIODevice::NewOnly))
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

bool replaceFile(const QString &from, const QString &to, QString *error)
{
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
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

bool removeEmptyFolder(const QString &folder)
{
    return !folder.isEmpty() && QDir().rmdir(folder);
}

QString canonicalPath(const QString &path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

#endif

} // namespace NativeFiles
