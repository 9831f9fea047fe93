/*
 * Lowers the calling process's nice value and Linux disk priority, through getpriority and
 * setpriority and raw ioprio syscalls. Each is changed only when it is not already as low.
 * Elsewhere it does nothing.
 */
#include "platform/process_priority.h"

#include <QtGlobal>

#ifdef Q_OS_LINUX
#include <cerrno>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace ProcessPriority {

#ifdef Q_OS_LINUX
namespace {

// From linux/ioprio.h, which not every system's headers carry.
constexpr int IoprioWhoProcess = 1;
constexpr int IoprioClassShift = 13;
constexpr int IoprioClassBestEffort = 2;
constexpr int IoprioClassIdle = 3;

} // namespace
#endif

void lowerCurrentProcess() noexcept
{
#ifdef Q_OS_LINUX
    const int savedErrno = errno;
    // getpriority may rightly return -1, so clearing errno first is how a failure is told apart
    // from nice -1.
    errno = 0;
    const int nice = ::getpriority(PRIO_PROCESS, 0);
    // A larger nice value means a lower priority, so a process already at nice 10 or above keeps
    // its own.
    if (errno == 0 && nice < LowNice)
        ::setpriority(PRIO_PROCESS, 0, LowNice);

    const long io = ::syscall(SYS_ioprio_get, IoprioWhoProcess, 0);
    // The class sits above bit 13 and the level below it: best-effort level 7 is (2 << 13) | 7 =
    // 16391, giving class 2 and level 7.
    const long ioClass = io >= 0 ? io >> IoprioClassShift : -1;
    const long ioLevel = io >= 0 ? io & ((1 << IoprioClassShift) - 1) : 0;
    const bool lowAlready =
        ioClass == IoprioClassIdle || (ioClass == IoprioClassBestEffort && ioLevel >= LowIoLevel);
    if (!lowAlready)
        ::syscall(SYS_ioprio_set, IoprioWhoProcess, 0,
                  (IoprioClassBestEffort << IoprioClassShift) | LowIoLevel);
    // The caller gets back the errno it had, whatever the calls above set.
    errno = savedErrno;
#endif
}

} // namespace ProcessPriority
