/*
 * Checks that OwnedNames writes the names of partial outputs and run folders for an owner, and
 * reads the owner back only from a name in exactly that form. Each rejected name below differs
 * from a valid one in a single point: case, length, sign, leading zero, size of the pid, extra
 * text, or a missing leading dot.
 */
#include <QTest>

#include "core/batch/owned_names.h"

using namespace Qt::StringLiterals;

// Names that a later run reads back to decide what it may remove: a wrong reading removes a
// stranger's file or keeps a leftover for ever.
class TestOwnedNames : public QObject
{
    Q_OBJECT

private slots:
    // Round trip: the partial name holds machine, pid and serial 17, while the folder name holds
    // only machine and pid. Neither parser accepts the other's name.
    void namesAreReadBack()
    {
        const OwnedNames::Owner owner{u"0a1b2c3d"_s, 4194304};
        const QString partial = OwnedNames::partialOutputName(owner, 17);
        QCOMPARE(partial, u".tevaro-partial-0a1b2c3d-4194304-17.avi"_s);
        QVERIFY(OwnedNames::ownerOfPartialOutput(partial) == owner);
        const QString folder = OwnedNames::runFolderName(owner);
        QCOMPARE(folder, u"run-0a1b2c3d-4194304"_s);
        QVERIFY(OwnedNames::ownerOfRunFolder(folder) == owner);
        QVERIFY(!OwnedNames::ownerOfRunFolder(partial));
        QVERIFY(!OwnedNames::ownerOfPartialOutput(folder));
    }

    void strangersAreNoLeftovers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("a user's file") << u"clip.avi"_s;
        QTest::newRow("no serial") << u".tevaro-partial-0a1b2c3d-77.avi"_s;
        QTest::newRow("other extension") << u".tevaro-partial-0a1b2c3d-77-1.avi.txt"_s;
        QTest::newRow("upper-case machine") << u".tevaro-partial-0A1B2C3D-77-1.avi"_s;
        QTest::newRow("short machine") << u".tevaro-partial-0a1b2c3-77-1.avi"_s;
        QTest::newRow("pid zero") << u".tevaro-partial-0a1b2c3d-0-1.avi"_s;
        QTest::newRow("pid with sign") << u".tevaro-partial-0a1b2c3d-+77-1.avi"_s;
        QTest::newRow("leading zero") << u".tevaro-partial-0a1b2c3d-077-1.avi"_s;
        QTest::newRow("pid beyond any") << u".tevaro-partial-0a1b2c3d-1234567890123456789-1.avi"_s;
        QTest::newRow("words after") << u".tevaro-partial-0a1b2c3d-77-1-copy.avi"_s;
        QTest::newRow("not hidden") << u"tevaro-partial-0a1b2c3d-77-1.avi"_s;
    }
    void strangersAreNoLeftovers()
    {
        QFETCH(QString, name);
        QVERIFY(!OwnedNames::ownerOfPartialOutput(name));
    }

    void strangeFoldersAreNoRunFolders_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("the program's folder") << u"tevaro"_s;
        // A run folder name ends at the pid, so a trailing serial, an empty pid or a longer prefix
        // makes the folder a stranger.
        QTest::newRow("serial after") << u"run-0a1b2c3d-77-1"_s;
        QTest::newRow("no pid") << u"run-0a1b2c3d-"_s;
        QTest::newRow("other prefix") << u"runs-0a1b2c3d-77"_s;
    }
    void strangeFoldersAreNoRunFolders()
    {
        QFETCH(QString, name);
        QVERIFY(!OwnedNames::ownerOfRunFolder(name));
    }
};

QTEST_GUILESS_MAIN(TestOwnedNames)
#include "tst_owned_names.moc"
