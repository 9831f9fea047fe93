/*
 * Plans one output path per input, in the inputs' order. Paths are compared by a text key that
 * merges spellings, and for files that exist also by their canonical path and device and inode. An
 * input whose output would be the input itself is marked and keeps its base name. Every other
 * input claims the first name among "name.avi", "name (2).avi", "name (3).avi" that no other input
 * claimed and that is not any input.
 */
#include "core/batch_plan.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include "core/batch_platform.h"
#include "core/encoder_command.h"

using namespace Qt::StringLiterals;

namespace {

// Two spellings of one path give one key.
QString pathKey(const QString &path, PathStyle style)
{
    // Backslashes become slashes before cleaning and case is folded, so "C:\Clips\a.avi" and
    // "c:/clips/A.avi" give one key.
    if (style == PathStyle::Windows) {
        QString slashed = path;
        slashed.replace(u'\\', u'/');
        return QDir::cleanPath(slashed).toCaseFolded();
    }
    return QDir::cleanPath(path);
}

class PathIdentity
{
public:
    PathIdentity(PathStyle style, BatchPlatform &platform)
        : m_style(style)
        , m_platform(platform)
    {}

    QString textKey(const QString &path) const { return pathKey(path, m_style); }

    // The keys an existing file is known by: its canonical path, and its device and inode, which
    // also match a hard link or a spelling the canonical path keeps (a case-insensitive disk).
    // None when nothing exists at path.
    QStringList fileKeys(const QString &path) const
    {
        QStringList keys;
        const QString canonical = m_platform.canonicalPath(path);
        // The "path:" and "file:" prefixes keep a canonical path from ever equalling an identity
        // string.
        if (!canonical.isEmpty())
            keys.append(u"path:"_s + pathKey(canonical, m_style));
        const QString identity = m_platform.fileIdentity(path);
        if (!identity.isEmpty())
            keys.append(u"file:"_s + identity);
        return keys;
    }

    bool same(const QString &a, const QString &b) const
    {
        // Equal texts match without asking the disk; otherwise two paths match only when both
        // exist and share a key.
        if (textKey(a) == textKey(b))
            return true;
        const QStringList keysOfA = fileKeys(a);
        if (keysOfA.isEmpty())
            return false;
        for (const QString &key : fileKeys(b)) {
            if (keysOfA.contains(key))
                return true;
        }
        return false;
    }

private:
    PathStyle m_style;
    BatchPlatform &m_platform;
};

QString numbered(const QString &aviPath, int number)
{
    // buildOutputPath() always ends the name in ".avi".
    return aviPath.left(aviPath.size() - 4) + u" ("_s + QString::number(number) + u").avi"_s;
}

} // namespace

QList<BatchItem> planBatch(const QStringList &inputs, const QString &outputFolder, PathStyle style,
                           BatchPlatform &platform)
{
    const PathIdentity identity(style, platform);
    QSet<QString> inputTextKeys;
    QSet<QString> inputFileKeys;
    for (const QString &input : inputs) {
        inputTextKeys.insert(identity.textKey(input));
        for (const QString &key : identity.fileKeys(input))
            inputFileKeys.insert(key);
    }
    // True when path names any input, by text or as the same existing file.
    const auto isInput = [&](const QString &path) {
        if (inputTextKeys.contains(identity.textKey(path)))
            return true;
        for (const QString &key : identity.fileKeys(path)) {
            if (inputFileKeys.contains(key))
                return true;
        }
        return false;
    };

    // Keys are text keys, so an input listed twice has one inputKey and is given the same output
    // both times.
    QHash<QString, QString> ownerOfOutput; // output key -> key of the input writing it
    QList<BatchItem> items;
    items.reserve(inputs.size());
    for (const QString &input : inputs) {
        const QString base = EncoderCommand::buildOutputPath(outputFolder, input, style);
        if (identity.same(base, input)) {
            items.append({input, base, true});
            continue;
        }
        const QString inputKey = identity.textKey(input);
        QString candidate = base;
        for (int number = 2;; ++number) {
            const QString key = identity.textKey(candidate);
            const auto owner = ownerOfOutput.constFind(key);
            // A claimed name is taken only by the input that claimed it; a free name is taken
            // unless it is one of the inputs. Example: "a/clip.mp4" then "b/clip.mp4" into "out":
            // the first claims "out/clip.avi", the second finds it owned and takes "out/clip
            // (2).avi".
            if (owner != ownerOfOutput.constEnd() ? *owner == inputKey : !isInput(candidate)) {
                ownerOfOutput.insert(key, inputKey);
                break;
            }
            candidate = numbered(base, number);
        }
        items.append({input, candidate, false});
    }
    return items;
}
