#include "platform/text_format.h"

#include <cstdio>
#include <optional>
#include <string_view>

namespace qelvar {
namespace {

// Widths and precisions above this are refused: no text of the program is that long.
constexpr int kMaxFieldWidth = 259;
constexpr std::string_view kFlags = "-+ #0";

enum class ArgumentKind { kNumber, kText };

struct Conversion {
    size_t begin = 0; // position of '%'
    size_t end = 0;   // one past the conversion character
    std::string flags;
    int width = 0;
    int precision = -1; // -1: none
    char conversion = 0;
};

// Reads up to three digits at format[i]; false when there are more or the number is too big.
bool ReadField(const std::string& format, size_t& i, int& value) {
    value = 0;
    for (int digits = 0; i < format.size() && format[i] >= '0' && format[i] <= '9'; ++digits) {
        if (digits == 3)
            return false;
        value = value * 10 + (format[i++] - '0');
    }
    return value <= kMaxFieldWidth;
}

// Reads the conversion whose '%' is at format[pos]. Nothing for anything this formatter
// refuses to read (a '*' width, an over-long field, a format ending in the middle).
std::optional<Conversion> ParseConversion(const std::string& format, size_t pos) {
    Conversion c;
    c.begin = pos;
    size_t i = pos + 1;
    while (i < format.size() && kFlags.find(format[i]) != std::string_view::npos)
        c.flags += format[i++];
    if (!ReadField(format, i, c.width))
        return std::nullopt;
    if (i < format.size() && format[i] == '.') {
        ++i;
        if (!ReadField(format, i, c.precision))
            return std::nullopt;
    }
    // An h, hh, l or ll length is accepted and dropped: the value's own type is passed.
    for (int n = 0; n < 2 && i < format.size() && (format[i] == 'h' || format[i] == 'l'); ++n)
        ++i;
    if (i >= format.size())
        return std::nullopt;
    c.conversion = format[i];
    c.end = i + 1;
    return c;
}

bool Accepts(ArgumentKind kind, char conversion) {
    if (kind == ArgumentKind::kText)
        return conversion == 's';
    return conversion == 'd' || conversion == 'i' || conversion == 'u' || conversion == 'x' ||
           conversion == 'X';
}

// format[begin, end) as literal text, "%%" turned into "%".
std::string Literal(const std::string& format, size_t begin, size_t end) {
    std::string out;
    for (size_t i = begin; i < end; ++i) {
        out += format[i];
        if (format[i] == '%')
            ++i;
    }
    return out;
}

enum class Scan { kRefused, kNoConversion, kOneConversion };

// Looks for exactly one conversion that the argument fits.
Scan ScanFormat(const std::string& format, ArgumentKind kind, Conversion& found) {
    bool have = false;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != '%')
            continue;
        if (i + 1 < format.size() && format[i + 1] == '%') {
            ++i;
            continue;
        }
        std::optional<Conversion> c = ParseConversion(format, i);
        if (!c || have || !Accepts(kind, c->conversion))
            return Scan::kRefused;
        found = *c;
        have = true;
        i = c->end - 1;
    }
    return have ? Scan::kOneConversion : Scan::kNoConversion;
}

std::string PrintfSpec(const Conversion& c, std::string_view lengthAndConversion) {
    std::string pattern = "%" + c.flags;
    if (c.width > 0)
        pattern += std::to_string(c.width);
    if (c.precision >= 0)
        pattern += "." + std::to_string(c.precision);
    pattern += lengthAndConversion;
    return pattern;
}

std::string Assemble(const std::string& format, const Conversion& c, const std::string& piece) {
    return Literal(format, 0, c.begin) + piece + Literal(format, c.end, format.size());
}

} // namespace

std::string FormatText(const std::string& format, long number) {
    Conversion c;
    switch (ScanFormat(format, ArgumentKind::kNumber, c)) {
    case Scan::kRefused:
        return format;
    case Scan::kNoConversion:
        return Literal(format, 0, format.size());
    case Scan::kOneConversion:
        break;
    }
    // Width and precision are at most 259, so the number fits in twice that.
    char buffer[2 * kMaxFieldWidth + 32];
    int n;
    if (c.conversion == 'd' || c.conversion == 'i')
        n = std::snprintf(buffer, sizeof buffer, PrintfSpec(c, "ld").c_str(), number);
    else
        n = std::snprintf(buffer, sizeof buffer,
                          PrintfSpec(c, std::string("l") + c.conversion).c_str(),
                          static_cast<unsigned long>(number));
    if (n < 0 || size_t(n) >= sizeof buffer)
        return format;
    return Assemble(format, c, std::string(buffer, size_t(n)));
}

std::string FormatText(const std::string& format, const std::string& text) {
    Conversion c;
    switch (ScanFormat(format, ArgumentKind::kText, c)) {
    case Scan::kRefused:
        return format;
    case Scan::kNoConversion:
        return Literal(format, 0, format.size());
    case Scan::kOneConversion:
        break;
    }
    // As printf: the precision cuts the text, the width pads it (on the right with '-').
    std::string piece = c.precision >= 0 ? text.substr(0, size_t(c.precision)) : text;
    if (piece.size() < size_t(c.width)) {
        std::string pad(size_t(c.width) - piece.size(), ' ');
        piece = c.flags.find('-') != std::string::npos ? piece + pad : pad + piece;
    }
    return Assemble(format, c, piece);
}

} // namespace qelvar
