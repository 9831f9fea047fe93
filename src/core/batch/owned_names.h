#pragma once

#include <optional>

#include <QString>

/// Names of the files and folders a run makes for itself and removes when it is done: they say
/// what they are and which process on which machine made them, so that what a crashed run left
/// can be told apart from what a live run (here or on another machine sharing the folder) still
/// writes.
namespace OwnedNames {

/// The process that made a name: a short tag of its machine (8 hex digits) and its process id.
struct Owner
{
    QString machine;
    qint64 pid = 0;

    friend bool operator==(const Owner &, const Owner &) = default;
};

/// ".tevaro-partial-<machine>-<pid>-<serial>.avi": hidden, short (far below any limit of a
/// name's length), and ending in ".avi" so that the encoder picks the same container.
QString partialOutputName(const Owner &owner, quint64 serial);
/// The owner of a partial output's name; none for any other name.
std::optional<Owner> ownerOfPartialOutput(QStringView fileName);

/// "run-<machine>-<pid>": a private folder of one run of the program.
QString runFolderName(const Owner &owner);
/// The owner of a run folder's name; none for any other name.
std::optional<Owner> ownerOfRunFolder(QStringView name);

} // namespace OwnedNames
