#include "platform/hid_transport.h"

#include "platform/hidapi_transport.h"

#include <atomic>

namespace qelvar {
namespace {
std::atomic<HidTransport*> g_transport{nullptr};

HidTransport& HidapiBackend() {
    static HidapiTransport backend;
    return backend;
}
} // namespace

HidTransport& ActiveHidTransport() {
    HidTransport* t = g_transport.load(std::memory_order_acquire);
    return t ? *t : HidapiBackend();
}

void SetHidTransport(HidTransport* transport) {
    g_transport.store(transport, std::memory_order_release);
}

} // namespace qelvar
