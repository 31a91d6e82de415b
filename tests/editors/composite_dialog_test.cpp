// The combined assignment dialog as the user works it: what each sequence of actions on a key
// stores, what the dialog shows as it opens, the keyboard grab, and closing.
#include "composite_fixture.h"

#include "editors/assignment_rules.h"
#include "editors/composite_ids.h"
#include "editors/keyboard_capture.h"
#include "editors/single_key_page.h"
#include "model/key_conversions.h"
#include "platform/language_texts.h"
#include "skin/skinned_controls.h"
#include "support/temp_dir.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <filesystem>
#include <functional>

namespace qelvar {
namespace {

using test::CompositeDialogTest;
using test::kButtonA;
using test::kButtonG1;
using test::kButtonG9;
using test::Macro;

// The slot number equals the evdev code of A, 30. The captured key codes follow evdev for B, 48 or
// 0x030, and Esc, 0x001, but not for right Super, where 126 becomes 0x15C.
constexpr int kSlotA = 0x1E;
constexpr uint32_t kEvdevA = 30;
constexpr uint32_t kEvdevB = 48;
constexpr uint32_t kEvdevEsc = 1;
constexpr uint32_t kEvdevRightSuper = 126;

// Each case puts an assignment into the image, opens the dialog on a key, performs the actions,
// presses OK and compares what is stored. Two rules are easy to miss: a key captured on its own
// position stores an empty assignment, and with a mouse key assigned a press of B leaves 0x171 in
// place, while right Super replaces it with 0x15C.
TEST_F(CompositeDialogTest, WhatTheUsersActionsStore) {
    using Act = std::function<void()>;
    const Act nothing = [] {};
    const struct {
        const char* what;
        int button;
        // Chooses which of a G key's slots is meant: G9 is slot 264 without the second label and
        // 273 with it.
        bool secondLabelSet;
        KeyAssignment current;
        std::u16string text; // the program path or text block of types 3 and 6
        std::vector<MacroRecord> macros;
        // Runs between opening and OK, so it can use the dialog's controls.
        Act act;
        // Written out as a number, to check the slot independently of SlotOfKeyButton, which
        // places the starting assignment.
        int slot;
        KeyAssignment expected;
        // Whether the path or text must survive; it is kept only where the program or text block
        // was left alone.
        bool textKept;
    } cases[] = {
        {"media 5 opened and OK'd unchanged",
         kButtonA,
         false,
         {ASSIGN_MEDIA, 0, 5},
         {},
         {},
         nothing,
         kSlotA,
         {ASSIGN_MEDIA, 0, 5},
         false},
        {"B captured",
         kButtonA,
         false,
         {},
         {},
         {},
         [&] { PressKey(kEvdevB); },
         kSlotA,
         {ASSIGN_KEY, 0, 0x030},
         false},
        {"its own key captured",
         kButtonA,
         false,
         {ASSIGN_KEY, 0, 0x030},
         {},
         {},
         [&] { PressKey(kEvdevA); },
         kSlotA,
         {},
         false},
        {"nothing captured with the keyboard choice",
         kButtonA,
         false,
         {},
         {},
         {},
         [&] { Click(IDC_CHOICE_KEYBOARD); },
         kSlotA,
         {},
         false},
        {"a program left alone",
         kButtonA,
         false,
         {ASSIGN_PROGRAM, 0, 0x40},
         u"/usr/bin/calc",
         {},
         nothing,
         kSlotA,
         {ASSIGN_PROGRAM, 0, 0x40},
         true},
        {"a text block left alone",
         kButtonA,
         false,
         {ASSIGN_TEXT, 0, 0x80},
         u"Best regards",
         {},
         nothing,
         kSlotA,
         {ASSIGN_TEXT, 0, 0x80},
         true},
        {"a program replaced by a key",
         kButtonA,
         false,
         {ASSIGN_PROGRAM, 0, 0x40},
         u"/usr/bin/calc",
         {},
         [&] { PressKey(kEvdevB); },
         kSlotA,
         {ASSIGN_KEY, 0, 0x030},
         false},
        {"a text block cleared",
         kButtonA,
         false,
         {ASSIGN_TEXT, 0, 0x80},
         u"Best regards",
         {},
         [&] { Click(IDC_CLEAR); },
         kSlotA,
         {},
         false},
        {"the mouse choice's fourth entry",
         kButtonA,
         false,
         {},
         {},
         {},
         [&] {
             Click(IDC_CHOICE_MOUSE);
             // Index 3 stores 0x161, out of line with entries 1 and 2, which stand for 0x172 and
             // 0x173 in the tests below.
             ChooseEntry(IDC_MOUSE_LIST, 3);
         },
         kSlotA,
         {ASSIGN_KEY, 0, 0x161},
         false},
        {"a mouse key's A press changes nothing",
         kButtonA,
         false,
         {ASSIGN_KEY, 0, 0x171},
         {},
         {},
         [&] { PressKey(kEvdevB); },
         kSlotA,
         {ASSIGN_KEY, 0, 0x171},
         false},
        {"right Super captured over the mouse choice",
         kButtonA,
         false,
         {ASSIGN_KEY, 0, 0x171},
         {},
         {},
         [&] { PressKey(kEvdevRightSuper); },
         kSlotA,
         {ASSIGN_KEY, 0, 0x15C},
         false},
        {"the second of two macros with 7 cycles",
         kButtonA,
         false,
         {},
         {},
         {Macro(3, "Alpha"), Macro(5, "Beta")},
         [&] {
             Click(IDC_PAGE_MACRO);
             // Index 1 is Beta, and its id 5 is stored, not its position. Choosing an entry can
             // bring the macro's own cycle count, as the 4 in the G9 case shows, so the 7 is typed
             // afterwards.
             ChooseEntry(IDC_MACRO_NAMES, 1);
             TypeInto(IDC_CYCLES, "7");
         },
         kSlotA,
         {ASSIGN_MACRO, 7, 5},
         false},
        {"the macro page with no macros",
         kButtonA,
         false,
         {ASSIGN_MEDIA, 0, 2},
         {},
         {},
         [&] { Click(IDC_PAGE_MACRO); },
         kSlotA,
         {},
         false},
        {"G9's macro-edit mode",
         kButtonG9,
         false,
         {ASSIGN_MEDIA, 0x309, 2},
         {},
         {Macro(3, "Alpha"), Macro(5, "Beta", 4)},
         [&] { ChooseEntry(IDC_MACRO_NAMES, 1); },
         264,
         {ASSIGN_MACRO, 4, 5},
         false},
        {"G9's macro-edit mode, second label set",
         kButtonG9,
         true,
         {},
         {},
         {Macro(3, "Alpha", 2), Macro(5, "Beta")},
         nothing,
         273,
         {ASSIGN_MACRO, 2, 3},
         false},
        {"Clear on a media key",
         kButtonA,
         false,
         {ASSIGN_MEDIA, 0, 7},
         {},
         {},
         [&] { Click(IDC_CLEAR); },
         kSlotA,
         {},
         false},
        {"volume up on G1",
         kButtonG1,
         false,
         {0, 0x301, 0},
         {},
         {},
         [&] {
             Click(IDC_PAGE_MEDIA);
             // The 0x301 in the second field of G1's assignment has to survive the change to a
             // media function, whereas a macro puts its cycle count there.
             ChooseEntry(IDC_MEDIA_LIST, 6);
         },
         256,
         {ASSIGN_MEDIA, 0x301, 6},
         false},
        {"the third keyboard function",
         kButtonA,
         false,
         {},
         {},
         {},
         [&] {
             Click(IDC_PAGE_FUNCTION);
             // For functions the position in the list is the stored value, so index 2 gives 2.
             ChooseEntry(IDC_FUNCTION_LIST, 2);
         },
         kSlotA,
         {ASSIGN_FUNCTION, 0, 2},
         false},
        {"a key picked from the list on the media page",
         kButtonA,
         false,
         {ASSIGN_MEDIA, 0, 3},
         {},
         {},
         [&] {
             // Prepares the host's answer, which has to be there before the click asks for a key.
             host_.pickedKey = 0x04F;
             Click(IDC_KEY_PICKER);
         },
         kSlotA,
         {ASSIGN_KEY, 0, 0x04F},
         false},
        {"Clear forgets the captured key",
         kButtonA,
         false,
         {ASSIGN_KEY, 0, 0x030},
         {},
         {},
         [&] {
             Click(IDC_CLEAR);
             // Goes back to the keyboard choice without a new press; if Clear had kept 0x030, OK
             // would store it again.
             Click(IDC_CHOICE_KEYBOARD);
         },
         kSlotA,
         {},
         false},
        {"a key's macro page selects the first macro",
         kButtonA,
         false,
         {ASSIGN_KEY, 0, 0x003},
         {},
         {Macro(5, "Alpha"), Macro(3, "Beta")},
         [&] { Click(IDC_PAGE_MACRO); },
         kSlotA,
         {ASSIGN_MACRO, 1, 5},
         false},
        {"a function the list does not hold, left alone",
         kButtonA,
         false,
         {ASSIGN_FUNCTION, 0, 20},
         {},
         {},
         nothing,
         kSlotA,
         {ASSIGN_FUNCTION, 0, 20},
         false},
        {"a disabled key keeps its type and its selection flag",
         kButtonA,
         false,
         {ASSIGN_DISABLED, 0, 0, 1, 0},
         {},
         {},
         nothing,
         kSlotA,
         {ASSIGN_DISABLED, 0, 0, 1, 0},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one host, so image, macros, label and picked key are set anew each time
        // and nothing of the previous case can take part.
        host_.image.MakeEmpty();
        host_.image.macros = c.macros;
        host_.secondLabelSet = c.secondLabelSet;
        host_.pickedKey = kNoKey;
        // Needs the label state of this case, since the same button leads to another slot with the
        // second label set.
        const size_t slot = size_t(SlotOfKeyButton(c.button, c.secondLabelSet));
        host_.image.Slot(0, slot) = c.current;
        host_.image.texts[slot] = c.text;
        ASSERT_TRUE(Open(c.button));
        c.act();
        Click(IDC_COMPOSITE_OK);
        EXPECT_FALSE(dialog_->isVisible());
        EXPECT_EQ(Stored(c.slot), c.expected);
        // Replacing or clearing a program or text block must also empty its text, or it would stay
        // behind in a slot that no longer uses it.
        EXPECT_EQ(host_.image.texts[size_t(c.slot)], c.textKept ? c.text : std::u16string());
    }
    // One dialog was opened and closed per case, so any missed decrease of the count would have
    // added up by now.
    EXPECT_EQ(dialog_->OpenCount(), 0);
}

// Checks the dialog as it opens, before any action: the page follows the type of the assignment
// and the list stands on its value. A text block has no page of its own and shows the key field.
TEST_F(CompositeDialogTest, OpensOnThePageOfTheKeysFunction) {
    const struct {
        KeyAssignment current;
        int shownControl;
        int hiddenControl;
        int list;
        // The index the list must stand on: 0x172 is entry 1 of the mouse list. For the text block
        // the media list is looked at, which must simply stay at 0.
        int entry;
    } cases[] = {
        {{ASSIGN_MEDIA, 0, 5}, IDC_MEDIA_LIST, IDC_KEY_FIELD, IDC_MEDIA_LIST, 5},
        {{ASSIGN_FUNCTION, 0, 10}, IDC_FUNCTION_LIST, IDC_MEDIA_LIST, IDC_FUNCTION_LIST, 10},
        {{ASSIGN_KEY, 0, 0x172}, IDC_MOUSE_LIST, IDC_MEDIA_LIST, IDC_MOUSE_LIST, 1},
        {{ASSIGN_TEXT, 0, 0x80}, IDC_KEY_FIELD, IDC_CYCLES, IDC_MEDIA_LIST, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.current.type);
        host_.image.Slot(0, kSlotA) = c.current;
        ASSERT_TRUE(Open(kButtonA));
        EXPECT_EQ(dialog_->AssignmentPage(), c.current.type);
        EXPECT_TRUE(Control(c.shownControl)->isVisible());
        EXPECT_FALSE(Control(c.hiddenControl)->isVisible());
        EXPECT_EQ(static_cast<QComboBox*>(Control(c.list))->currentIndex(), c.entry);
        // Selecting the page and the entry during opening must not count as a change by the user.
        EXPECT_FALSE(dialog_->Modified());
        EXPECT_FALSE(Control(IDC_COMPOSITE_APPLY)->isEnabled());
        // Closes the dialog before the next case writes the slot and opens it again.
        Click(IDC_COMPOSITE_CANCEL);
    }
    // A key that types B shows its name; a program assignment an empty key field.
    host_.image.Slot(0, kSlotA) = {ASSIGN_KEY, 0, 0x030};
    ASSERT_TRUE(Open(kButtonA));
    // The field shows the name of the assigned key 0x030, not that of the key the dialog was
    // opened for.
    EXPECT_EQ(static_cast<QLineEdit*>(Control(IDC_KEY_FIELD))->text().toStdString(),
              KeyName(0x030));
    Click(IDC_COMPOSITE_CANCEL);
    host_.image.Slot(0, kSlotA) = {ASSIGN_PROGRAM, 0, 0x40};
    ASSERT_TRUE(Open(kButtonA));
    EXPECT_TRUE(static_cast<QLineEdit*>(Control(IDC_KEY_FIELD))->text().isEmpty());
}

TEST_F(CompositeDialogTest, NothingReachesTheImageBeforeApplyAndCancelDiscardsTheRest) {
    // Gives the macro page something to store, so that the cancelled switch to it below would show
    // in the slot.
    host_.image.macros = {Macro(1, "Alpha")};
    ASSERT_TRUE(Open(kButtonA));
    EXPECT_EQ(dialog_->OpenCount(), 1);
    PressKey(kEvdevB);
    EXPECT_EQ(dialog_->AssignmentPage(), ASSIGN_KEY);
    EXPECT_TRUE(Control(IDC_COMPOSITE_APPLY)->isEnabled());
    // The press is held in the dialog only; neither the slot nor the count of stores may have
    // moved.
    EXPECT_EQ(Stored(kSlotA), KeyAssignment{});
    EXPECT_EQ(host_.stored, 0);

    Click(IDC_COMPOSITE_APPLY); // stored, and the dialog stays open
    EXPECT_EQ(Stored(kSlotA), (KeyAssignment{ASSIGN_KEY, 0, 0x030}));
    EXPECT_EQ(host_.stored, 1);
    // Apply is off again until something differs from what was just stored.
    EXPECT_FALSE(Control(IDC_COMPOSITE_APPLY)->isEnabled());
    EXPECT_TRUE(dialog_->isVisible());

    Click(IDC_PAGE_MACRO);
    EXPECT_TRUE(Control(IDC_COMPOSITE_APPLY)->isEnabled());
    Click(IDC_COMPOSITE_CANCEL);
    // The key stored by Apply stays, and only the switch to the macro page made after it is
    // dropped.
    EXPECT_EQ(Stored(kSlotA), (KeyAssignment{ASSIGN_KEY, 0, 0x030}));
    EXPECT_EQ(host_.stored, 1);
    EXPECT_EQ(dialog_->OpenCount(), 0);

    // Closed from outside (the keyboard went away): the same as Cancel.
    ASSERT_TRUE(Open(kButtonA));
    // Captures A on its own key, which would store an empty assignment; that 0x030 is still there
    // at the end proves it was discarded.
    PressKey(kEvdevA);
    dialog_->CloseIfOpen();
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(dialog_->OpenCount(), 0);
    EXPECT_EQ(Stored(kSlotA), (KeyAssignment{ASSIGN_KEY, 0, 0x030}));
}

// Goes through five kinds of change and applies each, which turns the button off again for the
// next. The order matters: the lists are used only after their page or choice has been selected.
TEST_F(CompositeDialogTest, EveryChangeEnablesApply) {
    ASSERT_TRUE(Open(kButtonA));
    const std::function<void()> changes[] = {
        [&] { Click(IDC_PAGE_MEDIA); },
        [&] { ChooseEntry(IDC_MEDIA_LIST, 4); },
        [&] { Click(IDC_CLEAR); },
        [&] { Click(IDC_CHOICE_MOUSE); },
        [&] { ChooseEntry(IDC_MOUSE_LIST, 2); },
    };
    for (const auto& change : changes) {
        // Without this a button left on by the step before would make the check after the change
        // meaningless.
        ASSERT_FALSE(Control(IDC_COMPOSITE_APPLY)->isEnabled());
        change();
        EXPECT_TRUE(Control(IDC_COMPOSITE_APPLY)->isEnabled());
        Click(IDC_COMPOSITE_APPLY);
    }
    // Only the last step counts for the slot: entry 2 of the mouse list, 0x173.
    EXPECT_EQ(Stored(kSlotA), (KeyAssignment{ASSIGN_KEY, 0, 0x173}));
    EXPECT_EQ(host_.stored, 5);
}

TEST_F(CompositeDialogTest, TheKeyboardIsGrabbedOnlyWhileTheSingleKeyPageShows) {
    ASSERT_TRUE(Open(kButtonA));
    // The grabber is the dialog itself. This asks Qt's own record, which names the dialog even
    // where the platform refuses the grab, as the next test describes.
    EXPECT_EQ(QWidget::keyboardGrabber(), dialog_.get());
    EXPECT_TRUE(dialog_->Capture()->Running());
    Click(IDC_PAGE_MEDIA);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_FALSE(dialog_->Capture()->Running());
    // Leaves and returns once more, to show that the grab is taken anew each time the page is
    // shown and not only at opening.
    Click(IDC_PAGE_KEY);
    Click(IDC_PAGE_FUNCTION);
    Click(IDC_PAGE_KEY);
    EXPECT_EQ(QWidget::keyboardGrabber(), dialog_.get());
    Click(IDC_COMPOSITE_CANCEL);
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    EXPECT_FALSE(dialog_->Capture()->Running());

    // Hidden by any other way, or destroyed while open: released as well.
    ASSERT_TRUE(Open(kButtonA));
    dialog_->hide();
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    ASSERT_TRUE(Open(kButtonA));
    // Qt must not be left with a grabber that no longer exists.
    dialog_.reset();
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
}

TEST_F(CompositeDialogTest, WhereTheGrabIsRefusedTheHintSaysSo) {
    // The offscreen platform refuses every grab, as some Wayland compositors do; the keys that
    // reach the window are still captured.
    ASSERT_TRUE(Open(kButtonA));
    // The hint is read only after the window has become active.
    ASSERT_TRUE(test::WaitForActive(*dialog_));
    const QString hint = static_cast<QLabel*>(Control(IDC_SINGLE_HINT))->text();
    // Looks for the text inside the hint, which may say more than that.
    EXPECT_TRUE(hint.contains(QString::fromStdString(GetText("SINGLE_STATIC_NO_GRAB"))));
    PressKey(kEvdevB);
    EXPECT_EQ(dialog_->KeyPage()->CapturedKey(), 0x030);
}

TEST_F(CompositeDialogTest, EnterAndEscNeverCloseAndF1OpensHelp) {
    ASSERT_TRUE(Open(kButtonA));
    // On the single-key page they are keys to capture like any other.
    PressKey(kEvdevEsc);
    EXPECT_TRUE(dialog_->isVisible());
    // Esc arrives as key 0x001 and, unlike in an ordinary QDialog, does not reject.
    EXPECT_EQ(dialog_->KeyPage()->CapturedKey(), 0x001);
    EXPECT_EQ(host_.helpShown, 0);

    // On this page the capture is not running, so the keys below reach the dialog's own key
    // handling.
    Click(IDC_PAGE_MEDIA);
    for (int key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_F1}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // Delivered at once and straight to the dialog, so an event on the stack is enough and no
        // focus is needed.
        QApplication::sendEvent(dialog_.get(), &press);
    }
    EXPECT_TRUE(dialog_->isVisible());
    // Of the four keys only F1 has an effect, and it opens the help once.
    EXPECT_EQ(host_.helpShown, 1);
    // The change to the media page was pending, and Enter must not have stored it.
    EXPECT_EQ(Stored(kSlotA), KeyAssignment{});
}

// G9 without the second label opens for slot 264 with nothing but the macro page to use. The
// dialog is then opened for an ordinary key, to show that this mode leaves no trace.
TEST_F(CompositeDialogTest, MacroEditModeOpensCentredWithTheMacroPageOnly) {
    host_.image.macros = {Macro(1, "Alpha")};
    ASSERT_TRUE(Open(kButtonG9));
    EXPECT_TRUE(dialog_->MacroEditMode());
    EXPECT_EQ(dialog_->AssignmentPage(), ASSIGN_MACRO);
    EXPECT_EQ(dialog_->TargetSlot(), 264);
    // These buttons are both disabled and without a caption in this mode.
    for (int id : {IDC_PAGE_KEY, IDC_PAGE_MEDIA, IDC_PAGE_FUNCTION, IDC_CLEAR, IDC_KEY_PICKER}) {
        EXPECT_FALSE(Control(id)->isEnabled()) << id;
        EXPECT_TRUE(static_cast<QAbstractButton*>(Control(id))->text().isEmpty()) << id;
    }
    EXPECT_EQ(static_cast<QAbstractButton*>(Control(IDC_PAGE_MACRO))->text().toStdString(),
              GetText("MACRO_SETTING"));
    EXPECT_EQ(static_cast<QLabel*>(Control(IDC_TITLE))->text().toStdString(),
              GetText("MACRO_EDIT_TISHI"));
    EXPECT_FALSE(Control(IDC_MEDIA_HINT)->isVisible());
    // The single-key page is not shown, so there is nothing to capture and no grab.
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
    // Centred in an area of 1600 by 1000, with the halves rounded by integer division.
    EXPECT_EQ(dialog_->pos(),
              QPoint((1600 - dialog_->width()) / 2, (1000 - dialog_->height()) / 2));
    Click(IDC_COMPOSITE_CANCEL);

    // An ordinary key afterwards has every page again.
    ASSERT_TRUE(Open(kButtonA));
    EXPECT_FALSE(dialog_->MacroEditMode());
    EXPECT_TRUE(Control(IDC_PAGE_KEY)->isEnabled());
    // The captions blanked for macro editing have to be put back, not just the buttons enabled.
    EXPECT_FALSE(static_cast<QAbstractButton*>(Control(IDC_PAGE_KEY))->text().isEmpty());
}

TEST_F(CompositeDialogTest, OpensBesideItsKeyOnTheScreen) {
    host_.keyRect = QRect(1500, 100, 40, 40); // near the right edge
    ASSERT_TRUE(Open(kButtonA));
    // On the right there is no room, so the dialog ends at the key's left edge, x 1500, and begins
    // at its lower edge, 100 + 40 = 140.
    EXPECT_EQ(dialog_->pos(), QPoint(1500 - dialog_->width(), 140));
    Click(IDC_COMPOSITE_CANCEL);
    host_.keyRect = QRect(100, 100, 40, 40);
    ASSERT_TRUE(Open(kButtonA));
    // With room on the right it begins at the key's lower right corner: 100 + 40 in both
    // directions.
    EXPECT_EQ(dialog_->pos(), QPoint(140, 140));
}

TEST_F(CompositeDialogTest, OnlyKeysOpenIt) {
    // Only creates the dialog, because the target is set directly here and not through Open.
    MakeDialog();
    // Besides buttons that are not assignable keys this tries zero, a negative number and 70000,
    // which does not fit into 16 bits.
    for (int id : {1174 /* Fn */, 1005, 0, -1, 70000})
        EXPECT_FALSE(dialog_->SetTarget(id)) << id;
    // Refuses before anything is shown, which is why the call returns at once and the open count
    // stays 0.
    EXPECT_EQ(dialog_->OpenForKey(1174), QDialog::Rejected);
    EXPECT_EQ(dialog_->OpenCount(), 0);
}

TEST_F(CompositeDialogTest, AMissingSkinPictureIsNamedAndTheDialogStaysClosed) {
    const std::filesystem::path skins = std::string(QELVAR_PROGRAM_DIR) + "/Skins";
    for (const char* missing : {"media_down.jpg", "composite_back.jpg"}) {
        SCOPED_TRACE(missing);
        test::TempDir dir;
        // Works on a copy, so the program's own skin stays whole. Without options the copy takes
        // the files directly in the folder but not those of its subfolders.
        std::filesystem::copy(skins, dir.Path());
        std::filesystem::remove(dir.File(missing));
        // The prompts are collected by the shared host, and the check for exactly one message
        // would fail in the second round.
        host_.prompts.messages.clear();
        // The folder is passed with a closing slash, and the Composite.ini comes from the same
        // copy.
        MakeDialog(dir.File("Composite.ini"), dir.Path() + "/");
        EXPECT_FALSE(Open(kButtonA));
        EXPECT_EQ(dialog_->OpenCount(), 0);
        ASSERT_EQ(host_.prompts.messages.size(), 1u);
        EXPECT_NE(host_.prompts.messages[0].find(missing), std::string::npos);
        // Compares only the first 20 characters of the text, as the message also holds the name of
        // the picture.
        EXPECT_NE(host_.prompts.messages[0].find(GetText("COMPOSITE_SKIN_MISSING").substr(0, 20)),
                  std::string::npos);
    }
}

} // namespace
} // namespace qelvar
