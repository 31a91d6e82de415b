// The user lighting mode: painting keys, the ten named layouts of each profile kept in the
// profile's user-mode file, and their tool and colours.
#include "app/lighting_panel.h"

#include "app/lighting_panel_rules.h"
#include "device/command_protocol.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "skin/png_button.h"

#include <QComboBox>
#include <QLineEdit>

namespace qelvar {
namespace {

// Keeps a user layout in step in three places: the model's key colours and base flags, the
// profile's user-mode file and the keyboard. Choosing a layout reads it from the file into the
// model and sends the whole colour table. Painting a key or changing the base colour goes the
// other way, from the model's tool and colours to the keyboard and the file. A failed save or send
// raises a notice and undoes nothing.
constexpr const char* kKeysNotSentText = "LIGHT_WRITE_FAILED_PROMPT";
constexpr const char* kNotSavedText = "LIGHT_USERMODE_SAVE_PROMPT";

} // namespace

UserModeFile LightingPanel::FileOf(int profile) const {
    return UserModeFile(UserModeFilePath(int(ProfileSlot(profile))));
}

bool LightingPanel::FileWritten(bool ok, const UserModeFile& file) {
    if (!ok)
        Notify(QString::fromStdString(FormatText(GetText(kNotSavedText), file.Path())));
    return ok;
}

bool LightingPanel::KeyColoursSent(int result) {
    if (result != RESULT_OK)
        Notify(QString::fromStdString(GetText(kKeysNotSentText)));
    return result == RESULT_OK;
}

void LightingPanel::FillUserModeList() {
    auto* list = Get<QComboBox>(IDC_USER_MODES);
    if (!list)
        return;
    // The combo box signals index changes while it is cleared and filled; the flag marks them as
    // the program's own, not the user's choice.
    refreshing_ = true;
    list->clear();
    for (const std::string& name : FileOf(model_.currentProfile).Names())
        list->addItem(QString::fromStdString(name));
    list->setCurrentIndex(model_.userModeIndex);
    refreshing_ = false;
}

void LightingPanel::LoadUserMode(int profile, bool send, int mode) {
    const UserModeFile file = FileOf(profile);
    // A negative mode stands for the layout the file records as current.
    const UserModeLayout layout = file.Read(mode >= 0 ? mode : file.CurrentMode());
    // Only positions present in the layout are overwritten; the others keep the colour and flag
    // they had.
    for (const auto& [position, key] : layout.keys) {
        model_.keyColours.Set(profile, position, key.colour);
        model_.SetBaseFlag(profile, position, key.base);
    }
    // The model holds one index and one set of tool and colours, for the current profile. With
    // profile 1 current, loading profile 0 fills its key colours and flags but leaves these alone.
    if (ProfileSlot(profile) == model_.CurrentSlot()) {
        model_.userModeIndex = layout.index;
        model_.userMode = layout.settings;
    }
    if (send)
        KeyColoursSent(writer_.SendKeyColourTable());
}

void LightingPanel::ReloadUserModesOfAllProfiles(int activeProfile) {
    // Set even when the method returns early below, and before the list is filled, which picks its
    // file by it.
    model_.currentProfile = int(ProfileSlot(activeProfile));
    if (!model_.SupportsUserModes())
        return;
    // Each profile's layouts stay as the user left them in its file.
    for (int p = 0; p < int(kProfileCount); ++p)
        LoadUserMode(p, false);
    // Has to follow the loads, because the list selects the index they have just put in the model.
    FillUserModeList();
    ShowUserModeControls();
}

// Infers the flags from the colours alone, so a key painted with the paint tool in the base colour
// counts as a base key afterwards. The file is not touched.
void LightingPanel::RecomputeBaseFlags() {
    for (int p = 0; p < int(kProfileCount); ++p)
        for (int position : UserModeKeyPositions())
            model_.SetBaseFlag(p, position,
                               model_.keyColours.Get(p, position) == model_.userMode.baseColour);
}

void LightingPanel::SaveUserModeSettings() {
    const UserModeFile file = FileOf(model_.currentProfile);
    FileWritten(file.SaveSettings(model_.userModeIndex, model_.userMode), file);
}

void LightingPanel::ChooseUserMode(int index) {
    // Also drops the -1 a combo box reports when nothing is selected.
    if (index < 0 || index >= kUserModeCount)
        return;
    const UserModeFile file = FileOf(model_.currentProfile);
    FileWritten(file.SetCurrentMode(index), file);
    // The index is passed on explicitly, so the chosen layout loads even if recording it in the
    // file failed.
    LoadUserMode(model_.currentProfile, true, index);
    if (auto* list = Get<QComboBox>(IDC_USER_MODES); list && list->currentIndex() != index) {
        refreshing_ = true;
        list->setCurrentIndex(index);
        refreshing_ = false;
    }
    ShowUserModeControls();
    if (model_.lightingView && PreviewKindOf(model_.fields.mode) == PreviewKind::KeyColours)
        PaintKeyColours();
}

void LightingPanel::RenameUserMode(const std::string& name) {
    const int index = model_.userModeIndex;
    if (auto* list = Get<QComboBox>(IDC_USER_MODES); list && index < list->count()) {
        QLineEdit* edit = list->lineEdit();
        // Replacing the current item's text can send the cursor to the end. Typing a third letter
        // in the middle of a name should leave it at 3.
        const int cursor = edit ? edit->cursorPosition() : 0;
        refreshing_ = true;
        list->setItemText(index, QString::fromStdString(name));
        refreshing_ = false;
        if (edit)
            edit->setCursorPosition(cursor);
    }
    const UserModeFile file = FileOf(model_.currentProfile);
    FileWritten(file.Rename(index, name), file);
}

void LightingPanel::ChoosePaintColour(Colour colour) {
    model_.userMode.paintColour = colour;
    ShowUserModeControls();
    SaveUserModeSettings();
}

void LightingPanel::ChooseBaseColour(Colour colour) {
    // Choosing the same colour again costs neither a file write nor a table transfer.
    if (colour == model_.userMode.baseColour)
        return;
    model_.userMode.baseColour = colour;
    ShowUserModeControls();
    SaveUserModeSettings();
    // Comes after the assignment above, since it takes the new colour from the model.
    RecolourBaseKeys();
}

void LightingPanel::ChooseTool(int tool) {
    model_.userMode.tool = tool == kToolBaseColour ? kToolBaseColour : kToolPaintColour;
    ShowUserModeControls();
    SaveUserModeSettings();
}

void LightingPanel::PaintKey(int buttonId) {
    if (!model_.lightingView || ChosenMode() != kUserLightingMode)
        return;
    const auto slot = std::find_if(keys_.begin(), keys_.end(), [buttonId](const KeyButtonSlot& k) {
        return k.buttonId == buttonId;
    });
    if (slot == keys_.end())
        return;
    const int profile = model_.currentProfile;
    const int position = slot->colourPosition;
    // The tool, not the colour, decides whether the key follows later changes of the base colour.
    const bool base = model_.userMode.tool == kToolBaseColour;
    const Colour colour = base ? model_.userMode.baseColour : model_.userMode.paintColour;
    if (slot->button)
        slot->button->SetFrame(colour, true);
    model_.SetBaseFlag(profile, position, base);
    KeyColoursSent(writer_.SendKeyColour(position, colour));
    model_.keyColours.Set(profile, position, colour);
    const UserModeFile file = FileOf(profile);
    FileWritten(file.SaveKey(model_.userModeIndex, position, UserModeKey{colour, base}), file);
}

// With base red changed to blue, a flagged key turns blue, while one painted red with the paint
// tool stays red.
void LightingPanel::RecolourBaseKeys() {
    const int profile = model_.currentProfile;
    const Colour colour = model_.userMode.baseColour;
    const bool showing =
        model_.lightingView && PreviewKindOf(model_.fields.mode) == PreviewKind::KeyColours;
    std::vector<std::pair<int, UserModeKey>> entries;
    for (const KeyButtonSlot& key : keys_) {
        if (key.colourPosition == kExtraKeysColourPosition ||
            !model_.BaseFlag(profile, key.colourPosition))
            continue;
        model_.keyColours.Set(profile, key.colourPosition, colour);
        if (showing && key.button)
            key.button->SetFrame(colour, true);
        entries.emplace_back(key.colourPosition, UserModeKey{colour, true});
    }
    const UserModeFile file = FileOf(profile);
    FileWritten(file.SaveKeys(model_.userModeIndex, entries), file);
    // One table transfer covers all the recoloured keys.
    KeyColoursSent(writer_.SendKeyColourTable());
}

} // namespace qelvar
