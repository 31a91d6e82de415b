/*
 * Turns the key events of a running recording into press and release rows of an action list, each
 * with a pause. Start opens a recording, Feed handles one event at a time, and Stop ends it.
 * Between events the recorder remembers the tick that pauses count from, the keys held down and
 * the last release, which together separate real keystrokes from repeats.
 */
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
    lastRelease_ = {};
}

void MacroRecorder::Stop() {
    running_ = false;
    held_.clear();
    lastRelease_ = {};
}

int MacroRecorder::Add(KeyCode key, uint16_t state, uint64_t pause) {
    // The cap is applied in 64 bits, before the narrowing cast, so a very long pause cannot wrap
    // to a small one.
    const uint32_t stored =
        measured_ ? uint32_t(std::min<uint64_t>(pause, MACRO_MAX_DELAY_MS)) : kUnmeasuredPauseMs;
    return rows_.AddRecorded(key, state, stored);
}

bool MacroRecorder::TakesBackRepeatRelease(KeyCode key, const KeyEventData& event) {
    const LastRelease last = lastRelease_;
    lastRelease_ = {};
    if (event.transition != KeyTransition::Press || last.row < 0 || last.key != key ||
        event.timestamp == 0 || event.timestamp != last.timestamp)
        return false;
    rows_.TakeBackRecorded(last.row);
    // The tick goes back too, so the hold stays whole: press at 1000, false release at 1400, real
    // release at 1430 stores a pause of 430, not 30.
    lastTick_ = last.tickBefore;
    held_.insert(key);
    return true;
}

MacroRecorder::Outcome MacroRecorder::Feed(const KeyEventData& event) {
    Outcome outcome;
    const KeyCode key = TranslateKeyEvent(event);
    if (!running_ || !TakenWhileGrabbed(key))
        return outcome;
    outcome.taken = true;
    if (event.autoRepeat)
        return outcome;
    if (TakesBackRepeatRelease(key, event)) {
        outcome.rowsChanged = true;
        return outcome;
    }
    const uint64_t now = clock_.NowMs();
    if (event.transition == KeyTransition::Press) {
        // Returning before lastTick_ moves keeps the pause counting from the first press.
        if (!held_.insert(key).second)
            return outcome; // a repeat the platform did not mark as one
        outcome.rowsChanged = Add(key, kActionPress, now - lastTick_) >= 0;
    } else {
        // A key seen going down is in held_, so its press is not added twice.
        if (held_.erase(key) == 0 && ReportsOnlyRelease(key))
            outcome.rowsChanged = Add(key, kActionPress, kReleaseOnlyPressPauseMs) >= 0;
        const int row = Add(key, kActionRelease, now - lastTick_);
        if (row >= 0) {
            outcome.rowsChanged = true;
            lastRelease_ = {key, event.timestamp, row, lastTick_};
        }
    }
    lastTick_ = now;
    return outcome;
}

} // namespace qelvar
