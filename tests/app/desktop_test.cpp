// The main window as a desktop program: the standard dialogs it raises are readable whatever
// the skin looks like, the button menu switches the start at log-in and reaches the about box,
// which says when its link cannot be opened, and web buttons without an address are not shown.
#include "app_fixture.h"

#include "app/about_dialog.h"
#include "app/qt_user_prompts.h"
#include "platform/autostart.h"
#include "platform/language_texts.h"
#include "platform/text_format.h"
#include "skin/standard_dialogs.h"
#include "support/temp_dir.h"
#include "support/user_folders_sandbox.h"

#include <QFileDialog>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QTimer>

#include <cmath>
#include <filesystem>
#include <map>

namespace qelvar {
namespace {

using test::MainWindowTest;
using test::WaitFor;

// The contrast ratio of two colours by their relative luminance (1 to 21).
double ContrastRatio(QRgb a, QRgb b) {
    auto luminance = [](QRgb c) {
        auto channel = [](int v) {
            const double s = v / 255.0;
            return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(qRed(c)) + 0.7152 * channel(qGreen(c)) + 0.0722 * channel(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a label's text as its window draws it: the background is the colour most of
// the label's pixels have, the text the pixel that stands out most from it.
double DrawnTextContrast(QWidget& window, const QLabel& label) {
    const QImage image = window.grab().toImage();
    const QRect area(label.mapTo(&window, QPoint(0, 0)), label.size());
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    QRgb background = 0;
    int most = 0;
    for (const auto& [colour, n] : counts)
        if (n > most) {
            most = n;
            background = colour;
        }
    double best = 1;
    for (const auto& entry : counts)
        best = std::max(best, ContrastRatio(entry.first, background));
    return best;
}

struct SeenDialog {
    bool seen = false;
    bool childOfTheWindow = true;
    double contrast = 0;
    QStringList nameFilters;
};

// Runs `raise`, which opens a modal dialog, and looks at that dialog once it is up: its first
// label with text and, for a file chooser, its filters; then closes it.
SeenDialog RaiseAndLook(const std::function<void()>& raise) {
    SeenDialog seen;
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible() || seen.seen)
            return;
        seen.seen = true;
        seen.childOfTheWindow = dialog->parentWidget() != nullptr;
        for (QLabel* label : dialog->findChildren<QLabel*>())
            if (label->isVisible() && !label->text().isEmpty()) {
                seen.contrast = DrawnTextContrast(*dialog, *label);
                break;
            }
        if (auto* chooser = qobject_cast<QFileDialog*>(dialog))
            seen.nameFilters = chooser->nameFilters();
        dialog->reject();
    });
    look.start(20);
    raise();
    return seen;
}

TEST_F(MainWindowTest, StandardDialogsOverTheSkinnedWindowAreReadable) {
    Start();
    ASSERT_TRUE(WaitFor([this] { return opened_ == 1 && window_->isVisible(); }));
    QtUserPrompts prompts(window_.get());
    const std::string text = GetText("MAIN_PROMPT_DEFAULT");
    const struct {
        const char* what;
        std::function<void()> raise;
    } cases[] = {
        {"a message", [&] { prompts.ShowMessage(text, false); }},
        {"a question", [&] { prompts.AskYesNo(text); }},
        {"the import chooser", [&] { window_->RunMenuCommand(ID_IMPORT); }},
        {"the export chooser", [&] { window_->RunMenuCommand(ID_EXPORT); }},
        {"the colour chooser", [&] { ChooseStandardColour(Qt::red, window_.get()); }},
    };
    for (const auto& c : cases) {
        const SeenDialog seen = RaiseAndLook(c.raise);
        ASSERT_TRUE(seen.seen) << c.what;
        // Not a child of the skinned window, so that the skin's style does not reach it.
        EXPECT_FALSE(seen.childOfTheWindow) << c.what;
        EXPECT_GE(seen.contrast, 4.5) << c.what;
    }
    const SeenDialog chooser = RaiseAndLook([&] { window_->RunMenuCommand(ID_IMPORT); });
    EXPECT_EQ(chooser.nameFilters, (QStringList{"Profile files (*.fwc)", "All files (*)"}));
    EXPECT_TRUE(window_->isVisible());
}

// The button menu's item of a command.
QAction* MenuItem(QMenu& menu, int command) {
    for (QAction* action : menu.actions())
        if (action->data().toInt() == command)
            return action;
    return nullptr;
}

TEST_F(MainWindowTest, ButtonMenuSwitchesTheStartAtLogInAndOpensTheAboutBox) {
    test::UserFoldersSandbox sandbox;
    Start();
    ASSERT_TRUE(WaitForArrival());
    const std::string entry = sandbox.ConfigHome() + "/autostart/qelvar.desktop";
    for (bool on : {true, false}) {
        QMenu menu;
        window_->FillButtonMenu(menu);
        QAction* item = MenuItem(menu, ID_START_AT_LOGIN);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(item->text().toStdString(), GetText("MENU_AUTOSTART"));
        EXPECT_TRUE(item->isCheckable());
        EXPECT_EQ(item->isChecked(), !on) << "the item shows what the desktop has";
        window_->RunMenuCommand(ID_START_AT_LOGIN);
        EXPECT_EQ(std::filesystem::exists(entry), on);
        if (on) {
            const std::string exec =
                "Exec=" + QCoreApplication::applicationFilePath().toStdString() + " --start\n";
            EXPECT_NE(test::ReadFileBytes(entry).find(exec), std::string::npos) << exec;
        }
    }
    EXPECT_TRUE(prompts_->messages.empty());

    // An autostart folder that cannot be written: the user is told which file.
    std::filesystem::remove(entry);
    std::filesystem::remove(sandbox.ConfigHome() + "/autostart");
    ASSERT_TRUE(test::WriteFileBytes(sandbox.ConfigHome() + "/autostart", "not a folder"));
    window_->RunMenuCommand(ID_START_AT_LOGIN);
    ASSERT_EQ(prompts_->messages.size(), 1u);
    EXPECT_NE(prompts_->messages[0].find(entry), std::string::npos);

    // The about box, for desktops without a notification area to offer it.
    QMenu menu;
    window_->FillButtonMenu(menu);
    QAction* about = MenuItem(menu, ID_ABOUT);
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->text().toStdString(), GetText("MENU_3"));
    window_->RunMenuCommand(ID_ABOUT);
    QWidget* box = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "AboutBox" && w->isVisible())
            box = w;
    ASSERT_NE(box, nullptr);
    box->close();
}

TEST_F(MainWindowTest, TheAboutBoxSaysWhenItsLinkCannotBeOpened) {
    const std::string page = "/nonexistent/qelvar/about.html";
    CAboutDlg box(page);
    emit box.Link()->linkActivated(QString::fromStdString(page));
    ASSERT_EQ(prompts_->messages.size(), 1u);
    EXPECT_EQ(prompts_->messages[0], FormatText(GetText("MAIN_PAGE_MISSING"), page));
}

TEST_F(MainWindowTest, WebSiteButtonsWithoutAnAddressAreNotShown) {
    // The generated skin gives the site the web link address and the two others none.
    Start();
    ASSERT_TRUE(WaitFor([this] { return window_->isVisible(); }));
    for (const auto& [name, shown] :
         {std::pair{"CONTROL_Network", true}, std::pair{"CONTROL_Facebook", false},
          std::pair{"CONTROL_twitter", false}, std::pair{"DREVAN_LINK", true}}) {
        CPngButton* button = ButtonNamed(name);
        ASSERT_NE(button, nullptr) << name;
        EXPECT_EQ(button->isVisible(), shown) << name;
    }
}

} // namespace
} // namespace qelvar
