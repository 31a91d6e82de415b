// What a key of a profile image does, as plain text for listings and comparisons: the
// assignment's type ("key", "macro", "media"...) and what it points at ("B", "1 \"name\"").
#pragma once

#include "profiles/profile_image.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace qelvar {

// "default", "disabled", "key", "program", "macro", "stop-macro", "text", "media",
// "function"; "unknown(N)" for a type beyond them.
std::string AssignmentTypeName(uint16_t type);

// What an assignment of `image`'s table `table`, slot `slot`, points at: a key name, a macro
// ('1 "name"', or '1 (missing)'), a media or function name, a program's or text's content in
// quotes; empty for types that point at nothing. A value without a name is shown as
// "unknown (N)".
std::string AssignmentTarget(const ProfileImage& image, size_t table, size_t slot);

// The type and the target together ("key B", "disabled").
std::string AssignmentText(const ProfileImage& image, size_t table, size_t slot);

} // namespace qelvar
