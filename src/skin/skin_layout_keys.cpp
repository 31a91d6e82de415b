/*
 * Builds the tables that tie each skinned dialog's layout keys to control ids, control kinds,
 * state pictures and a hidden flag. Three small helpers each fix one way of applying a key, and
 * the Build functions append their entries in order to a DialogLayout. Each public layout accessor
 * runs its Build function on the first call and keeps the result in a function-local static, so
 * later calls share one read-only table. Control ids have a meaning only within one dialog: 1131
 * is FLIP_2 in the main window and CONTROL_TITLE in the combined dialog.
 */
#include "skin/skin_layout_keys.h"

#include "model/key_conversions.h"
#include "skin/skin_pictures.h"

namespace qelvar {
namespace {

using Pictures = std::array<std::string, 5>;

// Sets both the reader and the kind to ImageButton, so an entry with pictures gets the reader that
// applies them. The fields are filled by position here and in the two helpers below, so a change
// to the member order of LayoutEntry has to be repeated in all three.
LayoutEntry Button(int id, const std::string& key, const Pictures& pictures, bool hidden = false) {
    return LayoutEntry{id,       key,   LayoutReader::ImageButton, ControlKind::ImageButton,
                       pictures, hidden};
}

// Entry for a control that is moved and sized but has no pictures: the five names stay empty
// strings. The caller passes the kind, because labels, lists, sliders and others share this
// reader.
LayoutEntry Plain(int id, const std::string& key, ControlKind kind, bool hidden = false) {
    return LayoutEntry{id, key, LayoutReader::Control, kind, Pictures{}, hidden};
}

// Entry that takes only a position from the skin. There is no hidden parameter, so such a control
// is never marked alwaysHidden, and its size is kPositionOnlyControlSize (56 by 24) instead of a
// value from the key.
LayoutEntry PositionOnly(int id, const std::string& key, ControlKind kind) {
    return LayoutEntry{id, key, LayoutReader::Position, kind, Pictures{}, false};
}

// The main window's picture choices (normal, hover, pressed, disabled, selected).
const std::string N = kMainNormalPicture;
// These strings are set up from top to bottom at program start, so they have to stay above the
// Pictures arrays that copy them. The main window's table reads those arrays when it is first
// asked for, so it must not be requested from another source file's static initialiser, which may
// run earlier.
const std::string O = kMainOverPicture;
const std::string D = kMainDownPicture;
const std::string X = kMainDisablePicture;
// A disabled key looks like a normal one, and a selected key borrows the disable picture.
const Pictures kKeyPictures{N, O, D, N, X};
// Neither the disabled nor the selected state shows: both fall back to the normal picture.
const Pictures kCommandPictures{N, O, D, N, N};
// The one set with the disable picture in its disabled slot, so this button visibly changes when
// it is disabled.
const Pictures kApplyPictures{N, O, D, X, N};
// Pressing shows the disable picture instead of the down picture.
const Pictures kLinkPictures{N, O, X, N, N};
// Hover, press and disable keep the normal picture, so only selection changes the look, and it
// does so with the hover picture.
const Pictures kIndicatorPictures{N, N, N, N, O};
// As for the indicators, only selection shows, but with the disable picture.
const Pictures kFlipIndicatorPictures{N, N, N, N, X};
// The same name in all five slots: an image button by kind that looks the same in every state.
const Pictures kLabelPictures{N, N, N, N, N};
const Pictures kArrowPictures{kArrowPicture, kArrowPicture, kArrowPicture, kArrowPicture,
                              kArrowPicture};

// Takes the key buttons from the shared key tables, then adds the fixed buttons, the lighting
// panel and the controls that stay hidden. Layout keys must differ from each other, since Find
// stops at the first match; control ids may repeat, as the suffix loop below shows.
DialogLayout BuildMainWindowLayout() {
    DialogLayout layout{kMainSkinFile, 102, {}};
    auto& e = layout.entries;
    // ExtraKeyIds is indexed from 0 but the layout keys count from 1, so the first id goes with
    // ExtraKeyLayoutKey(1) and the last with ExtraKeyLayoutKey(kExtraKeyCount).
    for (int g = 0; g < kExtraKeyCount; ++g)
        e.push_back(Button(ExtraKeyIds[size_t(g)], ExtraKeyLayoutKey(g + 1), kKeyPictures));
    // The button id and the key code come from the same table row, so a key added to
    // KeyButtonTable gets its entry here without further work.
    for (const KeyButton& key : KeyButtonTable)
        e.push_back(Button(key.buttonId, KeyLayoutKey(key.keyCode), kKeyPictures));
    // Fn has a fixed layout key of its own instead of one derived from a key code, so it is added
    // outside the loop.
    e.push_back(Button(kFnButtonId, kFnLayoutKey, kKeyPictures));

    e.push_back(Button(1121, "DREVAN_LINK", kLinkPictures));
    e.push_back(Button(1005, "FUNC_PROFILES", kCommandPictures));
    e.push_back(Button(1007, "FUNC_MACRO", kCommandPictures));
    e.push_back(Button(1, "CONTROL_OK", kCommandPictures));
    e.push_back(Button(2, "CONTROL_CANCEL", kCommandPictures));
    e.push_back(Button(1122, "CONTROL_HELP", kCommandPictures));
    e.push_back(Button(1124, "CONTROL_CLOSE", kCommandPictures));
    e.push_back(Button(1123, "CONTROL_MINIMIZE", kCommandPictures));
    e.push_back(Button(1139, "CONTROL_MENU", kCommandPictures));
    e.push_back(Button(1006, "CONTROL2_APPLY", kApplyPictures));
    e.push_back(Button(1125, "LOCK_CAPS", kIndicatorPictures));
    e.push_back(Button(1126, "LOCK_NUM", kIndicatorPictures));
    e.push_back(Button(1127, "LOCK_SCROLL", kIndicatorPictures));
    e.push_back(Button(1128, "LOCK_AB", kIndicatorPictures));
    // FLIP_0 shows only its selected state, while FLIP_1 and FLIP_2 use the key pictures and so
    // also change on hover and press.
    e.push_back(Button(1129, "FLIP_0", kFlipIndicatorPictures));
    e.push_back(Button(1130, "FLIP_1", kKeyPictures));
    e.push_back(Button(1131, "FLIP_2", kKeyPictures));
    e.push_back(Button(1134, "DREVAN_VER", kLabelPictures));
    e.push_back(Button(1135, "FUNC_PROFILE1", kKeyPictures));
    e.push_back(Button(1136, "FUNC_PROFILE2", kKeyPictures));
    e.push_back(Button(1137, "FUNC_PROFILE3", kKeyPictures));
    e.push_back(Button(1138, "FUNC_DEFAULT", kKeyPictures));
    // The only image button marked alwaysHidden. It still has a place and pictures, so its key
    // belongs in the skin file like the others.
    e.push_back(Button(1144, "FUNC_SWITCH", kKeyPictures, true));
    e.push_back(Button(1147, "FUNC_REPORT1", kKeyPictures));
    e.push_back(Button(1168, "FUNC_REPORT2", kKeyPictures));
    e.push_back(Button(1169, "FUNC_REPORT3", kKeyPictures));
    e.push_back(Button(1170, "FUNC_REPORT4", kKeyPictures));
    // The two arrow pictures beside the flip indicator, drawn from the arrow picture.
    e.push_back(Button(1132, "CONTROL_ARROW1", kArrowPictures));
    e.push_back(Button(1133, "CONTROL_ARROW2", kArrowPictures));
    // These three edit boxes take only a position, so a skin can move them but not resize them.
    e.push_back(PositionOnly(1208, "COLOR_R", ControlKind::EditBox));
    e.push_back(PositionOnly(1209, "COLOR_G", ControlKind::EditBox));
    e.push_back(PositionOnly(1210, "COLOR_B", ControlKind::EditBox));

    // The lighting panel.
    e.push_back(Plain(1171, "CONTROL_DengStatic", ControlKind::Label));
    e.push_back(Plain(1167, "CONTROL_DengStaPic", ControlKind::Picture));
    e.push_back(Plain(1146, "CONTROL_XGcombox", ControlKind::ComboBox));
    e.push_back(Plain(1172, "CONTROL_LightStatic", ControlKind::Label));
    e.push_back(Plain(1178, "CONTROL_LightSlider", ControlKind::Slider));
    e.push_back(Plain(1166, "CONTROL_SpeedStatic", ControlKind::Label));
    e.push_back(Plain(1179, "CONTROL_SpeedSlider", ControlKind::Slider));
    // Each control id gets three keys here: the suffixes "", "2" and "3" give CONTROL_BLFXStatic,
    // CONTROL_BLFXStatic2 and CONTROL_BLFXStatic3, all for id 1148, and the same goes for 1149 and
    // 1150. That makes nine entries for three ids, so code that wants one certain placement has to
    // look it up by key, not by id.
    for (const char* suffix : {"", "2", "3"}) {
        e.push_back(Plain(1148, std::string("CONTROL_BLFXStatic") + suffix, ControlKind::Label));
        e.push_back(Plain(1149, std::string("CONTROL_BLFXLStaPic") + suffix, ControlKind::Picture));
        e.push_back(Plain(1150, std::string("CONTROL_BLFXRStaPic") + suffix, ControlKind::Picture));
    }
    e.push_back(Plain(1154, "CONTROL_HXysStatic", ControlKind::Label));
    e.push_back(Plain(1155, "CONTROL_HXysButton", ControlKind::ColourButton));
    e.push_back(Plain(1173, "CONTROL_HXsjsStatic", ControlKind::Label));
    e.push_back(Plain(1156, "CONTROL_HXsjsStaPic", ControlKind::Picture));
    e.push_back(Plain(1151, "CONTROL_FYYSStatic", ControlKind::Label));
    e.push_back(Plain(1152, "CONTROL_FYYSButton", ControlKind::ColourButton));
    e.push_back(Plain(1176, "CONTROL_FYSJSStatic", ControlKind::Label));
    e.push_back(Plain(1175, "CONTROL_FYSJSStaPic", ControlKind::Picture));
    e.push_back(Plain(1194, "CONTROL_HONGPIC", ControlKind::Picture));
    e.push_back(Plain(1195, "CONTROL_HUANGPIC", ControlKind::Picture));
    e.push_back(Plain(1196, "CONTROL_LVPIC", ControlKind::Picture));
    e.push_back(Plain(1197, "CONTROL_LANPIC", ControlKind::Picture));
    e.push_back(Plain(1159, "CONTROL_USERysStatic", ControlKind::Label));
    e.push_back(Plain(1160, "CONTROL_USERysButton", ControlKind::ColourButton));
    e.push_back(Plain(1161, "CONTROL_USERjsStatic", ControlKind::Label));
    e.push_back(Plain(1162, "CONTROL_USERjsButton", ControlKind::ColourButton));
    e.push_back(Plain(1163, "CONTROL_USERgjStatic", ControlKind::Label));
    e.push_back(Plain(1164, "CONTROL_USERgjStaPic1", ControlKind::Picture));
    e.push_back(Plain(1165, "CONTROL_USERgjStaPic2", ControlKind::Picture));
    e.push_back(Plain(1198, "CONTROL_umCombo", ControlKind::EditableComboBox));
    e.push_back(Plain(1204, "CONTROL_UsbStatic", ControlKind::Label));
    e.push_back(Plain(1207, "CONTROL_RGBStatic", ControlKind::Label));
    // Placed as a picture, unlike the other keys here that end in Static, which are labels: the
    // kind argument decides, not the key's name.
    e.push_back(Plain(1177, "CONTROL_JDTStatic", ControlKind::Picture));
    // This entry and the notice below take id and key from constants in the header, so other code
    // can refer to these two controls without repeating the literals.
    e.push_back(Plain(kConnectionLabelId, kConnectionLayoutKey, ControlKind::Label));
    e.push_back(Plain(kNoticeId, kNoticeLayoutKey, ControlKind::Notice));
    // Gives id 1211 to CONTROL_Color1 and so on up to 1218 for CONTROL_Color8. Both neighbouring
    // ids are taken, 1210 by COLOR_B and 1219 by CONTROL_Network, so a ninth entry would need an
    // id from elsewhere.
    for (int n = 1; n <= 8; ++n)
        e.push_back(Plain(1210 + n, "CONTROL_Color" + std::to_string(n), ControlKind::Picture));
    // The web site buttons are image buttons drawn from the main window's pictures.
    e.push_back(Button(1219, "CONTROL_Network", kCommandPictures));
    e.push_back(Button(1220, "CONTROL_Facebook", kCommandPictures));
    e.push_back(Button(1221, "CONTROL_twitter", kCommandPictures));
    // Groups that are placed but hidden in every mode.
    e.push_back(Plain(1157, "CONTROL_JTysStatic", ControlKind::Label, true));
    e.push_back(Plain(1158, "CONTROL_JTysButton", ControlKind::ColourButton, true));
    e.push_back(Plain(1180, "CONTROL_FYCFStatic", ControlKind::Label, true));
    e.push_back(Plain(1181, "CONTROL_FYdjcfStatic", ControlKind::Label, true));
    e.push_back(Plain(1182, "CONTROL_FYggcfStatc", ControlKind::Label, true));
    e.push_back(Plain(1183, "CONTROL_FYdjcfStaPic", ControlKind::Picture, true));
    e.push_back(Plain(1184, "CONTROL_FYggcfStaPic", ControlKind::Picture, true));
    e.push_back(Plain(1186, "CONTROL_TSysStatic", ControlKind::Label, true));
    e.push_back(Plain(1187, "CONTROL_TSysButton", ControlKind::ColourButton, true));
    e.push_back(Plain(1188, "CONTROL_TSsjsStatic", ControlKind::Label, true));
    e.push_back(Plain(1189, "CONTROL_TSsjsStaPic", ControlKind::Picture, true));
    e.push_back(Plain(1190, "CONTROL_CDysStatic", ControlKind::Label, true));
    e.push_back(Plain(1191, "CONTROL_CDysButton", ControlKind::ColourButton, true));
    e.push_back(Plain(1192, "CONTROL_CDsjsStatic", ControlKind::Label, true));
    e.push_back(Plain(1193, "CONTROL_CDsjsStaPic", ControlKind::Picture, true));
    return layout;
}

// Picture names used here also have to be in CompositePictures, because AllSkinPictures gathers
// its names from that list and not from this table.
DialogLayout BuildCompositeLayout() {
    // The frame's buttons draw from the single-key set; the macro page's from the macro set.
    const Pictures frame{"key_normal.jpg", "key_over.jpg", "key_down.jpg", "key_normal.jpg",
                         "key_normal.jpg"};
    // Unlike the frame set, this one has a disabled picture of its own; the selected state looks
    // normal in both.
    const Pictures macro{"macro_normal.jpg", "macro_over.jpg", "macro_down.jpg",
                         "macro_disable.jpg", "macro_normal.jpg"};
    DialogLayout layout{kCompositeSkinFile, 134, {}};
    auto& e = layout.entries;
    // The page panel comes first so that the page's controls lie above it.
    e.push_back(Button(1033, "CONTROL_MASK", frame));
    e.push_back(Button(1131, "CONTROL_TITLE", frame));
    e.push_back(Button(1, "CONTROL_OK", frame));
    e.push_back(Button(2, "CONTROL_CANCEL", frame));
    e.push_back(Button(1028, "CONTROL_KEY", frame));
    e.push_back(Button(1029, "CONTROL_MACRO", frame));
    e.push_back(Button(1030, "CONTROL_MEDIA", frame));
    e.push_back(Button(1031, "CONTROL_FUNCTION", frame));
    e.push_back(Button(1032, "CONTROL_CLEAR", frame));
    e.push_back(Button(1132, "CONTROL_OSK", frame));
    // The Apply push button, which has no picture.
    e.push_back(Plain(1015, "CONTROL_APPLY", ControlKind::PushButton));
    e.push_back(Plain(1199, "KEY_SETTING", ControlKind::Label));
    e.push_back(Plain(1201, "TISHI_SINGLE_STATIC", ControlKind::Label));
    e.push_back(Plain(1202, "MEDIA_SETTING_TISHI", ControlKind::Label));
    e.push_back(Plain(1203, "FUNCTION_KEY_SETTING_TISHI", ControlKind::Label));
    e.push_back(Plain(1127, "FUNC_KEY_INPUT", ControlKind::EditBox));
    // The two RADIO keys place check boxes, and the label that goes with each has a separate
    // _STATIC key. A skin that moves a box has to move its label too.
    e.push_back(Plain(1185, "FUNC_KEY_RADIO_KB", ControlKind::CheckBox));
    e.push_back(Plain(1134, "FUNC_KEY_RADIO_KB_STATIC", ControlKind::Label));
    e.push_back(Plain(1186, "FUNC_KEY_RADIO_MOU", ControlKind::CheckBox));
    e.push_back(Plain(1135, "FUNC_KEY_RADIO_MOU_STATIC", ControlKind::Label));
    // The mouse choice list.
    e.push_back(Plain(1187, "FUNC_MOUSE_SELECT", ControlKind::ComboBox));
    e.push_back(Plain(1128, "FUNC_MEDIA_SELECT", ControlKind::ComboBox));
    e.push_back(Plain(1129, "FUNC_FUNCTION_SELECT", ControlKind::ComboBox));
    // The macro page.
    e.push_back(Plain(1126, "FUNC_MACRO_LIST", ControlKind::EditableComboBox));
    e.push_back(Plain(1200, "MARCO_NAME_SETTING", ControlKind::Label));
    e.push_back(Button(1017, "FUNC_MACRO_ADD", macro));
    e.push_back(Button(1018, "FUNC_MACRO_DELETE", macro));
    e.push_back(Plain(1019, "FUNC_MACRO_LIST2", ControlKind::ListView));
    e.push_back(Button(1020, "FUNC_MACRO_RECORD", macro));
    e.push_back(Button(1021, "FUNC_MACRO_DELETE2", macro));
    e.push_back(Button(1022, "FUNC_MACRO_CLEAR", macro));
    e.push_back(Button(1023, "FUNC_MACRO_UP_TOP", macro));
    e.push_back(Button(1024, "FUNC_MACRO_UP", macro));
    e.push_back(Button(1025, "FUNC_MACRO_DOWN", macro));
    e.push_back(Button(1026, "FUNC_MACRO_DOWN_BOTTOM", macro));
    e.push_back(Plain(1027, "FUNC_MACRO_RECORD_DELAY", ControlKind::CheckBox));
    e.push_back(Plain(1133, "FUNC_MACRO_RECORD_DELAY2", ControlKind::Label));
    e.push_back(Plain(1125, "FUNC_MACRO_CYCLES", ControlKind::EditBox));
    e.push_back(Plain(1130, "FUNC_MACRO_CYCLES_PROMPT", ControlKind::Label));
    // How much of the keyboard's macro memory the macros take.
    e.push_back(Plain(1204, "FUNC_MACRO_CAPACITY", ControlKind::Gauge));
    return layout;
}

// Three picture files cover the five states: pressed and disabled share Profile_down.jpg, normal
// and selected share Profile_normal.jpg.
DialogLayout BuildProfileLayout() {
    const Pictures p{"Profile_normal.jpg", "Profile_over.jpg", "Profile_down.jpg",
                     "Profile_down.jpg", "Profile_normal.jpg"};
    DialogLayout layout{kProfileSkinFile, 131, {}};
    auto& e = layout.entries;
    e.push_back(Plain(1007, "PROGRAM_LIST", ControlKind::ListView));
    e.push_back(Button(1008, "FUNC_LOAD", p));
    e.push_back(Button(1010, "FUNC_ADD", p));
    e.push_back(Button(1011, "FUNC_DELETE", p));
    e.push_back(Button(1, "CONTROL_OK", p));
    e.push_back(Button(2, "CONTROL_CANCEL", p));
    // The main window uses the same key for id 1006. The two do not clash, because each layout has
    // its own skin file and its own table.
    e.push_back(Button(1012, "CONTROL2_APPLY", p));
    return layout;
}

// Two picture files cover the five states: hover, pressed, disabled and selected all show
// update_over.jpg.
DialogLayout BuildUpdateLayout() {
    const Pictures u{"update_normal.jpg", "update_over.jpg", "update_over.jpg", "update_over.jpg",
                     "update_over.jpg"};
    DialogLayout layout{kUpdateSkinFile, 149, {}};
    auto& e = layout.entries;
    e.push_back(Plain(1179, "CONTROL_UPStatic", ControlKind::Label));
    // Never shown, but the entry keeps its key in the table, so the skin file still carries a
    // place for it.
    e.push_back(Plain(1178, "CONTROL_UPCombox", ControlKind::ComboBox, true));
    e.push_back(Button(1181, "CONTROL_OPENButton", u));
    e.push_back(Button(1182, "CONTROL_BACKUPButton", u));
    e.push_back(Button(1147, "CONTROL_UPButton", u));
    e.push_back(Button(1180, "CONTROL_CUPButton", u));
    e.push_back(Plain(1183, "CONTROL_BACKUPStatic", ControlKind::Label));
    return layout;
}

} // namespace

// Walks the entries in order and compares the whole key, case included; an unknown key gives null,
// so callers have to check. The pointer refers into the entries vector and holds only while that
// vector is unchanged. For the four shared layouts, which are const, that means until the program
// ends.
const LayoutEntry* DialogLayout::Find(const std::string& key) const {
    for (const auto& entry : entries)
        if (entry.key == key)
            return &entry;
    return nullptr;
}

// Forwards to KeyButtonLayoutKey, so the entries built above and callers elsewhere get the same
// string for a key code.
std::string KeyLayoutKey(uint16_t keyCode) {
    return KeyButtonLayoutKey(keyCode);
}

// The table is built on the first call, and the language guarantees that this happens once even if
// threads call together. Callers get a reference to the shared table, so pointers to its entries
// stay good between calls. The three accessors below work the same way.
const DialogLayout& MainWindowLayout() {
    static const DialogLayout layout = BuildMainWindowLayout();
    return layout;
}

const DialogLayout& CompositeLayout() {
    static const DialogLayout layout = BuildCompositeLayout();
    return layout;
}

const DialogLayout& ProfileLayout() {
    static const DialogLayout layout = BuildProfileLayout();
    return layout;
}

const DialogLayout& UpdateLayout() {
    static const DialogLayout layout = BuildUpdateLayout();
    return layout;
}

// Builds whichever layouts have not been asked for yet. The vector is new on each call, but the
// pointers refer to the shared tables, so callers must not delete them.
std::vector<const DialogLayout*> AllDialogLayouts() {
    return {&MainWindowLayout(), &CompositeLayout(), &ProfileLayout(), &UpdateLayout()};
}

} // namespace qelvar
