// The key-map decoder and encoder: a key map and a factory map read from a keyboard may hold
// anything.
#include "device/device_state.h"
#include "model/key_map.h"

#include <cstdlib>
#include <cstring>

using namespace qelvar;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    const KeyboardModel& model = data[0] & 1 ? kModel128 : kModel126;
    const size_t mapSize = model.keyMapSize;
    // The key map, then the factory map; what the input lacks is zero.
    std::vector<uint8_t> map(mapSize, 0), factory(mapSize, 0);
    const size_t rest = size - 1;
    std::memcpy(map.data(), data + 1, std::min(rest, mapSize));
    if (rest > mapSize)
        std::memcpy(factory.data(), data + 1 + mapSize, std::min(rest - mapSize, mapSize));

    KeyTable table;
    DecodeKeyMap(map.data(), factory.data(), model.keyCount, table);
    for (const auto& a : table.entries)
        if (a.type == ASSIGN_PROGRAM || a.type == ASSIGN_TEXT || a.type > ASSIGN_FUNCTION)
            std::abort(); // those never come from a keyboard
    std::vector<uint8_t> encoded = EncodeKeyMap(table, {}, factory.data(), model.keyCount, mapSize);
    if (encoded.size() != mapSize)
        std::abort();
    // Only the entries change: the filler after them stays the factory map's.
    const size_t entries = model.keyCount * 3;
    if (std::memcmp(encoded.data() + entries, factory.data() + entries, mapSize - entries) != 0)
        std::abort();
    return 0;
}
