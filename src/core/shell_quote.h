#pragma once

#include <QByteArray>
#include <QList>

/// Quoting for a command line that a shell reads back into the very same arguments, bytes as
/// they are (names that are not valid UTF-8 included).
namespace ShellQuote {

/// One argument: as it is when it holds only characters no shell treats specially; otherwise
/// between single quotes. Control characters (a newline among them) are written as $'\n' or
/// $'\xHH', so that every command stays on one line; bash, zsh and ksh read that form.
QByteArray quote(const QByteArray &argument);

/// The arguments quoted and joined by single spaces.
QByteArray join(const QList<QByteArray> &arguments);

} // namespace ShellQuote
