#include "skin/layout_key.h"

#include "platform/ini_file.h"

#include <cctype>
#include <cmath>
#include <cstdint>

namespace qelvar {
namespace {

// Coordinates beyond this are clamped: no window is that large, and a clamped number can never
// overflow the arithmetic that places a control.
constexpr int64_t kCoordinateLimit = 32767;

// Reads one "%d" at `pos` the way scanf does (leading blanks skipped, optional sign, at least
// one digit), without scanf's undefined behaviour on numbers that do not fit an int.
bool ReadNumber(const std::string& text, size_t& pos, int& out) {
    while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    bool negative = false;
    if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        negative = text[pos] == '-';
        ++pos;
    }
    size_t digitsStart = pos;
    int64_t value = 0;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
        if (value <= kCoordinateLimit)
            value = value * 10 + (text[pos] - '0');
        ++pos;
    }
    if (pos == digitsStart)
        return false;
    if (value > kCoordinateLimit)
        value = kCoordinateLimit;
    out = int(negative ? -value : value);
    return true;
}

} // namespace

LayoutKey ParseLayoutKey(const std::string& value) {
    int numbers[4] = {0, 0, 0, 0};
    size_t pos = 0;
    for (int i = 0; i < 4; ++i) {
        // The separators are literal commas directly after each number.
        if (i > 0) {
            if (pos >= value.size() || value[pos] != ',')
                return LayoutKey{};
            ++pos;
        }
        if (!ReadNumber(value, pos, numbers[i]))
            return LayoutKey{};
    }
    return LayoutKey{numbers[0], numbers[1], numbers[2], numbers[3]};
}

LayoutKey ScaleLayoutKey(const LayoutKey& key, double scale) {
    if (scale == 1.0 || key.IsUnused())
        return key;
    auto edge = [scale](int v) { return int(std::lround(v * scale)); };
    const int x = edge(key.x);
    const int y = edge(key.y);
    return LayoutKey{x, y, edge(key.x + key.w) - x, edge(key.y + key.h) - y};
}

LayoutKey ReadLayoutKey(const std::string& skinFile, const std::string& section,
                        const std::string& key) {
    return ParseLayoutKey(ReadIniString(skinFile, section, key, kDefaultLayoutValue));
}

} // namespace qelvar
