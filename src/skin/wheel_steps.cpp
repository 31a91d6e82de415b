#include "skin/wheel_steps.h"

namespace qelvar {

int WheelSteps::Add(int delta) {
    if ((delta > 0 && pending_ < 0) || (delta < 0 && pending_ > 0))
        pending_ = 0;
    pending_ += delta;
    const int64_t steps = pending_ / kUnitsPerStep; // toward zero: the rest keeps its sign
    pending_ -= steps * kUnitsPerStep;
    return int(steps);
}

} // namespace qelvar
