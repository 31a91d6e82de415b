// The profile manager and the update dialog on the offscreen platform, against a connected
// virtual keyboard, with the seams a user's clicks would feed scripted: the file chooser's
// answers, the prompts' answers and the program starter.
#pragma once

#include "editors/dialog_services.h"
#include "support/recording_prompts.h"
#include "support/virtual_keyboard_fixture.h"

#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace qelvar::test {

// Answers each file choice from a queue (nothing left: cancelled) and records the requests.
class ScriptedFileChooser final : public FileChooser {
public:
    std::optional<std::string> Choose(QWidget*, const FileChoiceRequest& request) override {
        requests.push_back(request);
        if (answers.empty())
            return std::nullopt;
        std::optional<std::string> answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::deque<std::optional<std::string>> answers;
    std::vector<FileChoiceRequest> requests;
};

class DialogTest : public VirtualKeyboardTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // The texts of the language file, as the dialogs show them.
    static std::string Text(const char* key);
    static std::string Text(const char* key, const std::string& path);
    // The command bytes (byte 3) of every report the keyboard received since the last clear.
    std::vector<int> CommandsReceived() const;

    ScriptedFileChooser chooser_;
    DetachedProgramStarter starter_;
    DialogServices services_;
    RecordingPrompts prompts_;
    int helpShown_ = 0;
};

} // namespace qelvar::test
