/*
 * Puts one dialog through a user's actions and lets a test look at the result. MakeDialog builds
 * it over host_ and Open picks the key and shows it; the action methods then reach its controls by
 * id through Control, except PressKey, which follows the focus. Control and PressKey dereference
 * dialog_, so Open or MakeDialog must have run first.
 */
#include "composite_fixture.h"

#include "skin/skinned_controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>

namespace qelvar::test {

void EnsureApplication() {
    static int argc = 1;
    static char name[] = "qelvar_test_editors";
    // QApplication keeps using argc and argv after its constructor returns, so both are static.
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        auto* a = new QApplication(argc, argv);
        QApplication::setQuitOnLastWindowClosed(false);
        return a;
    }();
    (void)app;
}

bool WaitForActive(QWidget& window) {
    QElapsedTimer timer;
    timer.start();
    while (!window.isActiveWindow() && timer.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // One more pass handles what is still queued, so the state is read again instead of assuming
    // the loop's last answer.
    QCoreApplication::processEvents();
    return window.isActiveWindow();
}

MacroRecord Macro(uint16_t id, const std::string& name, uint8_t cycles) {
    MacroRecord m;
    m.id = id;
    m.cycles = cycles;
    m.SetNameUtf8(name);
    m.actions = {{50, 0x01E, kActionPress}, {0, 0x01E, kActionRelease}};
    return m;
}

void CompositeDialogTest::SetUp() {
    EnsureApplication();
}

void CompositeDialogTest::TearDown() {
    dialog_.reset();
}

void CompositeDialogTest::MakeDialog(const std::string& skinFile, const std::string& skinFolder) {
    dialog_ = std::make_unique<Qelvar_DlgComposite>(host_, nullptr, skinFile, skinFolder);
}

bool CompositeDialogTest::Open(int buttonId) {
    // A test that wants another skin calls MakeDialog first; that dialog is kept.
    if (!dialog_)
        MakeDialog();
    if (!dialog_->SetTarget(buttonId))
        return false;
    dialog_->show();
    QCoreApplication::processEvents();
    return dialog_->isVisible();
}

QWidget* CompositeDialogTest::Control(int id) const {
    return dialog_->Controls() ? dialog_->Controls()->Widget(id) : nullptr;
}

void CompositeDialogTest::Click(int controlId) {
    // The cast gives null for a missing control and for one of another type, so one check covers
    // both.
    auto* button = qobject_cast<QAbstractButton*>(Control(controlId));
    ASSERT_NE(button, nullptr) << controlId;
    ASSERT_TRUE(button->isEnabled()) << controlId;
    button->click();
}

void CompositeDialogTest::PressKey(uint32_t evdevCode) {
    // Sent to the control that has the focus, as the window system would.
    QWidget* target = QApplication::focusWidget();
    if (!target || !dialog_->isAncestorOf(target))
        target = dialog_.get();
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        // Evdev 30 goes out as scan code 38; Key_unknown leaves only that code to identify the
        // key.
        QKeyEvent event(type, Qt::Key_unknown, Qt::NoModifier, evdevCode + 8, 0, 0);
        QApplication::sendEvent(target, &event);
    }
}

void CompositeDialogTest::ChooseEntry(int listId, int entry) {
    auto* list = qobject_cast<QComboBox*>(Control(listId));
    ASSERT_NE(list, nullptr) << listId;
    ASSERT_TRUE(list->isEnabled()) << listId;
    list->setCurrentIndex(entry);
    // setCurrentIndex does not emit activated, the signal of a user's choice, so it is emitted
    // here.
    emit list->activated(entry);
}

void CompositeDialogTest::TypeInto(int editId, const QString& text) {
    auto* edit = qobject_cast<QLineEdit*>(Control(editId));
    ASSERT_NE(edit, nullptr) << editId;
    edit->setText(text);
    // setText emits textChanged but not textEdited.
    emit edit->textEdited(text);
}

} // namespace qelvar::test
