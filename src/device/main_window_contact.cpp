/*
 * Holds the one contact through which device code reaches the main window, with a do-nothing class
 * as the stand-by; getter and setter share a single slot.
 */
#include "device/main_window_contact.h"

#include "platform/installable.h"

namespace qelvar {
namespace {

class SilentContact final : public MainWindowContact {
public:
    void Send(uint32_t, uint32_t) override {}
    void Post(uint32_t, uint32_t) override {}
    void StartTimer(uint32_t, uint32_t) override {}
    void SetTrayIcon(int, int) override {}
    void HideMainWindow() override {}
    void ShowMessage(const char*) override {}
    void KeyboardAccessDenied(const std::string&) override {}
};

Installable<MainWindowContact, SilentContact>& Slot() {
    // Built on the first call, which C++ makes thread-safe, so it does not depend on static
    // initialisation order.
    static Installable<MainWindowContact, SilentContact> slot;
    return slot;
}

} // namespace

MainWindowContact& CurrentMainWindowContact() {
    return Slot().Get();
}

void SetMainWindowContact(MainWindowContact* contact) {
    Slot().Install(contact);
}

} // namespace qelvar
