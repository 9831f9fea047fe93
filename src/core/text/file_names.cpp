/*
 * Converts between file-name bytes and QString with surrogate escape, and makes escaped names
 * readable. decodeFileName copies ASCII and well-formed UTF-8 as UTF-16 and turns every other byte
 * into U+DC00|byte; encodeFileName reverses that unit by unit. hasEscapedBytes lets both of the
 * later functions return early when nothing is escaped. readableFileName splits a path at '/' and
 * hands only escaped parts to readablePart, which tries Shift-JIS on the whole part first and then
 * character by character.
 */
#include "core/text/file_names.h"

#include <optional>

#include <QStringDecoder>

namespace FileNames {

namespace {

// Or'ed with a byte of 0x80 or more, this gives U+DC80..U+DCFF; bytes under 0x80 are never
// escaped.
constexpr char16_t EscapeBase = 0xDC00;

bool isContinuation(uchar byte)
{
    return (byte & 0xC0) == 0x80;
}

// The length of the well-formed UTF-8 sequence at data (RFC 3629: no overlong forms, no
// surrogates, nothing above U+10FFFF), or 0 when the byte there does not start one.
int sequenceLength(const uchar *data, qsizetype available)
{
    const uchar lead = data[0];
    int length = 0;
    uchar low = 0x80;
    uchar high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // The narrowed second-byte range rejects overlong forms after E0 (second byte A0..BF) and
        // surrogates after ED (80..9F). F0 and F4 likewise reject overlong forms and code points
        // above U+10FFFF.
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    // Testing available first keeps data[1] and the loop's reads inside the buffer; a sequence cut
    // short at the end is escaped byte by byte.
    if (available < length || data[1] < low || data[1] > high)
        return 0;
    for (int i = 2; i < length; ++i) {
        if (!isContinuation(data[i]))
            return 0;
    }
    return length;
}

// An escaped byte at index: a low surrogate of the escape range that is not the second half
// of a pair.
bool isEscapeAt(QStringView text, qsizetype index)
{
    const char16_t unit = text[index].unicode();
    if (unit < 0xDC80 || unit > 0xDCFF)
        return false;
    // A unit right after a high surrogate is the second half of a real pair, such as D83D DCA9,
    // and stays text even though DCA9 lies in the escape range.
    return index == 0 || !QChar::isHighSurrogate(text[index - 1].unicode());
}

void appendUtf8(QByteArray &out, char32_t code)
{
    // Writes one code point in one to four bytes; for example U+00E9 gives C3 A9.
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

bool isShiftJisLead(uchar byte)
{
    return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

bool isShiftJisTrail(char16_t byte)
{
    return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC);
}

// Text the decoder made without substitutions; the user-defined area (private use) is no
// character anyone can read.
std::optional<QString> decodeShiftJis(const QByteArray &bytes)
{
    // A part holding bytes the decoder rejects, a lead byte cut off at the end included, gets no
    // whole decoding; if the codec is unavailable, every part falls back to the per-character
    // pass.
    QStringDecoder decoder("Shift_JIS", QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        return std::nullopt;
    QString text = decoder(bytes);
    if (decoder.hasError())
        return std::nullopt;
    for (const QChar c : std::as_const(text)) {
        const char16_t unit = c.unicode();
        // Any such code refuses the whole part; the per-character pass then keeps the part's
        // unescaped characters as they are.
        if (unit == QChar::ReplacementCharacter || (unit >= 0xE000 && unit <= 0xF8FF) || unit < 0x20)
            return std::nullopt;
    }
    return text;
}

QString escapedByte(uchar byte)
{
    static constexpr char16_t Digits[] = u"0123456789ABCDEF";
    const char16_t units[] = {u'\\', u'x', Digits[byte >> 4], Digits[byte & 0xF]};
    return QString::fromUtf16(units, 4);
}

// One part of a path (no '/') holding escaped bytes.
QString readablePart(QStringView part)
{
    // encodeFileName gives back the part's exact stored bytes, so the decoder sees the name as the
    // system holds it.
    if (const std::optional<QString> whole = decodeShiftJis(encodeFileName(part)))
        return *whole;
    // A name that mixes encodings: Shift-JIS characters where escaped bytes start them (their
    // second byte may be plain ASCII), everything else as it was or as "\xHH".
    QString text;
    text.reserve(part.size() * 2);
    for (qsizetype i = 0; i < part.size();) {
        if (!isEscapeAt(part, i)) {
            text += part[i++];
            continue;
        }
        const auto byte = uchar(part[i].unicode() & 0xFF);
        QByteArray character(1, char(byte));
        // A lead byte takes the next unit as its trail only when that unit is escaped, or is plain
        // ASCII 0x40..0x7E. A plain unit of 0x80 or above is an already decoded character, not a
        // byte, and is left alone. Escaped 0x83 followed by 'A' gives the bytes 83 41.
        if (isShiftJisLead(byte) && i + 1 < part.size()) {
            const char16_t next = part[i + 1].unicode();
            const char16_t trail = isEscapeAt(part, i + 1) ? char16_t(next & 0xFF) : next;
            if (isShiftJisTrail(trail) && (isEscapeAt(part, i + 1) || trail < 0x80))
                character += char(trail);
        }
        if (const std::optional<QString> decoded = decodeShiftJis(character)) {
            text += *decoded;
            // Steps over the one or two units consumed. If a pair fails, only the lead is written
            // as "\xHH" and the next unit is read again on its own.
            i += character.size();
        } else {
            text += escapedByte(byte);
            ++i;
        }
    }
    return text;
}

} // namespace

QString decodeFileName(QByteArrayView bytes)
{
    const auto *data = reinterpret_cast<const uchar *>(bytes.data());
    const qsizetype size = bytes.size();
    qsizetype ascii = 0;
    while (ascii < size && data[ascii] < 0x80)
        ++ascii;
    if (ascii == size)
        return QString::fromLatin1(bytes);

    // Never more units than bytes: a four-byte sequence makes two.
    QString path(size, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(path.data());
    qsizetype used = 0;
    for (qsizetype i = 0; i < ascii; ++i)
        out[used++] = data[i];
    for (qsizetype i = ascii; i < size;) {
        const uchar lead = data[i];
        if (lead < 0x80) {
            out[used++] = lead;
            ++i;
            continue;
        }
        const int length = sequenceLength(data + i, size - i);
        if (length == 0) {
            out[used++] = char16_t(EscapeBase | lead);
            ++i;
            continue;
        }
        // 0x7F >> length keeps the lead's payload bits (0x1F, 0x0F, 0x07). E3 81 82 gives 0x3 <<
        // 12 | 0x01 << 6 | 0x02 = U+3042.
        char32_t code = lead & (0x7F >> length);
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (data[i + k] & 0x3F);
        if (code >= 0x10000) {
            out[used++] = QChar::highSurrogate(code);
            out[used++] = QChar::lowSurrogate(code);
        } else {
            out[used++] = char16_t(code);
        }
        i += length;
    }
    path.truncate(used);
    return path;
}

QByteArray encodeFileName(QStringView path)
{
    if (!hasEscapedBytes(path))
        return path.toUtf8();
    QByteArray bytes;
    bytes.reserve(path.size() * 3);
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < path.size() && path[i + 1].isLowSurrogate()) {
            appendUtf8(bytes, QChar::surrogateToUcs4(unit, path[i + 1].unicode()));
            ++i;
        } else if (unit >= 0xDC80 && unit <= 0xDCFF) {
            bytes += char(unit & 0xFF);
        } else if (QChar::isSurrogate(unit)) {
            bytes += '?'; // as toUtf8() writes any other lone surrogate
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

bool hasEscapedBytes(QStringView path)
{
    for (qsizetype i = 0; i < path.size(); ++i) {
        if (isEscapeAt(path, i))
            return true;
    }
    return false;
}

QString readableFileName(const QString &path)
{
    if (!hasEscapedBytes(path))
        return path;
    QString text;
    text.reserve(path.size() * 2);
    qsizetype start = 0;
    // "a/b" gives parts "a" and "b" with one slash between; "a/" ends with an empty part, so every
    // slash is kept where it stood.
    while (start <= path.size()) {
        qsizetype end = path.indexOf(u'/', start);
        if (end < 0)
            end = path.size();
        const QStringView part = QStringView(path).sliced(start, end - start);
        text += hasEscapedBytes(part) ? readablePart(part) : part.toString();
        if (end < path.size())
            text += u'/';
        start = end + 1;
    }
    return text;
}

QStringList decodeArguments(int argc, const char *const *argv, int first)
{
    QStringList arguments;
    for (int i = first; i < argc; ++i)
        arguments.append(decodeFileName(argv[i]));
    return arguments;
}

} // namespace FileNames
