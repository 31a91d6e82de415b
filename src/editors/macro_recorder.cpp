#include "editors/macro_recorder.h"

#include "editors/action_list.h"

#include <algorithm>
#include <chrono>

namespace qelvar {
namespace {

// Sys Req, the two Korean keys and Print Screen: some keyboards and desktops report only
// their release.
constexpr KeyCode kReleaseOnlyKeys[] = {0x054, 0x071, 0x072, 0x137};

bool ReportsOnlyRelease(KeyCode key) {
    return std::find(std::begin(kReleaseOnlyKeys), std::end(kReleaseOnlyKeys), key) !=
           std::end(kReleaseOnlyKeys);
}

} // namespace

uint64_t SteadyMillisecondClock::NowMs() const {
    return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count());
}

void MacroRecorder::Start() {
    running_ = true;
    lastTick_ = clock_.NowMs();
    held_.clear();
}

void MacroRecorder::Stop() {
    running_ = false;
    held_.clear();
}

int MacroRecorder::Add(KeyCode key, uint16_t state, uint64_t pause) {
    const uint32_t stored =
        measured_ ? uint32_t(std::min<uint64_t>(pause, MACRO_MAX_DELAY_MS)) : kUnmeasuredPauseMs;
    return rows_.AddRecorded(key, state, stored) >= 0 ? 1 : 0;
}

MacroRecorder::Outcome MacroRecorder::Feed(const KeyEventData& event) {
    Outcome outcome;
    const KeyCode key = TranslateKeyEvent(event);
    if (!running_ || !TakenWhileGrabbed(key))
        return outcome;
    outcome.taken = true;
    if (event.autoRepeat)
        return outcome;
    const uint64_t now = clock_.NowMs();
    if (event.transition == KeyTransition::Press) {
        if (!held_.insert(key).second)
            return outcome; // a repeat the platform did not mark as one
        outcome.rowsAdded += Add(key, kActionPress, now - lastTick_);
    } else {
        if (held_.erase(key) == 0 && ReportsOnlyRelease(key))
            outcome.rowsAdded += Add(key, kActionPress, kReleaseOnlyPressPauseMs);
        outcome.rowsAdded += Add(key, kActionRelease, now - lastTick_);
    }
    lastTick_ = now;
    return outcome;
}

} // namespace qelvar
