#pragma once

#include <QByteArray>
#include <QProcess>

#include "core/batch/process_runner.h"

/// A process run over QProcess: program and arguments as given, no shell; no input (the null
/// device); output discarded unless asked for; error output read as it comes, reported line by
/// line and only its tail kept, so that no pipe ever fills and stalls the program.
class QProcessRunner : public ProcessRunner
{
    Q_OBJECT

public:
    /// How much of the error output is kept, in bytes.
    static constexpr qsizetype TailLimit = 4096;
    /// A longer line is reported in pieces of this size, so that memory stays bounded.
    static constexpr qsizetype LineLimit = 65536;

    explicit QProcessRunner(QObject *parent = nullptr);

    void start(const QString &program, const QStringList &arguments) override;
    bool kill() override;
    bool isRunning() const override;
    QString errorTail() const override;
    QString signalName() const override;
    /// Before start(): run the program at ProcessPriority::Level::Low (the default: as this program).
    void setLowPriority(bool low) { m_lowPriority = low; }

private:
    void readErrorOutput();
    void readStandardOutput();
    void flushLines();

    QProcess m_process;
    QByteArray m_tail;
    QByteArray m_errorLine;  // an error line not yet ended
    QByteArray m_outputLine; // an output line not yet ended
    int m_signal = 0;
    bool m_lowPriority = false;
};
