#pragma once

#include <QByteArray>
#include <QDebug>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

/// Runs a tool (the encoder to make a clip, its prober, a media pipeline) to its end, its output
/// kept in output when asked for; false, with its error output on the log, when it fails. A test
/// may wait; the program never does.
inline bool runTool(const QString &program, const QStringList &arguments, QByteArray *output = nullptr,
                    const QProcessEnvironment &environment = {})
{
    constexpr int patience = 300000; // a bound on waiting, never a measurement
    QProcess process;
    if (!environment.isEmpty())
        process.setProcessEnvironment(environment);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(patience) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning().noquote() << program << arguments.join(u' ') << process.readAllStandardError();
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    return true;
}

/// What a tool (xdotool, the encoder) prints when run to its end, trimmed; empty when it fails, as
/// a search that finds nothing fails. Nothing is logged, since tests ask again until it answers.
inline QString toolOutput(const QString &program, const QStringList &arguments)
{
    constexpr int patience = 120000; // a bound on waiting, never a measurement
    QProcess process;
    process.setStandardInputFile(QProcess::nullDevice());
    process.start(program, arguments);
    if (!process.waitForFinished(patience) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}
