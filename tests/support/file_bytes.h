#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

/// The whole file, or a marker that no file content can equal.
inline QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<unreadable>");
    return file.readAll();
}

/// Replaces the file with bytes; false when it cannot be written whole.
inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

/// An empty file, made or emptied.
inline bool touch(const QString &path)
{
    return writeBytes(path, QByteArray());
}
