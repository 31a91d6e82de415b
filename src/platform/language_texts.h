// Localised texts: every text the user sees is looked up by key, at the moment of use, in the
// language file "Lang%04X.ini" of the program folder (sections "TEXT", "LIGHT" and "MODE").
// The language is the stored "dwLanguageId", or the system's language the first time; only
// US English (1033) has a file, and every other language reads it. The files are parsed once
// and kept only while they stay the same (ini_file_cache.h), so a language change, or an edit
// of the file, applies to the next lookup.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace qelvar {

// The languages the program knows, by `LanguageIndex`.
constexpr std::array<uint32_t, 2> kLanguageList = {1033, 0};
// The text of a missing file, section or key.
constexpr const char* kMissingText = "#Error";
// The `ProductKey` value that holds the language identifier.
constexpr const char* kLanguageIdValue = "dwLanguageId";

constexpr const char* kTextSection = "TEXT";
constexpr const char* kLightSection = "LIGHT";
constexpr const char* kModeSection = "MODE";

// The language identifier in use: the stored one when it is not 0; otherwise the system's
// (an English variant counts as 1033, any language without a file becomes 1033), which is
// then stored.
uint32_t GetLanguageId();
// The position of GetLanguageId() in kLanguageList, 0 when it is not there.
int GetLanguageIndex();

// ProgramFolder() + "Lang" + four upper-case hexadecimal digits + ".ini".
std::string LanguageFilePath(uint32_t languageId);

// Why the language file in use cannot be read ("the language file PATH does not exist, so
// messages read "#Error""), or empty when it can: without it no text can be shown.
std::string LanguageFileProblem();

// The text of `key` in section "TEXT", "LIGHT" or "MODE" of the language file of
// kLanguageList[index] (an index outside the list counts as 0): "#Error" when the file,
// section or key is missing, an empty text when the value is empty, at most 259 characters.
// Without an index, GetLanguageIndex() is used.
std::string GetText(const std::string& key, int index);
std::string GetLightText(const std::string& key, int index);
std::string GetModeText(const std::string& key, int index);
std::string GetText(const std::string& key);
std::string GetLightText(const std::string& key);
std::string GetModeText(const std::string& key);

} // namespace qelvar
