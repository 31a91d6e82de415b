// The main window with the keyboard alone and for screen readers: nothing focused at start,
// Tab through every control in the window's order, Space and Enter on buttons, and a name for
// every control.
#include "app_fixture.h"

#include "app/lighting_panel_rules.h"
#include "editors/composite_dialog.h"
#include "model/key_conversions.h"
#include "platform/language_texts.h"
#include "profiles/profile_image.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPaintEvent>
#include <QTimer>

#include <set>

namespace qelvar {
namespace {

using test::MainWindowTest;
using test::WaitFor;

constexpr int kKeyA = 1058;

void Press(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "");
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, key == Qt::Key_Space ? " " : "");
    QApplication::sendEvent(target, &release);
}

class AccessTest : public MainWindowTest {
protected:
    void OpenWindow() {
        Start();
        ASSERT_TRUE(WaitForArrival());
        ASSERT_TRUE(WaitFor([this] { return window_->isVisible(); }));
        window_->activateWindow();
        ASSERT_TRUE(WaitFor([this] { return window_->isActiveWindow(); }));
    }
    // The controls Tab reaches, in order, from the window itself round to it again.
    std::vector<QWidget*> TabRound() {
        std::vector<QWidget*> visited;
        window_->setFocus();
        for (int i = 0; i < 400; ++i) {
            Press(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            if (!visited.empty() && now == visited.front())
                break;
            visited.push_back(now);
        }
        return visited;
    }
};

TEST_F(AccessTest, NothingTheUserDidNotChooseHasTheFocusAtStart) {
    OpenWindow();
    EXPECT_EQ(window_->focusWidget(), window_.get());
}

// The areas of a widget painted while it is watched.
class PaintRecorder : public QObject {
public:
    explicit PaintRecorder(QWidget& watched) { watched.installEventFilter(this); }
    std::vector<QRect> painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint)
            painted.push_back(static_cast<QPaintEvent*>(event)->region().boundingRect());
        return false;
    }
};

// A cursor blinking in a colour box the user focused repaints the window's skinned background
// under the box alone, not the whole window.
TEST_F(AccessTest, ABlinkingCursorRepaintsOnlyItsBox) {
    OpenWindow();
    auto* red = qobject_cast<QLineEdit*>(window_->Controls().Widget(IDC_COLOUR_R));
    ASSERT_NE(red, nullptr);
    ASSERT_TRUE(red->isVisibleTo(window_.get()));
    red->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(WaitFor([red] { return red->hasFocus(); }));
    test::Pump(200); // the focus change's own painting
    PaintRecorder recorder(*window_);
    test::Pump(2 * QApplication::cursorFlashTime() + 200); // several blinks
    const QRect box(red->mapTo(window_.get(), QPoint(0, 0)), red->size());
    ASSERT_GE(recorder.painted.size(), 2u);
    for (const QRect& r : recorder.painted)
        EXPECT_TRUE(box.contains(r))
            << r.x() << "," << r.y() << " " << r.width() << "x" << r.height();
}

TEST_F(AccessTest, TabReachesEveryControlInTheWindowsOrderAndEachHasAName) {
    OpenWindow();
    const std::vector<QWidget*> round = TabRound();
    const std::set<QWidget*> reached(round.begin(), round.end());
    // Every control that can be used now is reached, once.
    for (QWidget* w : window_->findChildren<QWidget*>()) {
        if (w->window() != window_.get() || !w->isVisibleTo(window_.get()) || !w->isEnabled() ||
            !(w->focusPolicy() & Qt::TabFocus) || w->focusProxy())
            continue;
        EXPECT_TRUE(reached.count(w)) << w->objectName().toStdString();
    }
    EXPECT_EQ(reached.size(), round.size());
    std::vector<std::string> unnamed;
    for (QWidget* w : round)
        if (w != window_.get() && w->accessibleName().isEmpty())
            unnamed.push_back(w->objectName().toStdString());
    EXPECT_TRUE(unnamed.empty()) << unnamed.front();

    // Profiles first, then the keys row by row, the lighting panel, and OK and Cancel last.
    auto at = [&](QWidget* w) { return std::find(round.begin(), round.end(), w) - round.begin(); };
    auto control = [&](int id) { return window_->Controls().Widget(id); };
    const std::vector<QWidget*> expected = {
        control(IDC_PROFILE1),  control(IDC_PROFILE1 + 2), control(ExtraKeyIds[0]),
        control(1010) /* F1 */, control(1058) /* A */,     control(1059) /* S */,
        control(IDC_MACRO),     control(IDC_LIGHT_VIEW),   control(kReportRateButtons[0]),
        control(IDC_OK),        control(IDC_CANCEL)};
    for (size_t i = 1; i < expected.size(); ++i)
        EXPECT_LT(at(expected[i - 1]), at(expected[i])) << expected[i]->objectName().toStdString();
    EXPECT_EQ(round.back(), control(IDC_CANCEL));
    EXPECT_EQ(control(kKeyA)->accessibleName().toStdString(), KeyName(0x01E));
    EXPECT_EQ(control(kKeyA)->accessibleDescription(),
              window_->Controls().Button(kKeyA)->TooltipText());
}

TEST_F(AccessTest, SpaceAndEnterWorkAButtonButEnterNeverApplies) {
    OpenWindow();
    // Enter on a key opens its dialog.
    int opened = 0;
    QObject::connect(&window_->KeyDialog(), &QDialog::finished, [&] { ++opened; });
    QTimer closer; // puts the dialog away from inside its own loop
    QObject::connect(&closer, &QTimer::timeout, [this] {
        if (window_->KeyDialog().isVisible())
            window_->KeyDialog().reject();
    });
    closer.start(20);
    QWidget* key = window_->Controls().Widget(kKeyA);
    key->setFocus(Qt::TabFocusReason);
    Press(key, Qt::Key_Return);
    ASSERT_TRUE(WaitFor([&] { return opened == 1; }));

    // With a change waiting, Enter on Apply is swallowed; Space clicks it.
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().Slot(0, KeyCodeToIndex(0x01E)) = {ASSIGN_KEY, 0, 0x030, 0, 0};
    }
    window_->SetChangesPending(true);
    QWidget* apply = window_->Controls().Widget(IDC_APPLY);
    apply->setFocus(Qt::TabFocusReason);
    Press(apply, Qt::Key_Return);
    test::Pump(300);
    EXPECT_TRUE(window_->ChangesPending());
    Press(apply, Qt::Key_Space);
    EXPECT_FALSE(window_->ChangesPending());
    EXPECT_EQ(keyboard_->KeyMap(0)[64 * 3 + 2], 0x05);

    // A lighting picture works with the keyboard too: Space switches the lighting view on.
    QWidget* view = window_->Controls().Widget(IDC_LIGHT_VIEW);
    view->setFocus(Qt::TabFocusReason);
    Press(view, Qt::Key_Space);
    EXPECT_TRUE(window_->Lighting().ViewOn());
}

} // namespace
} // namespace qelvar
