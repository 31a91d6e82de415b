/*
 * Shows the core's messages and questions in modal boxes and returns once the user has closed
 * them. A call from another thread runs the same method again on this object's thread, where the
 * thread test fails and the box is built, owned by the window set at that moment.
 */
#include "app/qt_user_prompts.h"

#include "app/gui_thread_call.h"
#include "skin/standard_dialogs.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace qelvar {

QtUserPrompts::QtUserPrompts(QWidget* parentWindow) : parent_(parentWindow) {}

void QtUserPrompts::ShowMessage(const std::string& text, bool topmost) {
    if (QThread::currentThread() != thread()) {
        CallOnThreadOf(this, GuiCall::kBlocking,
                       [this, text, topmost] { ShowMessage(text, topmost); });
        return;
    }
    // In the desktop's style, above the window that asks (see standard_dialogs.h).
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                    QString::fromStdString(text), QMessageBox::Ok);
    AttachToOwner(box, DialogOwner(parent_));
    if (topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

bool QtUserPrompts::AskYesNo(const std::string& text) {
    if (QThread::currentThread() != thread()) {
        bool answer = false;
        // The local answer can be captured by reference only because this call blocks until the
        // lambda has run.
        CallOnThreadOf(this, GuiCall::kBlocking,
                       [this, text, &answer] { answer = AskYesNo(text); });
        return answer;
    }
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(),
                    QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No);
    AttachToOwner(box, DialogOwner(parent_));
    box.setDefaultButton(QMessageBox::No);
    // Anything but Yes counts as a refusal, including closing the box with Escape.
    return box.exec() == QMessageBox::Yes;
}

} // namespace qelvar
