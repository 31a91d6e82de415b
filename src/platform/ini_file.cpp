#include "platform/ini_file.h"

#include "platform/file_io.h"
#include "platform/ini_file_cache.h"
#include "platform/ini_text.h"

#include <SimpleIni.h>

#include <cstdint>
#include <mutex>

namespace qelvar {
namespace {

constexpr char kNulStandIn = '\x01';
constexpr const char* kUnnamedHeader = "[\x01]";

// Writes within this process are read-modify-write cycles of whole files; one lock keeps two
// threads from losing each other's key.
std::mutex& WriteLock() {
    static std::mutex lock;
    return lock;
}

// The text as the parser should read it, so that it sees the lines the writer (ini_text) sees:
// the parser stops at a NUL byte where the writer goes on, so a NUL stands for a character of
// no meaning; and it reads a '[' without its ']' on to the next lines, where the writer ends
// the header with its line, so such a line becomes a header no section name can match.
std::string AsTheWriterSeesIt(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t at = 0;
    // Both skip a byte-order mark before the first line.
    constexpr std::string_view kBom = "\xEF\xBB\xBF";
    if (text.substr(0, kBom.size()) == kBom) {
        out.append(kBom);
        at = kBom.size();
    }
    while (at < text.size()) {
        size_t end = text.find_first_of("\r\n", at);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(at, end - at);
        const size_t first = line.find_first_not_of(" \t");
        if (first != std::string_view::npos && line[first] == '[' &&
            line.find(']', first) == std::string_view::npos) {
            out.append(kUnnamedHeader);
        } else {
            for (char c : line)
                out.push_back(c == '\0' ? kNulStandIn : c);
        }
        // The line break itself: "\r\n", "\n" or "\r".
        size_t breakLength = 0;
        if (end < text.size())
            breakLength =
                text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
        out.append(text.substr(end, breakLength));
        at = end + breakLength;
    }
    return out;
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

    // False when the text is not INI text.
    bool Load(std::string_view text) {
        ini.SetQuotes(true);
        const std::string lines = AsTheWriterSeesIt(text);
        if (ini.LoadData(lines.data(), lines.size()) >= 0)
            return true;
        ini.Reset();
        return false;
    }
};

IniSnapshot::IniSnapshot(const std::string& path) : document_(std::make_unique<Document>()) {
    std::string bytes;
    const FileReadResult read = ReadWholeFile(path, bytes);
    *this = FromRead(read, bytes);
}

IniSnapshot IniSnapshot::FromText(std::string_view text) {
    IniSnapshot snapshot;
    snapshot.readable_ = snapshot.document_->Load(text);
    return snapshot;
}

IniSnapshot IniSnapshot::FromRead(FileReadResult read, std::string_view bytes) {
    IniSnapshot snapshot;
    switch (read) {
    case FileReadResult::kMissing:
        snapshot.readable_ = true;
        break;
    case FileReadResult::kOk:
        snapshot.readable_ = snapshot.document_->Load(bytes);
        break;
    case FileReadResult::kFailed:
    case FileReadResult::kNotRegular:
    case FileReadResult::kTooLarge:
    case FileReadResult::kNoMemory:
        break;
    }
    return snapshot;
}

IniSnapshot::IniSnapshot() : document_(std::make_unique<Document>()) {}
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
    return CachedIniFile(path)->Get(section, key, def, capacity);
}

std::string IniValueInText(std::string_view text, const std::string& section,
                           const std::string& key, const std::string& def, size_t capacity) {
    return IniSnapshot::FromText(text).Get(section, key, def, capacity);
}

bool WriteIniString(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value) {
    return WriteIniStrings(path, section, {{key, value}});
}

bool WriteIniStrings(const std::string& path, const std::string& section,
                     const std::vector<std::pair<std::string, std::string>>& values) {
    std::lock_guard<std::mutex> guard(WriteLock());
    std::string bytes;
    const FileReadResult read = ReadWholeFile(path, bytes);
    if (read != FileReadResult::kOk && read != FileReadResult::kMissing)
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
    const bool written = ReplaceWholeFile(path, updated);
    ForgetCachedIniFile(path);
    return written;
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
