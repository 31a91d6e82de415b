// Naming keys on the command line: by their display name, their English label or their
// KeyCode (decimal or 0x-prefixed), and the G keys as G1..G9.
#pragma once

#include <cstdint>
#include <string>

namespace qelvar::ctl {

struct KeySpec {
    uint16_t keyCode = 0; // an ordinary key
    int extraKey = 0;     // 1..9 for G1..G9
};

bool ParseKeySpec(const std::string& text, KeySpec& out);

// The key-table slot of the key (G keys: the first label set).
size_t SlotOf(const KeySpec& key);

} // namespace qelvar::ctl
