#include "platform/ini_file.h"

#include "platform/file_io.h"
#include "platform/ini_text.h"

#include <SimpleIni.h>

#include <cstdint>
#include <mutex>

namespace qelvar {
namespace {

// Writes within this process are read-modify-write cycles of whole files; one lock keeps two
// threads from losing each other's key.
std::mutex& WriteLock() {
    static std::mutex lock;
    return lock;
}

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

struct IniSnapshot::Document {
    // UTF-8 data, several values per key (so that the first one can be asked for), and a pair
    // of quotes around a value removed.
    CSimpleIniA ini{true, true, false};
};

IniSnapshot::IniSnapshot(const std::string& path) : document_(std::make_unique<Document>()) {
    document_->ini.SetQuotes(true);
    std::string bytes;
    switch (ReadWholeFile(path, bytes)) {
    case FileReadResult::kMissing:
        readable_ = true;
        break;
    case FileReadResult::kOk:
        readable_ = document_->ini.LoadData(bytes.data(), bytes.size()) >= 0;
        if (!readable_)
            document_->ini.Reset();
        break;
    case FileReadResult::kFailed:
        break;
    }
}

IniSnapshot::~IniSnapshot() = default;
IniSnapshot::IniSnapshot(IniSnapshot&&) noexcept = default;
IniSnapshot& IniSnapshot::operator=(IniSnapshot&&) noexcept = default;

std::string IniSnapshot::Get(const std::string& section, const std::string& key,
                             const std::string& def, size_t capacity) const {
    if (capacity == 0)
        return std::string();
    const char* v = document_->ini.GetValue(section.c_str(), key.c_str(), nullptr);
    return CutCharacters(v ? std::string(v) : def, capacity - 1);
}

std::string ReadIniString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& def, size_t capacity) {
    return IniSnapshot(path).Get(section, key, def, capacity);
}

bool WriteIniString(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value) {
    return WriteIniStrings(path, section, {{key, value}});
}

bool WriteIniStrings(const std::string& path, const std::string& section,
                     const std::vector<std::pair<std::string, std::string>>& values) {
    std::lock_guard<std::mutex> guard(WriteLock());
    std::string bytes;
    if (ReadWholeFile(path, bytes) == FileReadResult::kFailed)
        return false;
    std::string updated = bytes;
    for (const auto& [key, value] : values) {
        std::optional<std::string> next = SetIniValueInText(updated, section, key, value);
        if (!next)
            return false;
        updated = std::move(*next);
    }
    if (updated == bytes)
        return true;
    return ReplaceWholeFile(path, updated);
}

void CIniFile::SetPath(const std::string& path) {
    path_ = path;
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
