// The INI reader with the language and layout files, and the writer that edits one key in
// place: any text reads safely, and a key just written reads back as written.
#include "platform/ini_file.h"
#include "platform/ini_text.h"
#include "skin/layout_key.h"

#include <cstdlib>
#include <string>

using namespace qelvar;

namespace {

struct Lookup {
    const char* section;
    const char* key;
};

// Keys of the language file and of a skin file, and names the fuzzer may make up.
constexpr Lookup kLookups[] = {
    {"TEXT", "MAIN_CAPTION"},
    {"LIGHT", "LIGHT_1"},
    {"MODE", "MODE_1"},
    {"BUTTONINFO", "MAIN"},
    {"BUTTONINFO", "CONTROL_OK"},
    {"PROFILES", "PROFILE01"},
    {"a", "b"},
    {"KEYCOLOR", "DengCheck"},
};

constexpr const char* kValues[] = {"1,2,3,4", "x", "", "two words", "1,1,1,1,x"};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1)
        return 0;
    // The first byte picks the key to write and its new value; the rest is the file.
    const Lookup& target = kLookups[data[0] % std::size(kLookups)];
    const char* value = kValues[(data[0] >> 4) % std::size(kValues)];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    for (const auto& l : kLookups) {
        std::string v = IniValueInText(text, l.section, l.key, kDefaultLayoutValue);
        (void)ParseLayoutKey(v);
    }
    std::optional<std::string> updated = SetIniValueInText(text, target.section, target.key, value);
    if (!updated)
        return 0;
    if (IniValueInText(*updated, target.section, target.key, "<missing>", kIniLongValueMax + 1) !=
        value)
        std::abort();
    return 0;
}
