#include "platform/user_prompts.h"

#include <atomic>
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

std::atomic<UserPrompts*> g_prompts{nullptr};

} // namespace

UserPrompts& Prompts() {
    static ConsolePrompts fallback;
    UserPrompts* p = g_prompts.load(std::memory_order_acquire);
    return p ? *p : fallback;
}

void SetUserPrompts(UserPrompts* prompts) {
    g_prompts.store(prompts, std::memory_order_release);
}

} // namespace qelvar
