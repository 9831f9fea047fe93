#include "platform/process_links.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_UNIX
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "core/text/file_names.h"
#include "platform/native_files.h"

ProcessLinks::~ProcessLinks()
{
#ifdef Q_OS_UNIX
    // Links and their folders one by one: nothing is ever removed recursively, so a link's
    // target cannot be reached from here.
    for (auto it = m_made.crbegin(); it != m_made.crend(); ++it) {
        if (::unlink(it->constData()) != 0)
            ::rmdir(it->constData());
    }
    if (!m_folder.isEmpty())
        ::rmdir(m_folder.constData());
#endif
}

bool ProcessLinks::makeFolder()
{
#ifdef Q_OS_UNIX
    if (!m_folder.isEmpty())
        return true;
    QByteArray pattern = QFile::encodeName(QDir::tempPath()) + "/tevaro-names-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr)
        return false;
    m_folder = pattern;
    return true;
#else
    return false;
#endif
}

QString ProcessLinks::linkFor(const QString &path)
{
#ifdef Q_OS_UNIX
    if (!FileNames::hasEscapedBytes(path))
        return path;
    const QString absolute = NativeFiles::absolutePath(path);
    // The deepest part that holds odd bytes is linked; what follows it stays as it is.
    qsizetype end = absolute.size();
    qsizetype start = absolute.lastIndexOf(u'/') + 1;
    while (start > 1 && !FileNames::hasEscapedBytes(QStringView(absolute).sliced(start, end - start))) {
        end = start - 1;
        start = absolute.lastIndexOf(u'/', end - 1) + 1;
    }
    const QString target = absolute.left(end);
    const QString rest = absolute.mid(end);
    if (const auto known = m_links.constFind(target); known != m_links.constEnd())
        return *known + rest;
    if (!makeFolder())
        return path;

    // A folder per link: two names may read alike.
    const QByteArray holder = m_folder + '/' + QByteArray::number(m_links.size() + 1);
    if (::mkdir(holder.constData(), 0700) != 0)
        return path;
    m_made.append(holder);
    const QString name = FileNames::readableFileName(absolute.sliced(start, end - start));
    const QByteArray link = holder + '/' + name.toUtf8();
    if (::symlink(FileNames::encodeFileName(target).constData(), link.constData()) != 0)
        return path;
    m_made.append(link);
    const QString linkPath = QString::fromUtf8(link);
    m_links.insert(target, linkPath);
    return linkPath + rest;
#else
    return path;
#endif
}
