// The virtual keyboard's state file: a damaged one is refused, and one that loads gives a
// keyboard whose every area answers without reading outside its memory.
#include "virtualkb/virtual_keyboard.h"

#include <cstdlib>

using namespace qelvar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (const auto& config :
         {VirtualKeyboardConfig::Model126(), VirtualKeyboardConfig::Model128()}) {
        VirtualKeyboard kb(config);
        if (!kb.LoadStateBytes(std::vector<uint8_t>(data, data + size)))
            continue;
        const size_t area = kb.MacroArea().size();
        // Reads of each area at its start and at its end, the state block, and a write group.
        const VkReport frames[] = {
            MakeVkFrame(3, 44, 0),
            MakeVkFrame(5, 56, 84),
            MakeVkFrame(7, 56, uint16_t(3 * config.keyMapSize - 56)),
            MakeVkFrame(9, 16, 0),
            MakeVkFrame(9, 56, uint16_t(area > 56 ? area - 56 : 0)),
            MakeVkFrame(15, 56, 0),
            MakeVkFrame(16, 56, 3 * 512 - 56),
            MakeVkFrame(1, 0, 0),
            MakeVkFrame(6, 1, 15),
            MakeVkFrame(2, 0, 0),
        };
        for (const auto& f : frames)
            if (!kb.HandleCommand(f.data(), f.size()))
                std::abort(); // a plugged keyboard answers every command
        kb.PressLightingKey();
    }
    return 0;
}
