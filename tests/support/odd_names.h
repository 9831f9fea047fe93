#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QString>

#include "core/text/file_names.h"

/// Names as old Windows archives leave them: "標準.mp4" in Shift-JIS, and a name holding a
/// byte that is neither UTF-8 nor Shift-JIS. Neither is valid UTF-8.
inline const QByteArray ShiftJisName = QByteArrayLiteral("\x95\x57\x8F\x80.mp4");
inline const QByteArray ShiftJisFolder = QByteArrayLiteral("\x93\xAE\x89\xE6"); // 動画
inline const QByteArray InvalidName = QByteArrayLiteral("a\xFF.mp4");

/// folder + "/" + the name's bytes, as the program keeps such a path.
inline QString oddPath(const QString &folder, const QByteArray &name)
{
    return folder + u'/' + FileNames::decodeFileName(name);
}

/// Replaces the file at path, reached by its exact bytes; false when it cannot be written whole.
inline bool writeExact(const QString &path, const QByteArray &bytes)
{
    const int descriptor =
        ::open(FileNames::encodeFileName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    const bool written = ::write(descriptor, bytes.constData(), size_t(bytes.size())) == bytes.size();
    return ::close(descriptor) == 0 && written;
}

/// The whole file at path, reached by its exact bytes, or a marker that no content can equal.
inline QByteArray readExact(const QString &path)
{
    const int descriptor = ::open(FileNames::encodeFileName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        return QByteArrayLiteral("<unreadable>");
    QByteArray content;
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(descriptor, buffer, sizeof buffer)) > 0)
        content.append(buffer, got);
    ::close(descriptor);
    return content;
}
