#pragma once

#include <QByteArray>
#include <QList>

/// Quoting for a command line that any POSIX shell (sh, dash, bash, ksh, zsh) reads back into the
/// very same arguments, bytes as they are (names that are not valid UTF-8 included), and that
/// stays on one line whatever the arguments hold.
namespace ShellQuote {

/// One argument: as it is when it holds only characters no shell treats specially; otherwise
/// between single quotes. A control character is written as "$(printf '\ooo')" and a line feed
/// as "$nl" (a command substitution would drop a trailing line feed), so that the command never
/// breaks its line and a terminal shows it as it is; a word holding a line feed needs setup()
/// earlier on its line.
QByteArray quote(const QByteArray &argument);

/// The arguments quoted and joined by single spaces.
QByteArray join(const QList<QByteArray> &arguments);

/// What must run on the line before the words of these arguments: "nl=...; " setting nl to a
/// line feed when one of them holds one, else nothing.
QByteArray setup(const QList<QByteArray> &arguments);

} // namespace ShellQuote
