#include "platform/file_size.h"

#include <QFile>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/text/file_names.h"
#endif

namespace FileSize {

qint64 of(const QString &path)
{
    if (path.isEmpty())
        return -1;
#ifdef Q_OS_UNIX
    // By the name's own bytes, which QFile cannot always spell; a pipe must not block the poll.
    const int descriptor =
        ::open(FileNames::encodeFileName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (descriptor < 0)
        return -1;
    struct stat status;
    const bool known = ::fstat(descriptor, &status) == 0 && !S_ISDIR(status.st_mode);
    ::close(descriptor);
    return known ? qint64(status.st_size) : -1;
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    return file.size();
#endif
}

} // namespace FileSize
