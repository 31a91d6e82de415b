// Layout keys: parsing the values of a skin file and placing controls with the layout readers.
#include "skin_test_support.h"

#include "skin/layout_readers.h"
#include "skin/skin_layout_keys.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <optional>
#include <set>

namespace qelvar {
namespace {

using test::EnsureApplication;
using test::TempDir;

// Parsing is all or nothing: "5,6,7" does not keep its 5 and 6 but gives the whole unused key.
// Blanks are skipped before a number, not between a number and its comma, and whatever follows the
// fourth number is ignored.
TEST(LayoutKeyTest, ParsesValuesLikeTheSkinFilesAreRead) {
    const LayoutKey unused{1, 1, 1, 1};
    const struct {
        const char* value;
        LayoutKey expected;
    } cases[] = {
        {"12,34,56,78,anything", {12, 34, 56, 78}},
        {"1,1,80,20", {1, 1, 80, 20}},
        {"2,1,80,20", {2, 1, 80, 20}},
        {" 3, 4,\t5, 6", {3, 4, 5, 6}},
        {"-5,7,9,11", {-5, 7, 9, 11}},
        {"10,20,30,40x", {10, 20, 30, 40}},
        // Fewer than four numbers, or separators that are not commas right after a number:
        // the geometry of the default value.
        {"5,6,7", unused},
        {"", unused},
        {"a,b,c,d", unused},
        {"5 ,6,7,8", unused},
        {"5,6,,8", unused},
        // Numbers beyond any window are clamped instead of overflowing.
        {"99999999999,0,1,1", {32767, 0, 1, 1}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseLayoutKey(c.value), c.expected) << "value \"" << c.value << "\"";
    // The default value parses to the same unused geometry as malformed text, so a key that is
    // absent and one that is unreadable end up alike.
    EXPECT_EQ(ParseLayoutKey(kDefaultLayoutValue), unused);
}

TEST(LayoutKeyTest, MissingKeyOrFileReadsAsUnused) {
    TempDir dir;
    const std::string ini = dir.File("Skin.ini");
    ASSERT_TRUE(test::WriteText(ini, "[BUTTONINFO]\nCONTROL_OK=10,20,30,40\n"));
    // The parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(ReadLayoutKey(ini, kLayoutSection, "CONTROL_OK"), (LayoutKey{10, 20, 30, 40}));
    EXPECT_TRUE(ReadLayoutKey(ini, kLayoutSection, "CONTROL_CANCEL").IsUnused());
    EXPECT_TRUE(ReadLayoutKey(dir.File("missing.ini"), kLayoutSection, "CONTROL_OK").IsUnused());
}

// Gives each test a skin file of its own, one picture set shared by all five button states, and a
// parent for the controls.
class LayoutReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        EnsureApplication();
        ini_ = dir_.File("Skin.ini");
        // UNUSED and USED differ only in x, 1 against 2, which isolates the position that disables
        // a button. PICTURE serves as a second key that supplies only a picture offset.
        ASSERT_TRUE(test::WriteText(ini_, "[BUTTONINFO]\n"
                                          "UNUSED=1,1,80,20\n"
                                          "USED=2,1,80,20\n"
                                          "ODD=12,34,56,78,anything\n"
                                          "PICTURE=200,100,5,5\n"));
        PictureSet set;
        set.Build(test::SolidImage(QSize(400, 300), qRgb(1, 2, 3)), QSize(400, 300));
        pictures_.emplace(ButtonPictures{set, set, set, set, set});
        parent_ = std::make_unique<QWidget>();
    }

    TempDir dir_;
    std::string ini_;
    // Pictures and widgets are made once the application exists.
    std::optional<ButtonPictures> pictures_;
    // Declared last, so the parent is destroyed before the pictures and the folder.
    std::unique_ptr<QWidget> parent_;
};

// Only the position decides: UNUSED has a real size of 80 by 20 and is still disabled, because x
// and y are both 1. It is placed all the same.
TEST_F(LayoutReaderTest, ImageButtonIsDisabledOnlyAtOneOne) {
    CPngButton unused(parent_.get()), used(parent_.get()), odd(parent_.get());
    LayoutImageButton(unused, ini_, kLayoutSection, "UNUSED", *pictures_);
    LayoutImageButton(used, ini_, kLayoutSection, "USED", *pictures_);
    LayoutImageButton(odd, ini_, kLayoutSection, "ODD", *pictures_);
    EXPECT_FALSE(unused.isEnabled());
    EXPECT_EQ(unused.geometry(), QRect(1, 1, 80, 20));
    EXPECT_TRUE(used.isEnabled());
    EXPECT_EQ(odd.geometry(), QRect(12, 34, 56, 78));
    // The picture offset equals the button's own position, so the button shows the part of a
    // window-sized picture that lies under it.
    EXPECT_EQ(odd.OffsetX(), 12);
    EXPECT_EQ(odd.OffsetY(), 34);

    // A missing key falls back to 1,1,1,1, so the button shrinks to one pixel and is disabled by
    // the same rule.
    CPngButton missing(parent_.get());
    LayoutImageButton(missing, ini_, kLayoutSection, "NOT_THERE", *pictures_);
    EXPECT_EQ(missing.geometry(), QRect(1, 1, 1, 1));
    EXPECT_FALSE(missing.isEnabled());
}

TEST_F(LayoutReaderTest, PlainPositionAndPictureKeyReaders) {
    QLabel plain(parent_.get());
    LayoutControl(plain, ini_, kLayoutSection, "ODD");
    EXPECT_EQ(plain.geometry(), QRect(12, 34, 56, 78));

    QLabel moved(parent_.get());
    moved.resize(40, 24);
    // Only x and y are taken from the key; the 56 by 78 in it is ignored and the control keeps its
    // 40 by 24.
    LayoutPosition(moved, ini_, kLayoutSection, "ODD");
    EXPECT_EQ(moved.geometry(), QRect(12, 34, 40, 24));

    CPngButton image(parent_.get());
    // The geometry comes from the first key and the picture offset from the second, whose 5,5 size
    // does not affect the button.
    LayoutImageControl(image, ini_, kLayoutSection, "ODD", "PICTURE", pictures_->normal);
    EXPECT_EQ(image.geometry(), QRect(12, 34, 56, 78));
    EXPECT_EQ(image.OffsetX(), 200);
    EXPECT_EQ(image.OffsetY(), 100);
}

TEST(SkinLayoutKeyTablesTest, KeyLayoutKeysUseTheKeyIndex) {
    EXPECT_EQ(KeyLayoutKey(0x01E), "KEY_01E");
    // For codes of 0x100 and up, the low byte plus 0x80 gives the index: 0x45 + 0x80 = 0xC5.
    // Without that, Num Lock would share KEY_045 with Pause.
    EXPECT_EQ(KeyLayoutKey(0x145), "KEY_0C5"); // Num Lock
    EXPECT_EQ(KeyLayoutKey(0x045), "KEY_045"); // Pause
    EXPECT_EQ(KeyLayoutKey(0x137), "KEY_0B7"); // Print Screen

    std::set<std::string> keys;
    for (const KeyButton& key : KeyButtonTable)
        keys.insert(KeyLayoutKey(key.keyCode));
    // The set drops repeats, so two keys mapped to one name would bring the count below 106.
    EXPECT_EQ(keys.size(), 106u) << "every key has a layout key of its own";

    for (const DialogLayout* layout : AllDialogLayouts()) {
        // A new set for each layout: a key must be unique within its window but may occur again in
        // another.
        std::set<std::string> names;
        for (const auto& entry : layout->entries) {
            EXPECT_TRUE(names.insert(entry.key).second) << layout->skinFile << ": " << entry.key;
            if (entry.reader == LayoutReader::ImageButton) {
                for (const auto& picture : entry.pictures)
                    EXPECT_FALSE(picture.empty()) << entry.key;
            }
        }
    }
}

} // namespace
} // namespace qelvar
