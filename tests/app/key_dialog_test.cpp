// The main window with its key dialog: a click on a key opens the dialog, what it stores is on
// the key at once and on the keyboard after Apply; the keyboard's removal closes it, and no
// profile switch happens under it.
#include "app_fixture.h"

#include "editors/composite_dialog.h"
#include "editors/composite_ids.h"
#include "model/key_conversions.h"
#include "model/key_map.h"
#include "model/macro_area.h"
#include "platform/language_texts.h"
#include "profiles/config_transfer.h"
#include "profiles/profile_image.h"
#include "skin/skinned_controls.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QTimer>

#include <functional>

namespace qelvar {
namespace {

using test::MainWindowTest;
using test::WaitFor;

// One key in two numberings. 0x1E is its slot in the profile image and the hex part of its button
// name KEY_01E; 64 is its entry in the keyboard's key map, whose three bytes start at 64 * 3 =
// 192.
constexpr int kSlotA = 0x1E;
constexpr size_t kMatrixA = 64;

class KeyDialogTest : public MainWindowTest {
protected:
    // Clicks a key button; `whileOpen` runs inside the dialog's modal loop and must close it.
    void EditKey(const char* button, const std::function<void(Qelvar_DlgComposite&)>& whileOpen) {
        Qelvar_DlgComposite& dialog = window_->KeyDialog();
        // Queued before the click, because the click does not return while the dialog's modal loop
        // runs. The zero timer fires inside that loop and is the one chance to drive the dialog.
        QTimer::singleShot(0, [&] {
            opened = dialog.isVisible() && dialog.OpenCount() == 1;
            whileOpen(dialog);
        });
        // Whatever happens above, the test goes on.
        QTimer::singleShot(10000, &dialog, [&] {
            // Read before the dialog is closed, so timedOut tells a dialog that had to be forced
            // shut from one that had already closed.
            timedOut = dialog.OpenCount() > 0;
            dialog.CloseIfOpen();
        });
        // Returns after the dialog has closed, so the checks after EditKey see the final state.
        ButtonNamed(button)->click();
    }
    static void Press(Qelvar_DlgComposite& dialog, uint32_t evdevCode) {
        for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // X11 key codes are the evdev code plus 8, so B (48) is sent as 56. The Qt key is
            // unknown on purpose, which leaves the native scan code as the means to identify the
            // key.
            QKeyEvent key(type, Qt::Key_unknown, Qt::NoModifier, evdevCode + 8, 0, 0);
            QApplication::sendEvent(&dialog, &key);
        }
    }
    // The cast is unchecked, so the id must belong to a button.
    static void Click(Qelvar_DlgComposite& dialog, int id) {
        static_cast<QAbstractButton*>(dialog.Controls()->Widget(id))->click();
    }
    static void Choose(Qelvar_DlgComposite& dialog, int listId, int entry) {
        auto* list = static_cast<QComboBox*>(dialog.Controls()->Widget(listId));
        list->setCurrentIndex(entry);
        // setCurrentIndex does not emit activated, which Qt reserves for a choice by the user, so
        // the signal is sent by hand.
        emit list->activated(entry);
    }
    // The assignment is returned by value and copied while the configuration lock is still held.
    KeyAssignment Slot(size_t slot) const {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        return TheProfileImage().Slot(0, slot);
    }

    bool opened = false;
    bool timedOut = false;
};

TEST_F(KeyDialogTest, AKeyGetsItsNewFunctionOnTheKeyAndAfterApplyOnTheKeyboard) {
    Start(true);
    ASSERT_TRUE(WaitForArrival());
    EditKey("KEY_01E", [&](Qelvar_DlgComposite& dialog) {
        EXPECT_TRUE(window_->AssignmentDialogOpen());
        Press(dialog, 48); // B
        Click(dialog, IDC_COMPOSITE_OK);
    });
    EXPECT_TRUE(opened);
    EXPECT_FALSE(window_->AssignmentDialogOpen());
    // The evdev code 48 pressed in the dialog is the stored value 0x030.
    EXPECT_EQ(Slot(kSlotA), (KeyAssignment{ASSIGN_KEY, 0, 0x030}));
    EXPECT_TRUE(window_->ChangesPending());
    CPngButton* a = ButtonNamed("KEY_01E");
    EXPECT_TRUE(a->IsSelected());
    EXPECT_EQ(a->TooltipText().toStdString(), "A - B (key)");
    ButtonNamed("CONTROL2_APPLY")->click();
    // Byte 194 of the map. 0x05 is the USB HID usage of B, so the evdev code in the slot was
    // translated on its way to the keyboard.
    EXPECT_EQ(keyboard_->KeyMap(0)[kMatrixA * 3 + 2], 0x05); // A now types B

    // Volume up on G1, the third keyboard function on F5.
    EditKey("FUNC_G1", [&](Qelvar_DlgComposite& dialog) {
        Click(dialog, IDC_PAGE_MEDIA);
        // The entry index 6 comes back as the last member of the slot's assignment.
        Choose(dialog, IDC_MEDIA_LIST, 6);
        Click(dialog, IDC_COMPOSITE_OK);
    });
    EXPECT_EQ(Slot(256), (KeyAssignment{ASSIGN_MEDIA, 0x301, 6}));
    EditKey("KEY_03F", [&](Qelvar_DlgComposite& dialog) {
        Click(dialog, IDC_PAGE_FUNCTION);
        Choose(dialog, IDC_FUNCTION_LIST, 2);
        Click(dialog, IDC_COMPOSITE_OK);
    });
    EXPECT_EQ(Slot(0x3F), (KeyAssignment{ASSIGN_FUNCTION, 0, 2}));
    // The stored index counts from 0 and the text keys from 1, so index 2 is described by
    // FUNC_KEY_DESC3.
    EXPECT_NE(ButtonNamed("KEY_03F")->TooltipText().toStdString().find(GetText("FUNC_KEY_DESC3")),
              std::string::npos);
    ButtonNamed("CONTROL2_APPLY")->click();
    const auto map = keyboard_->KeyMap(0);
    // F5 is entry 5 of the map, bytes 15 to 17; the last of them carries the index stored in the
    // slot.
    EXPECT_EQ(map[5 * 3], 5); // F5: keyboard function 2
    EXPECT_EQ(map[5 * 3 + 1], 5);
    EXPECT_EQ(map[5 * 3 + 2], 2);
}

TEST_F(KeyDialogTest, AMacroRecordedForG1IsWhatTheKeyboardPlays) {
    Start(true);
    ASSERT_TRUE(WaitForArrival());
    EditKey("FUNC_G1", [&](Qelvar_DlgComposite& dialog) {
        Click(dialog, IDC_PAGE_MACRO);
        Click(dialog, IDC_MACRO_ADD);
        // The same button starts the recording here and ends it after the three keys, so both
        // clicks are needed.
        Click(dialog, IDC_RECORD);
        for (uint32_t evdev : {35u, 23u, 57u}) // H, I, Space
            Press(dialog, evdev);
        Click(dialog, IDC_RECORD);
        Click(dialog, IDC_COMPOSITE_OK);
    });
    EXPECT_TRUE(opened);
    // The slot refers to the macro by number 1, and the key map decoded at the end must give the
    // same number.
    EXPECT_EQ(Slot(256), (KeyAssignment{ASSIGN_MACRO, 1, 1}));
    EXPECT_TRUE(window_->ChangesPending());
    ButtonNamed("CONTROL2_APPLY")->click();
    EXPECT_FALSE(window_->ChangesPending());

    const std::vector<uint8_t> area = keyboard_->MacroArea();
    // Decode reads the header from the raw bytes, so a shorter area has to end the test first.
    ASSERT_GE(area.size(), kMacroAreaHeaderSize);
    const MacroAreaHeader header = MacroAreaHeader::Decode(area.data());
    const std::vector<MacroRecord> macros =
        DecodeMacroArea(area.data(), area.size(), header.count, GetText("MACRO_NEW_PREFIX"));
    ASSERT_EQ(macros.size(), 1u);
    EXPECT_EQ(macros[0].NameUtf8(), GetText("MACRO_NEW_PREFIX") + "1");
    EXPECT_EQ(macros[0].cycles, 1);
    // Three keys give six actions, each press before its release. The evdev codes 35, 23 and 57
    // appear as 0x023, 0x017 and 0x039. The actions carry 50 except the last, which has nothing
    // after it and carries 0.
    EXPECT_EQ(macros[0].actions, (std::vector<MacroAction>{{50, 0x023, kActionPress},
                                                           {50, 0x023, kActionRelease},
                                                           {50, 0x017, kActionPress},
                                                           {50, 0x017, kActionRelease},
                                                           {50, 0x039, kActionPress},
                                                           {0, 0x039, kActionRelease}}));
    // G1 plays the macro at the keyboard's position 0.
    KeyTable table;
    const std::vector<uint8_t> map = keyboard_->KeyMap(0);
    const std::vector<uint8_t> factory = keyboard_->FactoryKeyMap();
    // An entry takes three bytes, so the size divided by 3 is the number of entries. The factory
    // map goes in beside the current one.
    DecodeKeyMap(map.data(), factory.data(), map.size() / 3, table);
    EXPECT_EQ(table.entries[256].type, ASSIGN_MACRO);
    EXPECT_EQ(table.entries[256].value, 1u);
}

TEST_F(KeyDialogTest, CancelLeavesTheKeyAsItWas) {
    Start(true);
    ASSERT_TRUE(WaitForArrival());
    const QString tooltip = ButtonNamed("KEY_01E")->TooltipText();
    EditKey("KEY_01E", [&](Qelvar_DlgComposite& dialog) {
        // Gives the dialog a new key to drop; without it Cancel would have nothing to undo.
        Press(dialog, 48);
        Click(dialog, IDC_COMPOSITE_CANCEL);
    });
    EXPECT_TRUE(opened);
    EXPECT_EQ(Slot(kSlotA), KeyAssignment{});
    EXPECT_FALSE(window_->ChangesPending());
    EXPECT_FALSE(ButtonNamed("KEY_01E")->IsSelected());
    EXPECT_EQ(ButtonNamed("KEY_01E")->TooltipText(), tooltip);
}

TEST_F(KeyDialogTest, NoProfileSwitchWhileOpenAndRemovalClosesIt) {
    Start(true);
    ASSERT_TRUE(WaitForArrival());
    // Neither result of interest, so a callback that did not run cannot pass for a refused switch,
    // which returns 0.
    int switched = -1;
    EditKey("KEY_01E", [&](Qelvar_DlgComposite& dialog) {
        Press(dialog, 48);
        switched = SwitchProfile(1);
        keyboard_->Unplug(); // the watcher's message closes the dialog
    });
    EXPECT_TRUE(opened);
    // Nothing in the callback closes the dialog directly. Were the removal not to do it, the ten
    // second timer would, and this flag would be set.
    EXPECT_FALSE(timedOut);
    EXPECT_EQ(switched, 0);
    EXPECT_EQ(keyboard_->ActiveProfile(), 0);
    // Must end the test when it fails, since front() on an empty list is undefined.
    ASSERT_FALSE(prompts_->messages.empty());
    EXPECT_EQ(prompts_->messages.front(), GetText("PROFILE_SEELCT_PROMPT2"));
    EXPECT_EQ(window_->KeyDialog().OpenCount(), 0);
    // B was pressed before the removal, yet it was not stored: closing this way acts like Cancel.
    EXPECT_EQ(Slot(kSlotA), KeyAssignment{});
}

} // namespace
} // namespace qelvar
