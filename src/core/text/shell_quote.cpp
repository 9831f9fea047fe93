#include "core/text/shell_quote.h"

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

QByteArray octal(char c)
{
    return '\\' + QByteArray::number(static_cast<unsigned char>(c), 8).rightJustified(3, '0');
}

} // namespace

namespace ShellQuote {

QByteArray quote(const QByteArray &argument)
{
    if (argument.isEmpty())
        return "''";
    bool plain = true;
    for (const char c : argument)
        plain = plain && isPlain(c);
    // "=" before any "/" could read as an assignment at the start of a command; it never is one
    // here, as the program name comes first.
    if (plain)
        return argument;

    // Pieces that the shell joins into one word: runs of ordinary bytes between single quotes,
    // a single quote as \', runs of control characters through printf, line feeds as "$nl".
    QByteArray out;
    out.reserve(argument.size() + 8);
    enum class Piece
    {
        None,
        Quoted,
        Control
    } open = Piece::None;
    const auto close = [&] {
        if (open == Piece::Quoted)
            out += '\'';
        else if (open == Piece::Control)
            out += "')\"";
        open = Piece::None;
    };
    for (const char c : argument) {
        if (c == '\'') {
            close();
            out += "\\'";
        } else if (c == '\n') {
            close();
            out += "\"$nl\"";
        } else if (isControl(c)) {
            if (open != Piece::Control) {
                close();
                out += "\"$(printf '";
                open = Piece::Control;
            }
            out += octal(c);
        } else {
            if (open != Piece::Quoted) {
                close();
                out += '\'';
                open = Piece::Quoted;
            }
            out += c;
        }
    }
    close();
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

QByteArray setup(const QList<QByteArray> &arguments)
{
    for (const QByteArray &argument : arguments) {
        if (argument.contains('\n'))
            return "nl=$(printf '\\nx'); nl=${nl%x}; ";
    }
    return QByteArray();
}

} // namespace ShellQuote
