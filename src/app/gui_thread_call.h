// Runs a call on the thread of a QObject (the GUI thread), queued or blocking, from any thread.
// Qt hands the call over through the lock of the receiving thread's event queue, which the
// thread sanitizer cannot see when Qt is not built with it. The call is therefore wrapped in
// marks that tell the sanitizer what the hand-over guarantees: everything the caller wrote
// before asking, the copy of the call that Qt keeps included, happens before the call, and
// everything the call wrote happens before a blocking ask returns. In other builds the marks
// are nothing.
#pragma once

#include <QMetaObject>
#include <QObject>

#include <type_traits>
#include <utility>

#if defined(__SANITIZE_THREAD__)
#include <sanitizer/tsan_interface.h>
#endif

namespace qelvar {

enum class GuiCall { kQueued, kBlocking };

namespace gui_thread_call {

#if defined(__SANITIZE_THREAD__)
// One mark for every hand-over, as the event queue has one lock.
inline void* Mark() {
    static char mark;
    return &mark;
}
inline void HandOver() {
    __tsan_release(Mark());
}
inline void TakeOver() {
    __tsan_acquire(Mark());
}
#else
inline void HandOver() {}
inline void TakeOver() {}
#endif

// Hands over when it is made and takes over when it ends: as the last member of the call that
// Qt copies, its making is the caller's last write to that copy, and its end comes before the
// copy is taken apart on whichever thread lets it go last.
struct HandOverMark {
    HandOverMark() { HandOver(); }
    HandOverMark(const HandOverMark&) { HandOver(); }
    HandOverMark(HandOverMark&&) noexcept { HandOver(); }
    HandOverMark& operator=(const HandOverMark&) = delete;
    ~HandOverMark() { TakeOver(); }
};

template <typename F>
struct HandedOverCall {
    F call;
    HandOverMark mark; // last: made after the call it guards
    void operator()() {
        TakeOver();
        call();
        HandOver();
    }
};

} // namespace gui_thread_call

template <typename F>
void CallOnThreadOf(QObject* receiver, GuiCall kind, F&& call) {
    using namespace gui_thread_call;
    QMetaObject::invokeMethod(
        receiver, HandedOverCall<std::decay_t<F>>{std::forward<F>(call), HandOverMark()},
        kind == GuiCall::kBlocking ? Qt::BlockingQueuedConnection : Qt::QueuedConnection);
    if (kind == GuiCall::kBlocking)
        TakeOver();
}

} // namespace qelvar
