// User prompts for a dialog under test: they record every message and question, and answer
// the questions from a queue of scripted answers (No once the queue is empty). Not installed
// process-wide: the dialog is handed them.
#pragma once

#include "platform/user_prompts.h"

#include <deque>
#include <string>
#include <vector>

namespace qelvar::test {

class ScriptedPrompts final : public UserPrompts {
public:
    void ShowMessage(const std::string& text, bool) override { messages.push_back(text); }
    bool AskYesNo(const std::string& text) override {
        questions.push_back(text);
        if (answers.empty())
            return false;
        const bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::deque<bool> answers;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
};

} // namespace qelvar::test
