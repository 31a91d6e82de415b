// Where a command's configuration comes from: a profile file, read as it stands (values the
// keyboard cannot take included, since that is what one looks for), or the keyboard itself.
#pragma once

#include "ctl/ctl.h"
#include "profiles/profile_file.h"

#include <string>

namespace qelvar::ctl {

struct ConfigurationSource {
    std::string path; // empty: the keyboard
    bool Keyboard() const { return path.empty(); }
    // "the keyboard", or the path.
    std::string Name() const { return Keyboard() ? "the keyboard" : path; }
};

// Reads the source into `image`, and the header of the file (for the keyboard, of the file it
// would be saved to). On failure the reason has been printed (with `Fail`).
bool ReadConfiguration(Context& ctx, const ConfigurationSource& source, ProfileImage& image,
                       ProfileFileHeader* header = nullptr);

} // namespace qelvar::ctl
