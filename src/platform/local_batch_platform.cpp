/*
 * Implements BatchPlatform by passing each call to a local helper: NativeFiles for file queries
 * and changes, VolumeKinds for output volumes and free space, EncoderLookup for the encoder,
 * RunOwner for owner records, and ProcessLinks for the path that a run is given. The object holds
 * three things: the program folder that the encoder search starts from, the link table, and the
 * priority that each new runner takes. A priority set through setRunPriority() applies to runners
 * created after the call.
 */
#include "platform/local_batch_platform.h"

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
    // The priority is read only when the runner is made, so a later change by setRunPriority()
    // leaves runners that already exist as they were.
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
    return NativeFiles::makePathError(folder);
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
    // Files, folders and missing entries map one to one. Anything else gets a second look through
    // specialKindOf(), which tells pipes and sockets apart from devices.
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
    // Both Device and None end here, so an entry first seen as Other never comes back as File,
    // Folder or Missing.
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
    // A run gets the path that the link table m_links gives for this one, not the path itself.
    return m_links.linkFor(path);
}

QString LocalBatchPlatform::fileIdentity(const QString &path)
{
#ifdef Q_OS_UNIX
    const std::optional<NativeFiles::Status> status = NativeFiles::statusOf(path);
    if (!status)
        return QString();
    // The device and inode numbers are joined with a colon, so device 2049 and inode 131 give
    // "2049:131". A path that cannot be reached gives an empty string.
    return QString::number(status->device) + u':' + QString::number(status->inode);
#else
    Q_UNUSED(path);
    return QString();
#endif
}

bool LocalBatchPlatform::hasFileIdentities() const
{
#ifdef Q_OS_UNIX
    // This is true only on Unix, which matches fileIdentity(): on other systems it always returns
    // an empty string.
    return true;
#else
    return false;
#endif
}

FileStamp LocalBatchPlatform::fileStamp(const QString &path)
{
    FileStamp stamp;
    const std::optional<NativeFiles::Status> status = NativeFiles::statusOf(path);
    // Anything but a regular file, links followed, leaves the stamp as it was constructed, without
    // exists set. A folder or a pipe therefore counts as absent here.
    if (!status || status->kind != NativeFiles::Kind::File)
        return stamp;
    stamp.exists = true;
    stamp.size = status->size;
    stamp.modified = status->modifiedNs;
    stamp.device = status->device;
    stamp.inode = status->inode;
    return stamp;
}
