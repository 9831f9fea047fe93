#pragma once

#include <QString>

/// Private folders of one run of the program (OwnedNames::runFolderName()), such as the folder
/// of its thumbnails in the installed layout.
namespace RunFolders {

/// Removes the run folders beside runFolder whose owner is gone (a run that crashed or was
/// killed), with the files in them. Nothing happens when runFolder is no run folder.
void removeStaleBeside(const QString &runFolder);
/// Removes this run's own folder with the files in it. Nothing happens when runFolder is not
/// this process's run folder.
void remove(const QString &runFolder);

} // namespace RunFolders
