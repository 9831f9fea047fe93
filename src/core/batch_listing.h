#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include "core/batch_plan.h"
#include "core/encode_settings.h"

class BatchPlatform;

/// What a batch would run, without running it: for a look before converting (--dry-run) and for
/// handing the work to another tool (--commands).
namespace BatchListing {

/// One planned item and what becomes of it.
struct Line
{
    BatchItem item;
    enum class Kind
    {
        Run,
        SkippedExisting,  ///< with skip-existing, its output is already there
        SkippedForSafety, ///< its output would be the input itself
        SkippedNotFile    ///< a FIFO, a socket or a device
    } kind = Kind::Run;
};

/// The plan of the batch with each item's fate; skipExisting asks the platform whether each
/// output is already a file.
QList<Line> plan(const QStringList &inputs, const EncodeSettings &settings, bool skipExisting,
                 BatchPlatform &platform);

/// The one-line rendering of a run, as the window renders its command lines.
QString dryRunLine(const QString &program, const EncodeSettings &settings, const BatchItem &item);

/// A run as one shell command line of bytes: the encoder, the run's arguments exactly as the
/// batch hands them over, and no input from the terminal (each line ends in "< /dev/null").
QByteArray shellLine(const QString &program, const EncodeSettings &settings, const BatchItem &item);

} // namespace BatchListing
