/*
 * Applies the stored lighting-view setting and guards the flags of keys painted with the base
 * colour.
 */
#include "model/lighting_model.h"

namespace qelvar {

void LightingModel::TakeLightingViewSetting(bool storedOn, bool fullReload) {
    if (fullReload)
        lightingView = storedOn;
    else if (storedOn)
        lightingView = true;
}

bool LightingModel::BaseFlag(int profile, int key) const {
    // Only the key needs a check, because ProfileSlot turns a profile outside 0..2 into 0.
    if (key < 0 || key >= KeyColourTable::kKeySlots)
        return false;
    return baseFlags[ProfileSlot(profile)][size_t(key)];
}

void LightingModel::SetBaseFlag(int profile, int key, bool base) {
    if (key >= 0 && key < KeyColourTable::kKeySlots)
        baseFlags[ProfileSlot(profile)][size_t(key)] = base;
}

} // namespace qelvar
