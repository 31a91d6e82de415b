// Line-level editing of INI text: finds one key of one section the way the INI reader does and
// replaces its value in place, leaving every other byte of the text as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace qelvar {

// True when `section` can be written as a section name: not empty, no surrounding blanks, no
// ']' and no line break.
bool IsWritableIniSection(std::string_view section);
// True when `key` can be written as a key: not empty, no surrounding blanks, no '=', no line
// break, and not starting with '[', ';' or '#' (which would make the line something else).
bool IsWritableIniKey(std::string_view key);
// True when `value` fits on one line.
bool IsWritableIniValue(std::string_view value);

// `text` with key set to value in section: the first matching key line of the first matching
// section (names compared without regard to ASCII case) gets the new value and keeps its own
// spelling and spacing; a missing key is added after the section's last key line; a missing
// section is appended. A UTF-8 BOM and the text's line ends are kept. Nothing when the names
// or the value cannot be written.
std::optional<std::string> SetIniValueInText(std::string_view text, std::string_view section,
                                             std::string_view key, std::string_view value);

} // namespace qelvar
