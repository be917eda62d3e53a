// Preloaded into the screen saver by startup.py: stamps each frame that reaches the
// window system with the monotonic clock, and ends the process after a second of
// frames so that its peak memory covers start-up and steady running.

#include <QBackingStore>
#include <QtGlobal>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

constexpr int framesToWatch = 25;

double monotonicMs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

} // namespace

void QBackingStore::flush(const QRegion &region, QWindow *window, const QPoint &offset)
{
    using Flush = void (*)(QBackingStore *, const QRegion &, QWindow *, const QPoint &);
    static const auto qtFlush = reinterpret_cast<Flush>(
        dlsym(RTLD_NEXT, "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint"));
    static int flushes = 0;
    qtFlush(this, region, window, offset);
    std::fprintf(stderr, "flush %d %.3f\n", ++flushes, monotonicMs());
    if (flushes == framesToWatch) {
        std::fflush(stderr);
        std::_Exit(0);
    }
}
