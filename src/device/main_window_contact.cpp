#include "device/main_window_contact.h"

#include <atomic>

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

std::atomic<MainWindowContact*> g_contact{nullptr};

} // namespace

MainWindowContact& CurrentMainWindowContact() {
    static SilentContact silent;
    MainWindowContact* c = g_contact.load(std::memory_order_acquire);
    return c ? *c : silent;
}

void SetMainWindowContact(MainWindowContact* contact) {
    g_contact.store(contact, std::memory_order_release);
}

} // namespace qelvar
