/*
 * Reads and writes the user lighting modes of one INI file. Reading goes through the strict parser
 * Numbers and replaces whatever does not parse with a default, so Read always returns a complete
 * layout. Writing uses the matching text functions, and the mode is checked before the file is
 * touched. The object holds only the path, so each call works on the file's content as the INI
 * functions give it. CopyFrom bypasses those functions and therefore has to drop the cached copy
 * itself.
 */
#include "model/user_mode_file.h"

#include "model/key_tables.h"
#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "platform/ini_file_cache.h"

#include <algorithm>
#include <cctype>

namespace qelvar {
namespace {

constexpr const char* kPresentSection = "PRESENTMODE";
constexpr const char* kPresentKey = "mode";
constexpr const char* kNameSection = "MODENAME";
constexpr const char* kToolKey = "tool";
constexpr const char* kBaseColourKey = "jcolor";
constexpr const char* kPaintColourKey = "color";
constexpr const char* kDefaultColour = "0,0,0";
// Used when a key's entry is missing; an entry that does not parse falls back to UserModeKey{}
// instead. The two defaults must stay in step.
constexpr const char* kDefaultKey = "255,0,0,1";
constexpr const char* kDefaultName = "0";

std::string ModeSection(int mode) {
    return "Mode" + std::to_string(mode);
}

bool ValidMode(int mode) {
    return mode >= 0 && mode < kUserModeCount;
}

// Comma-separated decimal numbers, blanks around each allowed; nothing when a part is not one
// or there are not `count` of them.
std::optional<std::vector<long>> Numbers(const std::string& text, size_t count) {
    std::vector<long> out;
    size_t at = 0;
    bool atEnd = false;
    while (!atEnd) {
        size_t end = text.find(',', at);
        std::string part = text.substr(at, end == std::string::npos ? std::string::npos : end - at);
        auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
        // Blanks are trimmed from both ends only, so "1 2" still fails the digit test below.
        part.erase(part.begin(), std::find_if_not(part.begin(), part.end(), blank));
        part.erase(std::find_if_not(part.rbegin(), part.rend(), blank).base(), part.end());
        // Nine digits at most keep std::stol from throwing, since 999999999 fits even a 32-bit
        // long. Signs are not digits, so no negative number gets through.
        if (part.empty() || part.size() > 9 ||
            !std::all_of(part.begin(), part.end(), [](unsigned char c) { return std::isdigit(c); }))
            return std::nullopt;
        out.push_back(std::stol(part));
        // The flag is set after the part is stored, so the last number is kept. For "1,2," one
        // more, empty part follows and the whole text is refused. At the end of the text end + 1
        // wraps to 0, but the loop stops before using it.
        atEnd = end == std::string::npos;
        at = end + 1;
    }
    if (out.size() != count)
        return std::nullopt;
    return out;
}

std::optional<Colour> ColourOf(const std::vector<long>& n) {
    // Only the upper bound needs a test, as Numbers yields no negatives. The caller must pass at
    // least three numbers; a fourth, the key's flag, is ignored here.
    if (n[0] > 255 || n[1] > 255 || n[2] > 255)
        return std::nullopt;
    return MakeColour(uint8_t(n[0]), uint8_t(n[1]), uint8_t(n[2]));
}

} // namespace

const std::vector<int>& UserModeKeyPositions() {
    // Built on the first call and shared afterwards. The order, table keys first and Fn last, is
    // also the order of the keys in a layout from Read.
    static const std::vector<int> positions = [] {
        std::vector<int> p;
        for (const KeyButton& key : KeyButtonTable)
            p.push_back(key.matrixPosition);
        p.push_back(kFnMatrixPosition);
        return p;
    }();
    return positions;
}

std::optional<Colour> ParseUserModeColour(const std::string& text) {
    auto n = Numbers(text, 3);
    return n ? ColourOf(*n) : std::nullopt;
}

std::optional<UserModeKey> ParseUserModeKey(const std::string& text) {
    auto n = Numbers(text, 4);
    if (!n)
        return std::nullopt;
    auto colour = ColourOf(*n);
    if (!colour)
        return std::nullopt;
    // Any non-zero flag counts as set, so "0,0,255,7" is read as a base key and would be written
    // back with ",1".
    return UserModeKey{*colour, (*n)[3] != 0};
}

std::string UserModeColourText(Colour c) {
    return std::to_string(Red(c)) + "," + std::to_string(Green(c)) + "," + std::to_string(Blue(c));
}

std::string UserModeKeyText(const UserModeKey& key) {
    return UserModeColourText(key.colour) + (key.base ? ",1" : ",0");
}

int UserModeFile::CurrentMode() const {
    auto n = Numbers(ReadIniString(path_, kPresentSection, kPresentKey, "0"), 1);
    // The cast to int comes before the range check, but cannot cut anything off: Numbers allows
    // nine digits at most.
    return n && ValidMode(int((*n)[0])) ? int((*n)[0]) : 0;
}

std::vector<std::string> UserModeFile::Names() const {
    IniSnapshot ini(path_);
    std::vector<std::string> names;
    for (int n = 0; n < kUserModeCount; ++n)
        names.push_back(ini.Get(kNameSection, std::to_string(n), kDefaultName));
    return names;
}

UserModeLayout UserModeFile::Read(int mode) const {
    UserModeLayout layout;
    // Reading an invalid mode falls back to mode 0, while the writing methods refuse it. The index
    // in the layout tells which mode was really read.
    layout.index = ValidMode(mode) ? mode : 0;
    IniSnapshot ini(path_);
    const std::string section = ModeSection(layout.index);
    auto tool = Numbers(ini.Get(section, kToolKey, "0"), 1);
    // Only the number kToolBaseColour selects that tool; another number or unreadable text gives
    // the paint tool.
    layout.settings.tool =
        tool && (*tool)[0] == kToolBaseColour ? kToolBaseColour : kToolPaintColour;
    layout.settings.baseColour =
        ParseUserModeColour(ini.Get(section, kBaseColourKey, kDefaultColour)).value_or(0);
    layout.settings.paintColour =
        ParseUserModeColour(ini.Get(section, kPaintColourKey, kDefaultColour)).value_or(0);
    // Every position gets an entry, even without a line in the file, so one bad key does not
    // affect the others.
    for (int position : UserModeKeyPositions())
        layout.keys.emplace_back(
            position, ParseUserModeKey(ini.Get(section, std::to_string(position), kDefaultKey))
                          .value_or(UserModeKey{}));
    return layout;
}

bool UserModeFile::SetCurrentMode(int mode) const {
    return ValidMode(mode) &&
           WriteIniString(path_, kPresentSection, kPresentKey, std::to_string(mode));
}

bool UserModeFile::Rename(int mode, const std::string& name) const {
    return ValidMode(mode) && WriteIniString(path_, kNameSection, std::to_string(mode), name);
}

bool UserModeFile::SaveSettings(int mode, const UserModeSettings& s) const {
    // The three values go in one call, so the file is not left with a new tool beside old colours.
    return ValidMode(mode) &&
           WriteIniStrings(path_, ModeSection(mode),
                           {{kToolKey, std::to_string(s.tool)},
                            {kBaseColourKey, UserModeColourText(s.baseColour)},
                            {kPaintColourKey, UserModeColourText(s.paintColour)}});
}

bool UserModeFile::SaveKey(int mode, int position, const UserModeKey& key) const {
    // Each call is a write of its own; for several keys one SaveKeys call does the same in a
    // single write.
    return SaveKeys(mode, {{position, key}});
}

bool UserModeFile::SaveKeys(int mode, const std::vector<std::pair<int, UserModeKey>>& keys) const {
    if (!ValidMode(mode))
        return false;
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& [position, key] : keys)
        values.emplace_back(std::to_string(position), UserModeKeyText(key));
    return WriteIniStrings(path_, ModeSection(mode), values);
}

bool UserModeFile::CopyFrom(const std::string& templatePath) const {
    // The template is read completely before path_ is touched, so an unreadable template leaves
    // the file alone.
    std::string bytes;
    if (ReadWholeFile(templatePath, bytes) != FileReadResult::kOk)
        return false;
    const bool written = ReplaceWholeFile(path_, bytes);
    // The bytes were replaced behind the INI cache, so without this later reads could return the
    // old content. It is done after a failed write too, which costs only a fresh read.
    ForgetCachedIniFile(path_);
    return written;
}

} // namespace qelvar
