#pragma once

#include <QString>

#include "core/batch/output_volume.h"

/// What the local file system under a folder allows (see OutputVolume).
namespace VolumeKinds {

/// The file system of folder, or of its nearest existing parent when it does not exist yet.
/// Where the kernel names the file system (FAT, exFAT, the usual POSIX ones) its type decides;
/// otherwise (a card mounted through FUSE shows only as "fuseblk") a probe does: a uniquely
/// named empty file is made and removed in the folder, once with a plain name and once with
/// characters that Windows refuses. A FUSE-mounted FAT or exFAT volume is told apart by its boot
/// sector where the device can be read, else by what udev recorded of it.
OutputVolume of(const QString &folder);

/// Bytes that an unprivileged program can still write to the disk holding path (or its nearest
/// existing parent); -1 when not known.
qint64 freeBytes(const QString &path);

} // namespace VolumeKinds
