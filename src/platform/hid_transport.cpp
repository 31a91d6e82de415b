/*
 * Routes lookup and replacement of the transport through one slot, so both act on the same object.
 */
#include "platform/hid_transport.h"

#include "platform/hidapi_transport.h"
#include "platform/installable.h"

namespace qelvar {
namespace {

Installable<HidTransport, HidapiTransport>& Slot() {
    // Constructed on first use, so other files' static initialisers can already call in.
    static Installable<HidTransport, HidapiTransport> slot;
    return slot;
}

} // namespace

HidTransport& ActiveHidTransport() {
    return Slot().Get();
}

void SetHidTransport(HidTransport* transport) {
    Slot().Install(transport);
}

} // namespace qelvar
