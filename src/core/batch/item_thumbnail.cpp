#include "core/batch/item_thumbnail.h"

#include <algorithm>

#include "core/batch/batch_platform.h"
#include "core/batch/encoder_command.h"
#include "core/batch/process_runner.h"
#include "core/batch/progress_view.h"

using namespace Qt::StringLiterals;

ItemThumbnail::ItemThumbnail(BatchPlatform &platform, QObject *parent)
    : QObject(parent)
    , m_platform(platform)
{}

void ItemThumbnail::prepare(const QString &folder, const QList<BatchItem> &items)
{
    m_path.clear();
    if (folder.isEmpty())
        return;
    // The file is removed before each run; an input lying there must not be.
    const QString base = EncoderCommand::thumbnailPath(folder, PathRules::nativeStyle());
    QString candidate = base;
    for (int number = 2;; ++number) {
        const QString canonical = m_platform.canonicalPath(candidate);
        const bool isInput =
            !canonical.isEmpty() && std::any_of(items.cbegin(), items.cend(), [&](const BatchItem &item) {
                return m_platform.canonicalPath(item.inputPath) == canonical;
            });
        if (!isInput)
            break;
        candidate = base.chopped(4) + u" ("_s + QString::number(number) + u").jpg"_s;
    }
    m_path = candidate;
}

void ItemThumbnail::start(qsizetype index, const QString &program, const QString &processInput,
                          ProgressView &view)
{
    if (m_path.isEmpty())
        return;
    // A picture left by an earlier run would be shown for this input.
    m_platform.removeFile(m_path);
    if (m_platform.isFile(m_path))
        return;
    ProcessRunner *runner = m_platform.createRunner(this);
    // A runner lives until its process is over, even when nobody listens to it any more.
    connect(runner, &ProcessRunner::finished, runner, &QObject::deleteLater);
    connect(runner, &ProcessRunner::failedToStart, runner, &QObject::deleteLater);
    m_run = runner;
    m_index = index;
    m_view = &view;
    connect(runner, &ProcessRunner::finished, this,
            [this, runner](int exitCode, bool crashed) { runFinished(runner, exitCode, crashed); });
    connect(runner, &ProcessRunner::failedToStart, this, [this, runner](const QString &) {
        if (m_run == runner)
            m_run = nullptr;
    });
    runner->start(program,
                  EncoderCommand::buildThumbnailArguments(processInput, m_platform.processPath(m_path)));
}

void ItemThumbnail::stop(qsizetype index)
{
    if (!m_run || m_index != index)
        return;
    // A stopped run's picture is never shown, for this item or the next.
    m_run->disconnect(this);
    m_run->kill();
    m_run = nullptr;
    m_platform.removeFile(m_path);
}

void ItemThumbnail::runFinished(ProcessRunner *runner, int exitCode, bool crashed)
{
    if (m_run != runner)
        return;
    m_run = nullptr;
    // Whatever a step throws stops the batch as a picture that cannot be read does, and never
    // reaches the event loop.
    bool shown = true;
    try {
        if (!m_platform.isFile(m_path))
            return;
        if (crashed || exitCode != 0) {
            // Not this run's picture (a refused overwrite leaves the file that was there).
            m_platform.removeFile(m_path);
            return;
        }
        shown = m_view->showThumbnail(m_path);
        m_platform.removeFile(m_path);
    } catch (...) {
        shown = false;
    }
    if (!shown)
        emit failed();
}
