#include "platform/native_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "core/file_names.h"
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

QString canonicalPath(const QString &path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

#endif

} // namespace NativeFiles
