#include "platform/input_collector.h"

#include <QDir>
#include <QDirIterator>

#ifdef Q_OS_UNIX
#include "core/text/file_names.h"
#endif

#include "platform/native_files.h"

namespace {

#ifdef Q_OS_UNIX

// Qt's folder iterator leaves out names that are not valid UTF-8, so the walk reads the folders
// itself. bytes and path name the same folder; links are listed but never entered.
void collectBelow(const QByteArray &bytes, const QString &path, QStringList &found, bool followLink)
{
    // Subfolders are searched after this one is closed, so that a deep tree holds few descriptors.
    QList<QByteArray> subfolderNames;
    QList<QString> subfolderPaths;
    NativeFiles::forEachEntry(bytes, followLink, [&](const char *name, bool isFolder) {
        QString child = path + u'/' + FileNames::decodeFileName(name);
        if (isFolder) {
            subfolderNames.append(QByteArray(name));
            subfolderPaths.append(child);
        }
        found.append(std::move(child));
    });
    for (qsizetype i = 0; i < subfolderNames.size(); ++i)
        collectBelow(bytes + '/' + subfolderNames.at(i), subfolderPaths.at(i), found, false);
}

#endif

} // namespace

QStringList collectInputs(const QString &path)
{
    if (path.isEmpty())
        return {};
    const NativeFiles::Kind kind = NativeFiles::kindOf(path);
    // A dangling link still names an entry; anything else missing is skipped silently.
    if (kind == NativeFiles::Kind::Missing && !NativeFiles::isSymLink(path))
        return {};
    if (kind != NativeFiles::Kind::Folder)
        return {path};
    const QString folder = NativeFiles::absolutePath(path);
    // A whole drive or the file system's root is never searched, as a dropped drive adds nothing.
    if (QDir(folder).isRoot())
        return {};

    QStringList found;
#ifdef Q_OS_UNIX
    collectBelow(FileNames::encodeFileName(folder), folder, found, true);
#else
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found.append(QDir::toNativeSeparators(it.next()));
#endif
    return found;
}
