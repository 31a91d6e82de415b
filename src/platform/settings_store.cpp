/*
 * Keeps settings as text in two INI files and puts a replaceable store in front of them. The free
 * functions ask CurrentSettingsStore for the store on each call; by default that is
 * IniSettingsStore, whose methods go through ReadValue and WriteValue to the INI functions. The
 * one piece of shared state is the pointer set by SetSettingsStore, so a replacement has to be set
 * before the accesses it should receive. Numbers pass through ParseStoredNumber when read back,
 * and names of application texts pass through IniKeyForName in both directions, which is what lets
 * a written value be found again.
 */
#include "platform/settings_store.h"

#include "platform/ini_file.h"
#include "platform/product.h"
#include "platform/user_folders.h"

#include <atomic>
#include <cctype>
#include <climits>
#include <filesystem>

namespace qelvar {
namespace {

constexpr const char* kProductKeyFileName = "ProductKey.ini";
constexpr const char* kProductKeySection = "ProductKey";
constexpr const char* kApplicationProfileFileName = "ApplicationProfile.ini";
// Sentinel default that no stored value can equal (INI values never hold a line break).
constexpr const char* kAbsent = "\n";

// Null selects the built-in INI store. The object is not owned: nothing here deletes it. Only the
// pointer is atomic, so this does not put calls made on the store itself in order.
std::atomic<SettingsStore*> g_store{nullptr};

// Keeps an absent value apart from an empty one: an empty string comes back as a value, and only
// the sentinel turns into nullopt.
std::optional<std::string> ReadValue(const std::string& file, const std::string& section,
                                     const std::string& name) {
    std::string value = ReadIniString(file, section, name, kAbsent);
    if (value == kAbsent)
        return std::nullopt;
    return value;
}

bool WriteValue(const std::string& file, const std::string& section, const std::string& name,
                const std::string& value) {
    std::error_code ec;
    // With ec passed, a folder that cannot be made does not throw here; the result the caller sees
    // is that of the write that follows. A folder that already exists is no error.
    std::filesystem::create_directories(IniSettingsStore::Folder(), ec);
    return WriteIniString(file, section, name, value);
}

// A 32-bit number in plain decimal digits, as WriteProductNumber stores it.
std::optional<uint32_t> ParseStoredNumber(const std::string& text) {
    // The largest 32-bit number, 4294967295, has ten digits. The limit also keeps the sum below at
    // 9999999999 or less, far inside uint64_t, so the loop needs no overflow check.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    uint64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + uint64_t(c - '0');
    }
    // Ten digits can still be too many: "4294967295" passes, "4294967296" is refused.
    if (value > UINT32_MAX)
        return std::nullopt;
    return uint32_t(value);
}

// Value names are ours or language texts (the record-delay switch is named by one, "#Error"
// when the language file is missing): names that an INI line could not hold as they are get
// their troublesome characters written as %XX, the same way on reading and writing.
std::string IniKeyForName(const std::string& name) {
    std::string key;
    for (size_t i = 0; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        const bool edge = i == 0 || i + 1 == name.size();
        // '%' is escaped too, so that two names cannot end up as the same key: "a=b" becomes
        // "a%3Db", while a name that already reads "a%3Db" becomes "a%253Db". The comment and
        // section characters matter only at the start ("#Error" becomes "%23Error"), and blanks
        // only at either end, so "Record delay" stays as it is.
        const bool escape = c == '%' || c == '=' || c == '\r' || c == '\n' ||
                            (i == 0 && (c == '#' || c == ';' || c == '[')) ||
                            (edge && (c == ' ' || c == '\t'));
        if (escape) {
            static const char kHex[] = "0123456789ABCDEF";
            key += '%';
            // High half first: '=' is 0x3D and gives '3', then 'D'.
            key += kHex[c >> 4];
            key += kHex[c & 0xF];
        } else {
            key += char(c);
        }
    }
    return key;
}

} // namespace

std::string IniSettingsStore::Folder() {
    return ConfigHome() + "/" + kProductTitle;
}

std::string IniSettingsStore::ProductKeyFile() {
    return Folder() + "/" + kProductKeyFileName;
}

std::string IniSettingsStore::ApplicationProfileFile() {
    return Folder() + "/" + kApplicationProfileFileName;
}

std::optional<uint32_t> IniSettingsStore::ReadProductNumber(const std::string& name) {
    std::optional<std::string> text = ReadValue(ProductKeyFile(), kProductKeySection, name);
    if (!text)
        return std::nullopt;
    // A stored text that is not a plain number gives the same result as an absent one, so
    // ReadDwordSetting overwrites it with its default.
    return ParseStoredNumber(*text);
}

bool IniSettingsStore::WriteProductNumber(const std::string& name, uint32_t value) {
    return WriteValue(ProductKeyFile(), kProductKeySection, name, std::to_string(value));
}

std::optional<std::string> IniSettingsStore::ReadApplicationText(const std::string& section,
                                                                 const std::string& name) {
    // Only the name is escaped; the section goes to the file as given. WriteApplicationText must
    // use the same mapping, or values already stored would no longer be found.
    return ReadValue(ApplicationProfileFile(), section, IniKeyForName(name));
}

bool IniSettingsStore::WriteApplicationText(const std::string& section, const std::string& name,
                                            const std::string& text) {
    return WriteValue(ApplicationProfileFile(), section, IniKeyForName(name), text);
}

void SetSettingsStore(SettingsStore* store) {
    g_store.store(store);
}

SettingsStore& CurrentSettingsStore() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid even after another store has been set.
    static IniSettingsStore linuxStore;
    SettingsStore* store = g_store.load();
    return store ? *store : linuxStore;
}

uint32_t ReadDwordSetting(const std::string& name, uint32_t def) {
    SettingsStore& store = CurrentSettingsStore();
    if (std::optional<uint32_t> value = store.ReadProductNumber(name))
        return *value;
    // Reading can therefore write: the default becomes the stored value, and a later call with
    // another default gets this one. The caller receives def whether or not the write succeeds.
    store.WriteProductNumber(name, def);
    return def;
}

bool WriteDwordSetting(const std::string& name, uint32_t value) {
    return CurrentSettingsStore().WriteProductNumber(name, value);
}

std::string GetProfileString(const std::string& section, const std::string& name,
                             const std::string& def) {
    // The default replaces only an absent value; a text stored as empty is returned empty.
    return CurrentSettingsStore().ReadApplicationText(section, name).value_or(def);
}

bool WriteProfileString(const std::string& section, const std::string& name,
                        const std::string& text) {
    return CurrentSettingsStore().WriteApplicationText(section, name, text);
}

// Stops at the first character that does not fit and keeps what it has: " -12ab" gives -12. One
// sign at most is taken, so "+-5" gives 0.
long ParseDecimal(const std::string& text) {
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        int digit = text[i] - '0';
        if (negative) {
            // Negative numbers are built downwards from 0 because LONG_MIN has no positive
            // counterpart in long. The test comes before the multiplication, as signed overflow is
            // undefined. With a 32-bit long and value -214748364, digit 8 gives the limit
            // -214748364 and is accepted as -2147483648; digit 9 gives the limit -214748363, so
            // LONG_MIN is returned.
            if (value < (LONG_MIN + digit) / 10)
                return LONG_MIN;
            value = value * 10 - digit;
        } else {
            if (value > (LONG_MAX - digit) / 10)
                return LONG_MAX;
            value = value * 10 + digit;
        }
    }
    return value;
}

} // namespace qelvar
