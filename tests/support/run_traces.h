#pragma once

#include <algorithm>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QStringList>

// What a running program leaves to be seen from outside: its runs' partial files and its child
// processes.

/// The partial files of runs in folder.
inline QStringList partialsIn(const QString &folder)
{
    return QDir(folder).entryList({QStringLiteral(".tevaro-partial-*.avi")}, QDir::Files | QDir::Hidden);
}

/// The size of the largest partial file in folder; -1 when there is none.
inline qint64 partialSize(const QString &folder)
{
    qint64 largest = -1;
    for (const QString &name : partialsIn(folder))
        largest = std::max(largest, QFileInfo(folder + u'/' + name).size());
    return largest;
}

/// The processes whose parent is pid, from /proc.
inline QList<qint64> childrenOf(qint64 pid)
{
    QList<qint64> children;
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool isNumber = false;
        const qint64 child = entry.toLongLong(&isNumber);
        if (!isNumber)
            continue;
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold anything, so read after its last ")".
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toLongLong() == pid)
            children.append(child);
    }
    return children;
}

/// True while pid is a process that has not ended (a zombie has ended).
inline bool isAlive(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = stat.readAll();
    return !text.mid(text.lastIndexOf(')') + 2).startsWith('Z');
}
