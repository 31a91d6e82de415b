// ASCII helpers for names that are compared without regard to case (switches, markers in
// device paths, key names typed on the command line).
#pragma once

#include <string>

namespace qelvar {

inline std::string AsciiLower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return s;
}

} // namespace qelvar
