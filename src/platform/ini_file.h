// INI files with the semantics of the platform's private-profile functions: sections and keys
// compared without regard to case, a missing file, section or key reads as the default, and
// writing one key updates it in place and keeps every other line. Files are UTF-8 (a BOM is
// accepted and kept). Values are trimmed of surrounding blanks, and one pair of double quotes
// around a value is removed, so a value can keep leading or trailing spaces by quoting them.
// When a key occurs more than once, the first occurrence counts, for reads and writes alike.
#pragma once

#include "platform/file_io.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace qelvar {

// The buffer of an ordinary read, in characters, terminator included: at most 259 come back.
constexpr size_t kIniReadCapacity = 260;
// The longest value CIniFile::GetString returns.
constexpr size_t kIniLongValueMax = 2047;

// The value of key in section, or `def` when the file, section or key is missing; cut to
// capacity - 1 characters (whole UTF-8 characters). A key present with an empty value gives
// an empty text, not the default. The file is parsed once and kept while it stays the same
// (ini_file_cache.h), so many lookups in one file cost one parse.
std::string ReadIniString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& def,
                          size_t capacity = kIniReadCapacity);

// The same lookup in INI text already read.
std::string IniValueInText(std::string_view text, const std::string& section,
                           const std::string& key, const std::string& def,
                           size_t capacity = kIniReadCapacity);

// Writes one key, creating the file and section when needed. False when the file cannot be
// read or written, or when the section, key or value cannot be written as one INI line (a
// line break in any of them, '=' in the key, ']' in the section). The file is replaced as a
// whole, so a concurrent reader never sees half a file.
bool WriteIniString(const std::string& path, const std::string& section, const std::string& key,
                    const std::string& value);

// Several keys of one section written in one replacement of the file; false, with the file as it
// was, when any of them cannot be written.
bool WriteIniStrings(const std::string& path, const std::string& section,
                     const std::vector<std::pair<std::string, std::string>>& values);

// A file read once for many lookups, each with the rules of ReadIniString. A file that is
// missing, unreadable or not INI text reads as empty: every lookup gives its default.
class IniSnapshot {
public:
    explicit IniSnapshot(const std::string& path);
    // The same for INI text already read.
    static IniSnapshot FromText(std::string_view text);
    // The same for the outcome of reading a file: `bytes` counts only when it was read.
    static IniSnapshot FromRead(FileReadResult read, std::string_view bytes);
    ~IniSnapshot();
    IniSnapshot(IniSnapshot&&) noexcept;
    IniSnapshot& operator=(IniSnapshot&&) noexcept;

    // False when the file could not be read as INI text (a missing file is readable).
    bool Readable() const { return readable_; }
    std::string Get(const std::string& section, const std::string& key, const std::string& def,
                    size_t capacity = kIniReadCapacity) const;

private:
    IniSnapshot();
    struct Document;
    std::unique_ptr<Document> document_;
    bool readable_ = false;
};

// The INI wrapper every skinned dialog owns for its skin file.
class CIniFile {
public:
    CIniFile() = default;
    explicit CIniFile(const std::string& path) { SetPath(path); }
    virtual ~CIniFile() = default;

    void SetPath(const std::string& path);
    const std::string& Path() const { return path_; }

    // The value (at most 2047 characters), or nothing when it is empty or missing and `def`
    // is empty.
    std::optional<std::string> GetString(const std::string& section, const std::string& key,
                                         const std::string& def = std::string()) const;
    bool WriteString(const std::string& section, const std::string& key,
                     const std::string& value) const;

private:
    std::string path_;
};

} // namespace qelvar
