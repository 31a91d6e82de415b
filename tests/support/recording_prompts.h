// User prompts that record what the core asked and answer Yes/No as told: from the queue of
// scripted answers while it lasts, then the default answer; installed for the lifetime of the
// object.
#pragma once

#include "platform/user_prompts.h"

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace qelvar::test {

class RecordingPrompts final : public UserPrompts {
public:
    explicit RecordingPrompts(bool answerYes = false) : answerYes_(answerYes) {
        SetUserPrompts(this);
    }
    ~RecordingPrompts() override { SetUserPrompts(nullptr); }

    void ShowMessage(const std::string& text, bool) override {
        std::lock_guard<std::mutex> lock(mutex_);
        messages.push_back(text);
    }
    bool AskYesNo(const std::string& text) override {
        std::lock_guard<std::mutex> lock(mutex_);
        questions.push_back(text);
        if (answers.empty())
            return answerYes_;
        bool answer = answers.front();
        answers.pop_front();
        return answer;
    }

    std::vector<std::string> messages;
    std::vector<std::string> questions;
    std::deque<bool> answers; // the next questions' answers, in order

private:
    std::mutex mutex_;
    bool answerYes_;
};

} // namespace qelvar::test
