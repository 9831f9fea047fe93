#pragma once

#include "core/batch/batch_platform.h"

/// Finds the encoder as a Windows program search does: in the program's own folder first, then
/// in the folders of PATH. When no runnable one is found, a file of that name in the program's
/// folder that cannot be run is given, so that its failure to start names it.
namespace EncoderLookup {

/// "ffmpeg" ("ffmpeg.exe" on Windows).
QString programName();

EncoderProgram find(const QString &programDir);
/// The same search for another program name.
EncoderProgram find(const QString &name, const QString &programDir);

} // namespace EncoderLookup
