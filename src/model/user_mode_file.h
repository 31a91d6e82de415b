// UserModeFile: one profile's ten named user lighting modes, an INI text file
// ("UserDengColor_<profile>.userd" in the user data folder). Section PRESENTMODE holds the
// current mode, MODENAME the names, and "Mode<n>" each mode's tool, base colour ("jcolor"),
// paint colour ("color") and, under each key's matrix position, its colour and base flag.
// Whatever the file lacks or holds in a form it cannot have reads as the default, so a
// missing, unreadable or damaged file gives the default layout: every key red, painted with
// the base colour. Every write replaces the file as a whole, so a failed one leaves it as it was.
#pragma once

#include "model/lighting_model.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace qelvar {

// The colour of one key in a user mode.
struct UserModeKey {
    Colour colour = kRed;
    bool base = true; // painted with the base colour
    bool operator==(const UserModeKey&) const = default;
};

// One user mode as read from its file.
struct UserModeLayout {
    int index = 0;
    UserModeSettings settings;
    std::vector<std::pair<int, UserModeKey>> keys; // by matrix position
};

// The keys a user mode colours, by matrix position: the 106 key buttons and Fn. (The G keys
// share one position whose entry is written but never read.)
const std::vector<int>& UserModeKeyPositions();

// "R,G,B" and "R,G,B,F" as the file stores them; nothing for text of another form or a
// number outside 0..255 (a flag of any non-zero number is 1).
std::optional<Colour> ParseUserModeColour(const std::string& text);
std::optional<UserModeKey> ParseUserModeKey(const std::string& text);
std::string UserModeColourText(Colour c);
std::string UserModeKeyText(const UserModeKey& key);

class UserModeFile {
public:
    explicit UserModeFile(std::string path) : path_(std::move(path)) {}
    const std::string& Path() const { return path_; }

    // The current mode (0..9; anything else reads as 0) and the ten names.
    int CurrentMode() const;
    std::vector<std::string> Names() const;
    // Mode n (0..9) with its settings and the colours of UserModeKeyPositions().
    UserModeLayout Read(int mode) const;

    // Writes; each false when the file could not be written.
    bool SetCurrentMode(int mode) const;
    bool Rename(int mode, const std::string& name) const;
    bool SaveSettings(int mode, const UserModeSettings& settings) const;
    bool SaveKey(int mode, int position, const UserModeKey& key) const;
    bool SaveKeys(int mode, const std::vector<std::pair<int, UserModeKey>>& keys) const;
    // Replaces the file by a byte copy of `templatePath`; false, with the file as it was, when
    // the template cannot be read or the file written.
    bool CopyFrom(const std::string& templatePath) const;

private:
    std::string path_;
};

} // namespace qelvar
