/*
 * Parses numbers, decodes file bytes and splits lines for the preset and settings readers.
 * parseWholeNumber accepts decimal, or hex, after optional spaces and a sign. decodeText tries
 * strict UTF-8 and falls back to Shift-JIS. splitLines keeps each line's break beside its text.
 */
#include "core/text/text_rules.h"

#include <limits>

#include <QStringDecoder>

namespace TextRules {

namespace {

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    return -1;
}

} // namespace

std::optional<qint32> parseWholeNumber(const QString &text)
{
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size && text.at(i) == u' ')
        ++i;
    bool negative = false;
    if (i < size && (text.at(i) == u'+' || text.at(i) == u'-')) {
        negative = text.at(i) == u'-';
        ++i;
    }

    qsizetype hexStart = -1;
    // "0" with no following x stays decimal, so "0" and "07" parse as decimal numbers.
    if (i < size && (text.at(i) == u'$' || text.at(i) == u'x' || text.at(i) == u'X'))
        hexStart = i + 1;
    else if (i + 1 < size && text.at(i) == u'0' && (text.at(i + 1) == u'x' || text.at(i + 1) == u'X'))
        hexStart = i + 2;

    if (hexStart >= 0) {
        // A prefix with no digits after it, such as "$" or "0x", is no number.
        if (hexStart == size)
            return std::nullopt;
        quint64 value = 0;
        for (qsizetype k = hexStart; k < size; ++k) {
            const int digit = hexDigit(text.at(k));
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + quint64(digit);
            // Checking after every digit keeps the quint64 far from overflow; nine significant hex
            // digits such as "$100000000" fail.
            if (value > 0xFFFFFFFFu)
                return std::nullopt;
        }
        // A 32-bit pattern: "$FFFFFFFF" is -1, and a sign negates the pattern with wrap-around.
        const quint32 pattern = negative ? 0u - quint32(value) : quint32(value);
        return qint32(pattern);
    }

    if (i == size)
        return std::nullopt;
    qint64 value = 0;
    for (; i < size; ++i) {
        const QChar c = text.at(i);
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
        // 2^31 is let through so "-2147483648" fits; a positive 2147483648 is refused after the
        // sign is applied.
        if (value > qint64(1) << 31)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return qint32(value);
}

QString decodeText(const QByteArray &bytes)
{
    // Stateless, so that a sequence cut off at the end counts as an error too.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    // A byte-order mark says UTF-8 whatever follows; a stray byte then reads as U+FFFD.
    if (!utf8.hasError() || bytes.startsWith("\xEF\xBB\xBF"))
        return text;
    // Without Stateless, and with default flags, Shift-JIS always yields some text; bytes it
    // cannot map come out as replacement characters.
    QStringDecoder shiftJis("Shift_JIS");
    return shiftJis.decode(bytes);
}

QList<Line> splitLines(const QString &text)
{
    QList<Line> lines;
    const qsizetype size = text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        // CR followed by LF is one break of two units; "a\r\nb" gives ("a", "\r\n") and ("b", "").
        const qsizetype breakLength = c == u'\r' && i + 1 < size && text.at(i + 1) == u'\n' ? 2 : 1;
        lines.append({text.mid(start, i - start), text.mid(i, breakLength)});
        i += breakLength - 1;
        start = i + 1;
    }
    // Text ending in a break adds nothing more, so "a\n" is one line; empty text gives an empty
    // list.
    if (start < size)
        lines.append({text.mid(start), QString()});
    return lines;
}

} // namespace TextRules
