#pragma once

#include <cstdio>
#include <optional>

#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

#include "core/batch/batch_exit.h"
#include "core/batch/batch_summary.h"
#include "core/batch/encoder_progress.h"

class BatchDriver;
class TerminalProgress;

/// Follows one headless batch: feeds the encoder's progress into the estimate, shows it, stops
/// the batch on a signal and prints the summary at the end; finished() then gives the exit code.
class BatchSession : public QObject
{
    Q_OBJECT

public:
    /// progress may be null (--quiet): then only a summary that names failures is printed.
    BatchSession(BatchDriver &driver, int total, TerminalProgress *progress, std::FILE *errors,
                 QObject *parent = nullptr);

    /// Stops the batch for a signal; later signals change nothing.
    void stop(BatchExit::Stop stop);

signals:
    void finished(int exitCode);

private:
    void itemStarted(int index, const QString &input, const QString &output);
    void outputLine(int index, const QByteArray &line);
    void errorLine(int index, const QByteArray &line);
    void itemFinished(int index, ItemOutcome outcome, const QString &reason);
    void batchFinished(const BatchSummary &summary);
    void redraw();

    BatchDriver &m_driver;
    TerminalProgress *m_progress;
    std::FILE *m_errors;
    QElapsedTimer m_clock;
    BatchTimeEstimate m_estimate;
    QTimer m_redrawTimer;
    struct Running
    {
        QString names; ///< "input -> output"
        ProgressStream stream;
        bool durationKnown = false;
    };
    QHash<int, Running> m_running;
    BatchExit::Stop m_stop = BatchExit::Stop::None;
};
