#include <QTest>

#include "core/batch/batch_notices.h"
#include "support/recording_progress_view.h"

using namespace Qt::StringLiterals;

// How the end of a batch and a failed cancel are told: the order of the steps, and that nothing
// waits for the user to close a message.

class TestBatchNotices : public QObject
{
    Q_OBJECT

private slots:
    void endIsToldInOrder_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("whileOpen"); // the log while a message is open
        QTest::addColumn<QStringList>("closed");    // the log once it has been closed
        const QStringList close{u"close"_s, u"done"_s};
        QTest::newRow("all converted")
            << u"converted"_s << QStringList{u"beep"_s, u"poll off"_s, u"close"_s, u"done"_s}
            << QStringList{};
        QTest::newRow("a failure listed")
            << u"failed"_s << QStringList{u"beep"_s, u"poll off"_s, u"message"_s} << close;
        QTest::newRow("ended by a failure of its own steps")
            << u"aborted"_s << QStringList{u"beep"_s, u"message"_s} << QStringList{u"poll off"_s} + close;
    }
    void endIsToldInOrder()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, whileOpen);
        QFETCH(QStringList, closed);
        BatchSummary summary;
        summary.total = 1;
        if (kind == u"converted"_s)
            summary.converted = 1;
        else if (kind == u"failed"_s)
            summary.failures.append({0, u"/in/a.mp4"_s, u"boom"_s});
        else
            summary.aborted = true;
        RecordingProgressView view;
        view.holdMessages = true;

        BatchNotices::showEnd(view, summary, [&view] { view.log.append(u"done"_s); });
        QCOMPARE(view.log, whileOpen);
        view.closeMessages();
        QCOMPARE(view.log, whileOpen + closed);
        if (kind == u"aborted"_s)
            QCOMPARE(view.messages, QStringList{BatchReport::abortMessage()});
        else if (kind == u"failed"_s)
            QCOMPARE(view.messages, QStringList{u"次のファイルは変換できませんでした。\na.mp4: boom"_s});
        else
            QVERIFY(view.messages.isEmpty());
    }

    // The batch goes on while the message is open; closing it changes nothing more.
    void cancelFailureIsABeepAndAMessage()
    {
        RecordingProgressView view;
        view.holdMessages = true;
        BatchNotices::showCancelFailed(view);
        QCOMPARE(view.log, (QStringList{u"beep"_s, u"message"_s}));
        QCOMPARE(view.messages, QStringList{u"変換を中止できませんでした。"_s});
        view.closeMessages();
        QCOMPARE(view.log, (QStringList{u"beep"_s, u"message"_s}));
    }
};

QTEST_GUILESS_MAIN(TestBatchNotices)
#include "tst_batch_notices.moc"
