// The macro-area decoder: an area read from a keyboard may hold anything. The macros decoded
// keep every limit, and encoding them gives an area that decodes to the same macros.
#include "model/macro_area.h"

#include <cstdlib>

using namespace qelvar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte stands for the macro count of the area's header as the reader passes it.
    const size_t count = data[0];
    std::vector<MacroRecord> macros = DecodeMacroArea(data + 1, size - 1, count, "Macro ");
    if (macros.size() > MACRO_MAX_COUNT)
        std::abort();
    for (const auto& m : macros)
        if (m.actions.size() > MACRO_MAX_ACTIONS || m.name.size() > MACRO_NAME_MAX || m.id == 0 ||
            m.id > MACRO_MAX_COUNT)
            std::abort();
    const MacroAreaSizes sizes = MacroAreaSize(macros);
    if (sizes.withNames > kMacroAreaMaxSize)
        return 0;
    std::vector<uint8_t> area = EncodeMacroArea(macros, sizes.withNames, true);
    if (area.size() != sizes.withNames)
        std::abort();
    std::vector<MacroRecord> again = DecodeMacroArea(area.data(), area.size(), macros.size(), "");
    std::vector<uint8_t> twice = EncodeMacroArea(again, sizes.withNames, true);
    if (twice != area)
        std::abort();
    return 0;
}
