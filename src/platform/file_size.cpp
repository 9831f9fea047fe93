#include "platform/file_size.h"

#include "platform/native_files.h"

namespace FileSize {

qint64 of(const QString &path)
{
    // By the name's own bytes, which QFile cannot always spell; a pipe must not block the poll.
    return NativeFiles::openedSize(path);
}

} // namespace FileSize
