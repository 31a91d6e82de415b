// The values of a profile that the keyboard can take. A file may hold values that no editor
// makes (a function number beyond a byte, a media index beyond the table, a macro that is not
// in the file); encoding would silently turn them into something else, so such a file is
// refused, naming the first entry that is out of range.
#pragma once

#include "profiles/profile_image.h"

#include <string>

namespace qelvar {

// The first entry of the three profiles or of the macros whose value the keyboard cannot
// take, described for the user ("profile 1, key A: media function 18 (0 to 17)"); empty when
// every value is in range.
std::string FirstValueOutOfRange(const ProfileImage& image);

} // namespace qelvar
