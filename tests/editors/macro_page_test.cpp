// The macro page as the user works it: macros added, named and deleted, rows recorded from the
// keyboard and edited in place, the memory gauge, and what Apply stores (or keeps, when it
// cannot store).
#include "composite_fixture.h"

#include "editors/composite_ids.h"
#include "editors/keyboard_capture.h"
#include "editors/macro_page.h"
#include "model/key_conversions.h"
#include "platform/app_settings.h"
#include "platform/language_texts.h"
#include "platform/text_format.h"
#include "skin/png_button.h"
#include "skin/skinned_controls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QProgressBar>
#include <QTreeWidget>

#include <functional>

namespace qelvar {
namespace {

using test::CompositeDialogTest;
using test::kButtonA;
using test::Macro;

constexpr int kSlotA = 0x1E;
// Linux input event codes, which PressKey takes. Rows hold the editor's key codes; for A and B the
// numbers agree, as 30 is 0x01E and 48 is 0x030.
constexpr uint32_t kEvdevA = 30, kEvdevB = 48, kEvdevMute = 113;

// Drives the real dialog through its controls and compares what the page shows, what its list
// holds and what reaches host_.image. Page(), Rows() and Names() look into the open dialog, so
// OpenMacroPage comes first in a test.
class MacroPageTest : public CompositeDialogTest {
protected:
    void SetUp() override {
        CompositeDialogTest::SetUp();
        // The setting outlives a dialog. Resetting it gives every test the same start, with
        // recorded pauses that don't depend on how fast the test runs.
        WriteRecordDelaySetting(0);
    }
    // The dialog for key A on its macro page.
    void OpenMacroPage() {
        ASSERT_TRUE(Open(kButtonA));
        // A key that already plays a macro can bring up this page by itself; the click is for all
        // other keys.
        if (dialog_->AssignmentPage() != ASSIGN_MACRO)
            Click(IDC_PAGE_MACRO);
    }
    MacroPage& Page() const { return *dialog_->Macros(); }
    // The cast isn't checked at run time, so the id has to belong to a control of exactly this
    // type.
    QTreeWidget& Rows() const { return *static_cast<QTreeWidget*>(Control(IDC_ACTION_LIST)); }
    QComboBox& Names() const { return *static_cast<QComboBox*>(Control(IDC_MACRO_NAMES)); }
    std::vector<MacroAction> RowsShown() const {
        // What the list shows, read back through the key names.
        std::vector<MacroAction> rows;
        for (int i = 0; i < Rows().topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = Rows().topLevelItem(i);
            // Row i on screen must be row i of the list. The key code comes from the list, since
            // the screen has only its name, and that name is compared with the one the code should
            // have.
            const MacroAction& held = Page().List().Actions().Rows()[size_t(i)];
            EXPECT_EQ(item->text(0).toStdString(), KeyName(held.keyCode)) << i;
            EXPECT_EQ(item->text(2).toUInt(), held.delay) << i;
            // The state is read from the text on screen: the arrow up, U+2191, stands for a
            // release, anything else counts as a press.
            rows.push_back({item->text(2).toUInt(), held.keyCode,
                            uint16_t(item->text(1).contains(QChar(0x2191)) ? 1 : 0)});
        }
        return rows;
    }
    // Typing into the name box, key by key, as the user does.
    void TypeName(const QString& text, bool replace = true) {
        QLineEdit* line = Names().lineEdit();
        line->setFocus();
        // With everything selected, the first letter replaces the old name.
        if (replace)
            line->selectAll();
        // The page sees every intermediate name: "Fast" arrives as "F", "Fa", "Fas" and "Fast", so
        // the naming rules run four times.
        for (QChar c : text) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QApplication::sendEvent(line, &key);
        }
    }
    // A double click on a cell of the action list (or beside the columns).
    void DoubleClick(int row, int column) {
        // Editors of earlier edits are gone before a new one is looked for.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTreeWidget& view = Rows();
        QPoint at;
        // Columns 0 to 2 are cells, 3 means the empty space to their right. That spot is 20 pixels
        // past the last column at the height of the first row, so the list needs at least one row.
        if (column < 3) {
            const QRect r = view.visualItemRect(view.topLevelItem(row));
            at = QPoint(view.header()->sectionViewportPosition(column) + 5, r.center().y());
        } else {
            at = QPoint(view.header()->sectionViewportPosition(2) + view.header()->sectionSize(2) +
                            20,
                        view.visualItemRect(view.topLevelItem(0)).center().y());
        }
        const QPointF global = view.viewport()->mapToGlobal(QPointF(at));
        // Qt delivers the second press of a double click as MouseButtonDblClick, which is why only
        // one MouseButtonPress is sent.
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease,
                                  QEvent::MouseButtonDblClick, QEvent::MouseButtonRelease}) {
            // The last button argument is the set of buttons still held, which is empty once the
            // button is released.
            QMouseEvent event(type, QPointF(at), global, Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
            QApplication::sendEvent(view.viewport(), &event);
        }
        QCoreApplication::processEvents();
    }
    // Lets the queued work of an edit (its commit, a message after it) run.
    static void Settle() {
        // Several rounds, because work done in one round can queue more: the commit of an edit is
        // followed by its message.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
    // Sends the press straight to a widget and no release after it, unlike PressKey, which records
    // both.
    void PressOn(QWidget* target, Qt::Key key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &press);
    }
    QString RecordCaption() const { return static_cast<CPngButton*>(Control(IDC_RECORD))->text(); }
};

TEST_F(MacroPageTest, MacrosAreAddedNamedDeletedAndStoredWithTheKey) {
    OpenMacroPage();
    EXPECT_FALSE(Control(IDC_RECORD)->isEnabled()); // no macro yet
    Click(IDC_MACRO_ADD);
    EXPECT_EQ(Names().currentText().toStdString(), GetText("MACRO_NEW_PREFIX") + "1");
    EXPECT_TRUE(Control(IDC_RECORD)->isEnabled());
    EXPECT_TRUE(dialog_->Modified());
    TypeName("Fast");
    EXPECT_EQ(Names().currentText(), "Fast");
    EXPECT_EQ(Names().itemText(0), "Fast");
    Click(IDC_MACRO_ADD);
    TypeName("f"); // the beginning of another macro's name: replaced by a generated one
    // The number is 3 although naming the first macro "Fast" left 1 unused; generated numbers
    // don't go back to fill the gap.
    EXPECT_EQ(Names().currentText().toStdString(), GetText("MACRO_NEW_PREFIX") + "3");
    TypeInto(IDC_CYCLES, "300");
    EXPECT_EQ(static_cast<QLineEdit*>(Control(IDC_CYCLES))->text(), "255");
    Click(IDC_COMPOSITE_APPLY);
    ASSERT_EQ(host_.image.macros.size(), 2u);
    EXPECT_EQ(host_.image.macros[0].NameUtf8(), "Fast");
    EXPECT_EQ(host_.image.macros[1].cycles, 255);
    // The key carries the repeat count and the id of the selected macro, here 255 and 2.
    EXPECT_EQ(Stored(kSlotA), (KeyAssignment{ASSIGN_MACRO, 255, 2}));

    // Key A plays the second macro now: deleting it asks first, No being the default.
    Click(IDC_MACRO_DELETE);
    ASSERT_EQ(host_.prompts.questions.size(), 1u);
    EXPECT_EQ(host_.prompts.questions[0], GetText("MACRO_DELETE_CONFIRM_OF_KEYS"));
    // One key still plays the macro, hence the question that mentions keys.
    EXPECT_EQ(host_.macroReferences, 1);
    EXPECT_EQ(Names().count(), 2);
    // Without a prepared answer the prompt counts as No, which is why both macros were still there
    // above.
    host_.prompts.answers = {true};
    Click(IDC_MACRO_DELETE);
    EXPECT_EQ(Names().count(), 1);
    EXPECT_EQ(Names().currentText(), "Fast");
    Click(IDC_COMPOSITE_OK);
    ASSERT_EQ(host_.image.macros.size(), 1u);
    // Deleting the second macro selected "Fast", and OK gives that one to the key: repeat count 1,
    // id 1.
    EXPECT_EQ(Stored(kSlotA), (KeyAssignment{ASSIGN_MACRO, 1, 1}));
}

TEST_F(MacroPageTest, TheNameBoxTakesNoMoreThanARecordHolds) {
    OpenMacroPage();
    Click(IDC_MACRO_ADD);
    // The box itself stops at the limit, so the user sees the name that will be stored and nothing
    // is cut silently later.
    TypeName(QString(MACRO_NAME_MAX + 11, QChar('n')));
    EXPECT_EQ(Names().lineEdit()->text().size(), qsizetype(MACRO_NAME_MAX));
    Click(IDC_COMPOSITE_OK);
    ASSERT_EQ(host_.image.macros.size(), 1u);
    EXPECT_EQ(host_.image.macros[0].name, std::u16string(MACRO_NAME_MAX, u'n'));
}

TEST_F(MacroPageTest, TypingANameWithoutMacrosMakesOne) {
    OpenMacroPage();
    TypeName("Solo");
    // The first letter creates the macro and the other three rename it; a new macro for each
    // letter would make the count 4.
    EXPECT_EQ(Names().count(), 1);
    EXPECT_EQ(Page().Selected(), 0);
    EXPECT_TRUE(Control(IDC_RECORD)->isEnabled());
    Click(IDC_COMPOSITE_OK);
    ASSERT_EQ(host_.image.macros.size(), 1u);
    EXPECT_EQ(host_.image.macros[0].NameUtf8(), "Solo");
}

TEST_F(MacroPageTest, EditsStayWhenTheMacrosCannotBeStored) {
    host_.image.macros = {Macro(1, "Alpha")};
    OpenMacroPage();
    // Makes the building of the block fail, as an empty optional does in StoreMacroList.
    Page().SetBlockBuilder([](const auto&) { return std::optional<std::vector<MacroRecord>>(); });
    Click(IDC_MACRO_ADD);
    Click(IDC_COMPOSITE_OK);
    EXPECT_TRUE(dialog_->isVisible());
    ASSERT_EQ(host_.prompts.messages.size(), 1u);
    EXPECT_EQ(host_.prompts.messages[0], GetText("MACRO_STORE_FAILED"));
    // Neither the macros nor the key may be stored alone, since the key would then refer to a
    // macro that isn't there.
    EXPECT_EQ(host_.image.macros.size(), 1u);
    EXPECT_EQ(Stored(kSlotA), KeyAssignment{});
    EXPECT_EQ(host_.stored, 0);
    EXPECT_TRUE(dialog_->Modified());
    EXPECT_EQ(Names().count(), 2);

    // With the normal builder back, a second OK succeeds with the edits still in the dialog;
    // nothing has to be entered again.
    Page().SetBlockBuilder(BuildMacroBlock);
    Click(IDC_COMPOSITE_OK);
    EXPECT_FALSE(dialog_->isVisible());
    EXPECT_EQ(host_.image.macros.size(), 2u);
    EXPECT_EQ(Stored(kSlotA), (KeyAssignment{ASSIGN_MACRO, 1, 2}));
}

TEST_F(MacroPageTest, RecordingTakesTheKeyboardUntilStopped) {
    OpenMacroPage();
    Click(IDC_MACRO_ADD);
    EXPECT_EQ(RecordCaption().toStdString(), GetText("A_RECORD"));
    Click(IDC_RECORD);
    EXPECT_TRUE(Page().Recording());
    EXPECT_TRUE(dialog_->Capture()->Running());
    EXPECT_EQ(RecordCaption().toStdString(), GetText("MACRO_ACTION_STOP_RECORD"));
    // Recorded rows go to the selected macro, so it can't be switched, renamed or deleted
    // meanwhile.
    for (int id : {IDC_MACRO_ADD, IDC_MACRO_DELETE, IDC_MACRO_NAMES})
        EXPECT_FALSE(Control(id)->isEnabled()) << id;
    PressKey(kEvdevA);
    PressKey(kEvdevMute); // passes on to the desktop
    PressKey(kEvdevB);
    // F1 is recorded like any other key and opens no help while recording.
    PressOn(dialog_.get(), Qt::Key_F1);
    EXPECT_EQ(host_.helpShown, 0);
    // Each PressKey gives a press and a release, mute gives no row, and F1 gives a press only
    // because PressOn sends no release.
    EXPECT_EQ(RowsShown(),
              (std::vector<MacroAction>{
                  {50, 0x01E, 0}, {50, 0x01E, 1}, {50, 0x030, 0}, {50, 0x030, 1}, {0, 0x03B, 0}}));
    EXPECT_EQ(Rows().currentItem(), Rows().topLevelItem(4)); // the newest row is selected
    Click(IDC_RECORD);
    EXPECT_FALSE(Page().Recording());
    EXPECT_FALSE(dialog_->Capture()->Running());
    EXPECT_EQ(RecordCaption().toStdString(), GetText("MACRO_ACTION_RECORD"));
    for (int id : {IDC_MACRO_ADD, IDC_MACRO_DELETE, IDC_MACRO_NAMES})
        EXPECT_TRUE(Control(id)->isEnabled()) << id;
    // Keys typed now are the dialog's own again: F1 asks for help.
    PressOn(dialog_.get(), Qt::Key_F1);
    EXPECT_EQ(host_.helpShown, 1);
    // Still five: the second F1 went to the help and not into the macro.
    EXPECT_EQ(Rows().topLevelItemCount(), 5);
    Click(IDC_COMPOSITE_OK);
    ASSERT_EQ(host_.image.macros.size(), 1u);
    EXPECT_EQ(host_.image.macros[0].actions.size(), 5u);
}

TEST_F(MacroPageTest, RecordingStopsWhereverTheUserGoes) {
    const struct {
        const char* what;
        std::function<void()> act;
        // Only Apply and OK store the press and release of key A. The other ways out stop the
        // recording too but leave the image without a macro.
        size_t rowsStored;
    } cases[] = {
        {"Apply", [&] { Click(IDC_COMPOSITE_APPLY); }, 2},
        {"another page", [&] { Click(IDC_PAGE_MEDIA); }, 0},
        {"a pause edited", [&] { DoubleClick(0, 2); }, 0},
        {"Cancel", [&] { Click(IDC_COMPOSITE_CANCEL); }, 0},
        {"OK", [&] { Click(IDC_COMPOSITE_OK); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The host is shared by all cases, and Apply has left its macro there.
        host_.image.macros.clear();
        OpenMacroPage();
        Click(IDC_MACRO_ADD);
        Click(IDC_RECORD);
        PressKey(kEvdevA);
        c.act();
        EXPECT_FALSE(Page().Recording());
        EXPECT_FALSE(dialog_->Capture()->Running());
        // Without a stored macro there is no element 0 to look at, so that case counts as 0 rows.
        const size_t stored = host_.image.macros.empty() ? 0 : host_.image.macros[0].actions.size();
        EXPECT_EQ(stored, c.rowsStored);
        // Some cases leave the dialog open and others close it; the next round has to start with
        // it closed.
        dialog_->CloseIfOpen();
    }
}

TEST_F(MacroPageTest, CellsAreEditedInPlace) {
    MacroRecord m = Macro(1, "Alpha"); // A pressed, pause 50; A released, pause 0
    host_.image.macros = {m};
    OpenMacroPage();
    ASSERT_EQ(Rows().topLevelItemCount(), 2);

    DoubleClick(0, 2);
    // The editor of a cell exists only while the cell is edited and is a child of the viewport, so
    // it is looked up after each double click.
    auto* pause = Rows().viewport()->findChild<QLineEdit*>();
    ASSERT_NE(pause, nullptr);
    pause->setText("50000");
    PressOn(pause, Qt::Key_Return);
    Settle();
    ASSERT_EQ(host_.prompts.messages.size(), 1u);
    // 50000 is above the limit, so the pause becomes 40000 and the user is told the maximum.
    EXPECT_EQ(host_.prompts.messages[0],
              FormatText(GetText("MACRO_ACTION_ERR_DELAY_MAX"), long(MACRO_MAX_DELAY_MS)));

    DoubleClick(1, 0);
    auto* keys = Rows().viewport()->findChild<QComboBox*>();
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->currentIndex(), AssignableIndexOf(0x01E));
    keys->setCurrentIndex(AssignableIndexOf(0x030));
    // setCurrentIndex doesn't emit activated, which Qt reserves for a choice by the user, so the
    // test emits it itself.
    emit keys->activated(keys->currentIndex());
    Settle();

    DoubleClick(1, 1);
    auto* states = Rows().viewport()->findChild<QComboBox*>();
    ASSERT_NE(states, nullptr);
    // Entry 0 is the press; this row was a release before.
    states->setCurrentIndex(0);
    emit states->activated(0);
    Settle();

    DoubleClick(0, 3); // beside the three columns
    // Still one message before this click: changing the key and the state went through without
    // any.
    ASSERT_EQ(host_.prompts.messages.size(), 2u);
    EXPECT_EQ(host_.prompts.messages[1], GetText("MACRO_ACTION_ERR_MODIFY"));

    EXPECT_EQ(RowsShown(), (std::vector<MacroAction>{{40000, 0x01E, 0}, {0, 0x030, 0}}));
    // A pause being typed when Apply is clicked counts.
    DoubleClick(1, 2);
    pause = Rows().viewport()->findChild<QLineEdit*>();
    ASSERT_NE(pause, nullptr);
    pause->setText("12345");
    // No Return was pressed, so OK has to commit the open editor first. The pause is rounded down
    // from 12345 to 12340 on the way.
    Click(IDC_COMPOSITE_OK);
    ASSERT_EQ(host_.image.macros.size(), 1u);
    EXPECT_EQ(host_.image.macros[0].actions,
              (std::vector<MacroAction>{{40000, 0x01E, 0}, {12340, 0x030, 0}}));
}

TEST_F(MacroPageTest, RowsAreMovedDeletedAndClearedWithTheButtons) {
    MacroRecord m = Macro(1, "Alpha");
    m.actions = {{10, 0x010, 0}, {20, 0x011, 0}, {30, 0x012, 0}};
    host_.image.macros = {m};
    OpenMacroPage();
    Rows().setCurrentItem(Rows().topLevelItem(2));
    // Top gives 0x012, 0x010, 0x011, and Down then gives 0x010, 0x012, 0x011 with row 1 selected.
    // The delete that follows removes 0x012, the row that was moved, only if the selection went
    // along with it.
    Click(IDC_ACTION_TOP);
    Click(IDC_ACTION_DOWN);
    EXPECT_EQ(Rows().currentItem(), Rows().topLevelItem(1));
    Click(IDC_ACTION_DELETE);
    EXPECT_EQ(RowsShown(), (std::vector<MacroAction>{{10, 0x010, 0}, {20, 0x011, 0}}));
    Click(IDC_ACTION_CLEAR); // asked, answered No
    EXPECT_EQ(Rows().topLevelItemCount(), 2);
    host_.prompts.answers = {true};
    Click(IDC_ACTION_CLEAR);
    EXPECT_EQ(Rows().topLevelItemCount(), 0);
    EXPECT_EQ(host_.prompts.questions,
              std::vector<std::string>(2, GetText("MACRO_ACTION_CLEAR_CONFIRM")));
    Click(IDC_COMPOSITE_CANCEL);
    EXPECT_EQ(host_.image.macros[0].actions.size(), 3u); // Cancel keeps what was stored
}

TEST_F(MacroPageTest, TheGaugeShowsTheRoomLeftAsRowsComeAndGo) {
    host_.image.macros = {Macro(1, "Alpha")}; // 30 bytes, 40 with its name
    // Exactly the size with the name, so the gauge starts at 100 percent and still reads "fits".
    host_.macroCapacity = 40;
    OpenMacroPage();
    auto* gauge = static_cast<QProgressBar*>(Control(IDC_MACRO_CAPACITY));
    ASSERT_TRUE(gauge->isVisible());
    EXPECT_EQ(gauge->value(), 100);
    EXPECT_EQ(gauge->property("room").toString(), "fits");
    EXPECT_EQ(gauge->text().toStdString(), FormatText(GetText("MACRO_AREA_USED"), 100));
    Click(IDC_RECORD);
    PressKey(kEvdevA); // two rows more: 38 bytes without the name
    // "tight" means that the rows fit only without the names: 38 bytes without and 48 with,
    // against 40.
    EXPECT_EQ(gauge->property("room").toString(), "tight");
    PressKey(kEvdevB);
    Click(IDC_RECORD);
    // Six rows take 46 bytes without the name, which is 115 percent of 40. The bar stops at 100,
    // so only the text tells how far over it is.
    EXPECT_EQ(gauge->property("room").toString(), "over");
    EXPECT_EQ(gauge->value(), 100);
    EXPECT_EQ(gauge->text().toStdString(), FormatText(GetText("MACRO_AREA_USED"), 115));
    EXPECT_NE(gauge->toolTip().toStdString().find(GetText("MACRO_AREA_FULL")), std::string::npos);
    // Each delete takes the selected row, and two of them bring the size back to 38 bytes.
    Click(IDC_ACTION_DELETE);
    Click(IDC_ACTION_DELETE);
    EXPECT_EQ(gauge->property("room").toString(), "tight");
    Click(IDC_PAGE_MEDIA);
    EXPECT_FALSE(gauge->isVisible());
}

TEST_F(MacroPageTest, TheRecordPausesSwitchIsKeptInTheSettings) {
    OpenMacroPage();
    auto* box = static_cast<QCheckBox*>(Control(IDC_RECORD_DELAYS));
    EXPECT_FALSE(box->isChecked());
    // Apply clears the modified state left by opening the page, so the check below concerns the
    // switch alone.
    Click(IDC_COMPOSITE_APPLY);
    box->click();
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(ReadRecordDelaySetting(), 1);
    EXPECT_FALSE(dialog_->Modified()); // a setting, not an edit
    dialog_->CloseIfOpen();
    OpenMacroPage();
    // Clicking the box wrote the setting at once, so its state survives closing the dialog without
    // another Apply.
    EXPECT_TRUE(box->isChecked());
    box->click();
    EXPECT_EQ(ReadRecordDelaySetting(), 0);
}

} // namespace
} // namespace qelvar
