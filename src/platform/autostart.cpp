/*
 * Generates, reads and removes the desktop entry that starts the program at log-in, and mirrors
 * its state in the settings. The entry's file is the authority: a switch changes the file first
 * and records the choice only once that worked, and the refresh at start copies the file's state
 * back into the settings. Writing and refreshing build the Exec value through the same helpers, so
 * a plain text comparison tells whether the entry still names the current program.
 */
#include "platform/autostart.h"

#include "platform/app_settings.h"
#include "platform/file_io.h"
#include "platform/settings_store.h"
#include "platform/user_folders.h"

#include <filesystem>
#include <sstream>
#include <string_view>

namespace qelvar {
namespace {

// Characters after which an Exec argument must be quoted.
constexpr const char* kReservedInExec = " \t\n\"'\\><~|&;$*?#()`";
// Characters escaped with a backslash inside a quoted Exec argument.
constexpr const char* kEscapedInQuotes = "\"`$\\";

// The string escapes of a desktop entry value.
std::string EscapeValue(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\r':
            out += "\\r";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// The value of `key` in group [Desktop Entry] of a desktop entry's text; empty when absent.
std::string EntryValue(const std::string& text, const std::string& key) {
    std::istringstream in(text);
    std::string line;
    bool inEntryGroup = false;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '[') {
            inEntryGroup = line == "[Desktop Entry]";
            continue;
        }
        if (!inEntryGroup || line.compare(0, key.size(), key) != 0)
            continue;
        // A longer key with the same beginning, such as "Exec[de]" when "Exec" is wanted, fails
        // the test for '=' below and is passed over.
        size_t i = key.size();
        while (i < line.size() && line[i] == ' ')
            ++i;
        if (i < line.size() && line[i] == '=') {
            ++i;
            while (i < line.size() && line[i] == ' ')
                ++i;
            // The first match wins. The value comes back raw, with its escapes still in place,
            // which lets RefreshAutostart compare it with freshly built text.
            return line.substr(i);
        }
    }
    return std::string();
}

// The Exec value of the entry: the program, then "--start".
std::string AutostartExec(const std::string& program) {
    return DesktopExecArgument(program) + " --start";
}

} // namespace

std::string AutostartFile() {
    return ConfigHome() + "/autostart/qelvar.desktop";
}

// The order matters: quoting, then doubling '%', then the string escapes, which also double the
// backslashes that quoting added. For example /opt/a$b is first quoted as "/opt/a\$b" and then
// stored as "/opt/a\\$b". An empty argument becomes a pair of quotes, as it would otherwise vanish
// from the command.
std::string DesktopExecArgument(const std::string& argument) {
    std::string quoted;
    if (argument.empty() || argument.find_first_of(kReservedInExec) != std::string::npos) {
        quoted += '"';
        for (char c : argument) {
            if (std::string_view(kEscapedInQuotes).find(c) != std::string_view::npos)
                quoted += '\\';
            quoted += c;
        }
        quoted += '"';
    } else {
        quoted = argument;
    }
    std::string percentDoubled;
    for (char c : quoted) {
        percentDoubled += c;
        if (c == '%')
            percentDoubled += '%'; // a single '%' would start a field code
    }
    return EscapeValue(percentDoubled);
}

std::string AutostartEntryText(const std::string& program) {
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=qelvar\n"
           "Comment=Keyboard settings, started hidden in the notification area\n"
           "Exec=" +
           AutostartExec(program) +
           "\n"
           "Icon=qelvar\n"
           "Terminal=false\n"
           "X-GNOME-Autostart-enabled=true\n";
}

bool AutostartEnabled() {
    std::string text;
    if (ReadWholeFile(AutostartFile(), text) != FileReadResult::kOk)
        return false;
    // An absent key reads as empty and leaves the entry on; only the exact words "true" and
    // "false" switch it off.
    return EntryValue(text, "Hidden") != "true" &&
           EntryValue(text, "X-GNOME-Autostart-enabled") != "false";
}

bool SetAutostart(bool enabled, const std::string& program) {
    namespace fs = std::filesystem;
    const std::string file = AutostartFile();
    std::error_code ec;
    if (enabled) {
        fs::create_directories(fs::path(file).parent_path(), ec);
        if (!ReplaceWholeFile(file, AutostartEntryText(program)))
            return false;
    } else {
        // Removing an entry that is not there sets no error, so switching off twice succeeds.
        fs::remove(file, ec);
        if (ec)
            return false;
    }
    WriteProfileString(kProfilesSection, kStartAtLogInValue, enabled ? "1" : "0");
    return true;
}

void RefreshAutostart(const std::string& program) {
    const bool enabled = AutostartEnabled();
    if (enabled) {
        std::string text;
        if (ReadWholeFile(AutostartFile(), text) == FileReadResult::kOk &&
            EntryValue(text, "Exec") != AutostartExec(program))
            ReplaceWholeFile(AutostartFile(), AutostartEntryText(program));
    }
    const std::string recorded = enabled ? "1" : "0";
    // The settings are written only on a difference. A missing value counts as "0", so an entry
    // that is off causes no write then.
    if (GetProfileString(kProfilesSection, kStartAtLogInValue, "0") != recorded)
        WriteProfileString(kProfilesSection, kStartAtLogInValue, recorded);
}

} // namespace qelvar
