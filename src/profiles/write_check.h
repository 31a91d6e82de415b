// Reading back what a write sent: every key map written and the macro area up to its size are
// read from the keyboard again and compared byte for byte, so that a write the keyboard
// acknowledged but did not keep is found before the user relies on it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qelvar {

struct WrittenBlock {
    enum class Kind { kMacroArea, kKeyMap };
    Kind kind = Kind::kMacroArea;
    int profile = 0; // for a key map
    std::vector<uint8_t> bytes;
};

// The first byte at which two blocks differ (a shorter `got` differs where it ends), or
// nothing when they are equal.
struct FirstDifference {
    bool differs = false;
    size_t offset = 0;
};
FirstDifference CompareBlocks(const std::vector<uint8_t>& sent, const std::vector<uint8_t>& got);

// Reads every block back, in order, and describes the first one that differs or cannot be
// read ("the key map of profile 2 differs from what was written from byte 112 on (chunk 3)");
// empty when the keyboard holds every block as written.
std::string ReadBackDifference(const std::vector<WrittenBlock>& blocks);

} // namespace qelvar
