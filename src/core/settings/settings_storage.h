#pragma once

#include <QByteArray>
#include <QString>

/// Where the settings file's bytes are read from and written to. The file's safety rules need
/// the system's own file calls, which core leaves to the platform (NativeSettingsStorage).
class SettingsStorage
{
public:
    enum class ReadResult
    {
        Read,
        Missing, ///< nothing at the path: a file without keys
        Refused  ///< something that is no regular file (never opened), or a file that failed to read
    };

    virtual ~SettingsStorage() = default;

    /// The whole file at path, links followed, into bytes (left empty unless Read).
    virtual ReadResult read(const QString &path, QByteArray &bytes) const = 0;
    /// Replaces the file at path (a link's target) with bytes as a whole and atomically, every
    /// write checked and on the disk before the rename; the new file keeps the old one's owner
    /// (where the process may give it) and mode. Only a regular file or nothing is replaced.
    /// False when the file was not replaced; the old one is then as it was.
    virtual bool replace(const QString &path, const QByteArray &bytes) const = 0;
};
