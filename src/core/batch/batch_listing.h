#pragma once

#include <QByteArray>
#include <QList>
#include <QStringList>

#include "core/batch/batch_plan.h"
#include "core/settings/encode_settings.h"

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

/// The name that a --commands line gives its temporary file in the output folder, mktemp's
/// "XXXXXX" at the end.
inline constexpr char16_t TemporaryTemplate[] = u"/.tevaro-command-XXXXXX";

/// A run as one line of a POSIX shell (sh, dash, bash; a node's login shell under GNU parallel)
/// of bytes: the encoder named as program, the run's arguments exactly as the batch hands them
/// over, no input from the terminal, and the output written whole or not at all: to a
/// temporary file of the output folder, renamed to the output when the encoder succeeded and
/// removed otherwise. The line's exit status is the encoder's when it failed. It runs in a
/// subshell of its own, so that a file of such lines is a script too.
QByteArray shellLine(const QString &program, const EncodeSettings &settings, const BatchItem &item);

} // namespace BatchListing
