#include "core/batch/batch_plan.h"

#include <QDir>
#include <QHash>
#include <QSet>

#include "core/batch/batch_platform.h"
#include "core/batch/encoder_command.h"

using namespace Qt::StringLiterals;

namespace {

// Whether cleanPath() would give the POSIX path back unchanged: no empty, "." or ".." part and
// no separator at the end. Most paths are, and a batch makes a key for every one.
bool isCleanPosixPath(QStringView path)
{
    if (path.isEmpty() || (path.size() > 1 && path.endsWith(u'/')))
        return false;
    qsizetype start = path.startsWith(u'/') ? 1 : 0;
    while (start < path.size()) {
        qsizetype end = path.indexOf(u'/', start);
        if (end < 0)
            end = path.size();
        const QStringView part = path.sliced(start, end - start);
        if (part.isEmpty() || part == u"." || part == u"..")
            return false;
        start = end + 1;
    }
    return true;
}

// Two spellings of one path give one key.
QString pathKey(const QString &path, PathStyle style)
{
    if (style == PathStyle::Windows) {
        QString slashed = path;
        slashed.replace(u'\\', u'/');
        return QDir::cleanPath(slashed).toCaseFolded();
    }
    return isCleanPosixPath(path) ? path : QDir::cleanPath(path);
}

class PathIdentity
{
public:
    PathIdentity(PathStyle style, BatchPlatform &platform, const QString &outputFolder)
        : m_style(style)
        , m_platform(platform)
        // In a folder that does not exist yet no output is any file; a large batch into a new
        // folder then asks the disk nothing about its outputs.
        , m_outputsMayExist(!platform.hasFileIdentities() || !platform.fileIdentity(outputFolder).isEmpty())
    {}

    bool outputsMayExist() const { return m_outputsMayExist; }

    QString textKey(const QString &path) const { return pathKey(path, m_style); }

    // The keys an existing file is known by: its device and inode, which match every name it is
    // reached by (hard links, links, another spelling on a case-insensitive disk); where the
    // system has no such notion, its canonical path. None when nothing exists at path.
    QStringList fileKeys(const QString &path) const
    {
        const QString identity = m_platform.fileIdentity(path);
        if (!identity.isEmpty())
            return {u"file:"_s + identity};
        if (m_platform.hasFileIdentities())
            return {};
        const QString canonical = m_platform.canonicalPath(path);
        if (!canonical.isEmpty())
            return {u"path:"_s + pathKey(canonical, m_style)};
        return {};
    }

    // The keys of a path in the output folder.
    QStringList outputKeys(const QString &output) const
    {
        return m_outputsMayExist ? fileKeys(output) : QStringList();
    }

    bool sameAsOutput(const QString &output, const QString &path) const
    {
        if (textKey(output) == textKey(path))
            return true;
        const QStringList keysOfOutput = outputKeys(output);
        if (keysOfOutput.isEmpty())
            return false;
        for (const QString &key : fileKeys(path)) {
            if (keysOfOutput.contains(key))
                return true;
        }
        return false;
    }

private:
    PathStyle m_style;
    BatchPlatform &m_platform;
    bool m_outputsMayExist;
};

// The characters a FAT or exFAT name cannot hold, beside control characters and '/'.
bool isRefusedByWindows(char16_t c)
{
    return c == u':' || c == u'?' || c == u'*' || c == u'"' || c == u'<' || c == u'>' || c == u'|' ||
           c == u'\\';
}

QString numbered(const QString &aviPath, int number)
{
    // buildOutputPath() always ends the name in ".avi".
    return aviPath.left(aviPath.size() - 4) + u" ("_s + QString::number(number) + u").avi"_s;
}

} // namespace

QString windowsSafeFileName(const QString &name)
{
    QString safe = name;
    for (QChar &c : safe) {
        const char16_t unit = c.unicode();
        if (unit < 0x20)
            c = QChar(char16_t(0x2400 + unit));
        else if (unit == 0x7F)
            c = QChar(char16_t(0x2421));
        else if (isRefusedByWindows(unit))
            c = QChar(char16_t(unit - 0x20 + 0xFF00)); // the full-width form
    }
    for (qsizetype i = safe.size() - 1; i >= 0; --i) {
        if (safe.at(i) == u'.')
            safe[i] = QChar(char16_t(0xFF0E));
        else if (safe.at(i) == u' ')
            safe[i] = QChar(char16_t(0x3000));
        else
            break;
    }
    return safe;
}

QList<BatchItem> planBatch(const QStringList &inputs, const QString &outputFolder, PathStyle style,
                           BatchPlatform &platform, const OutputVolume &volume)
{
    const PathIdentity identity(style, platform, outputFolder);
    // Such a file system stores "Clip.avi" and "clip.avi" as one file.
    const bool windowsNames = volume.hasWindowsNames();
    const auto outputKey = [&](const QString &output) {
        return windowsNames ? identity.textKey(output).toCaseFolded() : identity.textKey(output);
    };
    QSet<QString> inputTextKeys;
    QSet<QString> repeatedInputs;
    QSet<QString> inputFileKeys;
    inputTextKeys.reserve(inputs.size());
    for (const QString &input : inputs) {
        const QString key = identity.textKey(input);
        if (inputTextKeys.contains(key))
            repeatedInputs.insert(key);
        else
            inputTextKeys.insert(key);
        if (identity.outputsMayExist()) {
            for (const QString &fileKey : identity.fileKeys(input))
                inputFileKeys.insert(fileKey);
        }
    }
    const auto isInput = [&](const QString &output) {
        if (inputTextKeys.contains(identity.textKey(output)))
            return true;
        for (const QString &key : identity.outputKeys(output)) {
            if (inputFileKeys.contains(key))
                return true;
        }
        return false;
    };

    QSet<QString> takenOutputs;
    takenOutputs.reserve(inputs.size());
    QHash<QString, QString> outputOfInput;  // key of an input listed more than once -> its output
    QHash<QString, int> firstUntriedNumber; // base output key -> the first number not known taken
    QList<BatchItem> items;
    items.reserve(inputs.size());
    for (const QString &input : inputs) {
        QString base = EncoderCommand::buildOutputPath(outputFolder, input, style);
        bool renamed = false;
        if (windowsNames) {
            const QString name = PathRules::fileName(base, style);
            const QString safe = windowsSafeFileName(name);
            if (safe != name) {
                base = PathRules::join(outputFolder, safe, style);
                renamed = true;
            }
        }
        if (identity.sameAsOutput(base, input)) {
            items.append({input, base, true, renamed});
            continue;
        }
        // The same input listed twice writes one output.
        const QString inputKey = identity.textKey(input);
        if (const auto planned = outputOfInput.constFind(inputKey); planned != outputOfInput.constEnd()) {
            items.append({input, *planned, false, renamed});
            continue;
        }
        // A name once taken stays taken, so the search for a free number goes on where the last
        // one for this name stopped: many inputs of one name cost no more than one each.
        const QString baseKey = outputKey(base);
        int number = firstUntriedNumber.value(baseKey, 1);
        QString candidate;
        for (;; ++number) {
            candidate = number == 1 ? base : numbered(base, number);
            const QString key = outputKey(candidate);
            if (!takenOutputs.contains(key) && !isInput(candidate)) {
                takenOutputs.insert(key);
                break;
            }
        }
        firstUntriedNumber.insert(baseKey, number + 1);
        if (repeatedInputs.contains(inputKey))
            outputOfInput.insert(inputKey, candidate);
        items.append({input, candidate, false, renamed});
    }
    return items;
}

QStringList withoutRepeatedFiles(const QStringList &inputs, PathStyle style, BatchPlatform &platform,
                                 QStringList *repeated)
{
    QSet<QString> seen;
    seen.reserve(inputs.size());
    QStringList kept;
    kept.reserve(inputs.size());
    for (const QString &input : inputs) {
        const QString identity = platform.fileIdentity(input);
        const QString key = identity.isEmpty() ? u"path:"_s + pathKey(input, style) : u"file:"_s + identity;
        if (seen.contains(key)) {
            if (repeated)
                repeated->append(input);
            continue;
        }
        seen.insert(key);
        kept.append(input);
    }
    return kept;
}
