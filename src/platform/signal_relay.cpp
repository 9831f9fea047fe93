/*
 * Relays POSIX signals to the event loop through a non-blocking socket pair kept at file scope.
 * The handler writes one byte per signal, and a notifier on the read end runs readSignals, which
 * emits received for each byte. Only the first relay to get the ends is active; its destructor
 * restores default handling and closes them.
 */
#include "platform/signal_relay.h"

#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

#ifdef Q_OS_UNIX

namespace {

// A signal handler can reach only what lives at file scope; the write end is all it needs.
int g_writeEnd = -1;
int g_readEnd = -1;

void relaySignal(int number)
{
    // write may change errno, which the interrupted code may be about to read.
    const int saved = errno;
    const char byte = char(number);
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    errno = saved;
}

void install(int number, void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(number, &action, nullptr);
}

} // namespace

SignalRelay::SignalRelay(std::initializer_list<int> signalNumbers, QObject *parent)
    : QObject(parent)
{
    int ends[2];
    // A second relay, or a failed socketpair, stays inactive with a null notifier.
    if (g_writeEnd >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, ends) != 0)
        return;
    // Children never inherit the ends, and a full socket drops a byte rather than blocking the
    // handler.
    for (const int end : ends) {
        ::fcntl(end, F_SETFD, FD_CLOEXEC);
        ::fcntl(end, F_SETFL, ::fcntl(end, F_GETFL) | O_NONBLOCK);
    }
    g_writeEnd = ends[0];
    g_readEnd = ends[1];
    m_notifier = new QSocketNotifier(g_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SignalRelay::readSignals);
    m_signals = signalNumbers;
    for (const int number : std::as_const(m_signals))
        install(number, relaySignal);
}

SignalRelay::~SignalRelay()
{
    // An inactive relay must not reset handlers or close the active relay's ends.
    if (!m_notifier)
        return;
    for (const int number : std::as_const(m_signals))
        install(number, SIG_DFL);
    ::close(g_writeEnd);
    ::close(g_readEnd);
    g_writeEnd = g_readEnd = -1;
}

void SignalRelay::readSignals()
{
    char bytes[16];
    ssize_t count;
    // The loop runs until the socket is empty, so several signals that arrive before the notifier
    // fires are all reported.
    while ((count = ::read(g_readEnd, bytes, sizeof bytes)) > 0) {
        for (ssize_t i = 0; i < count; ++i)
            emit received(int(static_cast<unsigned char>(bytes[i])));
    }
}

#else

SignalRelay::SignalRelay(std::initializer_list<int> signalNumbers, QObject *parent)
    : QObject(parent)
{
    Q_UNUSED(signalNumbers);
}

SignalRelay::~SignalRelay() = default;

void SignalRelay::readSignals() {}

#endif
