/*
 * Tests batch planning. planBatch turns input paths and an output folder into one BatchItem per
 * input. Each item gets a distinct .avi name in the folder, with clashes numbered "name (2)",
 * "name (3)", and items whose output would be the input file itself are marked. FileTable
 * implements BatchPlatform over in-memory tables of existing files, links and file identities, so
 * each test sets exactly the disk state the planner sees. Further tests cover renaming for FAT and
 * exFAT volumes, windowsSafeFileName on its own, and withoutRepeatedFiles, which drops inputs
 * naming a file already listed.
 */
#include <QHash>
#include <QSet>
#include <QTest>

#include "core/batch/batch_plan.h"
#include "core/batch/batch_platform.h"
#include "core/text/file_names.h"

using namespace Qt::StringLiterals;

namespace {

// Files that exist, and links that lead from one path to another.
class FileTable : public BatchPlatform
{
public:
    // Paths that exist; while this set is empty, canonicalPath of any path is empty.
    QSet<QString> files;
    // A link is followed one step only, and a link whose target is not in files resolves to
    // nothing.
    QHash<QString, QString> links;
    // Paths with the same identity string count as one file; a path not in this table gets an
    // empty identity.
    QHash<QString, QString> identities; // path -> device and inode

    // Planning needs no runner and no encoder, so these return nothing.
    ProcessRunner *createRunner(QObject *) override { return nullptr; }
    EncoderProgram findEncoder() override { return {}; }
    bool makePath(const QString &) override { return true; }
    // Existence goes through canonicalPath, so a link to an existing file also counts as a file.
    bool isFile(const QString &path) override { return files.contains(canonicalPath(path)); }
    bool removeFile(const QString &path) override { return files.remove(path); }
    // Returns the link target, or else the path itself, but only when that is in files; otherwise
    // it returns empty, as for a file that does not exist.
    QString canonicalPath(const QString &path) override
    {
        const QString target = links.value(path, path);
        return files.contains(target) ? target : QString();
    }
    QString fileIdentity(const QString &path) override { return identities.value(path); }
};

} // namespace

class TestBatchPlan : public QObject
{
    Q_OBJECT

private slots:
    void outputs_data()
    {
        QTest::addColumn<PathStyle>("style");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("outputs");
        QTest::addColumn<QStringList>("skipped");

        // The FileTable here is empty, so nothing exists and these rows test naming by path text
        // alone.
        const auto posix = PathStyle::Posix;
        QTest::newRow("distinct names") << posix << QStringList{u"/v/a.mp4"_s, u"/v/b.mov"_s}
                                        << QStringList{u"/out/a.avi"_s, u"/out/b.avi"_s} << QStringList{};
        QTest::newRow("same name, other extension")
            << posix << QStringList{u"/v/clip.mp4"_s, u"/v/clip.mov"_s, u"/v/clip.wmv"_s}
            << QStringList{u"/out/clip.avi"_s, u"/out/clip (2).avi"_s, u"/out/clip (3).avi"_s}
            << QStringList{};
        QTest::newRow("same name, other folder")
            << posix << QStringList{u"/a/clip.mp4"_s, u"/b/clip.mp4"_s}
            << QStringList{u"/out/clip.avi"_s, u"/out/clip (2).avi"_s} << QStringList{};
        // A repeated input gets the same output as its first listing and uses up no new number.
        QTest::newRow("same input twice keeps one output")
            << posix << QStringList{u"/a/clip.mp4"_s, u"/b/clip.mp4"_s, u"/a/clip.mp4"_s}
            << QStringList{u"/out/clip.avi"_s, u"/out/clip (2).avi"_s, u"/out/clip.avi"_s} << QStringList{};
        QTest::newRow("input in the output folder is skipped")
            << posix << QStringList{u"/out/clip.avi"_s} << QStringList{u"/out/clip.avi"_s}
            << QStringList{u"/out/clip.avi"_s};
        // The input already at /out/clip.avi keeps that name and is skipped. The earlier input,
        // whose name would clash with it, gets (2), so no output overwrites an input listed later.
        QTest::newRow("output never names another input, whatever the order")
            << posix << QStringList{u"/v/clip.mp4"_s, u"/out/clip.avi"_s}
            << QStringList{u"/out/clip (2).avi"_s, u"/out/clip.avi"_s} << QStringList{u"/out/clip.avi"_s};
        // The third input holds "clip (2).avi", so the second clip.mp4 passes over that number and
        // takes (3).
        QTest::newRow("numbered name taken by an input")
            << posix << QStringList{u"/a/clip.mp4"_s, u"/b/clip.mp4"_s, u"/out/clip (2).avi"_s}
            << QStringList{u"/out/clip.avi"_s, u"/out/clip (3).avi"_s, u"/out/clip (2).avi"_s}
            << QStringList{u"/out/clip (2).avi"_s};
        QTest::newRow("name without extension")
            << posix << QStringList{u"/v/clip"_s, u"/w/clip.mp4"_s}
            << QStringList{u"/out/clip.avi"_s, u"/out/clip (2).avi"_s} << QStringList{};
        QTest::newRow("windows names differ only in case")
            << PathStyle::Windows << QStringList{u"C:\\v\\Clip.mp4"_s, u"C:\\w\\clip.mp4"_s}
            << QStringList{u"D:\\out\\Clip.avi"_s, u"D:\\out\\clip (2).avi"_s} << QStringList{};
        // In Windows style, the case of the drive and folder does not matter, so this input is its
        // own output.
        QTest::newRow("windows input spelt otherwise is still the output")
            << PathStyle::Windows << QStringList{u"d:\\OUT\\Clip.avi"_s}
            << QStringList{u"D:\\out\\Clip.avi"_s} << QStringList{u"d:\\OUT\\Clip.avi"_s};
        // Names made by decodeFileName are numbered like any other. A byte that does not decode
        // stays readable as an escape in the output name.
        QTest::newRow("odd bytes give readable names, numbered like any other")
            << posix
            << QStringList{FileNames::decodeFileName("/v/\x95\x57\x8F\x80.mp4"), u"/w/標準.mov"_s,
                           FileNames::decodeFileName("/v/a\xFF.mp4"),
                           FileNames::decodeFileName("/w/a\xFF.mkv")}
            << QStringList{u"/out/標準.avi"_s, u"/out/標準 (2).avi"_s, u"/out/a\\xFF.avi"_s,
                           u"/out/a\\xFF (2).avi"_s}
            << QStringList{};
        // Posix paths are compared after ".", ".." and doubled slashes are resolved.
        QTest::newRow("posix input spelt otherwise is still the output")
            << posix << QStringList{u"/out/./sub/..//clip.avi"_s} << QStringList{u"/out/clip.avi"_s}
            << QStringList{u"/out/./sub/..//clip.avi"_s};
        QTest::newRow("same input spelt twice keeps one output")
            << posix << QStringList{u"/a/clip.mp4"_s, u"/b/clip.mp4"_s, u"/a//./clip.mp4"_s}
            << QStringList{u"/out/clip.avi"_s, u"/out/clip (2).avi"_s, u"/out/clip.avi"_s} << QStringList{};
        // The repeated /b/c.mp4 gets (2) again, so the next new name is (4), not (5).
        QTest::newRow("many inputs of one name")
            << posix << QStringList{u"/a/c.mp4"_s, u"/b/c.mp4"_s, u"/c/c.mp4"_s, u"/b/c.mp4"_s, u"/d/c.mp4"_s}
            << QStringList{u"/out/c.avi"_s, u"/out/c (2).avi"_s, u"/out/c (3).avi"_s, u"/out/c (2).avi"_s,
                           u"/out/c (4).avi"_s}
            << QStringList{};
        QTest::newRow("posix names differing in case are different files")
            << posix << QStringList{u"/v/Clip.mp4"_s, u"/w/clip.mp4"_s}
            << QStringList{u"/out/Clip.avi"_s, u"/out/clip.avi"_s} << QStringList{};
    }
    void outputs()
    {
        QFETCH(PathStyle, style);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, outputs);
        QFETCH(QStringList, skipped);

        FileTable files;
        // The folder follows the path style, so Windows rows get Windows-form outputs.
        const QString folder = style == PathStyle::Windows ? u"D:\\out"_s : u"/out"_s;
        const QList<BatchItem> items = planBatch(inputs, folder, style, files);
        // There is one item per input, in input order, repeats included.
        QCOMPARE(items.size(), inputs.size());
        QStringList plannedOutputs;
        QStringList plannedSkips;
        for (qsizetype i = 0; i < items.size(); ++i) {
            QCOMPARE(items.at(i).inputPath, inputs.at(i));
            plannedOutputs.append(items.at(i).outputPath);
            // Skipped items still carry an output path; only the flag marks them.
            if (items.at(i).outputIsInput)
                plannedSkips.append(items.at(i).inputPath);
        }
        QCOMPARE(plannedOutputs, outputs);
        QCOMPARE(plannedSkips, skipped);
    }

    // Output folders on FAT, exFAT and the like: every character they refuse gets a stand-in, and
    // names that then meet, or differ only in letter case, are numbered.
    void windowsNames_data()
    {
        QTest::addColumn<OutputVolume::Kind>("kind");
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("outputs");
        QTest::addColumn<QList<bool>>("renamed");

        const auto exfat = OutputVolume::Kind::ExFat;
        // Each refused character becomes its full-width form and the item is flagged
        // renamedForVolume; the name that needed no change is not flagged.
        QTest::newRow("every refused character")
            << exfat << QStringList{u"/v/a:b?c*d\"e<f>g|h\\i.mp4"_s, u"/v/plain.mp4"_s}
            << QStringList{u"/out/a：b？c＊d＂e＜f＞g｜h＼i.avi"_s, u"/out/plain.avi"_s}
            << QList<bool>{true, false};
        // On FAT, control characters are replaced too, each by a visible symbol.
        QTest::newRow("control characters") << OutputVolume::Kind::Fat << QStringList{u"/v/a\nb\tc\x7f.mp4"_s}
                                            << QStringList{u"/out/a␊b␉c␡.avi"_s} << QList<bool>{true};
        // The second input already holds the full-width colon, so it is not renamed. It meets the
        // first name after replacement and is numbered.
        QTest::newRow("names that meet once replaced")
            << exfat << QStringList{u"/v/x:y.mp4"_s, u"/w/x：y.mov"_s}
            << QStringList{u"/out/x：y.avi"_s, u"/out/x：y (2).avi"_s} << QList<bool>{true, false};
        // On these volumes case is ignored when names are checked for clashes, so all three clash.
        // Numbering alone does not set renamedForVolume.
        QTest::newRow("names that differ only in case")
            << OutputVolume::Kind::WindowsNames
            << QStringList{u"/v/Clip.mp4"_s, u"/w/clip.mp4"_s, u"/x/CLIP.mkv"_s}
            << QStringList{u"/out/Clip.avi"_s, u"/out/clip (2).avi"_s, u"/out/CLIP (3).avi"_s}
            << QList<bool>{false, false, false};
        // Full-width letters fold by case as well, so the two names clash.
        QTest::newRow("full-width letters fold too")
            << exfat << QStringList{u"/v/ＡＢ.mp4"_s, u"/w/ａｂ.mp4"_s}
            << QStringList{u"/out/ＡＢ.avi"_s, u"/out/ａｂ (2).avi"_s} << QList<bool>{false, false};
        // On an ordinary volume nothing is replaced and case matters.
        QTest::newRow("ordinary disks keep every name")
            << OutputVolume::Kind::Ordinary << QStringList{u"/v/a:b.mp4"_s, u"/w/A:B.mp4"_s}
            << QStringList{u"/out/a:b.avi"_s, u"/out/A:B.avi"_s} << QList<bool>{false, false};
    }
    void windowsNames()
    {
        QFETCH(OutputVolume::Kind, kind);
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, outputs);
        QFETCH(QList<bool>, renamed);

        FileTable files;
        OutputVolume volume;
        volume.kind = kind;
        // Only this test passes a volume; the other tests call planBatch without one.
        const QList<BatchItem> items = planBatch(inputs, u"/out"_s, PathStyle::Posix, files, volume);
        QStringList plannedOutputs;
        QList<bool> plannedRenames;
        for (const BatchItem &item : items) {
            plannedOutputs.append(item.outputPath);
            plannedRenames.append(item.renamedForVolume);
        }
        QCOMPARE(plannedOutputs, outputs);
        QCOMPARE(plannedRenames, renamed);
    }

    void safeFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("safe");
        // Dots and blanks at the end become full-width; a trailing blank becomes a full-width
        // blank.
        QTest::newRow("trailing dots and blanks") << u"clip. ."_s << u"clip．　．"_s;
        QTest::newRow("dots inside stay") << u"a.b..avi"_s << u"a.b..avi"_s;
        // Only the end of a name is changed this way; a leading blank and inner dots stay as they
        // are.
        QTest::newRow("leading blank stays") << u" a.avi"_s << u" a.avi"_s;
        QTest::newRow("stand-ins stay as they are") << u"名前：？.avi"_s << u"名前：？.avi"_s;
        QTest::newRow("every refused character") << u":?*\"<>|\\.avi"_s << u"：？＊＂＜＞｜＼.avi"_s;
        QTest::newRow("nothing") << QString() << QString();
    }
    void safeFileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, safe);
        QCOMPARE(windowsSafeFileName(name), safe);
    }

    // Two spellings of one existing file: the output would overwrite the input.
    void inputReachedThroughLinkIsSkipped()
    {
        FileTable files;
        files.files = {u"/out/clip.avi"_s};
        files.links = {{u"/link/clip.avi"_s, u"/out/clip.avi"_s}};
        // /link/clip.avi is not itself in files but resolves to /out/clip.avi, which is its own
        // planned output, so the item is marked and not overwritten.
        const QList<BatchItem> items = planBatch({u"/link/clip.avi"_s}, u"/out"_s, PathStyle::Posix, files);
        QCOMPARE(items.size(), 1);
        QVERIFY(items.at(0).outputIsInput);
    }

    void outputLeadingToAnotherInputIsNotChosen()
    {
        FileTable files;
        files.files = {u"/data/clip.avi"_s, u"/v/clip.mp4"_s};
        files.links = {{u"/out/clip.avi"_s, u"/data/clip.avi"_s}};
        // /out/clip.avi resolves to the second input, so giving that name to the first input would
        // overwrite that input; the first input gets (2) instead.
        const QList<BatchItem> items =
            planBatch({u"/v/clip.mp4"_s, u"/data/clip.avi"_s}, u"/out"_s, PathStyle::Posix, files);
        QCOMPARE(items.at(0).outputPath, u"/out/clip (2).avi"_s);
        QVERIFY(!items.at(0).outputIsInput);
    }

    // Hard links: different names, different canonical paths, one file.
    void hardLinks_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("outputs");
        QTest::addColumn<QList<bool>>("skipped");

        QTest::newRow("output is a link to its input")
            << QStringList{u"/v/clip.avi"_s} << QStringList{u"/out/clip.avi"_s} << QList<bool>{true};
        // The first input would take /out/clip.avi, which is the second input by identity, so it
        // gets (2); the second input gets /out/clip.avi and is skipped.
        QTest::newRow("output is a link to another input")
            << QStringList{u"/w/clip.mp4"_s, u"/v/clip.avi"_s}
            << QStringList{u"/out/clip (2).avi"_s, u"/out/clip.avi"_s} << QList<bool>{false, true};
        // No input here is /v/clip.avi, so /out/clip.avi is free. /out/clip (2).avi is the third
        // input by identity, so the second input moves on to (3).
        QTest::newRow("numbered output is a link to an input")
            << QStringList{u"/w/clip.mp4"_s, u"/x/clip.mp4"_s, u"/v/clip (2).avi"_s}
            << QStringList{u"/out/clip.avi"_s, u"/out/clip (3).avi"_s, u"/out/clip (2).avi"_s}
            << QList<bool>{false, false, true};
    }
    void hardLinks()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, outputs);
        QFETCH(QList<bool>, skipped);

        FileTable files;
        for (const QString &input : inputs) {
            files.files.insert(input);
            // Each input gets an identity built from its own path, so no two inputs match by
            // chance.
            files.identities.insert(input, u"1:"_s + input);
        }
        // Each existing output is a second name of the input whose name it bears.
        files.files.insert(u"/out/clip.avi"_s);
        // There are no link entries, so the canonical paths differ and only the shared identity
        // shows that it is the same file.
        files.identities.insert(u"/out/clip.avi"_s, u"1:/v/clip.avi"_s);
        files.files.insert(u"/out/clip (2).avi"_s);
        files.identities.insert(u"/out/clip (2).avi"_s, u"1:/v/clip (2).avi"_s);

        const QList<BatchItem> items = planBatch(inputs, u"/out"_s, PathStyle::Posix, files);
        QStringList planned;
        QList<bool> plannedSkips;
        for (const BatchItem &item : items) {
            planned.append(item.outputPath);
            plannedSkips.append(item.outputIsInput);
        }
        QCOMPARE(planned, outputs);
        QCOMPARE(plannedSkips, skipped);
    }

    // The headless batch converts each file on disk once, whatever names it is listed by.
    void repeatedFilesAreLeftOut_data()
    {
        QTest::addColumn<QStringList>("inputs");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<QStringList>("repeated");
        QTest::newRow("distinct files") << QStringList{u"/v/a.mp4"_s, u"/v/b.mp4"_s}
                                        << QStringList{u"/v/a.mp4"_s, u"/v/b.mp4"_s} << QStringList{};
        QTest::newRow("listed twice")
            << QStringList{u"/v/a.mp4"_s, u"/v/b.mp4"_s, u"/v/a.mp4"_s}
            << QStringList{u"/v/a.mp4"_s, u"/v/b.mp4"_s} << QStringList{u"/v/a.mp4"_s};
        QTest::newRow("another spelling") << QStringList{u"/v/a.mp4"_s, u"/v/./x/../a.mp4"_s}
                                          << QStringList{u"/v/a.mp4"_s} << QStringList{u"/v/./x/../a.mp4"_s};
        QTest::newRow("hard link") << QStringList{u"/v/a.mp4"_s, u"/w/hard.mp4"_s}
                                   << QStringList{u"/v/a.mp4"_s} << QStringList{u"/w/hard.mp4"_s};
        // /gone.mp4 has no identity and is not in files, yet its second listing is still left out
        // as a repeat.
        QTest::newRow("missing twice") << QStringList{u"/gone.mp4"_s, u"/gone.mp4"_s}
                                       << QStringList{u"/gone.mp4"_s} << QStringList{u"/gone.mp4"_s};
    }
    void repeatedFilesAreLeftOut()
    {
        QFETCH(QStringList, inputs);
        QFETCH(QStringList, kept);
        QFETCH(QStringList, repeated);
        FileTable files;
        // /v/a.mp4, another spelling of it and a hard link share one identity; /v/b.mp4 has an
        // identity of its own.
        for (const QString &path : {u"/v/a.mp4"_s, u"/v/./x/../a.mp4"_s, u"/w/hard.mp4"_s})
            files.identities.insert(path, u"1:10"_s);
        files.identities.insert(u"/v/b.mp4"_s, u"1:11"_s);
        QStringList left;
        // The returned list keeps the first listings in order, and the ones left out are written
        // to left in the order they are met.
        QCOMPARE(withoutRepeatedFiles(inputs, PathStyle::Posix, files, &left), kept);
        QCOMPARE(left, repeated);
    }
};

QTEST_GUILESS_MAIN(TestBatchPlan)
#include "tst_batch_plan.moc"
