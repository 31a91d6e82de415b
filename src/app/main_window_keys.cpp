// The main window's keyboard view: key buttons with their assignment look and descriptions,
// the profile buttons, restore defaults and the flip setting.
#include "app/main_window.h"

#include "app/companion.h"
#include "device/device_state.h"
#include "editors/assignment_rules.h"
#include "editors/composite_dialog.h"
#include "model/key_conversions.h"
#include "model/key_description.h"
#include "model/lighting_writer.h"
#include "platform/app_settings.h"
#include "platform/ini_file_cache.h"
#include "platform/language_texts.h"
#include "platform/user_prompts.h"
#include "profiles/config_transfer.h"
#include "profiles/profile_image.h"
#include "skin/skin_pictures.h"

#include <QGraphicsColorizeEffect>

namespace qelvar {
namespace {

// The keys the flip setting locks against changes in this window: F1..F4. (The setting was
// once a choice between them and a group D1..D6 that this keyboard does not have.)
constexpr int kFlipKeys[] = {1010, 1011, 1012, 1013};
const QColor kLockedKeyTint(60, 60, 60);
constexpr double kLockedKeyTintStrength = 0.75;
constexpr int kProfileButtons[] = {1135, 1136, 1137};

// The key-table slot of a key button or G key (first label set); -1 for other ids.
int SlotOfButton(int buttonId) {
    return SlotOfKeyButton(buttonId, false);
}

} // namespace

int CQelvarDlg::ProfileShown() const {
    int active = Device().cachedActiveProfile.load();
    return active >= 0 && active <= 2 ? active : 0;
}

void CQelvarDlg::ConnectButtons() {
    auto on = [this](int id, auto handler) {
        if (CPngButton* b = controls_->Button(id))
            connect(b, &QAbstractButton::clicked, this, handler);
    };
    for (const KeyButtonSlot& key : KeyButtonSlots()) {
        const int id = key.buttonId;
        on(id, [this, id] { KeyClicked(id); });
    }
    on(IDC_MACRO, [this] {
        if (KeyboardReady())
            emit keyEditRequested(ExtraKeyIds[8], true);
    });
    on(IDC_PROFILE_LIST, [this] {
        if (KeyboardReady())
            emit profileManagerRequested();
    });
    for (int p = 0; p < 3; ++p)
        on(kProfileButtons[p], [this, p] { SelectProfile(p); });
    on(IDC_DEFAULT, [this] { RestoreDefaults(); });
    on(IDC_FLIP1, [this] { SetFlip(false); });
    on(IDC_FLIP2, [this] { SetFlip(true); });
    on(IDC_APPLY, [this] { Apply(); });
    InstallApplySummary();
    on(IDC_OK, [this] { accept(); });
    on(IDC_CANCEL, [this] { reject(); });
    on(IDC_HELP, [this] { ShowHelp(); });
    on(IDC_MINIMIZE, [this] { showMinimized(); });
    on(IDC_CLOSE, [this] { ShutdownApplication(); });
    on(IDC_MENU, [this] { ShowButtonMenu(); });
    on(IDC_LINK, [this] { OpenPage(webLink_); });
    // The web site buttons open their addresses; one without an address is not shown.
    for (const auto& [id, address] : webAddresses_) {
        if (address.empty()) {
            if (CPngButton* b = controls_->Button(id))
                b->hide();
            continue;
        }
        on(id, [this, address] { OpenPage(address); });
    }
}

std::vector<KeyButtonSlot> CQelvarDlg::KeyButtonSlots() const {
    std::vector<KeyButtonSlot> keys;
    for (uint16_t id : ExtraKeyIds)
        keys.push_back({id, kExtraKeysColourPosition, controls_->Button(id), false});
    for (const KeyButton& key : KeyButtonTable)
        keys.push_back({key.buttonId, key.matrixPosition, controls_->Button(key.buttonId), true});
    keys.push_back({kFnButtonId, kFnColourPosition, controls_->Button(kFnButtonId), true});
    return keys;
}

void CQelvarDlg::KeyClicked(int buttonId) {
    if (panel_ && panel_->ViewOn())
        panel_->PaintKey(buttonId);
    else if (buttonId != kFnButtonId) // Fn has no function of its own to edit
        OpenForKey(buttonId);
}

void CQelvarDlg::OpenForKey(int buttonId) {
    if (SlotOfButton(buttonId) < 0)
        return; // not a key of the keyboard picture
    if (!KeyboardReady())
        return; // the key's function is the keyboard's: nothing to edit without it
    emit keyEditRequested(buttonId, buttonId == ExtraKeyIds[8]);
}

void CQelvarDlg::RunKeyDialog(int buttonId) {
    // The key shows that it is being edited: the hover picture at rest.
    CPngButton* key = controls_->Button(buttonId);
    const LayoutEntry* entry =
        key ? MainWindowLayout().Find(key->objectName().toStdString()) : nullptr;
    if (entry) {
        const PictureSet& over = controls_->Pictures(kMainOverPicture);
        key->SetPictures(over, over, controls_->Pictures(kMainDownPicture),
                         controls_->Pictures(kMainNormalPicture), over);
    }
    keyDialog_->OpenForKey(buttonId);
    if (entry) {
        const ButtonPictures pictures = controls_->PicturesOf(*entry);
        key->SetPictures(pictures.normal, pictures.hover, pictures.pressed, pictures.disabled,
                         pictures.selected);
    }
    ShowKeyAssignments();
}

bool CQelvarDlg::AssignmentDialogOpen() const {
    return keyDialog_ && keyDialog_->OpenCount() > 0;
}

std::string CQelvarDlg::KeyDescriptionOf(int buttonId) const {
    int slot = SlotOfButton(buttonId);
    if (slot < 0)
        return {};
    std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
    const ProfileImage& image = TheProfileImage();
    const KeyAssignment& a = image.Slot(size_t(ProfileShown()), size_t(slot));
    int g = ExtraKeyNumber(uint16_t(buttonId));
    uint16_t code = g > 0 ? 0 : KeyIndexToCode(KeyIndex(slot));
    return KeyDescription(code, g, a, image.macros);
}

void CQelvarDlg::ShowKeyAssignments() {
    if (!controls_ || controls_->Ids().empty())
        return;
    keysShown_ = true;
    IniReadBatch reads; // a name and description for every key
    std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
    const ProfileImage& image = TheProfileImage();
    auto show = [&](int buttonId) {
        CPngButton* b = controls_->Button(buttonId);
        int slot = SlotOfButton(buttonId);
        if (!b || slot < 0)
            return;
        const KeyAssignment& a = image.Slot(size_t(ProfileShown()), size_t(slot));
        // The lighting view draws the keys its own way; the selected states wait until it ends.
        if (!panel_ || !panel_->ViewOn())
            b->SetSelected(a.type != ASSIGN_DEFAULT, true);
        const QString description = QString::fromStdString(KeyDescriptionOf(buttonId));
        b->SetTooltip(description, true);
        b->setAccessibleDescription(description);
    };
    for (uint16_t id : ExtraKeyIds)
        show(id);
    for (const auto& key : KeyButtonTable)
        show(key.buttonId);
    ApplyFlipSetting();
}

void CQelvarDlg::MarkActiveProfile(int profile) {
    for (int p = 0; p < 3; ++p)
        if (CPngButton* b = controls_->Button(kProfileButtons[p]))
            b->SetSelected(p == profile, true);
    RebuildProfileMenu();
}

void CQelvarDlg::SelectProfile(int p) {
    if (!KeyboardReady())
        return;
    panel_->ShowProfile(p);
    if (GetActiveProfile() == p) {
        ShowKeyAssignments();
        return;
    }
    if (!SwitchProfile(p))
        return;
    // The buttons show the profile the keyboard has now, whether or not it took the switch.
    const int active = GetActiveProfile();
    MarkActiveProfile(active);
    if (active != p)
        Notify(GetText("MAIN_PROFILE_NOT_SWITCHED"), TransientNotice::Kind::kFailed);
}

void CQelvarDlg::RestoreDefaults() {
    if (!KeyboardReady())
        return;
    if (!Prompts().AskYesNo(GetText("MAIN_PROMPT_DEFAULT")))
        return;
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        ProfileImage& image = TheProfileImage();
        const size_t table = size_t(ProfileShown());
        for (uint16_t id : ExtraKeyIds)
            image.Slot(table, size_t(SlotOfButton(id))) = KeyAssignment{};
        for (const auto& key : KeyButtonTable)
            image.Slot(table, size_t(SlotOfButton(key.buttonId))) = KeyAssignment{};
        for (size_t i = 0; i < kKeyTableSlots; ++i)
            if (image.Slot(table, i).type == ASSIGN_DEFAULT)
                image.texts[table * kKeyTableSlots + i].clear();
    }
    ShowKeyAssignments();
    SetChangesPending(true);
    if (panel_->ViewOn())
        panel_->RestoreDefaults();
    ApplyAndReport("MAIN_RESTORE_DONE", BackupTrigger::kRestoreDefaults);
}

void CQelvarDlg::ApplyFlipSetting() {
    const bool locked = ReadFlipSetting();
    const std::string lockedNote = "\n" + GetText("FLIP_KEY_LOCKED");
    for (int id : kFlipKeys) {
        CPngButton* b = controls_->Button(id);
        if (!b)
            continue;
        // A locked key is dimmed and says why; its description still says what it does. (The
        // skin's disabled picture of a key is its assigned look, so it cannot show the lock.)
        b->setEnabled(!locked);
        if (locked && !b->graphicsEffect()) {
            auto* dim = new QGraphicsColorizeEffect(b);
            dim->setColor(kLockedKeyTint);
            dim->setStrength(kLockedKeyTintStrength);
            b->setGraphicsEffect(dim);
        } else if (!locked && b->graphicsEffect()) {
            b->setGraphicsEffect(nullptr);
        }
        const QString description =
            QString::fromStdString(KeyDescriptionOf(id) + (locked ? lockedNote : std::string()));
        b->SetTooltip(description, true);
        b->setAccessibleDescription(description);
    }
    if (CPngButton* indicator = controls_->Button(IDC_FLIP_INDICATOR)) {
        const PictureSet& face =
            controls_->Pictures(locked ? kMainOverPicture : kMainNormalPicture);
        indicator->SetPictures(face, face, face, face, controls_->Pictures(kMainDisablePicture));
    }
    // The switch's two sides: the chosen one is marked.
    for (int id : {int(IDC_FLIP1), int(IDC_FLIP2)})
        if (CPngButton* b = controls_->Button(id))
            b->SetSelected((id == IDC_FLIP2) == locked, true);
}

void CQelvarDlg::SetFlip(bool locked) {
    if (ReadFlipSetting() != locked)
        WriteFlipSetting(locked);
    ApplyFlipSetting();
}

} // namespace qelvar
