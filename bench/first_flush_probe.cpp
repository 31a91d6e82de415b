// Loaded into a program by the start-up benchmark (LD_PRELOAD): writes one line to standard
// error when the program first hands a painted window to the screen (the first flush of a
// window's backing store), and nothing else. Qt's painting log would tell the same, but it also
// writes a line for every widget painted, which costs a program of many widgets more than a
// program of one.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>

namespace {

constexpr char kFlushName[] = "_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint";
constexpr char kMarker[] = "first flush of a backing store\n";

using Flush = void (*)(void*, const void*, void*, const void*);

} // namespace

// QBackingStore::flush(const QRegion&, QWindow*, const QPoint&), which Qt Widgets calls through
// the dynamic linker: this definition comes first and passes every call on to Qt's.
extern "C" __attribute__((visibility("default"))) void
_ZN13QBackingStore5flushERK7QRegionP7QWindowRK6QPoint(void* store, const void* region, void* window,
                                                      const void* offset) {
    static const Flush next = reinterpret_cast<Flush>(dlvsym(RTLD_NEXT, kFlushName, "Qt_6"));
    static std::atomic<bool> told{false};
    if (!told.exchange(true))
        (void)!::write(STDERR_FILENO, kMarker, sizeof kMarker - 1);
    if (next)
        next(store, region, window, offset);
}
