// The keyboard's byte image of all macros (the macro area): a 16-byte header, a table of block
// offsets and one block per macro with its encoded actions and, when there is room, its name.
#pragma once

#include "model/macro_record.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace qelvar {

constexpr uint16_t MACRO_AREA_MAGIC = 0x55AA;
constexpr size_t kMacroAreaHeaderSize = 16;
// The largest area a keyboard can hold (capacity byte 255 x 128 bytes).
constexpr size_t kMacroAreaMaxSize = 255 * 128;

enum ActionKind : uint8_t {
    ACTION_KIND_NONE = 0,
    ACTION_KIND_MOUSE = 1,
    ACTION_KIND_KEYBOARD = 2,
    ACTION_KIND_CONSUMER = 3,
    ACTION_KIND_SYSTEM = 4,
};

struct MacroAreaHeader {
    uint16_t magic = 0;
    uint16_t totalSize = 0;
    uint16_t count = 0;
    uint16_t namesIncluded = 0;

    static MacroAreaHeader Decode(const uint8_t* in16);
    void Encode(uint8_t* out16) const; // the reserved bytes are written as zero
};

struct MacroAreaSizes {
    size_t withoutNames = 0; // S0
    size_t withNames = 0;    // S1
};

MacroAreaSizes MacroAreaSize(const std::vector<MacroRecord>& macros);

// The area of exactly `size` bytes (its header's size word); empty when `size` cannot hold the
// macros or exceeds what a 16-bit size word can say.
std::vector<uint8_t> EncodeMacroArea(const std::vector<MacroRecord>& macros, size_t size,
                                     bool withNames);

// The 4-byte form of one action, and back.
void EncodeMacroAction(const MacroAction& action, uint8_t* out4);
MacroAction DecodeMacroAction(const uint8_t* in4);

// The macros of an area read from the keyboard, in area order; the macro at position p gets
// id p + 1, and a macro stored without a name is called `defaultNamePrefix` followed by p + 1.
// Macros whose block lies outside the `length` bytes read, or that exceed the limits, are left
// out (the others keep their positions' ids); at most `count` and MACRO_MAX_COUNT are read.
std::vector<MacroRecord> DecodeMacroArea(const uint8_t* area, size_t length, size_t count,
                                         const std::string& defaultNamePrefix);

} // namespace qelvar
