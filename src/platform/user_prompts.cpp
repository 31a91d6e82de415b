/*
 * Gives the whole program one prompt object, replaceable at run time, with a console version that
 * never waits for input.
 */
#include "platform/user_prompts.h"

#include "platform/installable.h"

#include <cstdio>

namespace qelvar {
namespace {

class ConsolePrompts final : public UserPrompts {
public:
    void ShowMessage(const std::string& text, bool) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
    bool AskYesNo(const std::string& text) override {
        std::fprintf(stderr, "%s [No]\n", text.c_str());
        return false;
    }
};

Installable<UserPrompts, ConsolePrompts>& Slot() {
    // Built on the first call, so prompts work however early in the program they are needed.
    static Installable<UserPrompts, ConsolePrompts> slot;
    return slot;
}

} // namespace

UserPrompts& Prompts() {
    return Slot().Get();
}

void SetUserPrompts(UserPrompts* prompts) {
    Slot().Install(prompts);
}

} // namespace qelvar
