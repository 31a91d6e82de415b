/*
 * Gives the core one current view through View(): the one installed by SetConfigurationView, or a
 * headless one whose Apply calls ApplyPendingChanges directly.
 */
#include "profiles/configuration_view.h"

#include "platform/installable.h"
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
    // Atomic, so threads can read and set the flag without a lock.
    std::atomic<bool> pending_{false};
};

Installable<ConfigurationView, HeadlessView>& Slot() {
    static Installable<ConfigurationView, HeadlessView> slot;
    return slot;
}

} // namespace

ConfigurationView& View() {
    return Slot().Get();
}

void SetConfigurationView(ConfigurationView* view) {
    Slot().Install(view);
}

} // namespace qelvar
