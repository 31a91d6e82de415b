// Messages to the user and Yes/No questions, as the core asks for them. The GUI shows message
// boxes; the command-line tool prints to standard error and answers questions from its --yes
// option. The default, with nobody installed, prints to standard error and answers No.
#pragma once

#include <string>

namespace qelvar {

class UserPrompts {
public:
    virtual ~UserPrompts() = default;
    // An OK message; topmost messages stay above every other window.
    virtual void ShowMessage(const std::string& text, bool topmost = false) = 0;
    // A Yes/No question with No as the default answer; true for Yes.
    virtual bool AskYesNo(const std::string& text) = 0;
};

UserPrompts& Prompts();
void SetUserPrompts(UserPrompts* prompts); // null restores the default

} // namespace qelvar
