#pragma once

#include <functional>

#include <QString>

#include "core/batch/batch_summary.h"

/// What tells the user how a batch ended, or that a cancel stopped nothing: the progress window,
/// or a recorder in tests. Nothing here waits for the user: a message returns at once.
class BatchNoticeView
{
public:
    virtual ~BatchNoticeView() = default;

    virtual void beep() = 0;
    /// Shows message with one OK button and returns at once; closed runs once the user has
    /// closed it.
    virtual void showMessage(const QString &message, std::function<void()> closed) = 0;
    /// Stops the one-second poll of both file sizes.
    virtual void stopSizePoll() = 0;
    /// Hides the view at the end of a batch.
    virtual void closeView() = 0;
};

/// How the end of a batch and a failed cancel are told, in this order and no other.
namespace BatchNotices {

/// The end of a batch: a beep, the size poll stopped, the summary's message when it has one,
/// then, once that message is closed, the view closed and done run. A batch ended by a failure of
/// its own steps keeps the poll going until its message is closed.
void showEnd(BatchNoticeView &view, const BatchSummary &summary, std::function<void()> done);

/// A cancel that stopped nothing: a beep and the message. The batch goes on meanwhile.
void showCancelFailed(BatchNoticeView &view);

/// "変換を中止できませんでした。"
QString cancelFailedMessage();

} // namespace BatchNotices
