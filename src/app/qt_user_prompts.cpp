#include "app/qt_user_prompts.h"

#include <QApplication>
#include <QMessageBox>
#include <QThread>

namespace qelvar {
namespace {

QWidget* VisibleParent(QWidget* w) {
    return w && w->isVisible() ? w : nullptr;
}

} // namespace

QtUserPrompts::QtUserPrompts(QWidget* parentWindow) : parent_(parentWindow) {}

void QtUserPrompts::ShowMessage(const std::string& text, bool topmost) {
    if (QThread::currentThread() != thread()) {
        QMetaObject::invokeMethod(
            this, [this, text, topmost] { ShowMessage(text, topmost); },
            Qt::BlockingQueuedConnection);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(),
                    QString::fromStdString(text), QMessageBox::Ok, VisibleParent(parent_));
    if (topmost)
        box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}

bool QtUserPrompts::AskYesNo(const std::string& text) {
    if (QThread::currentThread() != thread()) {
        bool answer = false;
        QMetaObject::invokeMethod(
            this, [this, text, &answer] { answer = AskYesNo(text); }, Qt::BlockingQueuedConnection);
        return answer;
    }
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(),
                    QString::fromStdString(text), QMessageBox::Yes | QMessageBox::No,
                    VisibleParent(parent_));
    box.setDefaultButton(QMessageBox::No);
    return box.exec() == QMessageBox::Yes;
}

} // namespace qelvar
