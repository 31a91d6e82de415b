// The user's language as a Windows language identifier, taken from the POSIX locale.
#pragma once

#include <cstdint>
#include <string_view>

namespace qelvar {

constexpr uint32_t kLanguageEnglishUS = 1033;

// The identifier of a locale name such as "en_GB.UTF-8", "zh_CN" or "de_DE@euro": the region's
// own identifier where the table has one, else the language's main one. "C", "POSIX" and
// empty names are US English; an unknown language is US English too.
uint32_t LanguageIdFromLocaleName(std::string_view locale);

// The identifier of the first set of LC_ALL, LC_MESSAGES and LANG.
uint32_t SystemLanguageId();

// True for the ten English variants other than US English (2057, 3081, ..., 11273).
bool IsEnglishVariant(uint32_t languageId);

} // namespace qelvar
