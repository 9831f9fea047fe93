#pragma once

#include <optional>

#include <QList>
#include <QString>
#include <QStringList>

#include "core/batch/size_prediction.h"

/// What the encoder's prober (ffprobe) says about inputs before a batch runs: their duration and
/// sound channels, read from the same header lines the encoder prints, and the colour matrix the
/// conversion takes for its picture. It blocks, so it is for the headless program's listing
/// only, never for a window.
namespace MediaProbe {

/// What the prober told of one input.
struct Probed
{
    EncoderHeader header;
    /// The input matrix the batch would restart the run with, decided from the same stream
    /// line the encoder prints; nothing when the prober could not read the input.
    std::optional<QString> inputMatrix;
};

/// The prober's name ("ffprobe", "ffprobe.exe" on Windows).
QString programName();

/// What the prober tells of each input, in order, up to parallel runs at once; an input the
/// prober cannot read, or a prober that cannot start, gives a header without a duration and no
/// matrix.
QList<Probed> probeAll(const QString &prober, const QStringList &inputs, int parallel);

} // namespace MediaProbe
