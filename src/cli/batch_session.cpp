/*
 * Follows one batch of a BatchDriver for a terminal run and reports it through an optional
 * TerminalProgress. Each started item gets a names line and a place in the time estimate; its
 * encoder's output lines move its position, and the first duration line on its error output sets
 * its length. Each finished item prints one line with its outcome, and a timer redraws the
 * progress every 250 ms. When the batch ends, the progress is cleared, the summary is printed when
 * needed, and finished carries the exit code worked out from the summary and any stop reason.
 */
#include "cli/batch_session.h"

#include "cli/terminal_progress.h"
#include "core/batch/batch_driver.h"
#include "core/batch/progress_view.h"
#include "core/text/file_names.h"
#include "core/text/path_rules.h"

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Japanese text for each outcome. The reason is shown only for Failed, SkippedNotFile and
// NotStarted, and a value missing from the switch gives the bare reason.
QString outcomeText(ItemOutcome outcome, const QString &reason)
{
    switch (outcome) {
    case ItemOutcome::Converted:
        return u"変換しました"_s;
    case ItemOutcome::Failed:
        return u"失敗: "_s + reason;
    case ItemOutcome::Cancelled:
        return u"取り消しました"_s;
    case ItemOutcome::Stopped:
        return u"中止しました (途中の出力は削除しました)"_s;
    case ItemOutcome::SkippedExisting:
        return u"出力先が既にあるためスキップしました"_s;
    case ItemOutcome::SkippedForSafety:
        return u"出力先が変換元と同じファイルになるためスキップしました"_s;
    case ItemOutcome::SkippedNotFile:
        return u"通常のファイルではないためスキップしました ("_s + reason + u')';
    case ItemOutcome::NotStarted:
        return u"エンコーダーを起動できませんでした: "_s + reason;
    }
    return reason;
}

// Writes the text as UTF-8 and flushes at once, so a line shows up even on a buffered stream.
void print(std::FILE *stream, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
    std::fflush(stream);
}

} // namespace

// The estimate is sized for total items. Because the connections are made here, the session has to
// exist before the driver starts emitting.
BatchSession::BatchSession(BatchDriver &driver, int total, TerminalProgress *progress, std::FILE *errors,
                           QObject *parent)
    : QObject(parent)
    , m_driver(driver)
    , m_progress(progress)
    , m_errors(errors)
    , m_estimate(total, 0)
{
    m_clock.start();
    connect(&driver, &BatchDriver::itemStarted, this, &BatchSession::itemStarted);
    connect(&driver, &BatchDriver::itemOutputLine, this, &BatchSession::outputLine);
    connect(&driver, &BatchDriver::itemErrorLine, this, &BatchSession::errorLine);
    connect(&driver, &BatchDriver::itemFinished, this, &BatchSession::itemFinished);
    connect(&driver, &BatchDriver::batchFinished, this, &BatchSession::batchFinished);
    m_redrawTimer.setInterval(250ms);
    connect(&m_redrawTimer, &QTimer::timeout, this, &BatchSession::redraw);
    // With no progress the timer never runs, so a batch without a terminal display does no
    // periodic redraws.
    if (m_progress)
        m_redrawTimer.start();
}

// Only the first stop counts. Later calls keep the first reason and do not call stopAll again.
void BatchSession::stop(BatchExit::Stop stop)
{
    if (m_stop != BatchExit::Stop::None)
        return;
    m_stop = stop;
    m_driver.stopAll();
}

void BatchSession::itemStarted(int index, const QString &input, const QString &output)
{
    // operator[] creates the entry. The output, error and finish handlers find it by index until
    // itemFinished takes it out.
    Running &running = m_running[index];
    running.names = ProgressText::namesLine(input, output, PathRules::nativeStyle());
    m_estimate.itemStarted(index, m_clock.elapsed());
    if (m_progress)
        m_progress->itemStarted(
            index, FileNames::readableFileName(PathRules::fileName(input, PathRules::nativeStyle())));
}

void BatchSession::outputLine(int index, const QByteArray &line)
{
    const auto it = m_running.find(index);
    if (it == m_running.end())
        return;
    // The position goes to the estimate only when addLine reports a change and the position is
    // known, that is, not negative.
    if (it->stream.addLine(line) && it->stream.positionUs() >= 0)
        m_estimate.setPosition(index, it->stream.positionUs());
}

void BatchSession::errorLine(int index, const QByteArray &line)
{
    const auto it = m_running.find(index);
    // The first "Duration:" is the input's; later ones would belong to other streams.
    if (it == m_running.end() || it->durationKnown)
        return;
    if (const std::optional<qint64> duration = EncoderProgress::parseDurationLine(line)) {
        m_estimate.setDuration(index, *duration);
        it->durationKnown = true;
    }
}

void BatchSession::itemFinished(int index, ItemOutcome outcome, const QString &reason)
{
    // take removes the entry. For an item that never started it gives a default Running with empty
    // names, which the check below relies on.
    QString names = m_running.take(index).names;
    m_estimate.itemFinished(index, m_clock.elapsed());
    if (!m_progress)
        return;
    // An item that never ran (a skipped one) is named from the plan.
    if (names.isEmpty()) {
        const BatchItem item = m_driver.item(index);
        names = item.inputPath.isEmpty()
                    ? u"#%1"_s.arg(index + 1)
                    : ProgressText::namesLine(item.inputPath, item.outputPath, PathRules::nativeStyle());
    }
    // The line reads place, a space, the names, two spaces, then the outcome text.
    m_progress->itemFinished(index, m_progress->place(index) + u' ' + names + u"  "_s +
                                        outcomeText(outcome, reason));
    m_progress->redraw(m_estimate, m_clock.elapsed());
}

void BatchSession::redraw()
{
    if (m_progress)
        m_progress->redraw(m_estimate, m_clock.elapsed());
}

void BatchSession::batchFinished(const BatchSummary &summary)
{
    m_redrawTimer.stop();
    if (m_progress)
        m_progress->clear();
    const int exitCode = BatchExit::exitCode(summary, m_stop);
    // With no progress and a successful exit, nothing is printed.
    if (m_progress || exitCode != BatchExit::Success)
        print(m_errors, BatchExit::summaryText(summary) + u'\n');
    emit finished(exitCode);
}
