#include "platform/run_folders.h"

#include "core/text/path_rules.h"
#include "platform/native_files.h"
#include "platform/run_owner.h"

namespace RunFolders {

namespace {

QString join(const QString &folder, const QString &name)
{
    return PathRules::join(folder, name, PathRules::nativeStyle());
}

// The files directly in the folder, then the folder itself: nothing is removed recursively and
// no link is followed, so nothing outside the folder can be reached from here.
void removeWithFiles(const QString &folder)
{
    for (const QString &name : NativeFiles::entryNames(folder))
        NativeFiles::removeFile(join(folder, name));
    NativeFiles::removeEmptyFolder(folder);
}

} // namespace

void removeStaleBeside(const QString &runFolder)
{
    const PathStyle style = PathRules::nativeStyle();
    if (!OwnedNames::ownerOfRunFolder(PathRules::fileName(runFolder, style)))
        return;
    const QString parent = runFolder.chopped(PathRules::fileName(runFolder, style).size() + 1);
    for (const QString &name : NativeFiles::entryNames(parent)) {
        const std::optional<OwnedNames::Owner> owner = OwnedNames::ownerOfRunFolder(name);
        const QString path = join(parent, name);
        if (owner && RunOwner::isGone(*owner) && !NativeFiles::isSymLink(path))
            removeWithFiles(path);
    }
}

void remove(const QString &runFolder)
{
    const std::optional<OwnedNames::Owner> owner =
        OwnedNames::ownerOfRunFolder(PathRules::fileName(runFolder, PathRules::nativeStyle()));
    if (owner && *owner == RunOwner::current() && !NativeFiles::isSymLink(runFolder))
        removeWithFiles(runFolder);
}

} // namespace RunFolders
