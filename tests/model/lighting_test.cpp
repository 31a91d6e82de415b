/*
 * Runs LightingModel and LightingWriter against a virtual keyboard and checks both the commands
 * that arrive and the state they leave behind. Writes travel in groups, opened by command 1 and
 * closed by command 2, and Load brings the keyboard's content back into the model. The model's
 * current profile picks the record written, at 42 bytes per profile, which is why several tests
 * set it first.
 */
#include "model/lighting.h"

#include "device/command_protocol.h"
#include "device/device_state.h"
#include "support/virtual_keyboard_fixture.h"

#include <gtest/gtest.h>

namespace qelvar {
namespace {

class LightingTest : public test::VirtualKeyboardTest {
protected:
    void SetUp() override {
        VirtualKeyboardTest::SetUp();
        kb_ = AddKeyboard();
        Connect();
    }
    // Commands received, as (command, length, offset).
    std::vector<std::array<int, 3>> Commands() const {
        std::vector<std::array<int, 3>> out;
        // The offset arrives low byte first: 842, the Fn key's place in profile 1's colours, comes
        // as 0x4A, 0x03 and becomes 0x4A | 0x300.
        for (const auto& r : kb_->ReceivedReports())
            out.push_back({r[3], r[4], r[5] | r[6] << 8});
        return out;
    }
    std::shared_ptr<VirtualKeyboard> kb_;
    LightingModel model_;
    // Members are built in declaration order, so model_ has to stay above the writer that is built
    // on it.
    LightingWriter writer_{model_};
};

TEST_F(LightingTest, LoadReadsStateAndRecordsInOneFrameAndDecodesTheCurrentOne) {
    auto lighting = kb_->LightingArea();
    lighting[42 + 15] = 9; // profile 1's report rate out of range
    lighting[42 + 5] = 10, lighting[42 + 6] = 20, lighting[42 + 7] = 30;
    // Write the area back through the protocol, as the panel would.
    model_.currentProfile = 1;
    ASSERT_EQ(writer_.WriteField(FIELD_REPORT_RATE, lighting[42 + 15]), 1);
    ASSERT_EQ(writer_.WriteFields({{FIELD_COLOUR, {10, 20, 30}}}), 1);
    kb_->ClearReceived();

    ASSERT_EQ(writer_.Load(), 0);
    auto cmds = Commands();
    // The state read stands alone ahead of the group. The read at 42 fetches profile 1's record,
    // and its 56 bytes reach 14 bytes past 84, where the next record starts.
    ASSERT_EQ(cmds.size(), 6u);
    EXPECT_EQ(cmds[0][0], 3);
    EXPECT_EQ(cmds[1][0], 1);
    EXPECT_EQ((std::array<int, 3>{5, 56, 42}), cmds[3]);
    EXPECT_EQ(cmds[5][0], 2);
    EXPECT_EQ(model_.fields.reportRate, 3);
    EXPECT_EQ(model_.fields.colourShown, MakeColour(10, 20, 30));
    EXPECT_EQ(model_.SupportedModes().size(), 19u);
    EXPECT_TRUE(model_.SupportsUserModes());
}

TEST_F(LightingTest, EveryProfilesRecordLoadsAndDecodes) {
    for (int p = 0; p < 3; ++p) {
        SCOPED_TRACE(p);
        model_.currentProfile = p;
        const uint8_t mode = uint8_t(10 + p);
        ASSERT_EQ(writer_.WriteFields({{FIELD_MODE, {mode}}, {FIELD_COLOUR2, {1, 2, 3}}}), 1);
        ASSERT_EQ(writer_.Load(), 0);
        EXPECT_TRUE(model_.recordLoaded[size_t(p)]);
        EXPECT_EQ(model_.fields.mode, mode);
        EXPECT_EQ(model_.fields.colour2, MakeColour(1, 2, 3));
    }
}

TEST_F(LightingTest, FieldWritesGoToTheCurrentProfilesRecordOnly) {
    model_.currentProfile = 2;
    ASSERT_EQ(writer_.WriteFields({{FIELD_MULTICOLOUR, {0}}, {FIELD_COLOUR, {1, 2, 3}}}), 1);
    ASSERT_EQ(writer_.WriteField(FIELD_BRIGHTNESS, 5), 1);
    auto cmds = Commands();
    ASSERT_EQ(cmds.size(), 7u); // begin, two fields, end; begin, field, end
    EXPECT_EQ((std::array<int, 3>{6, 1, 84 + 4}), cmds[1]);
    EXPECT_EQ((std::array<int, 3>{6, 3, 84 + 5}), cmds[2]);
    EXPECT_EQ((std::array<int, 3>{6, 1, 84 + 1}), cmds[5]);
    auto area = kb_->LightingArea();
    EXPECT_EQ(area[84 + 1], 5);
    EXPECT_EQ(area[84 + 5], 1);
    EXPECT_EQ(area[1], 4); // profile 0 untouched

    ASSERT_EQ(writer_.WriteReset(), 1);
    area = kb_->LightingArea();
    EXPECT_TRUE(
        std::equal(kLightingResetRecord.begin(), kLightingResetRecord.end(), area.begin() + 84));
}

TEST_F(LightingTest, KeyColoursGoInEightPiecesAndGKeysShareOnePosition) {
    model_.currentProfile = 1;
    model_.keyColours.Set(1, kExtraKeysColourPosition, MakeColour(1, 2, 3));
    ASSERT_EQ(writer_.SendKeyColourTable(), 1);
    auto cmds = Commands();
    // Begin, eight pieces and end. The pieces cover 8 * 54 = 432 bytes from 512, where profile 1's
    // table begins.
    ASSERT_EQ(cmds.size(), 10u);
    for (int n = 0; n < 8; ++n)
        EXPECT_EQ((std::array<int, 3>{17, 54, 512 + n * 54}), cmds[size_t(n) + 1]);
    // Three bytes per colour put the shared position at 375 / 3 = 125, at the end of the seventh
    // piece (324 to 377).
    EXPECT_EQ(kb_->KeyColours()[512 + 375], 1);

    kb_->ClearReceived();
    ASSERT_EQ(writer_.SendKeyColour(kFnColourPosition, MakeColour(9, 9, 9)), 1);
    EXPECT_EQ((std::array<int, 3>{17, 3, 512 + 330}), Commands()[1]);
}

TEST_F(LightingTest, ActiveProfileIsCachedAndFailedWritesForgetIt) {
    EXPECT_EQ(GetActiveProfile(), 0);
    kb_->ClearReceived();
    EXPECT_EQ(GetActiveProfile(), 0);
    EXPECT_TRUE(Commands().empty()); // cached

    // A negative profile is turned down before the keyboard is asked, so no command is added.
    SetActiveProfile(-1);
    EXPECT_TRUE(Commands().empty());
    // The block goes back as it was read, only the active profile changed, in its own group.
    kb_->SetSupportedModes({3, 1, 4});
    auto block = kb_->StateBlock();
    SetActiveProfile(2);
    block[10] = 2;
    EXPECT_EQ(kb_->StateBlock(), block);
    EXPECT_EQ(Device().cachedActiveProfile.load(), 2);
    EXPECT_EQ(kb_->ProtocolErrors(), 0u);

    // The read passes, then the beginning, the write or the end of the group is refused.
    for (int refused : {2, 3, 4}) {
        SCOPED_TRACE(refused);
        Device().cachedActiveProfile = 2;
        kb_->RejectCommand(refused);
        SetActiveProfile(1);
        // After a failure the keyboard's profile is uncertain, so the cache goes to -1 and the
        // next GetActiveProfile asks the keyboard.
        EXPECT_EQ(Device().cachedActiveProfile.load(), -1);
        // With only the end refused, the write before it has already taken effect and 1 is read
        // back; refused earlier, the keyboard still holds 2.
        EXPECT_EQ(GetActiveProfile(), refused == 4 ? 1 : 2);
        SetActiveProfile(2);
    }
}

TEST_F(LightingTest, EmptyModeListAndAFailedStateRead) {
    kb_->SetSupportedModes({});
    ASSERT_EQ(writer_.Load(), 0);
    EXPECT_TRUE(model_.SupportedModes().empty());
    EXPECT_FALSE(model_.SupportsUserModes());

    kb_->SetSupportedModes({1, 20});
    ASSERT_EQ(writer_.Load(), 0);
    // Modes 1 and 20 have just been loaded; a failed Load must drop them, not leave the previous
    // list standing.
    kb_->Unplug();
    EXPECT_EQ(writer_.Load(), -1);
    EXPECT_TRUE(model_.SupportedModes().empty());
}

TEST_F(LightingTest, AWriteTheKeyboardRefusesIsReportedAndNotMirrored) {
    ASSERT_EQ(writer_.Load(), 0);
    const uint8_t before = model_.records[0].brightness;
    kb_->RejectCommand(2); // begin passes, the field write is refused
    EXPECT_EQ(writer_.WriteField(FIELD_BRIGHTNESS, uint8_t(before + 1)), ERR_DEVICE_REJECTED);
    EXPECT_EQ(model_.records[0].brightness, before);
    EXPECT_EQ(kb_->LightingArea()[1], before);

    // A group whose beginning is refused was never opened: nothing follows it.
    kb_->ClearReceived();
    kb_->RejectCommand(1);
    EXPECT_EQ(writer_.SendKeyColour(3, kRed), ERR_DEVICE_REJECTED);
    auto cmds = Commands();
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0][0], 1);
    // A refused end is a failure too.
    kb_->RejectCommand(3);
    // The refusal is counted from the RejectCommand call: begin and field pass, and the third
    // command, the end, is refused.
    EXPECT_EQ(writer_.WriteField(FIELD_SPEED, 1), ERR_DEVICE_REJECTED);
}

TEST(LightingModelTest, TheStoredLightingViewSetsTheViewAtAnArrivalAndOnlyOnItOtherwise) {
    struct Case {
        bool viewBefore, stored, arrival, viewAfter;
    } cases[] = {{true, false, true, false},
                 {false, true, true, true},
                 {true, false, false, true},
                 {false, true, false, true},
                 {false, false, false, false}};
    // On arrival the stored value wins, otherwise the view stays: the first row goes from true to
    // false, the third keeps true although false is stored.
    for (const Case& c : cases) {
        LightingModel model;
        model.lightingView = c.viewBefore;
        model.TakeLightingViewSetting(c.stored, c.arrival);
        EXPECT_EQ(model.lightingView, c.viewAfter) << c.viewBefore << c.stored << c.arrival;
    }
}

} // namespace
} // namespace qelvar
