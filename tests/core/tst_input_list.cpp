/*
 * Checks that InputList keeps its paths in case-insensitive order whether they come one by one
 * through add or in a batch through addMany, and that it works as a Qt item model. Signal spies
 * and QAbstractItemModelTester watch the model: a single path, or a few, each bring one
 * rowsInserted at the sorted row, while a batch of ten and clear each bring one modelReset. Views
 * get each path's readable form under Qt::DisplayRole and the exact string under PathRole.
 */
#include <algorithm>

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

#include "core/batch/input_list.h"
#include "core/text/file_names.h"

using namespace Qt::StringLiterals;

// Compares case-folded copies with a strict less-than. Neighbours that differ only in case pass in
// either order, and only a pair whose folded forms descend makes the result false.
static bool sortedIgnoringCase(const QStringList &paths)
{
    return std::is_sorted(paths.cbegin(), paths.cend(), [](const QString &a, const QString &b) {
        return a.toCaseFolded() < b.toCaseFolded();
    });
}

class TestInputList : public QObject
{
    Q_OBJECT

private slots:
    // Duplicates are kept and case is ignored. C.mp4 ends up last, where a plain code-point sort
    // would put it before a.mp4 and b.mp4, and A.mp4 stays ahead of a.mp4.
    void singleAddsStaySortedIgnoringCase()
    {
        InputList list;
        for (const QString &path :
             {u"/v/b.mp4"_s, u"/v/A.mp4"_s, u"/v/a.mp4"_s, u"/v/C.mp4"_s, u"/v/b.mp4"_s})
            list.add(path);
        QCOMPARE(list.paths(),
                 QStringList({u"/v/A.mp4"_s, u"/v/a.mp4"_s, u"/v/b.mp4"_s, u"/v/b.mp4"_s, u"/v/C.mp4"_s}));
    }

    void addReturnsTheIndex()
    {
        InputList list;
        list.add(u"b"_s);
        list.add(u"d"_s);
        // Traced: the list is [b, d]. C folds to c and lands between them at 1, giving [b, C, d].
        // Then a goes to 0, giving [a, b, C, d], and z goes past the last entry to 4, the old
        // size.
        QCOMPARE(list.add(u"C"_s), 1);
        QCOMPARE(list.add(u"a"_s), 0);
        QCOMPARE(list.add(u"z"_s), 4);
    }

    // Merges the batch into a list that already holds entries and compares the result with single
    // adds. This pins that addMany keeps the existing order and places case-equal and identical
    // entries the same way single adds do.
    void manyMergeLikeSingleAdds()
    {
        QStringList existing = {u"/x/Movie.avi"_s, u"/x/b"_s, u"/x/m"_s};
        QStringList batch;
        for (int i = 30; i > 0; --i)
            batch.append(u"/x/%1%2"_s.arg(QChar(u'a' + i % 26)).arg(i % 3 ? u"" : u"X"));
        batch.append(u"/x/movie.avi"_s);
        batch.append(u"/x/b"_s);

        InputList single;
        for (const QString &path : existing + batch)
            single.add(path);
        InputList merged;
        for (const QString &path : existing)
            merged.add(path);
        merged.addMany(batch);

        QCOMPARE(merged.paths(), single.paths());
        QVERIFY(sortedIgnoringCase(merged.paths()));
        QCOMPARE(merged.size(), existing.size() + batch.size());
    }

    // Names whose bytes are not UTF-8 take the place their readable form gives them, one by one
    // and many at once.
    void oddNamesSortAsTheyRead()
    {
        // Each undecodable name sorts by its readable form. A followed by an invalid byte reads as
        // the text A\xFF, so it follows the real name a\xFE.mp4, since fe folds below ff; the
        // ASCII names precede the CJK ones.
        const QStringList paths{u"/v/標準B.mp4"_s,
                                FileNames::decodeFileName("/v/\x95\x57\x8F\x80"
                                                          "a.mp4"),
                                FileNames::decodeFileName("/v/A\xFF.mp4"),
                                u"/v/a\\xFE.mp4"_s,
                                u"/v/b.mp4"_s,
                                u"/v/動画.mp4"_s,
                                u"/v/z.mp4"_s,
                                u"/v/標準c.mp4"_s};
        const QStringList expected{u"/v/a\\xFE.mp4"_s,
                                   FileNames::decodeFileName("/v/A\xFF.mp4"),
                                   u"/v/b.mp4"_s,
                                   u"/v/z.mp4"_s,
                                   u"/v/動画.mp4"_s,
                                   FileNames::decodeFileName("/v/\x95\x57\x8F\x80"
                                                             "a.mp4"),
                                   u"/v/標準B.mp4"_s,
                                   u"/v/標準c.mp4"_s};
        InputList single;
        for (const QString &path : paths)
            single.add(path);
        QCOMPARE(single.paths(), expected);
        InputList many;
        many.addMany(paths);
        QCOMPARE(many.paths(), expected);
    }

    // The view shows each readable name and reaches the exact path; the model's signals stay
    // consistent through every change.
    void rowsShowReadableNamesOfExactPaths()
    {
        InputList list;
        QAbstractItemModelTester tester(&list, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QString odd = FileNames::decodeFileName("/v/A\xFF.mp4");
        list.add(u"/v/b.mp4"_s);
        list.add(odd);
        list.addMany(
            {u"/v/c1"_s, u"/v/c2"_s, u"/v/c3"_s, u"/v/c4"_s, u"/v/c5"_s, u"/v/c6"_s, u"/v/c7"_s, u"/v/c8"_s});
        list.addMany({u"/v/d"_s});
        QCOMPARE(list.rowCount(), 11);
        for (int row = 0; row < list.rowCount(); ++row) {
            const QModelIndex index = list.index(row);
            QCOMPARE(index.data(InputList::PathRole).toString(), list.paths().at(row));
            QCOMPARE(index.data(Qt::DisplayRole).toString(),
                     FileNames::readableFileName(list.paths().at(row)));
        }
        // The escaped text A\xFF sorts before b, c and d, so the odd path is row 0. data() with no
        // role gives the display text, while PathRole returns the decoded string that names the
        // file.
        QCOMPARE(list.index(0).data().toString(), u"/v/A\\xFF.mp4"_s);
        QCOMPARE(list.index(0).data(InputList::PathRole).toString(), odd);
        list.clear();
        QCOMPARE(list.rowCount(), 0);
    }

    // What a view hears: one insertion at the sorted row for a single path, one reset for a
    // large batch (never thousands of insertions), a reset on clear.
    void viewsHearEachChange_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<bool>("clear");
        QTest::addColumn<QList<int>>("insertedRows");
        QTest::addColumn<int>("resets");

        const QStringList existing{u"b"_s, u"d"_s};
        QStringList many;
        for (char c = 'a'; c < 'a' + 10; ++c)
            many.append(QString(QLatin1Char(c)) + u"x"_s);
        QTest::newRow("one path") << existing << QStringList{u"C"_s} << false << QList<int>{1} << 0;
        // A small addMany inserts the paths in the given order, each at its sorted row at that
        // moment: e goes after b and d to row 2, then a goes before them to row 0.
        QTest::newRow("a few paths, one by one")
            << existing << QStringList{u"e"_s, u"a"_s} << false << QList<int>{2, 0} << 0;
        QTest::newRow("a large batch") << existing << many << false << QList<int>{} << 1;
        QTest::newRow("nothing") << existing << QStringList{} << false << QList<int>{} << 0;
        QTest::newRow("clear") << existing << QStringList{} << true << QList<int>{} << 1;
    }

    void viewsHearEachChange()
    {
        QFETCH(QStringList, existing);
        QFETCH(QStringList, added);
        QFETCH(bool, clear);
        QFETCH(QList<int>, insertedRows);
        QFETCH(int, resets);

        InputList list;
        for (const QString &path : existing)
            list.add(path);
        // The spies are made after the existing paths are in, so only signals from the step under
        // test are counted.
        QSignalSpy inserted(&list, &QAbstractItemModel::rowsInserted);
        QSignalSpy reset(&list, &QAbstractItemModel::modelReset);
        if (clear)
            list.clear();
        else
            list.addMany(added);
        QList<int> rows;
        for (const QList<QVariant> &signal : std::as_const(inserted)) {
            // rowsInserted carries parent, first and last; first equal to last means each signal
            // covers exactly one row.
            QCOMPARE(signal.at(1).toInt(), signal.at(2).toInt());
            rows.append(signal.at(1).toInt());
        }
        QCOMPARE(rows, insertedRows);
        QCOMPARE(reset.size(), resets);
    }

    void clearEmpties()
    {
        InputList list;
        list.addMany({u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s, u"f"_s, u"g"_s, u"h"_s, u"i"_s});
        QVERIFY(!list.isEmpty());
        list.clear();
        QVERIFY(list.isEmpty());
        QCOMPARE(list.add(u"a"_s), 0);
    }
};

QTEST_GUILESS_MAIN(TestInputList)
#include "tst_input_list.moc"
