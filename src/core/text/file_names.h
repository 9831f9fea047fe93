#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

/// File names as the system stores them: bytes, usually UTF-8, but names copied from old Windows
/// archives hold Shift-JIS bytes that are not valid UTF-8. A path is kept as a QString in which
/// every byte outside valid UTF-8 stands as a lone low surrogate U+DC80..U+DCFF ("surrogate
/// escape"), so that it goes back to exactly the bytes it came from. Valid UTF-8 never decodes
/// to a lone surrogate, so the two cannot be confused. On Windows names are UTF-16 and no path
/// holds such a character.
namespace FileNames {

/// The path of these bytes: valid UTF-8 decoded, every other byte escaped.
QString decodeFileName(QByteArrayView bytes);

/// The bytes a path stands for: escaped bytes as themselves, the rest in UTF-8. Exact for
/// every path decodeFileName() gives.
QByteArray encodeFileName(QStringView path);

/// True when the path holds an escaped byte, that is when it is not valid Unicode text.
bool hasEscapedBytes(QStringView path);

/// The path as a person reads it, for lists, messages and output names: every '/'-separated
/// part holding escaped bytes is decoded as Shift-JIS (code page 932) when its bytes are valid
/// Shift-JIS; otherwise its Shift-JIS characters are decoded where the escaped bytes begin one
/// and each remaining odd byte is written as "\xHH" (upper-case hex). Always valid Unicode;
/// a path without escaped bytes is returned unchanged.
QString readableFileName(const QString &path);

/// The inputs named by a program's arguments argv[first] to argv[argc - 1], taken as the bytes
/// they are.
QStringList decodeArguments(int argc, const char *const *argv, int first);

} // namespace FileNames
