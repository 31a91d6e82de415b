// printf-style filling of texts that come from files anyone can edit. A text is used as a
// format only when its conversions match what the caller passes: exactly one %d, %i, %u, %x
// or %X (flags, width, precision and an h/l length allowed) for a number, exactly one %s for
// a text; "%%" is a percent sign. Any other text (%n, %s where a number is passed, two
// conversions, a width beyond the longest text) comes back unchanged, so a broken language
// file shows its raw text instead of crashing or reading stray memory.
#pragma once

#include <string>

namespace qelvar {

std::string FormatText(const std::string& format, long number);
std::string FormatText(const std::string& format, const std::string& text);

} // namespace qelvar
