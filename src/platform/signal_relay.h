#pragma once

#include <initializer_list>

#include <QList>
#include <QObject>

class QSocketNotifier;

/// Turns signals such as SIGINT, SIGTERM and SIGHUP into a Qt signal on the event loop: the
/// handler only writes the signal's number into a socket pair, which the loop reads (nothing
/// else is safe in a handler). One relay at a time; the default handling comes back when it is
/// destroyed. Does nothing on systems without POSIX signals.
class SignalRelay : public QObject
{
    Q_OBJECT

public:
    explicit SignalRelay(std::initializer_list<int> signalNumbers, QObject *parent = nullptr);
    ~SignalRelay() override;

    bool isActive() const { return m_notifier != nullptr; }

signals:
    void received(int signalNumber);

private:
    void readSignals();

    QList<int> m_signals;
    QSocketNotifier *m_notifier = nullptr;
};
