/* A stand-in for the user's own interactive program: sleeps 1 ms again and again for the given
 * number of seconds and prints how late each wake-up came (p50, p99 and the worst, in
 * microseconds). Built and run by bench/quiet_desktop. */
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long long nanoseconds(void)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (long long)now.tv_sec * 1000000000LL + now.tv_nsec;
}

static int ascending(const void *a, const void *b)
{
    const long long x = *(const long long *)a, y = *(const long long *)b;
    return (x > y) - (x < y);
}

int main(int argc, char **argv)
{
    const double seconds = argc > 1 ? atof(argv[1]) : 10;
    const size_t capacity = (size_t)(seconds * 1000) + 16;
    long long *late = malloc(capacity * sizeof *late);
    size_t count = 0;
    const long long end = nanoseconds() + (long long)(seconds * 1e9);
    const struct timespec interval = {0, 1000000};
    while (count < capacity && nanoseconds() < end) {
        const long long before = nanoseconds();
        nanosleep(&interval, NULL);
        late[count++] = nanoseconds() - before - 1000000;
    }
    qsort(late, count, sizeof *late, ascending);
    printf("%zu wake-ups: p50 %lld us, p99 %lld us, worst %lld us\n", count, late[count / 2] / 1000,
           late[count * 99 / 100] / 1000, late[count - 1] / 1000);
    free(late);
    return 0;
}
