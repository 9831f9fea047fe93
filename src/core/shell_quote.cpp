/*
 * Turns arguments into shell words that read back as the same bytes. quote() picks the lightest
 * form for each argument: plain, single-quoted, or $'...' once any control byte is present. join()
 * puts the words on one line, separated by spaces.
 */
#include "core/shell_quote.h"

namespace {

bool isPlain(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-' || c == '.' || c == '/' || c == ',' || c == ':' || c == '+' || c == '@' || c == '%' ||
           c == '=';
}

bool isControl(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7f;
}

void appendControl(QByteArray &out, char c)
{
    switch (c) {
    case '\n':
        out += "\\n";
        return;
    case '\t':
        out += "\\t";
        return;
    case '\r':
        out += "\\r";
        return;
    default:
        out += "\\x" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
    }
}

} // namespace

namespace ShellQuote {

QByteArray quote(const QByteArray &argument)
{
    // An empty argument must still be a word; left unquoted it would vanish from the command.
    if (argument.isEmpty())
        return "''";
    bool plain = true;
    bool control = false;
    for (const char c : argument) {
        plain = plain && isPlain(c);
        control = control || isControl(c);
    }
    // "=" before any "/" could read as an assignment at the start of a command; it never is one
    // here, as the program name comes first.
    if (plain)
        return argument;
    QByteArray out;
    out.reserve(argument.size() + 8);
    // Without control bytes, single quotes keep every byte literal. Only a quote itself needs
    // closing, escaping and reopening, so it's becomes 'it'\''s'.
    if (!control) {
        out += '\'';
        for (const char c : argument) {
            if (c == '\'')
                out += "'\\''";
            else
                out += c;
        }
        out += '\'';
        return out;
    }
    // Inside $'...' both backslash and quote are escapes, so each gets a backslash; a byte 0x01
    // becomes \x01 and a tab becomes \t.
    out += "$'";
    for (const char c : argument) {
        if (isControl(c))
            appendControl(out, c);
        else if (c == '\'' || c == '\\')
            out += '\\' + QByteArray(1, c);
        else
            out += c;
    }
    out += '\'';
    return out;
}

QByteArray join(const QList<QByteArray> &arguments)
{
    QByteArray line;
    for (const QByteArray &argument : arguments) {
        if (!line.isEmpty())
            line += ' ';
        line += quote(argument);
    }
    return line;
}

} // namespace ShellQuote
