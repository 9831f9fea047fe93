#include <QTest>

#include "core/batch/encoder_progress.h"

using namespace Qt::StringLiterals;

class TestEncoderProgress : public QObject
{
    Q_OBJECT

private slots:
    void durationLines_data();
    void durationLines();
    void progressBlocks();
    void progressBlockWithoutMicroseconds();
    void clockText_data();
    void clockText();
    void itemEstimate();
    void batchEstimateSideBySide();
    void batchEstimateWithUnknownDurations();
};

void TestEncoderProgress::durationLines_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<qint64>("micro"); // -1: no duration

    QTest::newRow("ffmpeg's input line")
        << QByteArray("  Duration: 00:00:10.00, start: 0.000000, bitrate: 1024 kb/s\n") << qint64(10000000);
    QTest::newRow("hours and hundredths")
        << QByteArray("  Duration: 01:02:03.45, start: 0.023000, bitrate: 5 kb/s") << qint64(3723450000);
    QTest::newRow("carriage return") << QByteArray("Duration: 00:00:01.50,\r") << qint64(1500000);
    QTest::newRow("not available") << QByteArray("  Duration: N/A, bitrate: N/A") << qint64(-1);
    QTest::newRow("other line") << QByteArray("  Stream #0:0: Video: h264") << qint64(-1);
    QTest::newRow("metadata mentioning a duration")
        << QByteArray("    DURATION        : 00:00:10.000000000") << qint64(-1);
    QTest::newRow("empty") << QByteArray() << qint64(-1);
    QTest::newRow("garbled clock") << QByteArray("  Duration: 00:6x:10.00,") << qint64(-1);
}

void TestEncoderProgress::durationLines()
{
    QFETCH(QByteArray, line);
    QFETCH(qint64, micro);
    QCOMPARE(EncoderProgress::parseDurationLine(line).value_or(-1), micro);
}

void TestEncoderProgress::progressBlocks()
{
    // Two blocks as "-progress pipe:1" writes them, the first before any frame is out.
    const QList<QByteArray> lines{
        "frame=0",
        "fps=0.00",
        "out_time_us=N/A",
        "out_time_ms=N/A",
        "out_time=N/A",
        "speed=N/A",
        "progress=continue",
        "frame=75",
        "out_time_us=2500000",
        "out_time_ms=2500000",
        "out_time=00:00:02.500000",
        "progress=continue",
        "out_time_us=10000000",
        "progress=end",
    };
    ProgressStream stream;
    QList<qint64> positions;
    for (const QByteArray &line : lines) {
        if (stream.addLine(line))
            positions.append(stream.positionUs());
    }
    QCOMPARE(positions, (QList<qint64>{-1, 2500000, 10000000}));
    QVERIFY(stream.ended());
}

void TestEncoderProgress::progressBlockWithoutMicroseconds()
{
    ProgressStream stream;
    QVERIFY(!stream.addLine("out_time_us=N/A\n"));
    QVERIFY(!stream.addLine("out_time=00:01:00.250000\n"));
    QVERIFY(!stream.addLine("garbage without equals"));
    QVERIFY(stream.addLine("progress=continue\n"));
    QCOMPARE(stream.positionUs(), qint64(60250000));
    QVERIFY(!stream.ended());
    // A negative clock (before the first frame) keeps the last position.
    stream.addLine("out_time=-00:00:00.040000");
    stream.addLine("progress=continue");
    QCOMPARE(stream.positionUs(), qint64(60250000));
}

void TestEncoderProgress::clockText_data()
{
    QTest::addColumn<qint64>("milliseconds");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << qint64(0) << u"0:00"_s;
    QTest::newRow("rounded to a second") << qint64(1499) << u"0:01"_s;
    QTest::newRow("minutes") << qint64(125000) << u"2:05"_s;
    QTest::newRow("hour") << qint64(3723000) << u"1:02:03"_s;
    QTest::newRow("negative") << qint64(-5000) << u"0:00"_s;
}

void TestEncoderProgress::clockText()
{
    QFETCH(qint64, milliseconds);
    QFETCH(QString, text);
    QCOMPARE(EncoderProgress::formatClock(milliseconds), text);
}

void TestEncoderProgress::itemEstimate()
{
    BatchTimeEstimate estimate(1, 0);
    estimate.itemStarted(0, 1000);
    QVERIFY(!estimate.itemTimeLeft(0, 2000)); // no duration yet
    estimate.setDuration(0, 10000000);
    QVERIFY(!estimate.itemTimeLeft(0, 2000)); // no progress yet
    QCOMPARE(estimate.percent(0), 0);
    estimate.setPosition(0, 2500000);
    QCOMPARE(estimate.percent(0), 25);
    // A quarter in 3 s: three quarters need 9 s more.
    QCOMPARE(estimate.itemTimeLeft(0, 4000).value_or(-1), qint64(9000));
    estimate.setPosition(0, 12000000); // a position beyond the duration never goes past 100 %
    QCOMPARE(estimate.percent(0), 100);
    QCOMPARE(estimate.itemTimeLeft(0, 5000).value_or(-1), qint64(0));
    estimate.itemFinished(0, 5000);
    QCOMPARE(estimate.finishedCount(), 1);
    estimate.itemFinished(0, 6000);
    QCOMPARE(estimate.finishedCount(), 1);
}

void TestEncoderProgress::batchEstimateSideBySide()
{
    // Four 10 s items, two running at once, each at 5 s of media after 2 s of wall time.
    BatchTimeEstimate estimate(4, 0);
    QVERIFY(!estimate.batchTimeLeft(0));
    for (int i = 0; i < 2; ++i) {
        estimate.itemStarted(i, 0);
        estimate.setDuration(i, 10000000);
        estimate.setPosition(i, 5000000);
    }
    // 10 s of media in 2 s; 30 s still to do (5 + 5 + two unstarted of the mean 10 s).
    QCOMPARE(estimate.batchTimeLeft(2000).value_or(-1), qint64(6000));
    estimate.itemFinished(0, 4000);
    estimate.itemFinished(1, 4000);
    // 20 s in 4 s; 20 s left.
    QCOMPARE(estimate.batchTimeLeft(4000).value_or(-1), qint64(4000));
}

void TestEncoderProgress::batchEstimateWithUnknownDurations()
{
    BatchTimeEstimate estimate(3, 0);
    estimate.itemStarted(0, 0);
    estimate.setPosition(0, 1000000);
    QVERIFY(!estimate.batchTimeLeft(1000)); // nothing to scale by
    estimate.itemFinished(1, 1000);         // a skipped item: no work, no duration
    estimate.setDuration(0, 4000000);
    // 1 s of media in 1 s; 3 s left of item 0 and 4 s (the mean) of item 2.
    QCOMPARE(estimate.batchTimeLeft(1000).value_or(-1), qint64(7000));
    QCOMPARE(estimate.percent(5), 0);
    QVERIFY(!estimate.itemTimeLeft(-1, 0));
}

QTEST_GUILESS_MAIN(TestEncoderProgress)
#include "tst_encoder_progress.moc"
