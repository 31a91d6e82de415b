#include "profiles/configuration_view.h"

#include "profiles/config_transfer.h"

#include <atomic>

namespace qelvar {
namespace {

class HeadlessView final : public ConfigurationView {
public:
    bool ChangesPending() const override { return pending_; }
    void SetChangesPending(bool pending) override { pending_ = pending; }
    void RunApply() override { ApplyPendingChanges(); }

private:
    std::atomic<bool> pending_{false};
};

std::atomic<ConfigurationView*> g_view{nullptr};

} // namespace

ConfigurationView& View() {
    static HeadlessView headless;
    ConfigurationView* v = g_view.load(std::memory_order_acquire);
    return v ? *v : headless;
}

void SetConfigurationView(ConfigurationView* view) {
    g_view.store(view, std::memory_order_release);
}

} // namespace qelvar
