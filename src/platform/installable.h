// A process-wide interface that a program replaces with its own implementation (the GUI, the
// command-line tool, a test), and a default that serves while none is installed. The caller of
// Install keeps ownership and keeps the object alive while it is installed.
#pragma once

#include <atomic>

namespace qelvar {

template <typename Interface, typename Default>
class Installable {
public:
    Interface& Get() {
        Interface* installed = installed_.load(std::memory_order_acquire);
        return installed ? *installed : fallback_;
    }
    // Null brings back the default.
    void Install(Interface* implementation) {
        installed_.store(implementation, std::memory_order_release);
    }

private:
    std::atomic<Interface*> installed_{nullptr};
    Default fallback_;
};

} // namespace qelvar
