#include "core/batch/batch_driver.h"

#include <algorithm>
#include <optional>

#include "core/batch/encoder_command.h"
#include "core/batch/process_runner.h"
#include "core/batch/source_streams.h"
#include "core/text/file_names.h"

using namespace Qt::StringLiterals;

namespace {

const QString SameFileReason = u"出力先が変換元と同じファイルになります"_s;
// A name taken meanwhile by someone else is tried again with the next number, a few times.
constexpr int PartialNameAttempts = 8;

// The view of a batch that nobody watches.
class SilentView : public ProgressView
{
public:
    void setMaximum(int) override {}
    void setPosition(int) override {}
    void showView() override {}
    void setNames(const QString &) override {}
    void clearThumbnail() override {}
    bool showThumbnail(const QString &) override { return true; }
    void setSizePollActive(bool) override {}
};

void sortByIndex(QList<BatchSummary::Entry> &entries)
{
    std::stable_sort(
        entries.begin(), entries.end(),
        [](const BatchSummary::Entry &a, const BatchSummary::Entry &b) { return a.index < b.index; });
}

} // namespace

struct BatchDriver::Job
{
    qsizetype index = -1;
    QString inputPath;
    QString outputPath;
    QString processInput; // what the runs are handed for inputPath
    QString partialPath;  // the file the conversion writes; renamed to outputPath on success
    QPointer<ProcessRunner> encoder;
    EncoderHeader header;
    qint64 predictedBytes = -1; // once the encoder has named the input's duration
    QString refusal;            // why its output cannot fit
    bool killedForSize = false;
    bool cancelled = false;
    bool stopped = false;
    // The source's colour matrix where its frames do not say it, read from the run's listing of
    // the input; a run started with the wrong one is started again.
    QString inputMatrix = QString::fromUtf16(SourceStreams::OwnMatrix);
    bool listingRead = false;
    bool restarting = false;
};

template<typename Body> void BatchDriver::guarded(Body &&body) noexcept
{
    // Whatever a step throws ends the batch the way the batch's own failures do, and never
    // reaches the event loop.
    try {
        body();
    } catch (...) {
        if (m_state == State::Idle)
            return;
        try {
            stopJobs(End::Aborted);
        } catch (...) {
            forceIdle();
        }
    }
}

BatchDriver::BatchDriver(BatchPlatform &platform, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
    , m_thumbnail(new ItemThumbnail(platform, this))
{
    connect(m_thumbnail, &ItemThumbnail::failed, this, [this] {
        guarded([this] {
            if (m_state != State::Idle)
                stopJobs(End::Aborted);
        });
    });
}

BatchDriver::~BatchDriver()
{
    // Runners still alive are children and die with the driver; their reports must not reach
    // a half-destroyed driver, and what they were writing goes.
    for (ProcessRunner *runner : findChildren<ProcessRunner *>())
        runner->disconnect(this);
    for (const auto &job : m_jobs)
        discardPartial(*job);
}

void BatchDriver::setJobs(int n)
{
    m_jobLimit = std::max(1, n);
}

bool BatchDriver::start(const QStringList &inputs, const EncodeSettings &settings, ProgressView &view)
{
    return begin(inputs, settings, &view);
}

bool BatchDriver::start(const QStringList &inputs, const EncodeSettings &settings)
{
    if (!m_silentView)
        m_silentView = std::make_unique<SilentView>();
    return begin(inputs, settings, m_silentView.get());
}

bool BatchDriver::begin(const QStringList &inputs, const EncodeSettings &settings, ProgressView *view)
{
    if (m_state != State::Idle || inputs.isEmpty())
        return false;
    m_view = view;
    m_settings = settings;
    m_items.clear();
    m_next = 0;
    m_jobs.clear();
    m_summary = {};
    m_summary.total = int(inputs.size());
    m_end = End::Normal;
    m_batchJobLimit = m_jobLimit;
    m_partialPath.clear();
    m_owner = m_platform.currentOwner();
    m_state = State::Running;

    m_starting = true;
    guarded([&] {
        m_view->setMaximum(int(inputs.size()));
        m_view->setPosition(0);
        m_view->showView();
        m_view->setSizePollActive(true);
        emit runningChanged(true);

        // Without a folder text there is nowhere to write: the batch stops as for any other
        // failure of its own steps.
        if (m_settings.outputFolder.isEmpty()) {
            stopJobs(End::Aborted);
            return;
        }
        // Every run would fail on a folder that cannot be made, each with a message that names
        // its own file ("No such file or directory"); the folder's own reason is the clear one.
        if (!m_platform.makePath(m_settings.outputFolder)) {
            m_summary.noOutputFolder = true;
            m_summary.outputFolder = m_settings.outputFolder;
            m_summary.folderFailure = m_platform.makePathError(m_settings.outputFolder);
            m_state = State::Stopping;
            advance();
            return;
        }
        removeLeftovers(m_settings.outputFolder);
        m_volume = m_platform.outputVolume(m_settings.outputFolder);
        m_items = planBatch(inputs, m_settings.outputFolder, PathRules::nativeStyle(), m_platform, m_volume);
        m_encoder = m_platform.findEncoder();
        m_summary.encoder = m_encoder;
        // A picture needs the one item a view shows.
        m_thumbnail->prepare(m_batchJobLimit == 1 ? m_thumbnailFolder : QString(), m_items);
        advance();
    });
    m_starting = false;
    return true;
}

void BatchDriver::removeLeftovers(const QString &folder)
{
    // Partial outputs of runs that died without cleaning up (a crash, a kill, a power cut):
    // only those of this machine whose process is gone, as a live run may share the folder.
    for (const QString &name : m_platform.entryNames(folder)) {
        const std::optional<OwnedNames::Owner> owner = OwnedNames::ownerOfPartialOutput(name);
        if (owner && m_platform.isOwnerGone(*owner))
            m_platform.removeFile(PathRules::join(folder, name, PathRules::nativeStyle()));
    }
}

bool BatchDriver::isOutputBusy(const BatchItem &item) const
{
    // The same file listed twice writes one output: the later entry waits for the earlier.
    return !item.outputIsInput &&
           std::any_of(m_jobs.cbegin(), m_jobs.cend(),
                       [&](const std::unique_ptr<Job> &job) { return job->outputPath == item.outputPath; });
}

void BatchDriver::advance()
{
    // Items that end at once (skipped ones, a start that fails) come back here; the outermost
    // call does the starting and decides the end.
    if (m_advancing)
        return;
    m_advancing = true;
    while (m_state == State::Running && qsizetype(m_jobs.size()) < m_batchJobLimit &&
           m_next < m_items.size() && !isOutputBusy(m_items.at(m_next)))
        startItem(m_next++);
    m_advancing = false;
    const bool nothingLeft = m_state == State::Stopping || m_next >= m_items.size();
    if ((m_state == State::Running || m_state == State::Stopping) && m_jobs.empty() && nothingLeft) {
        if (m_starting)
            endWhenStarted();
        else
            finishBatch();
    }
}

void BatchDriver::endWhenStarted()
{
    // Whoever started the batch hears of its end from the event loop, as of any other end.
    if (m_endQueued)
        return;
    m_endQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_endQueued = false;
            guarded([this] { advance(); });
        },
        Qt::QueuedConnection);
}

void BatchDriver::record(QList<BatchSummary::Entry> &list, qsizetype index, const QString &reason)
{
    list.append({index, m_items.at(index).inputPath, reason});
}

void BatchDriver::startItem(qsizetype index)
{
    const BatchItem item = m_items.at(index);
    if (item.outputIsInput) {
        record(m_summary.skippedForSafety, index, SameFileReason);
        emit itemFinished(int(index), ItemOutcome::SkippedForSafety, SameFileReason);
        return;
    }
    // Opening a FIFO or a device would wait or read forever; found by its kind, never opened.
    if (const QString reason = BatchReport::notFileReason(m_platform.entryKind(item.inputPath));
        !reason.isEmpty()) {
        record(m_summary.skippedNotFiles, index, reason);
        emit itemFinished(int(index), ItemOutcome::SkippedNotFile, reason);
        return;
    }
    if (m_skipExisting && m_platform.isFile(item.outputPath)) {
        record(m_summary.skippedExisting, index, {});
        emit itemFinished(int(index), ItemOutcome::SkippedExisting, {});
        return;
    }
    auto owned = std::make_unique<Job>();
    Job &job = *owned;
    job.index = index;
    job.inputPath = item.inputPath;
    job.outputPath = item.outputPath;
    m_jobs.push_back(std::move(owned));

    m_inputPath = item.inputPath;
    m_outputPath = item.outputPath;
    m_view->setPosition(int(index));
    m_view->setNames(ProgressText::namesLine(m_inputPath, m_outputPath, PathRules::nativeStyle()));
    m_view->clearThumbnail();
    emit itemStarted(int(index), item.inputPath, item.outputPath);
    if (m_state != State::Running) { // stopped by a receiver of itemStarted
        endJob(job, ItemOutcome::Stopped, {});
        return;
    }
    QString error;
    job.partialPath = createPartialOutput(item.outputPath, &error);
    m_partialPath = job.partialPath;
    if (job.partialPath.isEmpty()) {
        const QString reason = u"出力フォルダに書き込めません (%1)"_s.arg(error);
        record(m_summary.failures, index, reason);
        endJob(job, ItemOutcome::Failed, reason);
        return;
    }
    job.processInput = m_platform.processPath(item.inputPath);
    m_thumbnail->start(index, m_encoder.program(), job.processInput, *m_view);
    startEncoder(job); // may end the job at once
}

QString BatchDriver::createPartialOutput(const QString &outputPath, QString *error)
{
    // Beside the output, so that the rename at the end stays on one file system.
    const QString folderPart =
        outputPath.chopped(PathRules::fileName(outputPath, PathRules::nativeStyle()).size());
    for (int attempt = 0; attempt < PartialNameAttempts; ++attempt) {
        const QString path = folderPart + OwnedNames::partialOutputName(m_owner, ++m_partialSerial);
        if (m_platform.createNewFile(path, error))
            return path;
    }
    return QString();
}

void BatchDriver::discardPartial(Job &job)
{
    if (job.partialPath.isEmpty())
        return;
    m_platform.removeFile(job.partialPath);
    job.partialPath.clear();
}

ProcessRunner *BatchDriver::newRunner()
{
    ProcessRunner *runner = m_platform.createRunner(this);
    // A runner lives until its process is over, even when the batch has stopped listening.
    connect(runner, &ProcessRunner::finished, runner, &QObject::deleteLater);
    connect(runner, &ProcessRunner::failedToStart, runner, &QObject::deleteLater);
    return runner;
}

BatchDriver::Job *BatchDriver::jobOf(ProcessRunner *runner) const
{
    for (const auto &job : m_jobs) {
        if (job->encoder == runner)
            return job.get();
    }
    return nullptr;
}

BatchDriver::Job *BatchDriver::shownJob() const
{
    return m_jobs.empty() ? nullptr : m_jobs.back().get();
}

void BatchDriver::startEncoder(Job &job)
{
    ProcessRunner *runner = newRunner();
    runner->setReadOutput(m_readEncoderOutput);
    job.encoder = runner;
    const int index = int(job.index);
    connect(runner, &ProcessRunner::finished, this, [this, runner](int exitCode, bool crashed) {
        guarded([&] { encoderFinished(runner, exitCode, crashed); });
    });
    connect(runner, &ProcessRunner::failedToStart, this, [this, runner](const QString &message) {
        guarded([&] { encoderFailedToStart(runner, message); });
    });
    connect(runner, &ProcessRunner::errorLine, this, [this, runner, index](const QByteArray &line) {
        emit itemErrorLine(index, line);
        guarded([&] { readInputListing(runner, line); });
        guarded([&] { encoderErrorLine(runner, line); });
    });
    if (m_readEncoderOutput) {
        connect(runner, &ProcessRunner::outputLine, this,
                [this, index](const QByteArray &line) { emit itemOutputLine(index, line); });
    }
    EncodeSettings settings = m_settings;
    settings.inputMatrix = job.inputMatrix;
    runner->start(m_encoder.program(), m_extraArguments + EncoderCommand::buildEncodeArguments(
                                                              settings, job.processInput,
                                                              m_platform.processPath(job.partialPath)));
}

void BatchDriver::readInputListing(ProcessRunner *runner, const QByteArray &line)
{
    Job *job = jobOf(runner);
    if (!job || job->encoder != runner || job->listingRead)
        return;
    if (SourceStreams::isEndOfInputListing(line)) {
        job->listingRead = true;
        return;
    }
    const std::optional<QString> matrix = SourceStreams::inputMatrix(line);
    if (!matrix)
        return;
    job->listingRead = true;
    // BT.709 and BT.2020 sources, and high-definition ones without a tag, run again through
    // zimg; the encoder lists the input before it writes a frame.
    if (*matrix != job->inputMatrix && !job->cancelled && !job->stopped && runner->kill()) {
        job->inputMatrix = *matrix;
        job->restarting = true;
    }
}

void BatchDriver::encoderFinished(ProcessRunner *runner, int exitCode, bool crashed)
{
    Job *job = jobOf(runner);
    if (!job || job->encoder != runner)
        return;
    job->encoder = nullptr;
    if (job->restarting && !job->cancelled && !job->stopped) {
        // The new run overwrites the partial file and names its input again.
        job->restarting = false;
        job->header = {};
        startEncoder(*job);
        return;
    }
    // The picture belongs to this item only.
    m_thumbnail->stop(job->index);
    if (job->cancelled) {
        discardPartial(*job);
        ++m_summary.cancelled;
        endJob(*job, ItemOutcome::Cancelled, {});
    } else if (!job->refusal.isEmpty() && (job->killedForSize || crashed || exitCode != 0)) {
        discardPartial(*job);
        const QString reason = job->refusal;
        record(m_summary.failures, job->index, reason);
        endJob(*job, ItemOutcome::Failed, reason);
    } else if (job->stopped) {
        discardPartial(*job);
        endJob(*job, ItemOutcome::Stopped, {});
    } else if (crashed || exitCode != 0) {
        // A cut-off file never takes the output's name.
        discardPartial(*job);
        QString reason =
            BatchReport::failureReason(runner->errorTail(), exitCode, crashed, runner->signalName());
        // The encoder names the stand-ins it was handed; the report names the input.
        if (job->processInput != job->inputPath)
            reason.replace(job->processInput, FileNames::readableFileName(job->inputPath));
        record(m_summary.failures, job->index, reason);
        endJob(*job, ItemOutcome::Failed, reason);
    } else if (QString error; !m_platform.replaceFile(job->partialPath, job->outputPath, &error)) {
        // The folder went away meanwhile, or the name cannot be taken.
        discardPartial(*job);
        const QString reason = u"出力ファイルを保存できませんでした (%1)"_s.arg(error);
        record(m_summary.failures, job->index, reason);
        endJob(*job, ItemOutcome::Failed, reason);
    } else {
        // The poll follows the file to its name.
        if (m_partialPath == job->partialPath)
            m_partialPath = job->outputPath;
        job->partialPath.clear();
        ++m_summary.converted;
        if (m_items.at(job->index).renamedForVolume)
            record(m_summary.renamed, job->index,
                   PathRules::fileName(job->outputPath, PathRules::nativeStyle()));
        endJob(*job, ItemOutcome::Converted, {});
    }
}

void BatchDriver::encoderErrorLine(ProcessRunner *runner, const QByteArray &line)
{
    Job *job = jobOf(runner);
    if (job && job->encoder == runner && !job->cancelled && !job->stopped && !job->restarting &&
        job->header.addLine(line))
        refuseIfTooLarge(*job);
}

void BatchDriver::refuseIfTooLarge(Job &job)
{
    // Known before the first frame is written: an output that cannot fit is stopped now, not
    // when the disk or the file system's limit refuses it minutes later.
    const std::optional<qint64> duration = job.header.durationUs();
    if (!duration)
        return;
    job.predictedBytes = SizePredictor(m_settings).predictedBytes(*duration, job.header.audioChannels());
    qint64 free = m_platform.freeBytes(m_settings.outputFolder);
    if (free >= 0) {
        // What the other runs will still write is taken already; what this one wrote is its own.
        for (const auto &other : m_jobs) {
            const qint64 written = other->partialPath.isEmpty()
                                       ? 0
                                       : std::max<qint64>(0, m_platform.fileStamp(other->partialPath).size);
            if (other.get() == &job)
                free += written;
            else if (other->predictedBytes > 0 && other->refusal.isEmpty())
                free -= std::max<qint64>(0, other->predictedBytes - written);
        }
        free = std::max<qint64>(0, free);
    }
    job.refusal = SizePredictor::refusal(job.predictedBytes, m_volume, free);
    // A run that has already ended keeps its own result, unless it failed.
    if (!job.refusal.isEmpty() && job.encoder)
        job.killedForSize = job.encoder->kill();
}

void BatchDriver::encoderFailedToStart(ProcessRunner *runner, const QString &message)
{
    Job *job = jobOf(runner);
    if (!job || job->encoder != runner)
        return;
    job->encoder = nullptr;
    m_thumbnail->stop(job->index);
    discardPartial(*job);
    m_summary.startFailure = message;
    // The same program would fail for the next items too; those already running finish.
    if (m_state == State::Running)
        m_state = State::Stopping;
    endJob(*job, ItemOutcome::NotStarted, message);
}

void BatchDriver::endJob(Job &job, ItemOutcome outcome, const QString &reason)
{
    const int index = int(job.index);
    const auto found = std::find_if(m_jobs.begin(), m_jobs.end(),
                                    [&](const std::unique_ptr<Job> &owned) { return owned.get() == &job; });
    if (found != m_jobs.end())
        m_jobs.erase(found);
    emit itemFinished(index, outcome, reason);
    advance();
}

void BatchDriver::cancel()
{
    guarded([this] {
        if (m_state == State::Idle)
            return;
        Job *job = shownJob();
        if (!job) {
            emit cancelFailed();
            return;
        }
        if (job->cancelled || job->stopped)
            return; // already ending
        if (job->encoder && job->encoder->kill()) {
            job->cancelled = true;
            m_thumbnail->stop(job->index);
        } else {
            emit cancelFailed();
        }
    });
}

BatchItem BatchDriver::item(int index) const
{
    return m_items.value(index);
}

bool BatchDriver::stopAll()
{
    bool stopping = false;
    guarded([&] {
        if (m_state == State::Idle)
            return;
        stopping = true;
        stopJobs(End::Interrupted);
    });
    return stopping;
}

void BatchDriver::stopJobs(End end)
{
    if (end == End::Aborted || m_end == End::Normal)
        m_end = end;
    m_state = State::Stopping;
    QList<QPointer<ProcessRunner>> encoders;
    for (const auto &job : m_jobs) {
        m_thumbnail->stop(job->index);
        encoders.append(job->encoder);
    }
    for (const QPointer<ProcessRunner> &encoder : std::as_const(encoders)) {
        Job *job = encoder ? jobOf(encoder) : nullptr;
        // A run that has just ended on its own keeps its result; its report is on the way.
        if (job && !job->cancelled && encoder->kill())
            job->stopped = true;
    }
    // Each killed run ends its item, deleting what it wrote, once its process is gone.
    advance();
}

void BatchDriver::finishBatch()
{
    BatchSummary summary = m_summary;
    summary.interrupted = m_end == End::Interrupted;
    summary.aborted = m_end == End::Aborted;
    sortByIndex(summary.skippedExisting);
    sortByIndex(summary.skippedForSafety);
    sortByIndex(summary.skippedNotFiles);
    sortByIndex(summary.failures);
    m_state = State::Idle;
    m_view = nullptr;
    m_summary = {};
    emit batchFinished(summary);
    emit runningChanged(false);
}

void BatchDriver::forceIdle()
{
    for (const auto &job : m_jobs) {
        try {
            m_thumbnail->stop(job->index);
        } catch (...) {
        }
        if (ProcessRunner *runner = job->encoder.data()) {
            runner->disconnect(this);
            runner->kill();
        }
        discardPartial(*job);
    }
    m_jobs.clear();
    m_state = State::Idle;
    m_view = nullptr;
    BatchSummary summary = m_summary;
    summary.aborted = true;
    m_summary = {};
    if (m_starting) {
        // start() returns before the batch ends, even this way.
        QMetaObject::invokeMethod(
            this,
            [this, summary] {
                emit batchFinished(summary);
                emit runningChanged(false);
            },
            Qt::QueuedConnection);
        return;
    }
    emit batchFinished(summary);
    emit runningChanged(false);
}
