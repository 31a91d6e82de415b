// Files of the other model: keys land by identity, keys the target keyboard does not have are
// listed before anything is written and left at their defaults.
#include "profiles/model_fit.h"

#include "arrived_keyboard_fixture.h"
#include "device/command_protocol.h"
#include "device/device_state.h"
#include "device/keyboard_discovery.h"
#include "model/key_conversions.h"
#include "platform/paths.h"
#include "profiles/config_transfer.h"
#include "profiles/profile_file.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"
#include "virtualkb/virtual_keyboard.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace qelvar {
namespace {

constexpr uint16_t kA = 0x01E, kB = 0x030, kIsoKey = 0x056, kMute = 0x120;
// Places in the keyboard's key map, which holds three bytes for each key. Position 64 therefore
// starts at byte 192.
constexpr size_t kIsoKeyPosition = 85, kAPosition = 64, kG3Position = 19;

// Builds a file with one entry in each profile. The first two are on keys the tests expect to
// land; otherKey chooses whether the third is on a key the target has.
ProfileImage FileWith(uint16_t otherKey) {
    ProfileImage image;
    image.MakeEmpty();
    image.Slot(0, KeyCodeToIndex(kA)) = {ASSIGN_KEY, 0, kB, 0, 0};
    image.Slot(1, kExtraKeySlotFirst + 2) = {ASSIGN_DISABLED, 0x303, 0, 0, 0}; // G3
    image.Slot(2, KeyCodeToIndex(otherKey)) = {ASSIGN_MEDIA, 0, 3, 0, 0};
    return image;
}

TEST(ModelFitTest, OnlyKeysTheTargetDoesNotHaveAreListedAndCleared) {
    // A target without the ISO key beside left Shift, which the source model has.
    std::vector<uint8_t> target = BuildFactoryKeyMap(VirtualKeyboardConfig::Model128());
    // Three zero bytes at position 85, bytes 255 to 257, are how a factory map shows that there is
    // no key there.
    std::fill_n(target.begin() + kIsoKeyPosition * 3, 3, 0);
    ProfileImage image = FileWith(kIsoKey);
    // This entry must not be listed either, so the count of one below covers it too.
    image.Slot(1, kExtraKeySlotSecond) = {ASSIGN_DISABLED, 0x1301, 0, 0, 0}; // never written

    const std::vector<UnheldKey> unheld = KeysNotHeld(image, target.data(), 128);
    ASSERT_EQ(unheld.size(), 1u);
    EXPECT_EQ(unheld[0].profile, 2u);
    EXPECT_EQ(unheld[0].slot, KeyCodeToIndex(kIsoKey));
    // The text counts profiles from 1, so index 2 reads as profile 3.
    EXPECT_EQ(UnheldKeysText(unheld),
              "\n  profile 3, " + unheld[0].key + ": " + unheld[0].function);

    // Only the listed slots are reset. The entry of key A stays, and a second search then finds
    // nothing.
    LeaveAtDefault(image, unheld);
    EXPECT_EQ(image.Slot(2, KeyCodeToIndex(kIsoKey)).type, ASSIGN_DEFAULT);
    EXPECT_EQ(image.Slot(0, KeyCodeToIndex(kA)).value, kB);
    EXPECT_TRUE(KeysNotHeld(image, target.data(), 128).empty());
}

class CrossModelImportTest : public test::ArrivedKeyboardTest {
protected:
    void Start(const VirtualKeyboardConfig& model) { ASSERT_NO_FATAL_FAILURE(Arrive(model)); }
    test::TempDir dir_;
};

TEST_F(CrossModelImportTest, AFileOfTheLargerModelAsksAboutItsExtraKeyAndLandsByIdentity) {
    Start(VirtualKeyboardConfig::Model126());
    ProfileImage file = FileWith(kMute);
    ASSERT_TRUE(SaveProfileFile(dir_.File("128.fwc"), file, false));
    // The refusal comes first, while the keyboard is untouched. The checks after the loop then see
    // the result of the accepted import.
    for (bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        // Drops what the arrival and the earlier pass sent, so an empty list after a refusal means
        // that this import wrote nothing.
        kb_->ClearReceived();
        test::RecordingPrompts prompts(yes);
        EXPECT_EQ(ImportProfileFile(dir_.File("128.fwc")), yes);
        ASSERT_FALSE(prompts.questions.empty());
        EXPECT_NE(prompts.questions[0].find("profile 3, Mute: media"), std::string::npos)
            << prompts.questions[0];
        if (!yes) { // asked before anything was written
            EXPECT_TRUE(kb_->ReceivedReports().empty());
        }
    }
    // The last byte of the key's entry, 64 * 3 + 2 = 194, holds the HID usage sent, and 0x05 is
    // that of B.
    EXPECT_EQ(kb_->KeyMap(0)[kAPosition * 3 + 2], 0x05); // A sends B
    EXPECT_EQ(kb_->KeyMap(1)[kG3Position * 3], 0);       // G3 disabled
    // The profile image is shared, so it is read under its lock.
    std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
    EXPECT_EQ(TheProfileImage().Slot(2, KeyCodeToIndex(kMute)).type, ASSIGN_DEFAULT);
}

TEST_F(CrossModelImportTest, AFileOfTheSmallerModelImportsWhole) {
    Start(VirtualKeyboardConfig::Model128());
    // Key B is on both models, so no key is left out and no question is expected.
    ProfileImage file = FileWith(kB);
    ASSERT_TRUE(SaveProfileFile(dir_.File("126.fwc"), file, false));
    test::RecordingPrompts prompts;
    ASSERT_TRUE(ImportProfileFile(dir_.File("126.fwc")));
    EXPECT_TRUE(prompts.questions.empty());
    EXPECT_EQ(kb_->KeyMap(0)[kAPosition * 3 + 2], 0x05);
    EXPECT_EQ(kb_->KeyMap(0).size(), 512u);
    // Reads the configuration back from the keyboard into a fresh image, so the last checks rest
    // on what was stored there and not on the file or the program's own copy.
    ProfileImage back;
    ASSERT_TRUE(ReadDeviceConfiguration(back));
    EXPECT_EQ(back.Slot(2, KeyCodeToIndex(kB)).type, ASSIGN_MEDIA);
    EXPECT_EQ(back.Slot(1, kExtraKeySlotFirst + 2).type, ASSIGN_DISABLED);
}

} // namespace
} // namespace qelvar
