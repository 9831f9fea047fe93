#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

/// One run of an external program, reported only through signals. Exactly one of finished()
/// and failedToStart() ends a run that was started.
///
/// The program's standard input is closed. Its error output is always read: each line is
/// reported by errorLine() and the last few KB are kept for errorTail(). Its standard output is
/// discarded unless setReadOutput(true) was called before start(); then each line is reported by
/// outputLine(). Lines end at "\n" or "\r" (the encoder rewrites its statistics line with "\r");
/// the line break is not part of the line and empty lines are not reported.
class ProcessRunner : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    /// Starts program with arguments handed over as they are, never through a shell.
    /// Returns at once; a runner is started once.
    virtual void start(const QString &program, const QStringList &arguments) = 0;
    /// Ends the process at once. False when no process runs (never started, or already ended).
    virtual bool kill() = 0;
    virtual bool isRunning() const = 0;
    /// The last lines the program wrote to its error output (a few KB at most).
    virtual QString errorTail() const = 0;
    /// After a crashed finish: the name of the signal that ended the process ("SIGSEGV"); empty
    /// when it is not known or the process exited.
    virtual QString signalName() const { return {}; }

    /// Before start(): read the standard output and report it by outputLine().
    void setReadOutput(bool read) { m_readOutput = read; }
    bool readsOutput() const { return m_readOutput; }

signals:
    void started();
    /// crashed: the process was ended by a signal (or by kill()) instead of exiting.
    void finished(int exitCode, bool crashed);
    void failedToStart(const QString &message);
    void outputLine(const QByteArray &line);
    void errorLine(const QByteArray &line);

private:
    bool m_readOutput = false;
};
