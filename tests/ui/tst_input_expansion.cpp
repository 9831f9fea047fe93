/*
 * Checks that expandInputs, run without any window, gives the same input list that MainWindow
 * shows once it has been activated with the same command-line arguments. sameListAsTheWindow
 * builds one media tree in a temporary folder and makes that folder the current directory, so
 * relative arguments resolve inside it. It then runs each data row through both paths and compares
 * the results. oddNamesListedAlike does the same with absolute names whose bytes are not valid
 * UTF-8.
 */
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include "platform/input_expansion.h"
#include "support/file_bytes.h"
#include "support/main_window_fixture.h"
#include "support/odd_names.h"
#include "ui/main_window.h"

using namespace Qt::StringLiterals;

// The headless batch must convert exactly what the window would list for the same arguments.
class TestInputExpansion : public QObject
{
    Q_OBJECT

private slots:
    void sameListAsTheWindow_data();
    void sameListAsTheWindow();
    void oddNamesListedAlike();
};

void TestInputExpansion::sameListAsTheWindow_data()
{
    QTest::addColumn<QStringList>("arguments"); // relative to the media folder

    QTest::newRow("one folder, any depth") << QStringList{u"tree"_s};
    // This row mixes a file that lies inside a folder also given, names that differ only in case,
    // and an unsorted order, so both sides must agree on overlap and on ordering.
    QTest::newRow("files and folders mixed, case ignored")
        << QStringList{u"tree/b.MP4"_s, u"Zeta.mp4"_s, u"tree"_s, u"alpha.mp4"_s};
    // A repeated argument: whether it is listed once or twice, both paths must agree.
    QTest::newRow("the same file twice") << QStringList{u"alpha.mp4"_s, u"alpha.mp4"_s};
    QTest::newRow("missing names and an empty folder")
        << QStringList{u"none.mp4"_s, u"empty"_s, u"alpha.mp4"_s};
    QTest::newRow("relative names as typed, folders absolute")
        << QStringList{u"./alpha.mp4"_s, u"tree/../Zeta.mp4"_s, u"tree/sub"_s};
}

void TestInputExpansion::sameListAsTheWindow()
{
    QFETCH(QStringList, arguments);

    QTemporaryDir media;
    // The tree has two names that differ only in case (tree/B.mp4 and tree/b.MP4), a dot-file, a
    // space, nested folders and a non-Latin name. These are the cases where a listing could sort
    // or filter differently.
    for (const QString &name :
         {u"alpha.mp4"_s, u"Zeta.mp4"_s, u"tree/a.mp4"_s, u"tree/B.mp4"_s, u"tree/b.MP4"_s,
          u"tree/.hidden.mov"_s, u"tree/sub/c d.mp4"_s, u"tree/Sub2/動画.mkv"_s}) {
        // mkpath on each name's parent creates folders such as tree/sub before the file inside
        // them is touched.
        QVERIFY(QDir().mkpath(QFileInfo(media.filePath(name)).path()));
        QVERIFY(touch(media.filePath(name)));
    }
    QVERIFY(QDir().mkpath(media.filePath(u"empty"_s)));
    // The current directory belongs to the whole process, so it is restored before any assertion
    // can return. Otherwise later tests would resolve paths against a temporary folder that has
    // been deleted.
    const QString previous = QDir::currentPath();
    QVERIFY(QDir::setCurrent(media.path()));

    MainWindowFixture fixture({.arguments = arguments});
    MainWindow &window = fixture.window();
    // The list is read only after sendActivation, the point at which the window takes in its
    // arguments in these tests.
    sendActivation(window);
    const QStringList listed = MainWindowControls(window).inputPaths();
    const QStringList expanded = expandInputs(arguments);
    QDir::setCurrent(previous);

    QVERIFY(fixture.errors().messages.isEmpty());
    // This guards against a pass where both sides are empty, since every row names at least one
    // existing file.
    QVERIFY(!listed.isEmpty());
    QCOMPARE(expanded, listed);
}

// Arguments that are not valid UTF-8, a file and a folder, give the same entries by their bytes.
void TestInputExpansion::oddNamesListedAlike()
{
    QTemporaryDir media;
    // The odd folder is made with ::mkdir on its encoded bytes, and a zero result confirms that
    // the name was created exactly as given.
    const QString folder = oddPath(media.path(), ShiftJisFolder);
    QVERIFY(QDir().mkpath(media.filePath(u"plain"_s)));
    QCOMPARE(::mkdir(FileNames::encodeFileName(folder).constData(), 0700), 0);
    // There are three empty files: an odd name at the top, an odd name inside the odd folder, and
    // an odd name inside plain.
    for (const QString &path : {oddPath(media.path(), ShiftJisName), oddPath(folder, InvalidName),
                                oddPath(media.filePath(u"plain"_s), ShiftJisName)})
        QVERIFY(writeExact(path, {}));
    // The arguments are one file and two folders, so both file expansion and folder expansion meet
    // the odd names.
    const QStringList arguments{oddPath(media.path(), ShiftJisName), folder, media.filePath(u"plain"_s)};

    MainWindowFixture fixture({.arguments = arguments});
    MainWindow &window = fixture.window();
    sendActivation(window);

    // Escaped bytes sort after every letter.
    const QStringList expected{oddPath(media.filePath(u"plain"_s), ShiftJisName),
                               oddPath(folder, InvalidName), oddPath(media.path(), ShiftJisName)};
    // The window and expandInputs must each produce this exact order.
    QCOMPARE(MainWindowControls(window).inputPaths(), expected);
    QCOMPARE(expandInputs(arguments), expected);
}

QTEST_MAIN(TestInputExpansion)
#include "tst_input_expansion.moc"
