#pragma once

/// The CPU and disk priority of the encoder runs. A batch keeps every core busy for a long time;
/// at a lower priority the user's own programs still answer at once, and on an idle machine the
/// batch takes no longer.
namespace ProcessPriority {

enum class Level
{
    Normal, ///< as the program itself runs
    Low     ///< nice 10 and the lowest best-effort disk priority
};

/// The "nice" value of Level::Low.
inline constexpr int LowNice = 10;
/// The best-effort disk priority level of Level::Low (0 highest, 7 lowest).
inline constexpr int LowIoLevel = 7;

/// Lowers the calling process to Level::Low, never raising a priority that is lower already.
/// Only async-signal-safe calls: it runs in a new child between fork and exec. Failures are
/// ignored (the run goes ahead at the priority it has).
void lowerCurrentProcess() noexcept;

} // namespace ProcessPriority
