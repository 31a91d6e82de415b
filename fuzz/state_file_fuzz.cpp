// The virtual keyboard's state file: a damaged one is refused, and one that loads gives a
// keyboard whose every area answers without reading outside its memory.
#include "virtualkb/virtual_keyboard.h"

#include <cstdlib>

using namespace qelvar;

namespace {

VkReport Frame(uint8_t command, uint8_t length, uint16_t offset) {
    VkReport f{};
    f[0] = kVkCommandReportId;
    f[3] = command;
    f[4] = length;
    f[5] = uint8_t(offset);
    f[6] = uint8_t(offset >> 8);
    uint16_t sum = 0;
    for (size_t i = 3; i < f.size(); ++i)
        sum = uint16_t(sum + f[i]);
    f[1] = uint8_t(sum);
    f[2] = uint8_t(sum >> 8);
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const auto& config :
         {VirtualKeyboardConfig::Model126(), VirtualKeyboardConfig::Model128()}) {
        VirtualKeyboard kb(config);
        if (!kb.LoadStateBytes(std::vector<uint8_t>(data, data + size)))
            continue;
        const size_t area = kb.MacroArea().size();
        // Reads of each area at its start and at its end, the state block, and a write group.
        const VkReport frames[] = {
            Frame(3, 44, 0),
            Frame(5, 56, 84),
            Frame(7, 56, uint16_t(3 * config.keyMapSize - 56)),
            Frame(9, 16, 0),
            Frame(9, 56, uint16_t(area > 56 ? area - 56 : 0)),
            Frame(15, 56, 0),
            Frame(16, 56, 3 * 512 - 56),
            Frame(1, 0, 0),
            Frame(6, 1, 15),
            Frame(2, 0, 0),
        };
        for (const auto& f : frames)
            if (!kb.HandleCommand(f.data(), f.size()))
                std::abort(); // a plugged keyboard answers every command
        kb.PressLightingKey();
    }
    return 0;
}
