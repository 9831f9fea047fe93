#pragma once

#include <memory>
#include <vector>

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include "core/batch/batch_plan.h"
#include "core/batch/batch_platform.h"
#include "core/batch/batch_summary.h"
#include "core/batch/item_thumbnail.h"
#include "core/batch/progress_view.h"
#include "core/batch/size_prediction.h"
#include "core/settings/encode_settings.h"

class ProcessRunner;

/// Converts a list of inputs, up to jobs() of them at once, each by one conversion run of the
/// encoder. Driven by process signals only: start() returns at once, before anything has ended,
/// and the event loop keeps running; a batch with nothing to run ends from the event loop too.
/// The driver reports what happens and shows no message itself: the one who shows the batch
/// tells its end (batchFinished()) and a cancel that stopped nothing (cancelFailed()).
///
/// Per item, in list order: an input whose output would be the input itself is skipped for
/// safety; with setSkipExisting(true) an output that already exists is left alone and the item
/// skipped; otherwise the item's thumbnail run starts (with a thumbnail folder, see
/// ItemThumbnail) and at once its conversion run. Inputs that would share an output get
/// numbered names (see planBatch()).
///
/// A conversion run whose listing of the input shows BT.709 or BT.2020 frames, or
/// high-definition frames without a colour matrix, is started again at once with that matrix
/// named (see SourceStreams): the filter cannot choose by the frame size itself, and with the
/// matrix named the conversion costs half as much.
///
/// Each run is handed the platform's processPath() of its files; the file checks, the view and
/// the report use the paths themselves (the report in their readable form).
///
/// An output appears under its name only when its run succeeded: each conversion run writes a
/// hidden partial file of its own beside the output (OwnedNames), made new for the run so that
/// nothing there is followed or overwritten, and renamed to the output after an exit with code
/// 0. A run that fails, is cancelled or stopped, or whose file cannot take the output's name
/// leaves nothing under that name and its partial file is removed. Partial files of runs whose
/// process is gone are removed at the start of a batch into their folder. Two entries that
/// write one output never run at once: the later waits for the earlier.
///
/// Only files reach the encoder: a FIFO, a socket or a device is skipped and reported.
///
/// A run that fails does not stop the others. An encoder that cannot be started stops the
/// batch from starting further items; items already running finish. Nothing but a run's own
/// partial file and the thumbnail's picture is ever deleted, and no input.
///
/// At the end batchFinished() hands the summary over, the driver idle again.
class BatchDriver : public QObject, public BatchControl
{
    Q_OBJECT

public:
    explicit BatchDriver(BatchPlatform &platform, QObject *parent = nullptr);
    ~BatchDriver() override;

    /// Up to n items at once (at least 1; default 1). Taken at the next start().
    void setJobs(int n);
    int jobs() const { return m_jobLimit; }
    /// The folder the items' pictures are written to (and removed from once shown); none, the
    /// default, makes no pictures. A picture needs the one item a view shows, so thumbnails run
    /// only while jobs() is 1. Taken at the next start().
    void setThumbnailFolder(const QString &folder) { m_thumbnailFolder = folder; }
    /// Arguments put before the conversion run's own ones, where the encoder takes global options
    /// (for instance "-progress" "pipe:1" "-nostats"). Default none.
    void setExtraEncoderArguments(const QStringList &arguments) { m_extraArguments = arguments; }
    /// Read the conversion runs' standard output and report it by itemOutputLine(). Default
    /// off: the output is discarded.
    void setReadEncoderOutput(bool read) { m_readEncoderOutput = read; }
    /// An item whose output file already exists is left alone and reported as skipped.
    void setSkipExisting(bool skip) { m_skipExisting = skip; }

    /// Starts a batch shown in view, which must outlive it. Does nothing and returns false for
    /// an empty list or while a batch runs. Returns before the batch ends, however soon it does.
    bool start(const QStringList &inputs, const EncodeSettings &settings, ProgressView &view);
    /// Starts a batch that is shown nowhere; it is followed through the signals.
    bool start(const QStringList &inputs, const EncodeSettings &settings);

    /// Cancels the item shown: kills its conversion run (and its thumbnail run), deletes what the
    /// run wrote and goes on with the next item. When nothing runs any more, cancelFailed() says
    /// so. Does nothing without a batch.
    void cancel() override;
    /// Kills every run, deletes what the conversion runs wrote and ends the batch, its summary
    /// marked interrupted (for Ctrl+C, SIGTERM and the program's end). batchFinished() follows
    /// once every killed run has ended. Nothing happens, and false is returned, without a batch.
    bool stopAll();

    bool isRunning() const { return m_state != State::Idle; }
    /// The paths of the item shown; they keep the last item's values after a batch.
    QString inputPath() const override { return m_inputPath; }
    QString outputPath() const override { return m_outputPath; }
    /// The file the item shown is writing: its partial file until the run has succeeded.
    QString writtenPath() const override { return m_partialPath; }
    /// The planned item at index of the running or last batch; an empty one when there is none.
    BatchItem item(int index) const;

signals:
    void runningChanged(bool running);
    /// An item's runs start: index is its place in the inputs, output the path it writes.
    void itemStarted(int index, const QString &input, const QString &output);
    /// A line of the conversion run's standard output (with setReadEncoderOutput(true)).
    void itemOutputLine(int index, const QByteArray &line);
    /// A line of the conversion run's error output (the encoder's "Duration: ..." is there).
    void itemErrorLine(int index, const QByteArray &line);
    /// An item has ended; reason says why for Failed, SkippedForSafety and NotStarted.
    void itemFinished(int index, ItemOutcome outcome, const QString &reason);
    /// The batch has ended; the driver is idle again. runningChanged(false) follows.
    void batchFinished(const BatchSummary &summary);
    /// A cancel stopped nothing: the item's run had ended already, or could not be killed. The
    /// batch goes on, and the run's output stays.
    void cancelFailed();

private:
    enum class State
    {
        Idle,
        Running,
        Stopping ///< no further item starts; waiting for the running ones to end
    };
    enum class End
    {
        Normal,
        Interrupted,
        Aborted
    };

    struct Job;

    bool begin(const QStringList &inputs, const EncodeSettings &settings, ProgressView *view);
    void advance();
    void startItem(qsizetype index);
    void startEncoder(Job &job);
    void encoderFinished(ProcessRunner *runner, int exitCode, bool crashed);
    void encoderFailedToStart(ProcessRunner *runner, const QString &message);
    void encoderErrorLine(ProcessRunner *runner, const QByteArray &line);
    void refuseIfTooLarge(Job &job);
    void readInputListing(ProcessRunner *runner, const QByteArray &line);
    void endJob(Job &job, ItemOutcome outcome, const QString &reason);
    void removeLeftovers(const QString &folder);
    bool isOutputBusy(const BatchItem &item) const;
    QString createPartialOutput(const QString &outputPath, QString *error);
    void discardPartial(Job &job);
    void stopJobs(End end);
    void endWhenStarted();
    void finishBatch();
    void forceIdle();
    Job *jobOf(ProcessRunner *runner) const;
    Job *shownJob() const;
    ProcessRunner *newRunner();
    void record(QList<BatchSummary::Entry> &list, qsizetype index, const QString &reason);
    template<typename Body> void guarded(Body &&body) noexcept;

    BatchPlatform &m_platform;
    QString m_thumbnailFolder;
    int m_jobLimit = 1;
    bool m_readEncoderOutput = false;
    bool m_skipExisting = false;
    QStringList m_extraArguments;

    State m_state = State::Idle;
    End m_end = End::Normal;
    ProgressView *m_view = nullptr;
    std::unique_ptr<ProgressView> m_silentView;
    EncodeSettings m_settings;
    OutputVolume m_volume;
    EncoderProgram m_encoder;
    ItemThumbnail *m_thumbnail = nullptr;
    int m_batchJobLimit = 1;
    QList<BatchItem> m_items;
    qsizetype m_next = 0;
    std::vector<std::unique_ptr<Job>> m_jobs;
    bool m_advancing = false;
    bool m_starting = false; // inside start(), which never ends the batch itself
    bool m_endQueued = false;
    OwnedNames::Owner m_owner;
    quint64 m_partialSerial = 0;
    QString m_inputPath;
    QString m_outputPath;
    QString m_partialPath;
    BatchSummary m_summary;
};
