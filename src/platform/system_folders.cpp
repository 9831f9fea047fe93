#include "platform/system_folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include "core/batch/owned_names.h"
#include "platform/run_owner.h"

namespace SystemFolders {

ProgramLayout::UserFolders current()
{
    ProgramLayout::UserFolders folders;
    folders.configHome = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    folders.cacheHome = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    // Qt's runtime location invents a folder under /tmp when the variable is unset; the cache
    // folder is the better private place then.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (QDir::isAbsolutePath(runtime) && QFileInfo(runtime).isDir())
        folders.runtimeDir = runtime;
    folders.videos = QStandardPaths::writableLocation(QStandardPaths::MoviesLocation);
    if (folders.videos.isEmpty())
        folders.videos = QDir::homePath();
    // Two runs at once never share a thumbnail.
    folders.runFolderName = OwnedNames::runFolderName(RunOwner::current());
    return folders;
}

} // namespace SystemFolders
