#include "core/ini_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

#include <QStringDecoder>

#include "core/tevaro_error.h"
#include "core/text_rules.h"

using namespace Qt::StringLiterals;

namespace {

QStringView trimBlanks(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && TextRules::isSpaceOrTab(text.at(begin)))
        ++begin;
    while (end > begin && TextRules::isSpaceOrTab(text.at(end - 1)))
        --end;
    return text.sliced(begin, end - begin);
}

// The name of a "[name]" line, or nothing for any other line.
std::optional<QStringView> sectionName(QStringView line)
{
    const QStringView text = trimBlanks(line);
    if (!text.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = text.lastIndexOf(u']');
    if (close < 1)
        return std::nullopt;
    return trimBlanks(text.sliced(1, close - 1));
}

// The key of a "key=value" line; comments, section lines and lines without "=" have none.
std::optional<QStringView> keyName(QStringView line)
{
    const QStringView text = trimBlanks(line);
    if (text.isEmpty() || text.startsWith(u';') || sectionName(text))
        return std::nullopt;
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return trimBlanks(text.left(equals));
}

bool sameName(QStringView a, QStringView b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The longest prefix whose UTF-8 form fits in maxBytes, never splitting a character.
QStringView utf8Prefix(QStringView text, qsizetype maxBytes)
{
    qsizetype bytes = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        const QChar c = text.at(i);
        qsizetype length = 1;
        qsizetype size = 3;
        if (c.unicode() < 0x80)
            size = 1;
        else if (c.unicode() < 0x800)
            size = 2;
        else if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            length = 2;
            size = 4;
        }
        if (bytes + size > maxBytes)
            break;
        bytes += size;
        i += length;
    }
    return text.left(i);
}

bool syncToDisk(QFileDevice &file)
{
#ifdef Q_OS_UNIX
    return ::fsync(file.handle()) == 0;
#else
    Q_UNUSED(file);
    return true;
#endif
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_unreadable = file.exists();
        return;
    }
    // One byte past the limit tells a file that is too large, even one with no end (a device).
    const QByteArray bytes = file.read(MaxFileBytes + 1);
    if (bytes.size() > MaxFileBytes || file.error() != QFileDevice::NoError) {
        m_unreadable = true;
        return;
    }
    // Split on the bytes, so that every line keeps its own bytes and its own encoding: a stray
    // byte in one comment must not change how the other lines read. CR and LF never occur
    // inside a Shift-JIS character.
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c != '\r' && c != '\n')
            continue;
        const qsizetype breakLength = c == '\r' && i + 1 < bytes.size() && bytes.at(i + 1) == '\n' ? 2 : 1;
        const QByteArray ending = bytes.mid(i, breakLength);
        if (m_lines.isEmpty())
            m_newline = ending;
        appendRead(bytes.mid(start, i - start), ending);
        i += breakLength - 1;
        start = i + 1;
    }
    if (start < bytes.size())
        appendRead(bytes.mid(start), QByteArray());
}

void IniFile::appendRead(const QByteArray &raw, const QByteArray &ending)
{
    // A byte-order mark counts only at the very start of the file.
    const bool first = m_lines.isEmpty();
    QByteArrayView text = raw;
    if (first && text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    m_lines.append({decodeLine(text), ending, raw, false});
}

QString IniFile::decodeLine(QByteArrayView bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    QStringDecoder shiftJis("Shift_JIS");
    return shiftJis.decode(bytes);
}

std::optional<IniFile::Section> IniFile::findSection(QStringView name) const
{
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const auto found = sectionName(m_lines.at(i).text);
        if (!found || !sameName(*found, name))
            continue;
        qsizetype end = i + 1;
        while (end < m_lines.size() && !sectionName(m_lines.at(end).text))
            ++end;
        return Section{i, end};
    }
    return std::nullopt;
}

qsizetype IniFile::findKey(const Section &section, QStringView key) const
{
    for (qsizetype i = section.header + 1; i < section.end; ++i) {
        const auto found = keyName(m_lines.at(i).text);
        if (found && sameName(*found, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::value(QStringView section, QStringView key) const
{
    const auto range = findSection(section);
    if (!range)
        return std::nullopt;
    const qsizetype line = findKey(*range, key);
    if (line < 0)
        return std::nullopt;
    const QStringView text = m_lines.at(line).text;
    QStringView value = trimBlanks(text.sliced(text.indexOf(u'=') + 1));
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return utf8Prefix(value, MaxValueBytes).toString();
}

QString IniFile::readString(QStringView section, QStringView key, const QString &defaultValue) const
{
    return value(section, key).value_or(defaultValue);
}

int IniFile::readInt(QStringView section, QStringView key, int defaultValue) const
{
    const auto number = TextRules::parseWholeNumber(value(section, key).value_or(QString()));
    return number.value_or(defaultValue);
}

void IniFile::endLastLine()
{
    if (!m_lines.isEmpty() && m_lines.last().ending.isEmpty())
        m_lines.last().ending = m_newline;
}

void IniFile::writeString(QStringView section, QStringView key, const QString &value)
{
    const auto range = findSection(section);
    if (!range) {
        endLastLine();
        m_lines.append(newLine(u'[' + section.toString() + u']'));
        m_lines.append(newLine(key.toString() + u'=' + value));
        return;
    }
    const qsizetype existing = findKey(*range, key);
    if (existing >= 0) {
        // The key keeps the spelling it has in the file.
        Line &line = m_lines[existing];
        line.text = keyName(line.text)->toString() + u'=' + value;
        line.changed = true;
        return;
    }
    qsizetype after = range->header;
    for (qsizetype i = range->header + 1; i < range->end; ++i) {
        if (keyName(m_lines.at(i).text))
            after = i;
    }
    if (m_lines.at(after).ending.isEmpty())
        m_lines[after].ending = m_newline;
    m_lines.insert(after + 1, newLine(key.toString() + u'=' + value));
    // A lone CR written just before an empty line ended by LF would read back as one CR LF
    // break, and the empty line would be lost.
    if (m_newline == "\r" && after + 2 < m_lines.size()) {
        const Line &next = m_lines.at(after + 2);
        if (!next.changed && next.raw.isEmpty() && next.ending.startsWith('\n'))
            m_lines[after + 1].ending = QByteArrayLiteral("\r\n");
    }
}

void IniFile::writeInt(QStringView section, QStringView key, int value)
{
    writeString(section, key, QString::number(value));
}

IniFile::Line IniFile::newLine(const QString &text) const
{
    return {text, m_newline, QByteArray(), true};
}

QByteArray IniFile::bytes() const
{
    QByteArray bytes;
    for (const Line &line : m_lines)
        bytes += (line.changed ? line.text.toUtf8() : line.raw) + line.ending;
    return bytes;
}

void IniFile::save() const
{
    // Written to a new file that then replaces the old one, so that a failure at any point
    // leaves the previous settings whole. QSaveFile's own buffering can hide a full disk (its
    // commit() then still renames a short file over the old one), so every write goes to the
    // file at once and is checked, and the data must be on the disk, at full size, before
    // the rename.
    const QByteArray bytes = this->bytes();
    QSaveFile file(m_path);
    const bool written = !m_unreadable && file.open(QIODevice::WriteOnly | QIODevice::Unbuffered) &&
                         file.write(bytes) == bytes.size() && file.flush() && syncToDisk(file) &&
                         file.size() == bytes.size();
    if (!written || !file.commit()) {
        const QString fullPath = QDir::toNativeSeparators(QFileInfo(m_path).absoluteFilePath());
        throw TevaroError(u"%1 に書き込めません"_s.arg(fullPath));
    }
}
