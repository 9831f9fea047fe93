#pragma once

#include <QList>
#include <QStringList>

#include "core/size_prediction.h"

/// What the encoder's prober (ffprobe) says about inputs before a batch runs: their duration and
/// sound channels, read from the same header lines the encoder prints. It blocks, so it is for
/// the headless program's listing only, never for a window.
namespace MediaProbe {

/// The prober's name ("ffprobe", "ffprobe.exe" on Windows).
QString programName();

/// The header of each input, in order, up to parallel runs at once; an input the prober cannot
/// read, or a prober that cannot start, gives a header without a duration.
QList<EncoderHeader> probeAll(const QString &prober, const QStringList &inputs, int parallel);

} // namespace MediaProbe
