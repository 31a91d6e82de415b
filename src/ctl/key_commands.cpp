// Commands about the keys of the keyboard view; they need no keyboard.
#include "ctl/ctl.h"
#include "platform/language_texts.h"

#include "model/key_conversions.h"
#include "model/key_tables.h"

#include <cstdio>
#include <ostream>
#include <string>

namespace qelvar::ctl {
namespace {

// One line of the listing; text columns left as "-" when the key has no such number.
void PrintKeyLine(std::ostream& out, unsigned buttonId, const std::string& code,
                  const std::string& index, unsigned matrixPosition, const std::string& name) {
    // The buffer holds only the narrow columns, whose widths match the heading in RunKeys(). The
    // name is streamed after it, so a long one is not cut off.
    char line[96];
    std::snprintf(line, sizeof line, "%-7u %-8s %-6s %-7u ", buttonId, code.c_str(), index.c_str(),
                  matrixPosition);
    out << line << name << "\n";
}

// digits is a minimum width, padded with zeros: Hex(0x1A, 3) gives "0x01A", while a larger value
// is printed in full.
std::string Hex(unsigned value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

int RunKeys(Context& ctx) {
    if (!ctx.args.empty())
        return UsageError(ctx, "keys takes no arguments");
    std::ostream& out = *ctx.out;
    const int language = GetLanguageIndex(); // one language for the whole list
    out << "button  keycode  index  matrix  name\n";
    for (const KeyButton& key : KeyButtonTable)
        PrintKeyLine(out, key.buttonId, Hex(key.keyCode, 3), Hex(KeyCodeToIndex(key.keyCode), 2),
                     key.matrixPosition, KeyName(key.keyCode, language));
    // n is the number on the key, so both lookups subtract 1: G1 has kFirstExtraKeyCode and
    // ExtraKeyIds[0]. The codes of the G keys are consecutive, and all of them show the same
    // matrix position.
    for (int n = 1; n <= kExtraKeyCount; ++n) {
        KeyCode code = KeyCode(kFirstExtraKeyCode + n - 1);
        PrintKeyLine(out, ExtraKeyIds[size_t(n - 1)], Hex(code, 3), Hex(KeyCodeToIndex(code), 2),
                     kExtraKeyMatrixPosition, "G" + std::to_string(n));
    }
    // Fn has no key code or index to show, hence the dashes.
    PrintKeyLine(out, kFnButtonId, "-", "-", kFnMatrixPosition, "Fn");
    return kExitOk;
}

} // namespace

QELVAR_CTL_COMMAND("keys", "",
                   "Lists every key of the keyboard view: the 106 keys, the extra keys G1 to G9 "
                   "and Fn, each with its button id, key code, key index, position in the key "
                   "map and name in the current language.",
                   RunKeys);

} // namespace qelvar::ctl
