#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <QFile>
#include <QString>

/// Marks a file immutable (chattr +i) for one test: unlike a read-only mode, it stops root too.
/// Needs root and a file system that keeps the flag; whyNot() says what went wrong elsewhere.
class ImmutableFile
{
public:
    explicit ImmutableFile(const QString &path)
        : m_path(QFile::encodeName(path))
    {
        m_set = setFlag(true);
        if (!m_set)
            m_whyNot = QStringLiteral("cannot make %1 immutable (%2); needs root")
                           .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    ~ImmutableFile()
    {
        if (m_set)
            setFlag(false);
    }
    ImmutableFile(const ImmutableFile &) = delete;
    ImmutableFile &operator=(const ImmutableFile &) = delete;

    bool isSet() const { return m_set; }
    QString whyNot() const { return m_whyNot; }

private:
    bool setFlag(bool on) const
    {
        const int fd = ::open(m_path.constData(), O_RDONLY | O_NONBLOCK);
        if (fd < 0)
            return false;
        int flags = 0;
        bool done = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        if (done) {
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        }
        const int error = errno;
        ::close(fd);
        errno = error;
        return done;
    }

    QByteArray m_path;
    bool m_set = false;
    QString m_whyNot;
};
