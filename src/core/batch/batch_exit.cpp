/*
 * Turns a finished batch's summary into the process exit code and the closing text the headless
 * run prints. exitCode lets a stop from outside override whatever the items did; countsLine builds
 * one line with only the non-zero counts; summaryText adds the abort notice and the per-input
 * details that BatchReport supplies.
 */
#include "core/batch/batch_exit.h"

#include "core/batch/batch_summary.h"

using namespace Qt::StringLiterals;

namespace BatchExit {

int exitCode(const BatchSummary &summary, Stop stop)
{
    // A signal's code is returned even if every item converted.
    switch (stop) {
    case Stop::Interrupt:
        return Interrupted;
    case Stop::Terminate:
        return Terminated;
    case Stop::Hangup:
        return HungUp;
    case Stop::Quit:
        return QuitByKey;
    case Stop::None:
        break;
    }
    // Only Stop::None reaches here, so the items' results decide between Success and Failure.
    return summary.allConverted() ? Success : Failure;
}

QString countsLine(const BatchSummary &summary)
{
    QString line = u"変換 %1 / %2 ファイル"_s.arg(summary.converted).arg(summary.total);
    if (!summary.skippedExisting.isEmpty())
        line += u"、既存のためスキップ %1"_s.arg(summary.skippedExisting.size());
    if (!summary.skippedForSafety.isEmpty())
        line += u"、安全のためスキップ %1"_s.arg(summary.skippedForSafety.size());
    if (!summary.skippedNotFiles.isEmpty())
        line += u"、ファイルでないためスキップ %1"_s.arg(summary.skippedNotFiles.size());
    if (!summary.failures.isEmpty())
        line += u"、失敗 %1"_s.arg(summary.failures.size());
    if (summary.cancelled > 0)
        line += u"、取り消し %1"_s.arg(summary.cancelled);
    if (!summary.renamed.isEmpty())
        line += u"、名前を変更 %1"_s.arg(summary.renamed.size());
    // Renamed items are left out of this sum. With total 10, converted 6, one failure and one
    // cancel, accounted is 8 and the line ends with a remaining count of 2.
    const int accounted = summary.converted + int(summary.skippedExisting.size()) +
                          int(summary.skippedForSafety.size()) + int(summary.skippedNotFiles.size()) +
                          int(summary.failures.size()) + summary.cancelled;
    if (accounted < summary.total)
        line += u"、未変換 %1"_s.arg(summary.total - accounted);
    return line;
}

QString summaryText(const BatchSummary &summary)
{
    QString text = countsLine(summary);
    // The abort notice follows the counts on the next line; any details come after a blank line.
    if (summary.aborted)
        text += u'\n' + BatchReport::abortMessage();
    const QString details = BatchReport::endMessage(summary);
    if (!details.isEmpty())
        text += u"\n\n"_s + details;
    return text;
}

} // namespace BatchExit
