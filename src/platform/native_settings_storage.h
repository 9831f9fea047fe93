/*
 * Adapts NativeFiles to the SettingsStorage interface: a read maps NativeFiles' three outcomes
 * onto SettingsStorage's, and a replace goes straight to NativeFiles::replaceRegularFile.
 */
#pragma once

#include "core/settings/settings_storage.h"
#include "platform/native_files.h"

/// The settings file on the local file system, by its path's exact bytes (NativeFiles).
class NativeSettingsStorage : public SettingsStorage
{
public:
    ReadResult read(const QString &path, QByteArray &bytes) const override
    {
        switch (NativeFiles::readRegularFile(path, bytes)) {
        case NativeFiles::ReadResult::Read:
            return ReadResult::Read;
        case NativeFiles::ReadResult::Missing:
            return ReadResult::Missing;
        case NativeFiles::ReadResult::Refused:
            break;
        }
        // Any value outside the named cases also lands here, so an unknown outcome counts as
        // refused, never as read.
        return ReadResult::Refused;
    }

    bool replace(const QString &path, const QByteArray &bytes) const override
    {
        return NativeFiles::replaceRegularFile(path, bytes);
    }
};
