#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

/// Readable stand-ins for paths that a process cannot be handed: QProcess passes its arguments
/// through QFile::encodeName(), which cannot carry bytes outside UTF-8. Such a path is reached
/// through a symbolic link with a readable name (see FileNames::readableFileName()) in a private
/// folder (mode 0700, under the temporary folder), to the file itself when its own name holds
/// the odd bytes, else to its folder. Each link is made once and removed with this object;
/// what a link names is never touched.
class ProcessLinks
{
public:
    ProcessLinks() = default;
    ~ProcessLinks();
    ProcessLinks(const ProcessLinks &) = delete;
    ProcessLinks &operator=(const ProcessLinks &) = delete;

    /// A path naming the same file that any process argument can carry: path itself when it
    /// holds no odd bytes or on systems without such names, the path unchanged when no link can
    /// be made (the run then fails on it and says so).
    QString linkFor(const QString &path);

private:
    bool makeFolder();

    QByteArray m_folder;             ///< the private folder, made at the first need
    QHash<QString, QString> m_links; ///< what is linked -> the link
    QList<QByteArray> m_made;        ///< each link and then its own folder, in order of making
};
