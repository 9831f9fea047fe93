/*
 * Chooses between a portable layout, where every file sits beside the executable, and an installed
 * one, where presets and guide come from PREFIX/share and the user's own files go to the folders
 * handed in. decide() starts from the portable layout and switches only when the executable's
 * folder has no profile.txt but the share folder matching its bin folder does. Each path getter
 * then branches on the kind, so a portable layout answers with the executable's folder.
 */
#include "core/program/program_layout.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/settings/settings_file.h"
#include "core/text/path_rules.h"

using namespace Qt::StringLiterals;

namespace {

constexpr auto PresetFileName = u"profile.txt";
constexpr auto GuideFileName = u"Readme.txt";

QString join(const QString &folder, QStringView name)
{
    return PathRules::join(folder, name.toString(), PathRules::nativeStyle());
}

bool isFile(const QString &path)
{
    return QFileInfo(path).isFile();
}

// PREFIX/share/tevaro for an executable in PREFIX/bin; empty when that is not where it is.
QString installedDataDir(const QString &programDir)
{
    const QDir binDir(programDir);
    // Only a folder named exactly bin counts; e.g. /usr/bin gives /usr/share/tevaro.
    if (binDir.dirName() != u"bin"_s)
        return QString();
    // cleanPath removes the "..", so the result has no bin component left in it.
    return QDir::cleanPath(
        binDir.absoluteFilePath(u"../share/"_s + QString::fromUtf16(ProgramLayout::FolderName)));
}

} // namespace

ProgramLayout ProgramLayout::portable(const QString &executablePath)
{
    ProgramLayout layout;
    layout.m_executablePath = executablePath;
    layout.m_programDir = PathRules::programDir(executablePath, PathRules::nativeStyle());
    return layout;
}

ProgramLayout ProgramLayout::decide(const QString &executablePath, const UserFolders &folders)
{
    ProgramLayout layout = portable(executablePath);
    // A profile.txt beside the executable keeps the layout portable, even when that folder is
    // named bin.
    if (isFile(join(layout.m_programDir, PresetFileName)))
        return layout;
    const QString dataDir = installedDataDir(layout.m_programDir);
    if (dataDir.isEmpty() || !isFile(join(dataDir, PresetFileName)))
        return layout;

    const QString folderName = QString::fromUtf16(FolderName);
    layout.m_kind = Kind::Installed;
    layout.m_dataDir = dataDir;
    layout.m_userConfigDir = join(folders.configHome, folderName);
    const QString userPresets = join(layout.m_userConfigDir, PresetFileName);
    // The user's own presets are kept only when the file exists at this moment; otherwise
    // presetFile() falls back to the installed copy.
    if (isFile(userPresets))
        layout.m_userPresetFile = userPresets;
    // An empty runtime folder falls back to the cache folder; e.g. runtimeDir /run/user/1000 gives
    // /run/user/1000/tevaro, with the run folder name appended when one is given.
    const QString privateBase = folders.runtimeDir.isEmpty() ? folders.cacheHome : folders.runtimeDir;
    layout.m_thumbnailDir = join(privateBase, folderName);
    if (!folders.runFolderName.isEmpty())
        layout.m_thumbnailDir = join(layout.m_thumbnailDir, folders.runFolderName);
    layout.m_videos = folders.videos;
    return layout;
}

QString ProgramLayout::presetFile() const
{
    if (!isInstalled())
        return join(m_programDir, PresetFileName);
    return m_userPresetFile.isEmpty() ? join(m_dataDir, PresetFileName) : m_userPresetFile;
}

QString ProgramLayout::settingsFile() const
{
    return join(isInstalled() ? m_userConfigDir : m_programDir, SettingsFile::FileName);
}

QString ProgramLayout::thumbnailFolder() const
{
    return isInstalled() ? m_thumbnailDir : m_programDir;
}

QString ProgramLayout::guideFile() const
{
    if (!isInstalled())
        return PathRules::userGuidePath(m_programDir, PathRules::nativeStyle());
    return join(m_dataDir, GuideFileName);
}

QString ProgramLayout::defaultOutputFolder() const
{
    return isInstalled() ? m_videos : m_programDir;
}

bool ProgramLayout::prepareThumbnailFolder() const
{
    // Portable, nothing is created or changed and the call counts as a success.
    if (!isInstalled())
        return true;
    if (!QDir().mkpath(m_thumbnailDir))
        return false;
    // The thumbnail of a private video is private too.
    const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    // The parent is restricted only when it is named tevaro; with no run folder name the thumbnail
    // folder itself is the program's folder, and the runtime or cache folder above it is left as
    // it is.
    const QString programFolder = QFileInfo(m_thumbnailDir).path();
    if (QFileInfo(programFolder).fileName() == QString::fromUtf16(FolderName) &&
        !QFile::setPermissions(programFolder, ownerOnly))
        return false;
    // The folder itself is restricted last; a failed permission change returns false just as a
    // failed mkpath does.
    return QFile::setPermissions(m_thumbnailDir, ownerOnly);
}
