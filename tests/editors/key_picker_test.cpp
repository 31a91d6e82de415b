// The key list of the single-key page: every key the keyboard can be told to send, found by
// typing part of its name.
#include "composite_fixture.h"

#include "editors/key_picker.h"
#include "model/key_conversions.h"

#include <QListWidget>

#include <set>

namespace qelvar {
namespace {

TEST(KeyPickerTest, ListsEveryKeyTheKeyboardCanSendAndNothingElse) {
    const std::vector<PickableKey> keys = PickableKeys(0);
    std::set<KeyCode> codes;
    for (const PickableKey& key : keys) {
        EXPECT_TRUE(codes.insert(key.code).second) << std::hex << key.code;
        // A keyboard usage (modifiers included): the key map can hold it.
        const KeyUsage usage = UsageOf(key.code);
        EXPECT_EQ(usage.pageKind, kPageKeyboard) << key.name;
        EXPECT_NE(usage.usage, 0) << key.name;
        EXPECT_FALSE(key.name.empty());
    }
    for (const KeyButton& button : KeyButtonTable)
        EXPECT_TRUE(codes.count(button.keyCode)) << std::hex << button.keyCode;
    for (KeyCode international : {0x070, 0x071, 0x072, 0x079, 0x07B, 0x07D, 0x07E})
        EXPECT_TRUE(codes.count(international)) << std::hex << international;
    for (KeyCode other : {0x171, 0x161, 0x120, 0x15E, 0x064}) // mouse, media, power, F13
        EXPECT_FALSE(codes.count(other)) << std::hex << other;
}

TEST(KeyPickerTest, TypingNarrowsTheListAndSelectsItsFirstKey) {
    test::EnsureApplication();
    KeyPickerDialog picker(0, nullptr);
    picker.SetFilter(QStringLiteral("NUM 1"));
    EXPECT_EQ(picker.Selected(), 0x04F);
    int shown = 0;
    for (int i = 0; i < picker.List()->count(); ++i)
        if (!picker.List()->item(i)->isHidden()) {
            ++shown;
            EXPECT_TRUE(picker.List()->item(i)->text().contains("Num 1", Qt::CaseInsensitive));
        }
    EXPECT_EQ(shown, 1);
    picker.SetFilter(QStringLiteral("no such key"));
    EXPECT_EQ(picker.Selected(), kNoKey);
}

} // namespace
} // namespace qelvar
