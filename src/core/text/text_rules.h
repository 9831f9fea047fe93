#pragma once

#include <optional>

#include <QList>
#include <QString>

/// Text rules shared by the preset file and the settings file: decoding, lines, numbers.
namespace TextRules {

/// Codes 1 to 32: what separates the fields of a preset row.
inline bool isControlOrSpace(QChar c)
{
    return c.unicode() >= 1 && c.unicode() <= 32;
}

/// Space and tab: what is trimmed around settings-file names and values.
inline bool isSpaceOrTab(QChar c)
{
    return c == u' ' || c == u'\t';
}

/// A whole number: leading spaces (code 32 only), an optional sign, decimal digits within signed
/// 32 bits; or "$", "x", "0x" (either case of x) followed by hex digits read as a 32-bit pattern.
std::optional<qint32> parseWholeNumber(const QString &text);

/// Decodes file bytes as UTF-8, or as Shift-JIS when they are not valid UTF-8 and do not start
/// with a UTF-8 byte-order mark. The mark itself is not part of the text.
QString decodeText(const QByteArray &bytes);

struct Line
{
    QString text;
    QString ending; ///< "\r\n", "\r", "\n", or empty for a last line without a break

    friend bool operator==(const Line &, const Line &) = default;
};

/// CR LF, lone CR and lone LF each end a line; the empty rest after the last break is no line.
QList<Line> splitLines(const QString &text);

} // namespace TextRules
