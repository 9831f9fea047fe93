#include "platform/encoder_lookup.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

namespace EncoderLookup {

QString programName()
{
#ifdef Q_OS_WIN
    return u"ffmpeg.exe"_s;
#else
    return u"ffmpeg"_s;
#endif
}

EncoderProgram find(const QString &programDir)
{
    return find(programName(), programDir);
}

EncoderProgram find(const QString &name, const QString &programDir)
{
    EncoderProgram program;
    program.name = name;
    program.programDir = programDir;
    if (!programDir.isEmpty())
        program.path = QStandardPaths::findExecutable(name, {programDir});
    if (program.path.isEmpty())
        program.path = QStandardPaths::findExecutable(name);
    // A file there that may not be run is still the one meant: starting it says why it fails
    // ("Permission denied"), where a search of PATH would only say that none was found.
    if (program.path.isEmpty() && !programDir.isEmpty()) {
        const QFileInfo placed(QDir(programDir).filePath(name));
        if (placed.isFile())
            program.path = placed.absoluteFilePath();
    }
    return program;
}

} // namespace EncoderLookup
