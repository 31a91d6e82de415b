// The event codes that the keyboard reports of its own accord on its consumer collection, and
// how a code is taken from a parsed input report.
#pragma once

#include "device/hid_device.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace qelvar {

enum KeyboardEventCode : uint16_t {
    EVENT_NONE = 0,                  // no usage active: a key was released
    EVENT_LIGHTING_CHANGED = 0x0401, // re-read the lighting (timer 1051)
    EVENT_PROFILE_CHANGED = 0x0402,  // follow the keyboard's active profile (timer 1053)
    EVENT_ACCEPTED_FIRST = 0x1801,   // 0x1801..0x1804: accepted, no action
    EVENT_ACCEPTED_LAST = 0x1804,
    EVENT_ICON_CONNECTION = 0x1810, // show the remembered connection icon again
    EVENT_ICON_SIGNALLED = 0x1811,  // show the signalled icon
};

// The event code of an input report that has just been parsed into `inputItems`: the first
// usage of the first input item when that item is a usage list filled from this report;
// EVENT_NONE otherwise.
uint16_t EventCodeOf(const std::vector<HidUsageItem>& inputItems, const uint8_t* report,
                     size_t length);

// A short English description of what the system does with an event code.
const char* KeyboardEventMeaning(uint16_t code);

} // namespace qelvar
