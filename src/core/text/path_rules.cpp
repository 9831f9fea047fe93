/*
 * Splits and builds paths by text rules alone, for a style given by the caller, so Windows
 * spellings can be handled on any system; nothing touches the file system. lastSeparator feeds
 * fileName, withAviExtension and programDir.
 */
#include "core/text/path_rules.h"

namespace PathRules {

PathStyle nativeStyle()
{
#ifdef Q_OS_WIN
    return PathStyle::Windows;
#else
    return PathStyle::Posix;
#endif
}

bool isSeparator(QChar c, PathStyle style)
{
    if (style == PathStyle::Windows)
        return c == u'\\' || c == u':';
    return c == u'/';
}

static qsizetype lastSeparator(const QString &path, PathStyle style)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i) {
        if (isSeparator(path.at(i), style))
            return i;
    }
    return -1;
}

QString fileName(const QString &path, PathStyle style)
{
    return path.mid(lastSeparator(path, style) + 1);
}

QString completeBaseName(const QString &path, PathStyle style)
{
    const QString name = fileName(path, style);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

QString withAviExtension(const QString &path, PathStyle style)
{
    const qsizetype separator = lastSeparator(path, style);
    const qsizetype dot = path.lastIndexOf(u'.');
    // A dot counts only after the last separator. "C:\a.b\c" has no extension and becomes
    // "C:\a.b\c.avi", while "x.mp4" becomes "x.avi".
    const QString stem = dot > separator ? path.left(dot) : path;
    return stem + QStringLiteral(".avi");
}

QString programDir(const QString &executablePath, PathStyle style)
{
    const qsizetype separator = lastSeparator(executablePath, style);
    // An executable path without a separator gives an empty folder.
    QString dir = executablePath.left(separator + 1);
    if (dir.isEmpty())
        return dir;
    const qsizetype last = dir.size() - 1;
    const QChar c = dir.at(last);
    // "C:\Tools\x.exe" gives "C:\Tools", while "C:\x.exe" keeps "C:\". "C:x.exe" gives "C:", since
    // a colon is never chopped.
    if (style == PathStyle::Windows) {
        // C:\ and \\ keep their backslash: they name a root, not a folder inside one.
        if (c == u'\\' && last > 0 && dir.at(last - 1) != u':' && dir.at(last - 1) != u'\\')
            dir.chop(1);
    } else if (c == u'/' && last > 0) {
        dir.chop(1);
    }
    return dir;
}

QString withoutTrailingSeparators(const QString &folder, PathStyle style)
{
    const QChar separator = style == PathStyle::Windows ? u'\\' : u'/';
    // On Windows keep is 0, so a lone "\" becomes empty; Posix keeps the first character, so "//"
    // gives "/".
    const qsizetype keep = style == PathStyle::Windows ? 0 : 1;
    qsizetype end = folder.size();
    while (end > keep && folder.at(end - 1) == separator)
        --end;
    return folder.left(end);
}

QString join(const QString &folder, const QString &name, PathStyle style)
{
    return folder + (style == PathStyle::Windows ? u'\\' : u'/') + name;
}

QString userGuidePath(const QString &programDir, PathStyle style)
{
    const QString name = QStringLiteral("Readme.txt");
    if (style == PathStyle::Posix && programDir.endsWith(u'/'))
        return programDir + name;
    return programDir + u'/' + name;
}

} // namespace PathRules
