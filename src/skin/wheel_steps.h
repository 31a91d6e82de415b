// Turns wheel deltas into whole steps. A mouse wheel sends 120 units per notch; a
// high-resolution wheel or a touchpad sends many smaller deltas. They add up, and every full
// 120 units in one direction make one step; a turn the other way starts afresh.
#pragma once

#include <cstdint>

namespace qelvar {

class WheelSteps {
public:
    static constexpr int kUnitsPerStep = 120;

    // Adds a delta (positive: away from the user) and returns the whole steps it completes,
    // signed like the delta; the rest is kept for the next delta.
    int Add(int delta);
    // Drops a partial step (the pointer left the control).
    void Reset() { pending_ = 0; }
    int Pending() const { return int(pending_); }

private:
    int64_t pending_ = 0;
};

} // namespace qelvar
