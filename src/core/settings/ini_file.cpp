#include "core/settings/ini_file.h"

#include <algorithm>
#include <cstring>

#include <QDir>
#include <QFileInfo>
#include <QLatin1StringView>
#include <QStringDecoder>

#include "core/program/tevaro_error.h"
#include "core/text/text_rules.h"

using namespace Qt::StringLiterals;

namespace {

// The rules on names work alike on a decoded line (QStringView) and on a line of plain ASCII
// bytes (QLatin1StringView), which most lines are and which then need no decoding at all.

template<typename View> View trimBlanks(View text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && TextRules::isSpaceOrTab(QChar(text.at(begin))))
        ++begin;
    while (end > begin && TextRules::isSpaceOrTab(QChar(text.at(end - 1))))
        --end;
    return text.sliced(begin, end - begin);
}

// The name of a "[name]" line, or nothing for any other line.
template<typename View> std::optional<View> sectionName(View line)
{
    const View text = trimBlanks(line);
    if (!text.startsWith(u'['))
        return std::nullopt;
    const qsizetype close = text.lastIndexOf(u']');
    if (close < 1)
        return std::nullopt;
    return trimBlanks(text.sliced(1, close - 1));
}

// The key of a "key=value" line; comments, section lines and lines without "=" have none.
template<typename View> std::optional<View> keyName(View line)
{
    const View text = trimBlanks(line);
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

// A hash of the name as compared without regard to case: equal for any two names that
// sameName() finds equal. A match is always checked against the names themselves.
class FoldedHash
{
public:
    void add(char32_t c)
    {
        for (int shift = 0; shift < 32; shift += 8) {
            m_value ^= (c >> shift) & 0xFF;
            m_value *= 0x100000001B3ull;
        }
    }
    quint64 value() const { return m_value; }

private:
    quint64 m_value = 0xCBF29CE484222325ull;
};

quint64 foldedHash(QLatin1StringView name)
{
    FoldedHash hash;
    for (const char c : name)
        hash.add(char32_t(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : uchar(c)));
    return hash.value();
}

quint64 foldedHash(QStringView name)
{
    FoldedHash hash;
    for (qsizetype i = 0; i < name.size(); ++i) {
        char32_t c = name.at(i).unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < name.size() && name.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(name.at(i).unicode(), name.at(i + 1).unicode());
            ++i;
        }
        hash.add(QChar::toCaseFolded(c));
    }
    return hash.value();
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

bool isAscii(const char *begin, const char *end)
{
    for (const char *p = begin; p < end; ++p) {
        if (uchar(*p) >= 0x80)
            return false;
    }
    return true;
}

QString valueOf(QStringView line)
{
    QStringView value = trimBlanks(line.sliced(line.indexOf(u'=') + 1));
    if (value.size() >= 2 && (value.front() == u'"' || value.front() == u'\'') &&
        value.back() == value.front())
        value = value.sliced(1, value.size() - 2);
    return utf8Prefix(value, IniFile::MaxValueBytes).toString();
}

QString fullPath(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

} // namespace

IniFile::IniFile(QString path, const SettingsStorage &storage)
    : m_path(std::move(path))
    , m_storage(storage)
    , m_utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom)
    , m_shiftJis("Shift_JIS", QStringDecoder::Flag::Stateless)
{
    read();
    if (m_unreadable)
        m_bytes.clear();
    if (m_bytes.startsWith("\xEF\xBB\xBF"))
        m_textStart = 3;
    index();
}

void IniFile::read()
{
    m_unreadable = m_storage.read(m_path, m_bytes) == SettingsStorage::ReadResult::Refused;
}

IniFile::Span IniFile::spanAt(qsizetype start) const
{
    const char *data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    Span span{start, start == 0 ? m_textStart : start, 0, 0};
    qsizetype end = span.text;
    while (end < size && data[end] != '\n' && data[end] != '\r')
        ++end;
    span.end = end;
    span.next = end;
    if (end < size)
        span.next += data[end] == '\r' && end + 1 < size && data[end + 1] == '\n' ? 2 : 1;
    return span;
}

QString IniFile::lineText(const Span &span) const
{
    const QByteArrayView bytes = QByteArrayView(m_bytes).sliced(span.text, span.end - span.text);
    m_utf8.resetState();
    QString text = m_utf8.decode(bytes);
    if (!m_utf8.hasError())
        return text;
    m_shiftJis.resetState();
    return m_shiftJis.decode(bytes);
}

// One pass over the file finds its "[name]" lines. A line of plain ASCII, nearly every line, is
// read from its bytes as they are; only the others are decoded. ASCII bytes read the same in
// UTF-8 and in Shift-JIS as long as no lead byte comes before them, so a line that starts with
// ASCII bytes starts with those characters either way.
void IniFile::index()
{
    const char *data = m_bytes.constData();
    const qsizetype size = m_bytes.size();
    for (qsizetype start = 0; start < size;) {
        const Span span = spanAt(start);
        if (start == 0 && span.end < size)
            m_newline = m_bytes.sliced(span.end, span.next - span.end);
        start = span.next;
        qsizetype first = span.text;
        while (first < span.end && (data[first] == ' ' || data[first] == '\t'))
            ++first;
        if (first == span.end || data[first] != '[')
            continue;
        if (isAscii(data + first, data + span.end)) {
            if (const auto name = sectionName(QLatin1StringView(data + span.text, span.end - span.text)))
                m_headers.append({span.start, foldedHash(*name)});
        } else {
            const QString text = lineText(span);
            if (const auto name = sectionName(QStringView(text)))
                m_headers.append({span.start, foldedHash(*name)});
        }
    }
}

// One pass over a section's lines finds the first line of each key, so that every later
// look-up takes one hash look-up. Its lines hold no "[name]" line, so any line with an '='
// that is no comment is a key line; a key of ASCII bytes is taken from the bytes.
void IniFile::indexKeys(Section &section) const
{
    const char *data = m_bytes.constData();
    for (qsizetype start = spanAt(section.header).next; start < section.end;) {
        const Span span = spanAt(start);
        start = span.next;
        qsizetype first = span.text;
        while (first < span.end && (data[first] == ' ' || data[first] == '\t'))
            ++first;
        if (first == span.end || data[first] == ';')
            continue;
        const auto *equals =
            static_cast<const char *>(std::memchr(data + first, '=', size_t(span.end - first)));
        if (!equals)
            continue;
        quint64 hash = 0;
        if (isAscii(data + first, equals)) {
            qsizetype keyEnd = equals - data;
            while (keyEnd > first && (data[keyEnd - 1] == ' ' || data[keyEnd - 1] == '\t'))
                --keyEnd;
            hash = foldedHash(QLatin1StringView(data + first, keyEnd - first));
        } else {
            const QString text = lineText(span);
            const auto name = keyName(QStringView(text));
            if (!name)
                continue;
            hash = foldedHash(*name);
        }
        section.lastKey = span.start;
        if (!section.keys.contains(hash))
            section.keys.insert(hash, span.start);
    }
}

IniFile::Section *IniFile::findSection(QStringView name) const
{
    const quint64 hash = foldedHash(name);
    for (qsizetype i = 0; i < m_headers.size(); ++i) {
        const Header &header = m_headers.at(i);
        if (header.hash != hash)
            continue;
        const QString text = lineText(spanAt(header.line));
        if (!sameName(*sectionName(QStringView(text)), name))
            continue;
        auto found = m_sections.find(header.line);
        if (found == m_sections.end()) {
            Section section;
            section.header = header.line;
            section.end = i + 1 < m_headers.size() ? m_headers.at(i + 1).line : m_bytes.size();
            indexKeys(section);
            found = m_sections.insert(header.line, section);
        }
        return &*found;
    }
    return nullptr;
}

std::optional<qsizetype> IniFile::findKey(const Section &section, QStringView key) const
{
    const auto line = section.keys.constFind(foldedHash(key));
    if (line == section.keys.constEnd())
        return std::nullopt;
    const QString text = lineText(spanAt(*line));
    if (sameName(*keyName(QStringView(text)), key))
        return *line;
    // Two names of one hash: the first line of the asked key, the slow way.
    for (qsizetype start = spanAt(section.header).next; start < section.end;) {
        const Span span = spanAt(start);
        start = span.next;
        const QString other = lineText(span);
        const auto found = keyName(QStringView(other));
        if (found && sameName(*found, key))
            return span.start;
    }
    return std::nullopt;
}

qsizetype IniFile::findTailSection(QStringView name) const
{
    for (qsizetype i = 0; i < m_tail.size(); ++i) {
        const auto found = sectionName(QStringView(m_tail.at(i).text));
        if (found && sameName(*found, name))
            return i;
    }
    return -1;
}

qsizetype IniFile::findTailKey(qsizetype header, QStringView key) const
{
    for (qsizetype i = header + 1; i < m_tail.size() && !sectionName(QStringView(m_tail.at(i).text)); ++i) {
        const auto found = keyName(QStringView(m_tail.at(i).text));
        if (found && sameName(*found, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniFile::currentText(QStringView section, QStringView key) const
{
    if (const Section *found = findSection(section)) {
        if (const auto line = findKey(*found, key)) {
            const auto replaced = m_replaced.constFind(*line);
            return replaced != m_replaced.constEnd() ? *replaced : lineText(spanAt(*line));
        }
        for (const Line &line : found->added) {
            const auto name = keyName(QStringView(line.text));
            if (name && sameName(*name, key))
                return line.text;
        }
        return std::nullopt;
    }
    const qsizetype header = findTailSection(section);
    if (header < 0)
        return std::nullopt;
    const qsizetype line = findTailKey(header, key);
    if (line < 0)
        return std::nullopt;
    return m_tail.at(line).text;
}

std::optional<QString> IniFile::value(QStringView section, QStringView key) const
{
    const std::optional<QString> line = currentText(section, key);
    if (!line)
        return std::nullopt;
    return valueOf(*line);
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
    if (m_tail.isEmpty())
        m_endLastLine = true;
    else if (m_tail.last().ending.isEmpty())
        m_tail.last().ending = m_newline;
}

IniFile::Line IniFile::newLine(const QString &text) const
{
    return {text, m_newline};
}

void IniFile::writeString(QStringView section, QStringView key, const QString &value)
{
    Section *found = findSection(section);
    if (!found) {
        writeTail(section, key, value);
        return;
    }
    if (const auto line = findKey(*found, key)) {
        // The key keeps the spelling it has in the file.
        const QString text = lineText(spanAt(*line));
        m_replaced.insert(*line, keyName(QStringView(text))->toString() + u'=' + value);
        return;
    }
    for (Line &line : found->added) {
        const auto name = keyName(QStringView(line.text));
        if (name && sameName(*name, key)) {
            line.text = name->toString() + u'=' + value;
            return;
        }
    }
    Line line = newLine(key.toString() + u'=' + value);
    if (found->added.isEmpty()) {
        found->addedAfter = found->lastKey >= 0 ? found->lastKey : found->header;
        const Span after = spanAt(found->addedAfter);
        if (after.next == after.end)
            m_endLastLine = true;
    }
    // A lone CR written just before an empty line ended by LF would read back as one CR LF
    // break, and the empty line would be lost.
    const qsizetype next = spanAt(found->addedAfter).next;
    if (m_newline == "\r" && next < m_bytes.size()) {
        const Span following = spanAt(next);
        if (following.start == following.end && m_bytes.at(following.end) == '\n')
            line.ending = QByteArrayLiteral("\r\n");
    }
    found->added.append(line);
}

void IniFile::writeTail(QStringView section, QStringView key, const QString &value)
{
    const qsizetype header = findTailSection(section);
    if (header < 0) {
        endLastLine();
        m_tail.append(newLine(u'[' + section.toString() + u']'));
        m_tail.append(newLine(key.toString() + u'=' + value));
        return;
    }
    const qsizetype existing = findTailKey(header, key);
    if (existing >= 0) {
        Line &line = m_tail[existing];
        line.text = keyName(QStringView(line.text))->toString() + u'=' + value;
        return;
    }
    qsizetype after = header;
    for (qsizetype i = header + 1; i < m_tail.size() && !sectionName(QStringView(m_tail.at(i).text)); ++i) {
        if (keyName(QStringView(m_tail.at(i).text)))
            after = i;
    }
    m_tail.insert(after + 1, newLine(key.toString() + u'=' + value));
}

void IniFile::writeInt(QStringView section, QStringView key, int value)
{
    writeString(section, key, QString::number(value));
}

QByteArray IniFile::bytes() const
{
    // The file's bytes with the few changes spliced in: a replaced line's text, new lines after
    // a line, a break after the last line.
    struct Change
    {
        qsizetype from;
        qsizetype to;
        int order; // among changes at one place: the break first, then new lines
        QByteArray bytes;
    };
    QList<Change> changes;
    for (auto it = m_replaced.constBegin(); it != m_replaced.constEnd(); ++it)
        changes.append({it.key(), spanAt(it.key()).end, 0, it.value().toUtf8()});
    if (m_endLastLine && !m_bytes.isEmpty() && !m_bytes.endsWith('\n') && !m_bytes.endsWith('\r'))
        changes.append({m_bytes.size(), m_bytes.size(), 0, m_newline});
    qsizetype grown = 0;
    for (const Section &section : std::as_const(m_sections)) {
        if (section.added.isEmpty())
            continue;
        QByteArray lines;
        for (const Line &line : section.added)
            lines += line.text.toUtf8() + line.ending;
        const qsizetype at = spanAt(section.addedAfter).next;
        grown += lines.size();
        changes.append({at, at, 1, lines});
    }
    std::sort(changes.begin(), changes.end(), [](const Change &a, const Change &b) {
        return a.from != b.from ? a.from < b.from : a.order < b.order;
    });

    QByteArray tail;
    for (const Line &line : m_tail)
        tail += line.text.toUtf8() + line.ending;
    QByteArray out;
    out.reserve(m_bytes.size() + grown + tail.size() + 64 * changes.size());
    qsizetype copied = 0;
    for (const Change &change : changes) {
        out.append(QByteArrayView(m_bytes).sliced(copied, change.from - copied));
        out.append(change.bytes);
        copied = change.to;
    }
    out.append(QByteArrayView(m_bytes).sliced(copied));
    out.append(tail);
    return out;
}

void IniFile::save() const
{
    // The storage writes a new file that then replaces the old one, so that a failure at any
    // point leaves the previous settings whole; it replaces nothing but a regular file.
    if (m_unreadable || !m_storage.replace(m_path, bytes()))
        throw TevaroError(u"%1 に書き込めません"_s.arg(fullPath(m_path)));
}
