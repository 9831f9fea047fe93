#include "platform/qprocess_runner.h"

#include <cstring>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

#include "platform/process_priority.h"

namespace {

// Hands every complete line of pending (ended by "\n" or "\r") to report and keeps the rest.
template<typename Report> void splitLines(QByteArray &pending, Report report)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < pending.size(); ++i) {
        const char c = pending.at(i);
        if (c != '\n' && c != '\r')
            continue;
        if (i > start)
            report(pending.sliced(start, i - start));
        start = i + 1;
    }
    pending.remove(0, start);
    while (pending.size() >= QProcessRunner::LineLimit) {
        report(pending.first(QProcessRunner::LineLimit));
        pending.remove(0, QProcessRunner::LineLimit);
    }
}

} // namespace

QProcessRunner::QProcessRunner(QObject *parent)
    : ProcessRunner(parent)
{
    m_process.setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    // A console program started from a window program would otherwise open a console window.
    m_process.setCreateProcessArgumentsModifier(
        [](QProcess::CreateProcessArguments *arguments) { arguments->flags |= CREATE_NO_WINDOW; });
#endif
#ifdef Q_OS_LINUX
    // The run dies with this program, however it ends (a crash or SIGKILL included): an encoder
    // left behind would go on writing a file that nobody renames or removes. The run's priority
    // is lowered there too. Runs in the child between fork and exec, where only async-signal-safe
    // calls are allowed.
    const pid_t self = ::getpid();
    m_process.setChildProcessModifier([self, this] {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The parent may have died before the request took hold.
        if (::getppid() != self)
            ::_exit(127);
        if (m_lowPriority)
            ProcessPriority::lowerCurrentProcess();
    });
#endif
    connect(&m_process, &QProcess::started, this, &ProcessRunner::started);
    connect(&m_process, &QProcess::readyReadStandardError, this, &QProcessRunner::readErrorOutput);
    connect(&m_process, &QProcess::readyReadStandardOutput, this, &QProcessRunner::readStandardOutput);
    connect(&m_process, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        readErrorOutput();
        readStandardOutput();
        flushLines();
        const bool crashed = status == QProcess::CrashExit;
        // On POSIX systems the exit code of a process ended by a signal is the signal's number.
        m_signal = crashed ? exitCode : 0;
        emit finished(exitCode, crashed);
    });
    connect(&m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            emit failedToStart(m_process.errorString());
    });
}

void QProcessRunner::start(const QString &program, const QStringList &arguments)
{
    if (!readsOutput())
        m_process.setStandardOutputFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    if (m_lowPriority) {
        m_process.setCreateProcessArgumentsModifier([](QProcess::CreateProcessArguments *arguments) {
            arguments->flags |= CREATE_NO_WINDOW | BELOW_NORMAL_PRIORITY_CLASS;
        });
    }
#endif
    m_process.start(program, arguments, QIODevice::ReadOnly);
}

bool QProcessRunner::kill()
{
    if (m_process.state() == QProcess::NotRunning)
        return false;
    m_process.kill();
    return true;
}

bool QProcessRunner::isRunning() const
{
    return m_process.state() != QProcess::NotRunning;
}

QString QProcessRunner::errorTail() const
{
    return QString::fromLocal8Bit(m_tail);
}

QString QProcessRunner::signalName() const
{
#if defined(Q_OS_LINUX) && defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 32)
    if (m_signal > 0) {
        if (const char *abbreviation = sigabbrev_np(m_signal))
            return QLatin1String("SIG") + QLatin1String(abbreviation);
    }
#endif
#ifndef Q_OS_WIN
    if (m_signal > 0)
        return QStringLiteral("signal %1").arg(m_signal);
#endif
    return {};
}

void QProcessRunner::readErrorOutput()
{
    const QByteArray bytes = m_process.readAllStandardError();
    if (bytes.isEmpty())
        return;
    m_errorLine += bytes;
    splitLines(m_errorLine, [this](const QByteArray &line) { emit errorLine(line); });

    m_tail += bytes;
    if (m_tail.size() <= TailLimit)
        return;
    m_tail = m_tail.right(TailLimit);
    // Start at a line, so that no character is cut in half.
    const qsizetype lineStart = m_tail.indexOf('\n');
    if (lineStart >= 0 && lineStart + 1 < m_tail.size())
        m_tail.remove(0, lineStart + 1);
}

void QProcessRunner::readStandardOutput()
{
    if (!readsOutput())
        return;
    m_outputLine += m_process.readAllStandardOutput();
    splitLines(m_outputLine, [this](const QByteArray &line) { emit outputLine(line); });
}

void QProcessRunner::flushLines()
{
    // The last line may end without a line break.
    if (!m_errorLine.isEmpty())
        emit errorLine(std::exchange(m_errorLine, {}));
    if (!m_outputLine.isEmpty())
        emit outputLine(std::exchange(m_outputLine, {}));
}
