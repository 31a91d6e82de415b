// The colour button: its face and the colours its pop-up hands back.
#include "skin_test_support.h"

#include "skin/colour_popup.h"
#include "skin/skin_color_button.h"
#include "skin/skin_colour.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QToolButton>

namespace qelvar {
namespace {

// The connected lambda keeps the last colour and flag handed back and counts the signals, so a
// test can tell one pick from a repeated one.
class ColourButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureApplication();
        button_ = std::make_unique<CSkinColorBtn>();
        // The face test reads fixed pixels, which hold for this size only.
        button_->resize(60, 24);
        button_->SetAutomaticColour(MakeBgr(255, 0, 0));
        QObject::connect(button_.get(), &CSkinColorBtn::colourChosen,
                         [this](uint32_t colour, bool automatic) {
                             chosen_ = colour;
                             automatic_ = automatic;
                             ++picks_;
                         });
    }

    std::unique_ptr<CSkinColorBtn> button_; // made once the application exists
    uint32_t chosen_ = 0;
    bool automatic_ = false;
    int picks_ = 0;
};

TEST_F(ColourButtonTest, PaletteSwatchHandsBackItsColour) {
    button_->ShowPopup();
    ColourPopup* popup = button_->Popup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->Columns(), 10);
    // Ten columns: the eleventh swatch starts the second row.
    ASSERT_NE(popup->Swatch(10), nullptr);
    EXPECT_EQ(popup->Swatch(10)->x(), popup->Swatch(0)->x());
    EXPECT_GT(popup->Swatch(10)->y(), popup->Swatch(0)->y());

    // Swatches are numbered row by row like the palette, so 12 is the third in the second row and
    // hands back palette entry 12.
    popup->Swatch(12)->click();
    EXPECT_EQ(picks_, 1);
    EXPECT_EQ(chosen_, ColourPalette()[12]);
    EXPECT_FALSE(automatic_);
    EXPECT_EQ(button_->ChosenColour(), ColourPalette()[12]);
    EXPECT_EQ(button_->Colour(), ColourPalette()[12]);
}

TEST_F(ColourButtonTest, AutomaticEntryHandsBackTheAutomaticColour) {
    // The button gets a colour of its own first, so that going back to the automatic one is a real
    // change.
    button_->SetColour(MakeBgr(1, 2, 3));
    button_->ShowPopup();
    ASSERT_NE(button_->Popup(), nullptr);
    button_->Popup()->AutomaticButton()->click();
    EXPECT_EQ(chosen_, MakeBgr(255, 0, 0));
    EXPECT_TRUE(automatic_);
    // Automatic is held as no chosen colour, and Colour then falls back to the automatic one.
    EXPECT_FALSE(button_->ChosenColour().has_value());
    EXPECT_EQ(button_->Colour(), MakeBgr(255, 0, 0));
    EXPECT_EQ(button_->Popup()->OtherButton()->text(), QStringLiteral("other"));
}

TEST_F(ColourButtonTest, FaceShowsTheColourSwatchAndTheDropDownPart) {
    button_->SetColour(MakeBgr(0, 200, 50));
    QImage face = button_->grab().toImage();
    // Swatch: from the left edge to half of the right edge + 5; drop-down part from there on.
    EXPECT_EQ(face.pixel(15, 12), qRgb(0, 200, 50));
    // Half of the right edge, 59, plus 5 is about 34, so x = 50 lies well inside the drop-down
    // part; y = 6 is above the mark.
    EXPECT_EQ(face.pixel(50, 6), qRgb(148, 146, 139));
    EXPECT_EQ(face.pixel(51, 11), qRgb(0, 0, 0)); // the drop-down mark

    button_->setEnabled(false);
    EXPECT_NE(button_->grab().toImage().pixel(15, 12), qRgb(0, 200, 50));

    // With neither a chosen nor an automatic colour set, Colour gives the kNoColour marker, which
    // must not be painted as if it were a real colour.
    CSkinColorBtn none;
    none.resize(60, 24);
    EXPECT_EQ(none.Colour(), kNoColour);
    EXPECT_NE(none.grab().toImage().pixel(15, 12), ColourFromBgr(kNoColour).rgb());
}

} // namespace
} // namespace qelvar
