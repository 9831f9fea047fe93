#pragma once

#include <QList>
#include <QString>

#include "core/batch/batch_platform.h"

/// How one item of a batch ended.
enum class ItemOutcome
{
    Converted, ///< the encoder exited with 0
    Failed,    ///< the encoder exited with an error or was ended by a signal it was not sent by us
    Cancelled, ///< cancelled by the user; what its run wrote is deleted
    Stopped,   ///< ended by stopAll() or by a failure that ends the batch; what its run wrote is deleted
    SkippedExisting,  ///< its output already existed and skipping such outputs was asked for
    SkippedForSafety, ///< never converted: its output would be the input itself
    SkippedNotFile,   ///< never converted: the input is a FIFO, a socket or a device
    NotStarted        ///< the encoder could not be started
};

/// What a batch did, handed over when it ends. Lists hold only the items that need naming, so
/// it stays small however long the batch; each list is in input order.
struct BatchSummary
{
    struct Entry
    {
        qsizetype index = -1; ///< place of the input in the batch
        QString inputPath;
        QString reason; ///< empty for skipped-existing entries
    };

    int total = 0;     ///< inputs in the batch
    int converted = 0; ///< runs that ended with exit code 0
    int cancelled = 0; ///< items cancelled by the user
    QList<Entry> skippedExisting;
    QList<Entry> skippedForSafety;
    QList<Entry> skippedNotFiles; ///< with the kind of entry as reason
    QList<Entry> failures;
    /// Converted outputs whose names hold stand-ins for characters the output folder's file
    /// system refuses; reason is the output's file name.
    QList<Entry> renamed;
    /// The system's message when the encoder could not be started; the batch then started no
    /// further item. Empty when every run started.
    QString startFailure;
    /// Where the encoder was found or looked for; meaningful with startFailure.
    EncoderProgram encoder;
    /// The output folder could not be made, so no item was started; folderFailure says why in
    /// the system's words (it may be empty).
    bool noOutputFolder = false;
    QString outputFolder;
    QString folderFailure;
    /// Ended by stopAll(): running items were stopped, later ones never started.
    bool interrupted = false;
    /// Ended by a failure of the batch's own steps (no output folder, a picture that cannot
    /// be read, an unexpected error); running items were stopped first.
    bool aborted = false;

    /// Every input converted, or skipped because its output existed.
    bool allConverted() const
    {
        return !interrupted && !aborted && !noOutputFolder && startFailure.isEmpty() && failures.isEmpty() &&
               skippedForSafety.isEmpty() && skippedNotFiles.isEmpty() && cancelled == 0 &&
               converted + int(skippedExisting.size()) == total;
    }
};

/// Texts about how runs and batches ended, in the window's words.
namespace BatchReport {

/// Why a run of the encoder failed: missingPictureReason() for an input without a picture;
/// otherwise the crash or signal named (when crashed), and the last line of errorTail that is an
/// error rather than a progress or information line. signalName is the signal's name
/// ("SIGSEGV"), empty when not known.
QString failureReason(const QString &errorTail, int exitCode, bool crashed, const QString &signalName);

/// The reason given for an input that has no picture to convert (audio only, or a cover image).
QString missingPictureReason();

/// True for the encoder's running statistics ("frame= 64 fps= 24 ... size= 1024kB time=..."),
/// which never say why a run ended.
bool isProgressLine(const QString &line);

/// Why an entry of this kind is not converted; empty for a file, a folder or a missing entry,
/// which the encoder is left to read (and to report).
QString notFileReason(EntryKind kind);

/// The message shown when a batch has ended, inputs named in their readable form; empty when
/// there is nothing to tell.
QString endMessage(const BatchSummary &summary);

/// The message for a batch ended by a failure of its own steps.
QString abortMessage();

} // namespace BatchReport
