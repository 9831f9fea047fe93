#include "platform/volume_kinds.h"

#include <QFile>
#include <QStorageInfo>

#include "core/text/file_names.h"
#include "platform/native_files.h"

#ifdef Q_OS_LINUX
#include <atomic>
#include <optional>
#include <sys/sysmacros.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace VolumeKinds {

#ifdef Q_OS_LINUX
namespace {

// statfs() f_type values (linux/magic.h and the file systems' own sources).
constexpr unsigned long MsdosMagic = 0x4d44;
constexpr unsigned long ExfatMagic = 0x2011BAB0;
constexpr unsigned long FuseMagic = 0x65735546;
// Ones that take every name but "/" and NUL; no probe is needed there.
constexpr unsigned long PosixMagics[] = {
    0xEF53,     // ext2, ext3, ext4
    0x58465342, // xfs
    0x9123683E, // btrfs
    0x01021994, // tmpfs
    0x858458F6, // ramfs
    0x794C7630, // overlayfs
    0x2FC12FC1, // zfs
    0xF2F52010, // f2fs
    0xCA451A4E, // bcachefs
    0x3153464A, // jfs
    0x52654973, // reiserfs
};

// The nearest existing folder on the way up from path.
QString existingFolder(const QString &path)
{
    QString folder = NativeFiles::absolutePath(path);
    while (NativeFiles::kindOf(folder) != NativeFiles::Kind::Folder) {
        const qsizetype slash = folder.lastIndexOf(u'/');
        if (slash <= 0)
            return u"/"_s;
        folder.truncate(slash);
    }
    return folder;
}

// Makes and removes an empty file whose name ends in suffix; false when it cannot be made.
bool canCreate(const QString &folder, const QString &suffix)
{
    static std::atomic<unsigned> counter{0};
    const QString name = folder + u"/.tevaro-probe-"_s + QString::number(qint64(::getpid())) + u'-' +
                         QString::number(counter++) + suffix;
    if (!NativeFiles::createNewFile(name))
        return false;
    NativeFiles::removeFile(name);
    return true;
}

// FAT or exFAT from the first sector of a block device; nothing when it cannot be read or is
// neither.
std::optional<OutputVolume::Kind> kindOfBootSector(dev_t device)
{
    QFile uevent(u"/sys/dev/block/%1:%2/uevent"_s.arg(major(device)).arg(minor(device)));
    if (!uevent.open(QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray deviceName;
    for (const QByteArray &line : uevent.readAll().split('\n')) {
        if (line.startsWith("DEVNAME="))
            deviceName = "/dev/" + line.mid(8);
    }
    const QByteArray bytes = deviceName.isEmpty()
                                 ? QByteArray()
                                 : NativeFiles::firstBytes(FileNames::decodeFileName(deviceName), 512);
    if (bytes.size() != 512)
        return std::nullopt;
    if (bytes.sliced(3, 8) == "EXFAT   ")
        return OutputVolume::Kind::ExFat;
    if (bytes.sliced(82, 8) == "FAT32   " || bytes.sliced(54, 8) == "FAT16   " ||
        bytes.sliced(54, 8) == "FAT12   ")
        return OutputVolume::Kind::Fat;
    return std::nullopt;
}

// What udev recorded of a block device's file system, for a device only root may read.
std::optional<OutputVolume::Kind> kindOfUdevRecord(dev_t device)
{
    QFile record(u"/run/udev/data/b%1:%2"_s.arg(major(device)).arg(minor(device)));
    if (!record.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : record.readAll().split('\n')) {
        if (line == "E:ID_FS_TYPE=vfat" || line == "E:ID_FS_TYPE=msdos")
            return OutputVolume::Kind::Fat;
        if (line == "E:ID_FS_TYPE=exfat")
            return OutputVolume::Kind::ExFat;
    }
    return std::nullopt;
}

} // namespace
#endif

OutputVolume of(const QString &folder)
{
    OutputVolume volume;
#ifdef Q_OS_LINUX
    const QString existing = existingFolder(folder);
    const std::optional<quint64> magic = NativeFiles::fileSystemMagic(existing);
    if (!magic)
        return volume;
    const auto type = static_cast<unsigned long>(*magic);
    volume.typeName = QString::fromLatin1(
        QStorageInfo(QFile::decodeName(FileNames::encodeFileName(existing))).fileSystemType());
    if (type == MsdosMagic) {
        volume.kind = OutputVolume::Kind::Fat;
        return volume;
    }
    if (type == ExfatMagic) {
        volume.kind = OutputVolume::Kind::ExFat;
        return volume;
    }
    for (const unsigned long posix : PosixMagics) {
        if (type == posix)
            return volume;
    }
    // A folder that takes no file at all tells nothing.
    if (!canCreate(existing, {}) || canCreate(existing, u"-:?*\"<>|\\"_s))
        return volume;
    volume.kind = OutputVolume::Kind::WindowsNames;
    const std::optional<NativeFiles::Status> status =
        type == FuseMagic ? NativeFiles::statusOf(existing) : std::nullopt;
    if (status) {
        // A "fuseblk" mount lies on a block device, which is the folder's device.
        const auto device = dev_t(status->device);
        if (const auto kind = kindOfBootSector(device))
            volume.kind = *kind;
        else if (const auto recorded = kindOfUdevRecord(device))
            volume.kind = *recorded;
    }
#else
    Q_UNUSED(folder);
#endif
    return volume;
}

qint64 freeBytes(const QString &path)
{
#ifdef Q_OS_LINUX
    return NativeFiles::availableBytes(existingFolder(path));
#else
    return NativeFiles::availableBytes(path);
#endif
}

} // namespace VolumeKinds
