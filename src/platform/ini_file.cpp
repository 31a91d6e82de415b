#include "platform/ini_file.h"

#include <SimpleIni.h>

namespace qelvar {
namespace {

// Cuts UTF-8 text after `maxChars` characters, never inside a character.
std::string CutCharacters(const std::string& text, size_t maxChars) {
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((uint8_t(text[i]) & 0xC0) != 0x80) {
            if (chars == maxChars)
                return text.substr(0, i);
            ++chars;
        }
    }
    return text;
}

} // namespace

std::string ReadIniString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& def, size_t capacity) {
    if (capacity == 0)
        return std::string();
    CSimpleIniA ini(true);
    std::string value = def;
    if (ini.LoadFile(path.c_str()) >= 0) {
        if (const char* v = ini.GetValue(section.c_str(), key.c_str(), nullptr))
            value = v;
    }
    return CutCharacters(value, capacity - 1);
}

bool WriteIniString(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value) {
    CSimpleIniA ini(true);
    SI_Error loaded = ini.LoadFile(path.c_str());
    if (loaded < 0 && loaded != SI_FILE)
        return false;
    if (ini.SetValue(section.c_str(), key.c_str(), value.c_str()) < 0)
        return false;
    return ini.SaveFile(path.c_str(), false) >= 0;
}

void CIniFile::SetPath(const std::string& path) {
    path_ = path.substr(0, 260);
}

std::optional<std::string> CIniFile::GetString(const std::string& section, const std::string& key,
                                               const std::string& def) const {
    std::string v = ReadIniString(path_, section, key, def, kIniLongValueMax + 1);
    if (v.empty())
        return std::nullopt;
    return v;
}

bool CIniFile::WriteString(const std::string& section, const std::string& key,
                           const std::string& value) const {
    return WriteIniString(path_, section, key, value);
}

} // namespace qelvar
