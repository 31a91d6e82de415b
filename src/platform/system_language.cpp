/*
 * Turns a POSIX locale name into a Windows language identifier by searching a fixed table, first
 * for language and region, then for the language alone. SystemLanguageId picks the environment
 * variable that decides and hands its value to LanguageIdFromLocaleName, which falls back to US
 * English. IsEnglishVariant works on identifiers and has its own list, so an English region added
 * to the locale table must be added there as well to count as a variant. Nothing is cached: the
 * environment is read at each call.
 */
#include "platform/system_language.h"

#include <array>
#include <cstdlib>
#include <string>

namespace qelvar {
namespace {

// The names are views of string literals, which live as long as the program, so the rows own
// nothing.
struct LocaleLanguage {
    std::string_view name; // "ll" or "ll_CC"
    uint32_t id;
};

// Regions first: a "ll_CC" row wins over the plain "ll" row.
constexpr std::array kLocaleLanguages = {
    LocaleLanguage{"en_US", 1033},  LocaleLanguage{"en_GB", 2057},  LocaleLanguage{"en_AU", 3081},
    LocaleLanguage{"en_CA", 4105},  LocaleLanguage{"en_NZ", 5129},  LocaleLanguage{"en_IE", 6153},
    LocaleLanguage{"en_ZA", 7177},  LocaleLanguage{"en_JM", 8201},  LocaleLanguage{"en_AG", 9225},
    LocaleLanguage{"en_BZ", 10249}, LocaleLanguage{"en_TT", 11273}, LocaleLanguage{"pt_BR", 1046},
    LocaleLanguage{"pt_PT", 2070},  LocaleLanguage{"es_MX", 2058},  LocaleLanguage{"fr_CA", 3084},
    LocaleLanguage{"de_AT", 3079},  LocaleLanguage{"de_CH", 2055},  LocaleLanguage{"en", 1033},
    LocaleLanguage{"zh", 2052},     LocaleLanguage{"de", 1031},     LocaleLanguage{"fr", 1036},
    LocaleLanguage{"ja", 1041},     LocaleLanguage{"ko", 1042},     LocaleLanguage{"es", 3082},
    LocaleLanguage{"it", 1040},     LocaleLanguage{"pt", 2070},     LocaleLanguage{"ru", 1049},
    LocaleLanguage{"pl", 1045},     LocaleLanguage{"nl", 1043},     LocaleLanguage{"sv", 1053},
    LocaleLanguage{"da", 1030},     LocaleLanguage{"fi", 1035},     LocaleLanguage{"nb", 1044},
    LocaleLanguage{"no", 1044},     LocaleLanguage{"cs", 1029},     LocaleLanguage{"sk", 1051},
    LocaleLanguage{"hu", 1038},     LocaleLanguage{"ro", 1048},     LocaleLanguage{"el", 1032},
    LocaleLanguage{"tr", 1055},     LocaleLanguage{"uk", 1058},     LocaleLanguage{"bg", 1026},
    LocaleLanguage{"hr", 1050},     LocaleLanguage{"sl", 1060},     LocaleLanguage{"et", 1061},
    LocaleLanguage{"lv", 1062},     LocaleLanguage{"lt", 1063},     LocaleLanguage{"ar", 1025},
    LocaleLanguage{"he", 1037},     LocaleLanguage{"th", 1054},     LocaleLanguage{"vi", 1066},
    LocaleLanguage{"id", 1057},
};

// A Windows identifier holds the primary language in its low ten bits, 9 for English, and the
// regional variant above them: 2057 is 2 * 1024 + 9. US English, 1 * 1024 + 9 = 1033, is left out
// on purpose of the function's contract.
constexpr std::array<uint32_t, 10> kEnglishVariants = {2057, 3081, 4105, 5129,  6153,
                                                       7177, 8201, 9225, 10249, 11273};

} // namespace

uint32_t LanguageIdFromLocaleName(std::string_view locale) {
    // "language_REGION.codeset@modifier": only language and region matter.
    locale = locale.substr(0, locale.find_first_of(".@"));
    // Tested after the cut, so "C.UTF-8" counts as "C" and a name such as ".UTF-8" counts as
    // empty.
    if (locale.empty() || locale == "C" || locale == "POSIX")
        return kLanguageEnglishUS;
    // Without a '_' this is the whole name, and the second search repeats the first.
    std::string_view language = locale.substr(0, locale.find('_'));
    // "en_GB.UTF-8" arrives here as "en_GB" and gives 2057. "de_DE@euro" arrives as "de_DE", which
    // has no row, so the search for "de" below gives 1031.
    for (const LocaleLanguage& row : kLocaleLanguages)
        if (row.name == locale)
            return row.id;
    for (const LocaleLanguage& row : kLocaleLanguages)
        if (row.name == language)
            return row.id;
    return kLanguageEnglishUS;
}

uint32_t SystemLanguageId() {
    // The order is the POSIX precedence for messages. An empty variable counts as unset, but the
    // first one with a value decides alone: LC_ALL=C with LANG=de_DE gives US English, and LANG is
    // not looked at.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && value[0] != '\0')
            return LanguageIdFromLocaleName(value);
    }
    return kLanguageEnglishUS;
}

bool IsEnglishVariant(uint32_t languageId) {
    for (uint32_t id : kEnglishVariants)
        if (id == languageId)
            return true;
    return false;
}

} // namespace qelvar
