#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include "core/batch/batch_plan.h"

class BatchPlatform;
class ProcessRunner;
class ProgressView;

/// The picture of the item being converted: the path it is written to, the encoder run that cuts
/// it from the input, and its way to the view, after which its file is removed. One item at a
/// time has a picture, and its run never holds up the conversion: a run still going when its
/// item ends is stopped and what it wrote removed. Nothing but the picture's own file is ever
/// removed, and never an input.
class ItemThumbnail : public QObject
{
    Q_OBJECT

public:
    explicit ItemThumbnail(BatchPlatform &platform, QObject *parent = nullptr);

    /// Chooses the picture's path in folder for a batch of items: the thumbnail file's name, or
    /// a numbered one when an input of the batch lies there, as the file is removed before each
    /// run. An empty folder makes no pictures in this batch.
    void prepare(const QString &folder, const QList<BatchItem> &items);
    /// The batch makes pictures.
    bool isPrepared() const { return !m_path.isEmpty(); }
    QString path() const { return m_path; }

    /// Starts the run of program that writes the picture of the item at index from processInput
    /// (what the runs are handed for its input); view shows the picture once written. Removes a
    /// picture left from before first, and starts nothing when it stays.
    void start(qsizetype index, const QString &program, const QString &processInput, ProgressView &view);
    /// Stops the run of the item at index if it still goes, and removes what it wrote.
    void stop(qsizetype index);

signals:
    /// The picture was written but could not be shown (it is no picture, or a step failed); the
    /// batch stops.
    void failed();

private:
    void runFinished(ProcessRunner *runner, int exitCode, bool crashed);

    BatchPlatform &m_platform;
    QString m_path; // empty when the batch makes no pictures
    QPointer<ProcessRunner> m_run;
    qsizetype m_index = -1; // the item whose run m_run is
    ProgressView *m_view = nullptr;
};
