// The layout keys each skinned dialog reads from its skin file, with the control each key
// places and how it is placed. The skin generator writes every key listed here, and the
// dialogs lay out their controls from the same tables.
#pragma once

#include "model/key_tables.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace qelvar {

// How a key is applied (layout_readers.h).
enum class LayoutReader {
    ImageButton, // moved, sized and given its picture sets
    Control,     // moved and sized
    Position,    // moved only
};

// What kind of control the key places.
enum class ControlKind {
    ImageButton,
    Label,
    Picture,
    ComboBox,
    EditableComboBox,
    EditBox,
    Slider,
    ColourButton,
    ListView,
    CheckBox,
    PushButton,
    Gauge,
    Notice, // a TransientNotice, hidden until it has something to say
};

struct LayoutEntry {
    int controlId = 0;
    std::string key;
    LayoutReader reader = LayoutReader::Control;
    ControlKind kind = ControlKind::Label;
    // Image buttons: the pictures (file names in the skin folder) of the normal, hover,
    // pressed, disabled and selected states; empty for other controls.
    std::array<std::string, 5> pictures;
    // Placed but never shown.
    bool alwaysHidden = false;
};

struct DialogLayout {
    std::string skinFile; // in the skin folder, e.g. "Main.ini"
    int templateId = 0;
    std::vector<LayoutEntry> entries;

    const LayoutEntry* Find(const std::string& key) const;
};

// The skin folder beside the program, and the four layout files in it.
inline constexpr const char* kSkinFolderName = "Skins";
inline constexpr const char* kMainSkinFile = "Main.ini";
inline constexpr const char* kCompositeSkinFile = "Composite.ini";
inline constexpr const char* kProfileSkinFile = "Profile.ini";
inline constexpr const char* kUpdateSkinFile = "UpdateDlg.ini";
// The key of section SCREEN of the main skin file that holds the web link address, and the
// keys of the addresses of the two further web buttons (empty: the button is not shown).
inline constexpr const char* kScreenLinkKey = "Link";
inline constexpr const char* kScreenSocialLinkKeys[] = {"SocialLink1", "SocialLink2"};
// The main window's connection state and its short notices.
inline constexpr int kConnectionLabelId = 1230;
inline constexpr const char* kConnectionLayoutKey = "MAIN_CONNECTION";
inline constexpr int kNoticeId = 1231;
inline constexpr const char* kNoticeLayoutKey = "MAIN_NOTICE";

// "KEY_%03X" with the key's KeyIndex (KeyCode below 0x100, else (KeyCode & 0xFF) + 128).
std::string KeyLayoutKey(uint16_t keyCode);
// The layout key of the Fn key (kFnButtonId); the G keys use ExtraKeyLayoutKey.
inline constexpr const char* kFnLayoutKey = "KEY_FN";

// Controls placed by position only keep this size: the skin reserves a slot of this size
// for each of them, and the dialogs make them this size before placing them.
struct ControlSize {
    int width;
    int height;
};
inline constexpr ControlSize kPositionOnlyControlSize{56, 24};

const DialogLayout& MainWindowLayout();
const DialogLayout& CompositeLayout();
const DialogLayout& ProfileLayout();
const DialogLayout& UpdateLayout();
// The four, in that order.
std::vector<const DialogLayout*> AllDialogLayouts();

} // namespace qelvar
