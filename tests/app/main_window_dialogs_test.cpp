// The main window's profile manager and firmware update dialog: how they are reached, and the
// manager following the keyboard while it is open.
#include "app_fixture.h"

#include "editors/profile_manager_dialog.h"
#include "editors/update_dialog.h"
#include "platform/language_texts.h"
#include "platform/text_format.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QTimer>
#include <QTreeWidget>

namespace qelvar {
namespace {

using test::MainWindowTest;
using test::WaitFor;

// Rows count from 0, so {2} means that the third profile alone is ticked. Comparing the whole list
// also catches an old tick left beside the new one.
std::vector<int> CheckedRows(CQelvar_DlgProfile& manager) {
    std::vector<int> rows;
    QTreeWidget* list = manager.List();
    for (int r = 0; r < list->topLevelItemCount(); ++r)
        if (list->topLevelItem(r)->checkState(0) == Qt::Checked)
            rows.push_back(r);
    return rows;
}

TEST_F(MainWindowTest, ProfileButtonOpensTheManagerWhichFollowsTheKeyboardAndClosesWithIt) {
    Start(true);
    ASSERT_TRUE(WaitForArrival());
    ASSERT_TRUE(WaitFor([this] { return window_->Listener().Reading(); }));
    CQelvar_DlgProfile& manager = window_->ProfileManager();
    // The timer's callback fills these in while the click further down is still running, and they
    // are checked after it returns. Their starting values fail the checks if the callback does not
    // run.
    int rowsShown = 0;
    std::vector<int> checkedAfterKey;
    bool askedWithChanges = false;
    bool closedByRemoval = false;
    // Runs inside the manager's modal loop.
    QTimer::singleShot(0, [&] {
        rowsShown = manager.List()->topLevelItemCount();
        keyboard_->PressProfileKey(2); // the profile key on the keyboard
        // The wait's result is dropped on purpose: the rows are read again next, so a timeout
        // shows up as a wrong list in the check at the end.
        WaitFor([&] { return CheckedRows(manager) == std::vector<int>{2}; });
        checkedAfterKey = CheckedRows(manager);
        // With a change of its own in the manager, the switch asks first.
        manager.List()->topLevelItem(0)->setCheckState(0, Qt::Checked);
        keyboard_->PressProfileKey(1);
        askedWithChanges = WaitFor([&] { return !prompts_->questions.empty(); });
        keyboard_->Unplug();
        closedByRemoval = WaitFor([&] { return !manager.isVisible(); });
        // If the removal did not close the manager, its modal loop would go on and the click would
        // not return; closing it here turns a hang into a failed check.
        if (!closedByRemoval)
            manager.reject();
    });
    // Does not return until the manager closes, so the callback had to be queued first.
    ButtonNamed("FUNC_PROFILES")->click();
    EXPECT_EQ(rowsShown, 3);
    EXPECT_EQ(checkedAfterKey, std::vector<int>{2});
    EXPECT_TRUE(askedWithChanges);
    EXPECT_EQ(prompts_->questions.front(), GetText("PROFILE_SELECT_PROMPT"));
    EXPECT_TRUE(closedByRemoval);
    EXPECT_FALSE(manager.IsOpen());
}

TEST_F(MainWindowTest, ApplyingAnotherProfileInTheManagerMovesTheProfileButtonsAndTheBox) {
    Start(true);
    ASSERT_TRUE(WaitForArrival());
    // The box names the keyboard's active profile, never the working file behind it.
    CPngButton* box = ButtonNamed("FUNC_PROFILES");
    const std::string onKeyboard = GetText("PROFILE_ON_KEYBOARD");
    EXPECT_EQ(box->text().toStdString(), FormatText(onKeyboard, GetText("PROFILE_1")));
    EXPECT_EQ(box->TooltipText().toStdString(),
              FormatText(GetText("PROFILE_ON_KEYBOARD_TIP"), box->text().toStdString()));
    CQelvar_DlgProfile& manager = window_->ProfileManager();
    QStringList names;
    QTimer::singleShot(0, [&] {
        for (int r = 0; r < manager.List()->topLevelItemCount(); ++r)
            names << manager.List()->topLevelItem(r)->text(1);
        manager.List()->topLevelItem(1)->setCheckState(0, Qt::Checked);
        // OK ends the modal loop, which lets the click on the box return with the names collected
        // and the switch made.
        manager.Controls().Button(IDC_PROFILE_OK)->click();
    });
    box->click();
    EXPECT_EQ(names,
              (QStringList{QString::fromStdString(FormatText(onKeyboard, GetText("PROFILE_1"))),
                           QString::fromStdString(FormatText(onKeyboard, GetText("PROFILE_2"))),
                           QString::fromStdString(FormatText(onKeyboard, GetText("PROFILE_3")))}));
    // The keyboard and the list count profiles from 0, the buttons and texts from 1: row 1 is
    // FUNC_PROFILE2 and PROFILE_2.
    EXPECT_EQ(keyboard_->ActiveProfile(), 1);
    EXPECT_TRUE(ButtonNamed("FUNC_PROFILE2")->IsSelected());
    EXPECT_FALSE(ButtonNamed("FUNC_PROFILE1")->IsSelected());
    EXPECT_EQ(box->text().toStdString(), FormatText(onKeyboard, GetText("PROFILE_2")));

    // Without the keyboard the box names what it opens, and says why it cannot yet.
    keyboard_->Unplug();
    // The removal reaches the window through the event loop, so the text is waited for; the
    // tooltip is then checked without a wait and must have changed along with it.
    ASSERT_TRUE(WaitFor([&] { return box->text().toStdString() == GetText("ACC_PROFILE_LIST"); }));
    EXPECT_EQ(box->TooltipText().toStdString(), GetText("PROFILE_NONE_TIP"));
}

TEST_F(MainWindowTest, TheButtonMenuOffersTheFirmwareUpdate) {
    Start(true);
    ASSERT_TRUE(WaitForArrival());
    QStringList items;
    bool updateShown = false;
    // Runs while the menu is up. If no popup is found, or the item is missing, it returns early
    // and the checks after the click report it.
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        QAction* update = nullptr;
        for (QAction* a : menu->actions()) {
            items << a->text();
            // Found by its text, so that its place in the menu can be checked separately below.
            if (a->text().toStdString() == GetText("MENU_4"))
                update = a;
        }
        if (!update)
            return;
        // Queued before Enter is sent, because choosing the item may not return until the dialog
        // is closed, and this callback is what closes it.
        QTimer::singleShot(0, [&] {
            updateShown = window_->UpdateDialog().isVisible();
            window_->UpdateDialog().CancelUpdate();
        });
        // Choose the item with the keyboard, as a user might.
        menu->setActiveAction(update);
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(menu, &enter);
    });
    ButtonNamed("CONTROL_MENU")->click();
    // Stops the test here if the menu was not seen, since the next line reads the third item.
    ASSERT_GE(items.size(), 3);
    EXPECT_EQ(items[2].toStdString(), GetText("MENU_4")) << "after import and export";
    EXPECT_TRUE(updateShown);
    EXPECT_FALSE(window_->UpdateDialog().isVisible());
}

} // namespace
} // namespace qelvar
