// Recording key events into the rows of a macro on a clock the test sets.
#include "editors/action_list.h"
#include "editors/macro_recorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qelvar {
namespace {

// Feeds scripted key events to a MacroRecorder and compares the rows it leaves in an ActionList.
// Record empties the list, sets the pause mode and the clock, calls Start and then passes the
// events on one by one. Feed moves the clock to an event's time before handing the event over, so
// a measured pause is the difference between two event times. A row holds the pause after it, a
// key code and 0 for a press or 1 for a release.
class FakeClock final : public MillisecondClock {
public:
    uint64_t NowMs() const override { return now; }
    uint64_t now = 5000;
};

// Evdev codes of the keys used.
constexpr uint32_t kA = 30, kB = 48, kPrint = 99, kLeftSuper = 125, kMute = 113;
// For A and B the code equals the evdev number (30 is 0x01E), but Print Screen (99) and left Super
// (125) have unrelated codes with the 0x100 bit set.
constexpr uint16_t kCodeA = 0x01E, kCodeB = 0x030, kCodePrint = 0x137, kCodeLeftSuper = 0x15B;

struct Event {
    uint64_t at; // ms after the start
    uint32_t evdev;
    KeyTransition transition;
    bool autoRepeat = false;
    uint64_t timestamp = 0; // the window system's time, when it gives one
};
constexpr KeyTransition kDown = KeyTransition::Press;
constexpr KeyTransition kUp = KeyTransition::Release;

class MacroRecorderTest : public ::testing::Test {
protected:
    MacroRecorder::Outcome Feed(const Event& e) {
        clock_.now = start_ + e.at;
        KeyEventData data;
        // XKB key codes are the evdev code plus 8, so A arrives as 38.
        data.nativeScanCode = e.evdev + 8;
        data.transition = e.transition;
        data.autoRepeat = e.autoRepeat;
        data.timestamp = e.timestamp;
        return recorder_.Feed(data);
    }
    std::vector<MacroAction> Record(bool measured, const std::vector<Event>& events) {
        // The cases share one fixture, so rows left by the case before must go first.
        rows_.Load({});
        recorder_.SetMeasuredPauses(measured);
        clock_.now = start_;
        recorder_.Start();
        for (const Event& e : events)
            Feed(e);
        return rows_.Rows();
    }

    FakeClock clock_;
    uint64_t start_ = 5000;
    ActionList rows_;
    // Declared after rows_ and clock_ because it is constructed from them and members are
    // initialised in declaration order.
    MacroRecorder recorder_{rows_, clock_};
};

TEST_F(MacroRecorderTest, EachPressAndReleaseBecomesARowWithThePauseAfterIt) {
    const struct {
        const char* what;
        bool measured;
        std::vector<Event> events;
        // With measured pauses, events at 0, 120 and 300 give pauses of 120, 180 and 0. Where
        // repeats carry no flag, a release and press with the same timestamp (90900) are dropped
        // as a repeat, while 91000 and 91001 differ and count as a real release and press.
        std::vector<MacroAction> rows;
    } cases[] = {
        {"measured pauses",
         true,
         {{0, kA, kDown}, {120, kA, kUp}, {300, kB, kDown}},
         {{120, kCodeA, 0}, {180, kCodeA, 1}, {0, kCodeB, 0}}},
        {"pauses not kept",
         false,
         {{0, kA, kDown}, {120, kA, kUp}, {300, kB, kDown}},
         {{50, kCodeA, 0}, {50, kCodeA, 1}, {0, kCodeB, 0}}},
        {"a held key repeats",
         true,
         {{0, kA, kDown},
          {500, kA, kDown, true},
          {530, kA, kUp, true},
          {530, kA, kDown, true},
          {560, kA, kDown},
          {700, kA, kUp}},
         {{700, kCodeA, 0}, {0, kCodeA, 1}}},
        {"a held key repeats without saying so",
         true,
         {{0, kB, kDown, false, 90000},
          {500, kA, kDown, false, 90500},
          {900, kA, kUp, false, 90900},
          {900, kA, kDown, false, 90900},
          {940, kA, kUp, false, 90940},
          {940, kA, kDown, false, 90940},
          {1000, kA, kUp, false, 91000},
          {1001, kA, kDown, false, 91001}},
         {{500, kCodeB, 0}, {500, kCodeA, 0}, {1, kCodeA, 1}, {0, kCodeA, 0}}},
        {"Print Screen reported at its release only",
         true,
         {{0, kA, kDown}, {100, kPrint, kUp}},
         {{2, kCodeA, 0}, {100, kCodePrint, 0}, {0, kCodePrint, 1}}},
        {"Print Screen reported at both",
         true,
         {{40, kPrint, kDown}, {90, kPrint, kUp}},
         {{50, kCodePrint, 0}, {0, kCodePrint, 1}}},
        {"a media key is left to the desktop",
         true,
         {{0, kA, kDown}, {10, kMute, kDown}, {20, kMute, kUp}, {30, kA, kUp}},
         {{30, kCodeA, 0}, {0, kCodeA, 1}}},
        {"the Super key",
         true,
         {{0, kLeftSuper, kDown}, {70, kLeftSuper, kUp}},
         {{70, kCodeLeftSuper, 0}, {0, kCodeLeftSuper, 1}}},
        {"a 50 second wait",
         true,
         {{0, kA, kDown}, {50000, kA, kUp}},
         {{40000, kCodeA, 0}, {0, kCodeA, 1}}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Record(c.measured, c.events), c.rows) << c.what;
}

TEST_F(MacroRecorderTest, WhatIsTakenFromTheDesktop) {
    recorder_.Start();
    EXPECT_TRUE(Feed({0, kA, kDown}).taken);
    EXPECT_FALSE(Feed({0, kA, kDown, true}).rowsChanged);
    EXPECT_TRUE(Feed({0, kA, kDown, true}).taken); // a repeat is swallowed, not recorded
    EXPECT_FALSE(Feed({0, kMute, kDown}).taken);
    EXPECT_FALSE(Feed({0, 85, kDown}).taken); // a key without a KeyCode
    EXPECT_TRUE(Feed({0, kPrint, kUp}).rowsChanged);
    recorder_.Stop();
    EXPECT_FALSE(Feed({0, kB, kDown}).taken);
    // The press of A makes one row and the lone release of Print Screen makes two, a press and a
    // release.
    EXPECT_EQ(rows_.Size(), 3u);
}

TEST_F(MacroRecorderTest, RowsGoAfterTheSelectedRow) {
    rows_.Load({{300, 0x010, kActionPress}, {400, 0x011, kActionPress}});
    rows_.Select(0);
    recorder_.SetMeasuredPauses(true);
    clock_.now = start_;
    recorder_.Start();
    Feed({30, kA, kDown});
    Feed({50, kA, kUp});
    // The selected row's pause becomes 30, the time from Start to the first key. Its old 300 moves
    // to the last recorded row, so the pause before the row that follows is kept.
    EXPECT_EQ(rows_.Rows(),
              (std::vector<MacroAction>{
                  {30, 0x010, 0}, {20, kCodeA, 0}, {300, kCodeA, 1}, {400, 0x011, 0}}));
    EXPECT_EQ(rows_.Selected(), 2);
}

} // namespace
} // namespace qelvar
