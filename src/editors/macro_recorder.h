// Macro recording without widgets (the recording half of the macro page): while it runs,
// every key press and release the dialog receives becomes a row of the action list, after the
// selected row, with the pause measured since the previous event on a millisecond clock.
#pragma once

#include "editors/key_capture.h"

#include <cstdint>
#include <set>

namespace qelvar {

class ActionList;

// Milliseconds from any fixed point; never goes back.
class MillisecondClock {
public:
    virtual ~MillisecondClock() = default;
    virtual uint64_t NowMs() const = 0;
};

// The system's monotonic clock.
class SteadyMillisecondClock final : public MillisecondClock {
public:
    uint64_t NowMs() const override;
};

// The pause every recorded row gets while measured pauses are not kept.
inline constexpr uint32_t kUnmeasuredPauseMs = 50;
// The pause before the press put in front of a key that reports only its release.
inline constexpr uint32_t kReleaseOnlyPressPauseMs = 2;

class MacroRecorder {
public:
    MacroRecorder(ActionList& rows, const MillisecondClock& clock) : rows_(rows), clock_(clock) {}

    // Pauses are measured from now on.
    void Start();
    void Stop();
    bool Running() const { return running_; }
    // Whether rows keep the measured pauses (at most MACRO_MAX_DELAY_MS) or get
    // kUnmeasuredPauseMs each.
    void SetMeasuredPauses(bool measured) { measured_ = measured; }
    bool MeasuredPauses() const { return measured_; }

    struct Outcome {
        bool taken = false;       // false: the event goes on to the desktop
        bool rowsChanged = false; // rows were added (or a repeat's release taken back)
    };
    // One key event. Keys without a KeyCode and the media keys are not taken; every other key
    // is taken (nothing reaches the dialog or the desktop), and recorded unless it is a
    // repeated press of a held key. A release followed by a press of the same key at the same
    // time is a repeat too, even when the platform did not say so: the release is taken back.
    // A key that reports only its release (Print Screen and its kin on some desktops) gets a
    // press in front of its release.
    Outcome Feed(const KeyEventData& event);

private:
    int Add(KeyCode key, uint16_t state, uint64_t pause);
    bool TakesBackRepeatRelease(KeyCode key, const KeyEventData& event);

    ActionList& rows_;
    const MillisecondClock& clock_;
    bool running_ = false;
    bool measured_ = false;
    uint64_t lastTick_ = 0;
    std::set<KeyCode> held_;
    // The release recorded last, while no other event has followed it.
    struct LastRelease {
        KeyCode key = kNoKey;
        uint64_t timestamp = 0;
        int row = -1;
        uint64_t tickBefore = 0;
    };
    LastRelease lastRelease_;
};

} // namespace qelvar
