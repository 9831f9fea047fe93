/*
 * Tests how ProgramLayout::decide chooses a portable or an installed layout from the executable's
 * path and the user folders, and which paths that layout then reports. init gives every test
 * function an empty temporary tree. Each case creates only the files it needs, then calls decide
 * with an executable path and UserFolders inside that tree. Expected paths are written relative to
 * the tree and made absolute by root() before comparing. Further tests check three things:
 * prepareThumbnailFolder closes an installed program's thumbnail folder to everyone but the owner,
 * it leaves a portable program's folder untouched, and a program in the filesystem root gets a
 * guide path that becomes a file URL with no host.
 */
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include "core/program/program_layout.h"
#include "support/file_bytes.h"

using namespace Qt::StringLiterals;

// Registers Kind so it can be a QTest data column and a QFETCH target.
Q_DECLARE_METATYPE(ProgramLayout::Kind)

namespace {

// Every path of a layout, relative to the test's root folder.
struct Paths
{
    QString presets;
    QString settings;
    QString thumbnails;
    QString guide;
    // Default output folder: the executable's folder for portable rows, the user's Videos folder
    // for installed ones.
    QString output;
};

} // namespace

// Needed for the same reason as Kind: Paths travels through the data table.
Q_DECLARE_METATYPE(Paths)

class TestProgramLayout : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void decide_data();
    void decide();
    void thumbnailFolderIsPrivate();
    void portableLeavesProgramFolderAlone();
    void guideOfAProgramInTheRootFolder();

private:
    // cleanPath keeps expected and actual paths comparable as plain strings, whatever separators
    // filePath adds.
    QString root(const QString &relative) const { return QDir::cleanPath(m_root->filePath(relative)); }
    ProgramLayout::UserFolders folders(bool withRuntime) const;
    // Replaced in init before every test function, so no test sees files left by another.
    std::unique_ptr<QTemporaryDir> m_root;
};

void TestProgramLayout::init()
{
    // Assigning a new pointer destroys the previous QTemporaryDir, which removes the previous
    // test's tree.
    m_root = std::make_unique<QTemporaryDir>();
    QVERIFY(m_root->isValid());
}

ProgramLayout::UserFolders TestProgramLayout::folders(bool withRuntime) const
{
    // With withRuntime false the runtime member is empty, and an installed layout then puts
    // thumbnails under home/cache/tevaro instead of run/tevaro (see the "installed, no runtime
    // folder" row); the last member is always left empty here.
    return {root(u"home/config"_s), withRuntime ? root(u"run"_s) : QString(), root(u"home/cache"_s),
            root(u"home/Videos"_s), QString()};
}

void TestProgramLayout::decide_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("executable");
    QTest::addColumn<bool>("withRuntime");
    QTest::addColumn<ProgramLayout::Kind>("kind");
    QTest::addColumn<Paths>("paths");

    const auto Portable = ProgramLayout::Kind::Portable;
    const auto Installed = ProgramLayout::Kind::Installed;
    // In portable layouts every path sits in the executable's own folder.
    const Paths besideBuild{u"build/bin/profile.txt"_s, u"build/bin/Tevaro.ini"_s, u"build/bin"_s,
                            u"build/bin/Readme.txt"_s, u"build/bin"_s};
    const Paths besideUsr{u"usr/bin/profile.txt"_s, u"usr/bin/Tevaro.ini"_s, u"usr/bin"_s,
                          u"usr/bin/Readme.txt"_s, u"usr/bin"_s};
    // Installed layout: presets and guide come from share/tevaro next to the bin folder, settings
    // from config/tevaro, thumbnails from run/tevaro and output from Videos.
    const Paths installed{u"usr/share/tevaro/profile.txt"_s, u"home/config/tevaro/Tevaro.ini"_s,
                          u"run/tevaro"_s, u"usr/share/tevaro/Readme.txt"_s, u"home/Videos"_s};

    QTest::newRow("build folder") << QStringList{u"build/bin/profile.txt"_s} << u"build/bin/tevaro"_s << true
                                  << Portable << besideBuild;
    QTest::newRow("portable copy anywhere")
        << QStringList{u"stick/Tevaro/profile.txt"_s} << u"stick/Tevaro/tevaro"_s << true << Portable
        << Paths{u"stick/Tevaro/profile.txt"_s, u"stick/Tevaro/Tevaro.ini"_s, u"stick/Tevaro"_s,
                 u"stick/Tevaro/Readme.txt"_s, u"stick/Tevaro"_s};
    // Presets beside the executable decide the layout first, even when installed data also exists.
    QTest::newRow("presets beside the executable win over installed data")
        << QStringList{u"usr/bin/profile.txt"_s, u"usr/share/tevaro/profile.txt"_s} << u"usr/bin/tevaro"_s
        << true << Portable << besideUsr;
    QTest::newRow("installed") << QStringList{u"usr/share/tevaro/profile.txt"_s} << u"usr/bin/tevaro"_s
                               << true << Installed << installed;
    // A user preset file in config/tevaro replaces the installed one, and every other path stays
    // as installed.
    QTest::newRow("installed, user presets")
        << QStringList{u"usr/share/tevaro/profile.txt"_s, u"home/config/tevaro/profile.txt"_s}
        << u"usr/bin/tevaro"_s << true << Installed
        << Paths{u"home/config/tevaro/profile.txt"_s, installed.settings, installed.thumbnails,
                 installed.guide, installed.output};
    QTest::newRow("installed, no runtime folder")
        << QStringList{u"usr/share/tevaro/profile.txt"_s} << u"usr/bin/tevaro"_s << false << Installed
        << Paths{installed.presets, installed.settings, u"home/cache/tevaro"_s, installed.guide,
                 installed.output};
    // The data folder follows the executable's prefix, so opt/tv/bin/tevaro looks in
    // opt/tv/share/tevaro.
    QTest::newRow("installed under another prefix")
        << QStringList{u"opt/tv/share/tevaro/profile.txt"_s} << u"opt/tv/bin/tevaro"_s << true << Installed
        << Paths{u"opt/tv/share/tevaro/profile.txt"_s, installed.settings, installed.thumbnails,
                 u"opt/tv/share/tevaro/Readme.txt"_s, installed.output};
    // Without the installed presets the program stays portable and reports the missing file
    // beside the executable.
    QTest::newRow("installed data missing")
        << QStringList() << u"usr/bin/tevaro"_s << true << Portable << besideUsr;
    // A user preset file without installed presets is not enough to count as installed.
    QTest::newRow("user presets alone are no installation")
        << QStringList{u"home/config/tevaro/profile.txt"_s} << u"usr/bin/tevaro"_s << true << Portable
        << besideUsr;
    // Only an executable in a folder named bin is matched with ../share/tevaro, so usr/games stays
    // portable.
    QTest::newRow("data of a folder not named bin")
        << QStringList{u"usr/share/tevaro/profile.txt"_s} << u"usr/games/tevaro"_s << true << Portable
        << Paths{u"usr/games/profile.txt"_s, u"usr/games/Tevaro.ini"_s, u"usr/games"_s,
                 u"usr/games/Readme.txt"_s, u"usr/games"_s};
    // A folder called profile.txt does not count as the installed preset file.
    QTest::newRow("installed presets are a folder") << QStringList{u"usr/share/tevaro/profile.txt/x"_s}
                                                    << u"usr/bin/tevaro"_s << true << Portable << besideUsr;
}

void TestProgramLayout::decide()
{
    QFETCH(QStringList, files);
    QFETCH(QString, executable);
    QFETCH(bool, withRuntime);
    QFETCH(ProgramLayout::Kind, kind);
    QFETCH(Paths, paths);

    for (const QString &file : std::as_const(files)) {
        QVERIFY(QDir().mkpath(QFileInfo(root(file)).absolutePath()));
        // Every listed file gets the same one-row preset text, so the cases differ only in which
        // files exist.
        QVERIFY(writeBytes(root(file), "標準,AVI,640x480,MJPEG,30fps,2048kbps,PCM,48000Hz,128kbps\n"));
    }
    // Only the executable's folder is made, never the executable itself, so decide must work
    // without it.
    QVERIFY(QDir().mkpath(QFileInfo(root(executable)).absolutePath()));

    const ProgramLayout layout = ProgramLayout::decide(root(executable), folders(withRuntime));
    QCOMPARE(layout.kind(), kind);
    QCOMPARE(layout.programDir(), QFileInfo(root(executable)).absolutePath());
    QCOMPARE(layout.presetFile(), root(paths.presets));
    QCOMPARE(layout.settingsFile(), root(paths.settings));
    QCOMPARE(layout.thumbnailFolder(), root(paths.thumbnails));
    QCOMPARE(layout.guideFile(), root(paths.guide));
    QCOMPARE(layout.defaultOutputFolder(), root(paths.output));
}

void TestProgramLayout::thumbnailFolderIsPrivate()
{
    QVERIFY(QDir().mkpath(root(u"usr/bin"_s)));
    QVERIFY(QDir().mkpath(root(u"usr/share/tevaro"_s)));
    QVERIFY(writeBytes(root(u"usr/share/tevaro/profile.txt"_s), "\n"));
    // A folder left open to others by an earlier program is closed again.
    QVERIFY(QDir().mkpath(root(u"home/cache/tevaro"_s)));
    // Opens the folder to others on top of home's own permissions, so the later check sees it
    // being closed.
    QVERIFY(QFile::setPermissions(root(u"home/cache/tevaro"_s),
                                  QFile::permissions(root(u"home"_s)) | QFile::ReadOther | QFile::ExeOther));

    // Both variants are checked: with no runtime folder the thumbnails go to home/cache/tevaro,
    // the folder opened above.
    for (const bool withRuntime : {true, false}) {
        const ProgramLayout layout = ProgramLayout::decide(root(u"usr/bin/tevaro"_s), folders(withRuntime));
        QVERIFY(layout.isInstalled());
        QVERIFY(layout.prepareThumbnailFolder());
        QVERIFY(QFileInfo(layout.thumbnailFolder()).isDir());
        // The User bits reflect the current user's access and are masked away, so what is left
        // must be exactly owner read, write and execute, with no group or other bits.
        QCOMPARE(QFile::permissions(layout.thumbnailFolder()) &
                     ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A thumbnail folder that cannot be made is reported.
    QVERIFY(writeBytes(root(u"blocked"_s), "a file"));
    // The runtime folder is pointed at a regular file, so no thumbnail folder can be made beneath
    // it.
    ProgramLayout::UserFolders blocked = folders(true);
    blocked.runtimeDir = root(u"blocked"_s);
    QVERIFY(!ProgramLayout::decide(root(u"usr/bin/tevaro"_s), blocked).prepareThumbnailFolder());
}

void TestProgramLayout::portableLeavesProgramFolderAlone()
{
    QVERIFY(QDir().mkpath(root(u"bin"_s)));
    QVERIFY(writeBytes(root(u"bin/profile.txt"_s), "\n"));
    // In a portable layout the thumbnail folder is the program folder itself, whose mode must stay
    // as it was.
    const QFile::Permissions before = QFile::permissions(root(u"bin"_s));
    const ProgramLayout layout = ProgramLayout::decide(root(u"bin/tevaro"_s), folders(true));
    QVERIFY(layout.prepareThumbnailFolder());
    QCOMPARE(QFile::permissions(root(u"bin"_s)), before);
    // A portable program must not create a thumbnail folder under the runtime folder.
    QVERIFY(!QFileInfo::exists(root(u"run/tevaro"_s)));
}

void TestProgramLayout::guideOfAProgramInTheRootFolder()
{
    // Handed to the desktop as a file address; "//Readme.txt" would name a host "readme.txt".
    const QUrl url = QUrl::fromLocalFile(ProgramLayout::portable(u"/tevaro"_s).guideFile());
    // portable("/tevaro") places the guide in "/", and the path must be "/Readme.txt" for the URL
    // to get three slashes.
    QCOMPARE(url.toString(), u"file:///Readme.txt"_s);
    QVERIFY(url.host().isEmpty());
}

// Runs under QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestProgramLayout)
#include "tst_program_layout.moc"
