#pragma once

#include <QString>
#include <QtGlobal>

/// What the file system under the output folder allows, as far as a batch cares: the characters
/// a name may hold and the largest file.
struct OutputVolume
{
    enum class Kind
    {
        Ordinary,    ///< POSIX names, no file size limit worth knowing
        Fat,         ///< FAT12/16/32: Windows names, files below 4 GiB
        ExFat,       ///< Windows names, no practical size limit
        WindowsNames ///< another file system that refuses the characters Windows refuses
    };

    /// The largest file FAT can hold: 4 GiB less one byte.
    static constexpr qint64 FatFileSizeLimit = 0xFFFFFFFFLL;

    Kind kind = Kind::Ordinary;
    /// The system's name of the file system ("vfat", "exfat", "fuseblk"), for messages; may be empty.
    QString typeName;

    /// Names must avoid : ? * " < > | \, control characters and a trailing dot or blank, and two
    /// names that differ only in letter case are one file.
    bool hasWindowsNames() const { return kind != Kind::Ordinary; }
    /// The largest output it takes, in bytes; -1 when there is no limit to check.
    qint64 fileSizeLimit() const { return kind == Kind::Fat ? FatFileSizeLimit : -1; }

    friend bool operator==(const OutputVolume &, const OutputVolume &) = default;
};
