#include "platform/local_batch_platform.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <sys/stat.h>
#endif

#include "core/text/file_names.h"
#include "platform/encoder_lookup.h"
#include "platform/native_files.h"
#include "platform/qprocess_runner.h"
#include "platform/run_owner.h"
#include "platform/volume_kinds.h"

LocalBatchPlatform::LocalBatchPlatform(QString programDir)
    : m_programDir(std::move(programDir))
{}

ProcessRunner *LocalBatchPlatform::createRunner(QObject *parent)
{
    auto *runner = new QProcessRunner(parent);
    runner->setLowPriority(m_priority == ProcessPriority::Level::Low);
    return runner;
}

OutputVolume LocalBatchPlatform::outputVolume(const QString &folder)
{
    return VolumeKinds::of(folder);
}

qint64 LocalBatchPlatform::freeBytes(const QString &path)
{
    return VolumeKinds::freeBytes(path);
}

EncoderProgram LocalBatchPlatform::findEncoder()
{
    return EncoderLookup::find(m_programDir);
}

bool LocalBatchPlatform::makePath(const QString &folder)
{
    return NativeFiles::makePath(folder);
}

QString LocalBatchPlatform::makePathError(const QString &folder)
{
#ifdef Q_OS_UNIX
    // The first folder on the way that cannot be made says why: a missing parent only means
    // that the parent failed.
    QString path = QDir::cleanPath(QDir(folder).absolutePath());
    for (;;) {
        if (::mkdir(FileNames::encodeFileName(path).constData(), 0777) == 0)
            return QString();
        const int error = errno == EEXIST && !QFileInfo(path).isDir() ? ENOTDIR : errno;
        const QString parent = QFileInfo(path).path();
        if (error != ENOENT || parent == path)
            return error == EEXIST ? QString() : qt_error_string(error);
        path = parent;
    }
#else
    Q_UNUSED(folder);
    return QString();
#endif
}

bool LocalBatchPlatform::isFile(const QString &path)
{
    return NativeFiles::kindOf(path) == NativeFiles::Kind::File;
}

bool LocalBatchPlatform::removeFile(const QString &path)
{
    return NativeFiles::removeFile(path);
}

EntryKind LocalBatchPlatform::entryKind(const QString &path)
{
    switch (NativeFiles::kindOf(path)) {
    case NativeFiles::Kind::Missing:
        return EntryKind::Missing;
    case NativeFiles::Kind::File:
        return EntryKind::File;
    case NativeFiles::Kind::Folder:
        return EntryKind::Folder;
    case NativeFiles::Kind::Other:
        break;
    }
    switch (NativeFiles::specialKindOf(path)) {
    case NativeFiles::Special::Fifo:
        return EntryKind::Fifo;
    case NativeFiles::Special::Socket:
        return EntryKind::Socket;
    case NativeFiles::Special::Device:
    case NativeFiles::Special::None: // changed meanwhile; whatever it is, it is no file
        break;
    }
    return EntryKind::Device;
}

bool LocalBatchPlatform::createNewFile(const QString &path, QString *error)
{
    return NativeFiles::createNewFile(path, error);
}

bool LocalBatchPlatform::replaceFile(const QString &from, const QString &to, QString *error)
{
    return NativeFiles::replaceFile(from, to, error);
}

QStringList LocalBatchPlatform::entryNames(const QString &folder)
{
    return NativeFiles::entryNames(folder);
}

OwnedNames::Owner LocalBatchPlatform::currentOwner()
{
    return RunOwner::current();
}

bool LocalBatchPlatform::isOwnerGone(const OwnedNames::Owner &owner)
{
    return RunOwner::isGone(owner);
}

QString LocalBatchPlatform::canonicalPath(const QString &path)
{
    return NativeFiles::canonicalPath(path);
}

QString LocalBatchPlatform::processPath(const QString &path)
{
    return m_links.linkFor(path);
}

QString LocalBatchPlatform::fileIdentity(const QString &path)
{
#ifdef Q_OS_UNIX
    struct stat status;
    if (path.isEmpty() || ::stat(FileNames::encodeFileName(path).constData(), &status) != 0)
        return QString();
    return QString::number(quint64(status.st_dev)) + u':' + QString::number(quint64(status.st_ino));
#else
    Q_UNUSED(path);
    return QString();
#endif
}

bool LocalBatchPlatform::hasFileIdentities() const
{
#ifdef Q_OS_UNIX
    return true;
#else
    return false;
#endif
}

FileStamp LocalBatchPlatform::fileStamp(const QString &path)
{
    FileStamp stamp;
    if (path.isEmpty())
        return stamp;
#ifdef Q_OS_UNIX
    struct stat status
    {
    };
    if (::stat(FileNames::encodeFileName(path).constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return stamp;
    stamp.exists = true;
    stamp.size = qint64(status.st_size);
    stamp.modified = qint64(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
    stamp.device = quint64(status.st_dev);
    stamp.inode = quint64(status.st_ino);
#else
    const QFileInfo info(path);
    if (!info.isFile())
        return stamp;
    stamp.exists = true;
    stamp.size = info.size();
    stamp.modified = info.lastModified().toMSecsSinceEpoch();
#endif
    return stamp;
}
