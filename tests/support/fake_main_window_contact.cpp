/*
 * Stands in for the main window by turning the window calls into lines of text under one mutex, so
 * device threads can call it while the test thread reads the list. Window messages are written in
 * hex, timers and tray calls in decimal. Send differs from the rest: it first runs the handler a
 * test installed and adds its line only afterwards.
 */
#include "support/fake_main_window_contact.h"

#include <algorithm>
#include <cstdio>

namespace qelvar::test {

// These must match what the methods below build character for character, because Count compares
// whole strings.
const char* const kCallArrival = "send 5452 50524f46";
const char* const kCallRemoval = "send 4753 0";
const char* const kCallOpen = "post 5350 4f50454e";
const char* const kCallHide = "hide";
const char* const kCallTrayConnected = "tray 0 141";
const char* const kCallTrayNoKeyboard = "tray 0 128";

namespace {
// Prints lower-case hex without leading zeros, so 0x5452 and 0x50524f46 give "send 5452 50524f46".
std::string Hex(const char* what, uint32_t a, uint32_t b) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s %x %x", what, a, b);
    return buf;
}
} // namespace

void FakeMainWindowContact::SetSendHandler(std::function<void(uint32_t, uint32_t)> handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    sendHandler_ = std::move(handler);
}

void FakeMainWindowContact::Send(uint32_t message, uint32_t wordParameter) {
    std::function<void(uint32_t, uint32_t)> handler;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Copied so that it runs with the mutex free; a handler that calls Post here would
        // otherwise deadlock.
        handler = sendHandler_;
    }
    if (handler)
        handler(message, wordParameter);
    // Comes last, so a test that sees this line knows the handler has returned.
    Record(Hex("send", message, wordParameter));
}

void FakeMainWindowContact::Post(uint32_t message, uint32_t wordParameter) {
    Record(Hex("post", message, wordParameter));
}

void FakeMainWindowContact::StartTimer(uint32_t timerId, uint32_t delayMs) {
    Record("timer " + std::to_string(timerId) + " " + std::to_string(delayMs));
}

void FakeMainWindowContact::SetTrayIcon(int mode, int icon) {
    // One lock covers the icon and its line, so Calls never shows a tray line that ShownIcon does
    // not reflect yet.
    std::lock_guard<std::mutex> lock(mutex_);
    tray_.Apply(mode, icon);
    calls_.push_back("tray " + std::to_string(mode) + " " + std::to_string(icon));
}

void FakeMainWindowContact::HideMainWindow() {
    Record(kCallHide);
}

void FakeMainWindowContact::ShowMessage(const char* textKey) {
    Record(std::string("message ") + textKey);
}

void FakeMainWindowContact::KeyboardAccessDenied(const std::string& path) {
    Record("denied " + path);
}

void FakeMainWindowContact::Record(std::string call) {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.push_back(std::move(call));
}

std::vector<std::string> FakeMainWindowContact::Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

size_t FakeMainWindowContact::Count(const std::string& call) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return size_t(std::count(calls_.begin(), calls_.end(), call));
}

void FakeMainWindowContact::ClearCalls() {
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.clear();
}

int FakeMainWindowContact::ShownIcon() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return tray_.Shown();
}

} // namespace qelvar::test
