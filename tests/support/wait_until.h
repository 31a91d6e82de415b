// Polls a condition until it holds or a generous time-out passes, for tests of threads.
#pragma once

#include <chrono>
#include <functional>

namespace qelvar::test {

constexpr std::chrono::milliseconds kPatience{3000};

// True as soon as condition() holds; false when it still does not after `timeout`.
bool WaitUntil(const std::function<bool()>& condition,
               std::chrono::milliseconds timeout = kPatience);

} // namespace qelvar::test
