/*
 * Shows a batch's closing notices on a BatchNoticeView, beeping first. Closing the view and
 * calling done happens at once when there is nothing to say, otherwise once the message is
 * dismissed.
 */
#include "core/batch/batch_notices.h"

using namespace Qt::StringLiterals;

namespace BatchNotices {

void showEnd(BatchNoticeView &view, const BatchSummary &summary, std::function<void()> done)
{
    // The view outlives its messages: it owns their boxes.
    const std::function<void()> close = [&view, done = std::move(done)] {
        view.closeView();
        if (done)
            done();
    };
    view.beep();
    if (summary.aborted) {
        // For an abort, the size poll stops only when the message is dismissed.
        view.showMessage(BatchReport::abortMessage(), [&view, close] {
            view.stopSizePoll();
            close();
        });
        return;
    }
    view.stopSizePoll();
    const QString message = BatchReport::endMessage(summary);
    if (message.isEmpty())
        close();
    else
        view.showMessage(message, close);
}

void showCancelFailed(BatchNoticeView &view)
{
    view.beep();
    view.showMessage(cancelFailedMessage(), {});
}

QString cancelFailedMessage()
{
    return u"変換を中止できませんでした。"_s;
}

} // namespace BatchNotices
