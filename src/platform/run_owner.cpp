#include "platform/run_owner.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QSysInfo>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <csignal>
#include <unistd.h>
#endif

namespace RunOwner {

QString machineTag()
{
    // The host name joins the id: cloned systems and containers often share one machine id.
    static const QString tag = [] {
        const QByteArray identity =
            QByteArray(QSysInfo::machineUniqueId() + '\n' + QSysInfo::machineHostName().toUtf8());
        return QString::fromLatin1(
            QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex().left(8));
    }();
    return tag;
}

OwnedNames::Owner current()
{
    return {machineTag(), QCoreApplication::applicationPid()};
}

bool isGone(const OwnedNames::Owner &owner)
{
    if (owner.machine != machineTag() || owner.pid <= 0 || owner.pid == QCoreApplication::applicationPid())
        return false;
#ifdef Q_OS_UNIX
    // A process of another user answers EPERM: it lives.
    return ::kill(pid_t(owner.pid), 0) != 0 && errno == ESRCH;
#else
    return false;
#endif
}

} // namespace RunOwner
