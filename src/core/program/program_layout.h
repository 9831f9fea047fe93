#pragma once

#include <QString>

/// Where the program finds its presets and guide and keeps its settings, output default and
/// thumbnail. Decided once at start-up from the executable's place; every path comes from here.
///
/// Portable: the executable's folder holds "profile.txt", so everything lives beside the
/// executable. This is also the answer when no installed data is found, so that a missing
/// "profile.txt" is reported beside the executable.
/// Installed: the executable sits in PREFIX/bin and PREFIX/share/tevaro/profile.txt exists; the
/// user's own files then live in the XDG folders and nothing is written beside the executable.
class ProgramLayout
{
public:
    enum class Kind
    {
        Portable,
        Installed
    };

    /// The user's folders as the system names them, handed in so that this type reads no
    /// environment of its own.
    struct UserFolders
    {
        QString configHome; ///< $XDG_CONFIG_HOME, else ~/.config
        QString runtimeDir; ///< $XDG_RUNTIME_DIR; empty when there is none
        QString cacheHome;  ///< $XDG_CACHE_HOME, else ~/.cache
        QString videos;     ///< the user's Videos folder
        /// The name of this run's own private folder (OwnedNames::runFolderName()); empty:
        /// every run shares one folder.
        QString runFolderName;
    };

    /// Name of the program's own folder under PREFIX/share and under each XDG folder.
    static constexpr char16_t FolderName[] = u"tevaro";

    /// Looks at the files around executablePath (an absolute path) and decides.
    static ProgramLayout decide(const QString &executablePath, const UserFolders &folders);
    /// The portable layout of an executable, whatever lies around it.
    static ProgramLayout portable(const QString &executablePath);

    ProgramLayout() = default;

    Kind kind() const { return m_kind; }
    bool isInstalled() const { return m_kind == Kind::Installed; }
    const QString &executablePath() const { return m_executablePath; }
    /// The executable's folder (PathRules::programDir); the encoder is looked for here first.
    const QString &programDir() const { return m_programDir; }

    /// "profile.txt": beside the executable; installed, the user's own copy in the config
    /// folder when there is one, else the installed one.
    QString presetFile() const;
    /// "Tevaro.ini": beside the executable; installed, in the user's config folder.
    QString settingsFile() const;
    /// The folder of the temporary thumbnail: beside the executable; installed, this run's own
    /// folder inside a folder of the program's in the runtime folder, or in the cache folder
    /// when there is none.
    QString thumbnailFolder() const;
    /// "Readme.txt", opened by the guide button.
    QString guideFile() const;
    /// What an empty output folder becomes: the executable's folder; installed, the Videos folder.
    QString defaultOutputFolder() const;

    /// Creates the thumbnail folder (and the program's folder holding it) when it is missing
    /// and makes them readable by their owner only.
    /// Portable, the executable's folder is left as it is. False when the folder cannot be made.
    bool prepareThumbnailFolder() const;

private:
    Kind m_kind = Kind::Portable;
    QString m_executablePath;
    QString m_programDir;
    QString m_dataDir;       // PREFIX/share/tevaro when installed
    QString m_userConfigDir; // configHome/tevaro when installed
    QString m_userPresetFile;
    QString m_thumbnailDir;
    QString m_videos;
};
