// Planning the outputs of a batch: no output is an input (by text or by file), no two inputs
// share an output, and one input listed twice keeps one output.
#include <cstdint>

#include <QDir>
#include <QHash>
#include <QSet>

#include "core/batch/batch_plan.h"
#include "core/batch/batch_platform.h"
#include "fuzz_check.h"

namespace {

// Every input exists; files whose names agree without regard to case are one file, as on a
// case-insensitive disk, so the identity check has collisions to find.
class CaseBlindDisk : public BatchPlatform
{
public:
    QSet<QString> files;

    ProcessRunner *createRunner(QObject *) override { return nullptr; }
    EncoderProgram findEncoder() override { return {}; }
    bool makePath(const QString &) override { return true; }
    bool isFile(const QString &path) override { return !fileIdentity(path).isEmpty(); }
    bool removeFile(const QString &) override { return false; }
    QString canonicalPath(const QString &path) override { return files.contains(path) ? path : QString(); }
    QString fileIdentity(const QString &path) override
    {
        const QString key = path.toCaseFolded();
        for (const QString &file : std::as_const(files)) {
            if (file.toCaseFolded() == key)
                return key;
        }
        return QString();
    }
};

QString textKey(const QString &path, PathStyle style)
{
    if (style == PathStyle::Windows)
        return QDir::cleanPath(QString(path).replace(u'\\', u'/')).toCaseFolded();
    return QDir::cleanPath(path);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const PathStyle style = data[0] & 1 ? PathStyle::Windows : PathStyle::Posix;
    QStringList inputs = fuzzText(data + 1, size - 1).split(u'\n');
    if (inputs.size() > 24)
        inputs.resize(24);
    const QString folder = style == PathStyle::Windows ? QStringLiteral("D:\\out") : QStringLiteral("/out");

    CaseBlindDisk disk;
    for (const QString &input : inputs)
        disk.files.insert(input);
    const QList<BatchItem> items = planBatch(inputs, folder, style, disk);
    FUZZ_CHECK(items.size() == inputs.size());

    QSet<QString> inputKeys;
    QSet<QString> inputFiles;
    for (const QString &input : inputs) {
        inputKeys.insert(textKey(input, style));
        inputFiles.insert(disk.fileIdentity(input));
    }
    QHash<QString, QString> inputOfOutput;
    QHash<QString, QString> outputOfInput;
    for (qsizetype i = 0; i < items.size(); ++i) {
        const BatchItem &item = items.at(i);
        FUZZ_CHECK(item.inputPath == inputs.at(i));
        if (item.outputIsInput)
            continue;
        const QString key = textKey(item.outputPath, style);
        FUZZ_CHECK(!inputKeys.contains(key));
        const QString file = disk.fileIdentity(item.outputPath);
        FUZZ_CHECK(file.isEmpty() || !inputFiles.contains(file));
        const QString inputKey = textKey(item.inputPath, style);
        const auto owner = inputOfOutput.constFind(key);
        FUZZ_CHECK(owner == inputOfOutput.constEnd() || *owner == inputKey);
        inputOfOutput.insert(key, inputKey);
        // The same text twice; other spellings of one path may name other files ("a/" and "a").
        const auto earlier = outputOfInput.constFind(item.inputPath);
        FUZZ_CHECK(earlier == outputOfInput.constEnd() || *earlier == key);
        outputOfInput.insert(item.inputPath, key);
    }
    return 0;
}
