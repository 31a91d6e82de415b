// Messages and Yes/No questions of the core as Qt message boxes (No is the default answer).
// Calls from other threads are carried onto the GUI thread and wait for the answer.
#pragma once

#include "platform/user_prompts.h"

#include <QObject>

class QWidget;

namespace qelvar {

class QtUserPrompts final : public QObject, public UserPrompts {
    Q_OBJECT

public:
    explicit QtUserPrompts(QWidget* parentWindow = nullptr);
    void SetParentWindow(QWidget* w) { parent_ = w; }

    void ShowMessage(const std::string& text, bool topmost) override;
    bool AskYesNo(const std::string& text) override;

private:
    QWidget* parent_;
};

} // namespace qelvar
