/*
 * Finds the text for a key in the language file of the language in use. The getters differ only in
 * the section they pass to Lookup, which turns an index into a language identifier, then into a
 * file path, and asks the INI reader. Getters without an index take it from GetLanguageIndex, so
 * each such call reads the stored setting again and follows a change of language.
 */
#include "platform/language_texts.h"

#include "platform/file_io.h"
#include "platform/ini_file.h"
#include "platform/paths.h"
#include "platform/settings_store.h"
#include "platform/system_language.h"

#include <cstdio>

namespace qelvar {
namespace {

bool IsListed(uint32_t languageId) {
    for (uint32_t id : kLanguageList)
        if (id == languageId)
            return true;
    return false;
}

std::string Lookup(const char* section, const std::string& key, int index) {
    if (index < 0 || size_t(index) >= kLanguageList.size())
        index = 0;
    return ReadIniString(LanguageFilePath(kLanguageList[size_t(index)]), section, key, kMissingText,
                         kIniReadCapacity);
}

} // namespace

uint32_t GetLanguageId() {
    uint32_t stored = ReadDwordSetting(kLanguageIdValue, 0);
    // A stored identifier is returned without a check against kLanguageList; GetLanguageIndex maps
    // an unlisted one to 0.
    if (stored != 0)
        return stored;
    uint32_t id = SystemLanguageId();
    if (IsEnglishVariant(id))
        id = kLanguageEnglishUS;
    if (!IsListed(id))
        id = kLanguageEnglishUS;
    // Once stored, the choice no longer follows the system's language.
    WriteDwordSetting(kLanguageIdValue, id);
    return id;
}

int GetLanguageIndex() {
    uint32_t id = GetLanguageId();
    for (size_t i = 0; i < kLanguageList.size(); ++i)
        if (kLanguageList[i] == id)
            return int(i);
    return 0;
}

std::string LanguageFilePath(uint32_t languageId) {
    char name[24];
    // 1033 is 0x0409 and gives "Lang0409.ini". Even eight digits need only 17 bytes with the final
    // zero.
    std::snprintf(name, sizeof name, "Lang%04X.ini", unsigned(languageId));
    return ProgramFolder() + name;
}

std::string LanguageFileProblem() {
    const std::string path = LanguageFilePath(kLanguageList[size_t(GetLanguageIndex())]);
    std::string text;
    // Read directly because Lookup returns the same kMissingText for a missing file, section or
    // key, which would not tell the reason.
    const FileReadResult read = ReadWholeFile(path, text);
    if (read == FileReadResult::kOk)
        return std::string();
    return "the language file " + path + " " + FileReadProblem(read) + ", so messages read \"" +
           kMissingText + "\"";
}

std::string GetText(const std::string& key, int index) {
    return Lookup(kTextSection, key, index);
}

std::string GetLightText(const std::string& key, int index) {
    return Lookup(kLightSection, key, index);
}

std::string GetModeText(const std::string& key, int index) {
    return Lookup(kModeSection, key, index);
}

std::string GetText(const std::string& key) {
    return GetText(key, GetLanguageIndex());
}

std::string GetLightText(const std::string& key) {
    return GetLightText(key, GetLanguageIndex());
}

std::string GetModeText(const std::string& key) {
    return GetModeText(key, GetLanguageIndex());
}

} // namespace qelvar
