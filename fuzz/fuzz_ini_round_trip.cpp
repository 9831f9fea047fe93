// The settings file read from any bytes, written and read again: every key written reads back,
// and every line of the old file that the program does not own is still there, byte for byte
// and in order.
#include <cstdint>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "core/settings/ini_file.h"
#include "fuzz_check.h"
#include "platform/native_settings_storage.h"

namespace {

struct Key
{
    const char16_t *section;
    const char16_t *key;
};
const Key Keys[] = {
    {u"SET", u"M_LEFT"}, {u"SET", u"M_TOP"}, {u"SET1", u"C0"}, {u"SET1", u"C5"}, {u"SET2", u"C11"}};

QList<QByteArray> splitLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes.at(i) != '\r' && bytes.at(i) != '\n')
            continue;
        lines.append(bytes.mid(start, i - start));
        if (bytes.at(i) == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

// A line the program may rewrite: a "key=value" line naming one of the keys it writes.
bool mayBeOurs(const QByteArray &line)
{
    const qsizetype equals = line.indexOf('=');
    if (equals < 0)
        return false;
    const QByteArray key = line.left(equals).trimmed().toUpper();
    for (const Key &k : Keys) {
        if (key == QString::fromUtf16(k.key).toLatin1())
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // On a memory disk where there is one: every save waits for the data to reach the disk.
    static QTemporaryDir dir(QFileInfo(QStringLiteral("/dev/shm")).isWritable()
                                 ? QStringLiteral("/dev/shm/tevaro-fuzz-XXXXXX")
                                 : QDir::tempPath() + QStringLiteral("/tevaro-fuzz-XXXXXX"));
    const QString path = dir.filePath(QStringLiteral("Tevaro.ini"));
    const QByteArray before = fuzzBytes(data, size);
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(before) == before.size());
    }

    const NativeSettingsStorage storage;
    IniFile ini(path, storage);
    QStringList values;
    for (const Key &key : Keys) {
        // A value the reader gives back as it is: no blanks or quotes at its ends.
        QString value = QStringLiteral("v%1-ソ").arg(values.size());
        values.append(value);
        ini.writeString(QStringView(key.section), QStringView(key.key), value);
    }
    ini.save();

    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::ReadOnly));
    const QByteArray after = file.readAll();
    const IniFile again(path, storage);
    for (qsizetype i = 0; i < std::ssize(Keys); ++i)
        FUZZ_CHECK(again.readString(QStringView(Keys[i].section), QStringView(Keys[i].key), QString()) ==
                   values.at(i));

    // The old lines appear in order among the new ones; only lines naming our keys may change.
    const QList<QByteArray> newLines = splitLines(after);
    qsizetype at = 0;
    for (const QByteArray &line : splitLines(before)) {
        if (mayBeOurs(line))
            continue;
        while (at < newLines.size() && newLines.at(at) != line)
            ++at;
        FUZZ_CHECK(at < newLines.size());
        ++at;
    }
    return 0;
}
