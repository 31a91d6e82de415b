/*
 * Lets the user pick an external update program, saves the configuration, switches the keyboard to
 * boot mode and starts that program. Open puts the path into selected_ through Select, which also
 * keeps the label in step, and Update works from that path. Update runs its checks in a fixed
 * order, with those that change nothing first and the boot request after the backup. Backup is a
 * separate save to a file of the user's choice and does not affect the update.
 */
#include "editors/update_dialog.h"

#include "device/command_protocol.h"
#include "device/device_state.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/user_prompts.h"
#include "profiles/backup_store.h"
#include "profiles/profile_file.h"

#include <QLabel>

#include <sys/stat.h>

namespace qelvar {
namespace {

void Tell(const char* key) {
    Prompts().ShowMessage(GetText(key));
}

void Tell(const char* key, const std::string& path) {
    Prompts().ShowMessage(FormatText(GetText(key), path));
}

// Follows symbolic links, and is false when the path does not exist or cannot be examined.
bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

CQelvar_DlgUpdate::CQelvar_DlgUpdate(DialogServices& services, QWidget* parent)
    : CEditorDialog(149, UpdateLayout(), GetProgramPaths().updateSkinFile, services, parent) {
    setObjectName("UpdateDialog");
}

CQelvar_DlgUpdate::~CQelvar_DlgUpdate() = default;

bool CQelvar_DlgUpdate::OnInitDialog() {
    if (!CEditorDialog::OnInitDialog())
        return false;
    setWindowTitle(QString::fromStdString(GetText("UPDATE_CAPTION")));
    // Shows the current choice again, or the text for no program when selected_ is empty.
    Select(selected_);
    automaticBackup_.clear();
    ShowBackupNote(FormatText(GetText("UPDATE_AUTO_BACKUP_NOTE"), BackupStore::OfUser().Folder()));
    return true;
}

void CQelvar_DlgUpdate::WireControls() {
    for (int id : {IDC_UPDATE_PATH, IDC_UPDATE_BACKUP_NOTE})
        if (auto* label = controls_->Get<QLabel>(id)) {
            label->setWordWrap(true);
            // Paths are shown literally; with automatic detection, one containing markup
            // characters could be rendered as rich text.
            label->setTextFormat(Qt::PlainText);
        }
    OnClicked(IDC_UPDATE_OPEN, [this] { Open(); });
    OnClicked(IDC_UPDATE_BACKUP, [this] { Backup(); });
    OnClicked(IDC_UPDATE_START, [this] { Update(); });
    OnClicked(IDC_UPDATE_CANCEL, [this] { CancelUpdate(); });
}

void CQelvar_DlgUpdate::Select(const std::string& program) {
    selected_ = program;
    if (auto* path = controls_->Get<QLabel>(IDC_UPDATE_PATH)) {
        path->setText(
            QString::fromStdString(program.empty() ? GetText("UPDATE_NO_PROGRAM") : program));
        // Paints at once instead of waiting for the event loop, which does not run while Update is
        // busy with its own steps.
        path->repaint();
    }
}

void CQelvar_DlgUpdate::ShowBackupNote(const std::string& text) {
    if (auto* note = controls_->Get<QLabel>(IDC_UPDATE_BACKUP_NOTE)) {
        note->setText(QString::fromStdString(text));
        note->repaint();
    }
}

void CQelvar_DlgUpdate::Open() {
    FileChoiceRequest request;
    request.mode = FileChooserMode::kOpen;
    request.folder = GetProgramPaths().packageFolder;
    std::optional<std::string> program = services_.files->Choose(this, request);
    Select(program.value_or(std::string()));
}

void CQelvar_DlgUpdate::Backup() {
    std::optional<std::string> path =
        services_.files->Choose(this, ProfileFileChoice(FileChooserMode::kSave));
    if (!path)
        return;
    // Written beside the target and renamed over it: a failure leaves an older file whole.
    bool saved = false;
    {
        // The lock covers only the save. It is released at the end of this block, before the
        // message, so nobody waits for it while the user reads.
        std::lock_guard<std::recursive_mutex> lock(*services_.configurationLock);
        saved = SaveProfileFile(*path, *services_.image, false);
    }
    Tell(saved ? "UPDATE_BACKUP_DONE" : "UPDATE_BACKUP_FAILED", *path);
}

// An empty path from BackupKeyboard means that no backup was made. The user then decides, and a
// yes lets the update continue without one.
bool CQelvar_DlgUpdate::MakeAutomaticBackup() {
    EnsureUserDataFolder();
    automaticBackup_ = BackupKeyboard(BackupTrigger::kFirmwareUpdate).path;
    if (!automaticBackup_.empty()) {
        ShowBackupNote(FormatText(GetText("UPDATE_AUTO_BACKUP_DONE"), automaticBackup_));
        return true;
    }
    return Prompts().AskYesNo(GetText("UPDATE_AUTO_BACKUP_FAILED"));
}

// Each failed step shows its message and returns false with the dialog still open. Failures before
// the program start keep the selection, so the user can try again.
bool CQelvar_DlgUpdate::Update() {
    // A copy, because Select clears selected_ below while the message about a failed start still
    // needs the path.
    const std::string program = selected_;
    switch (CheckProgram(program)) {
    case ProgramCheck::kMissing:
        Tell("UPDATE_SELECT_FILE");
        return false;
    case ProgramCheck::kNotExecutable:
        // Found out now, while the keyboard is still in its normal mode.
        Tell("UPDATE_NOT_EXECUTABLE", program);
        return false;
    case ProgramCheck::kRunnable:
        break;
    }
    if (!Device().connected.load()) {
        Tell("UPDATE_BOOT_FAILED");
        return false;
    }
    // Must come before EnterBootMode, since the configuration is to be saved while the keyboard is
    // still in its normal mode.
    if (!MakeAutomaticBackup())
        return false;
    if (EnterBootMode() != RESULT_OK) {
        Tell("UPDATE_BOOT_FAILED");
        return false;
    }
    // The program starts where a firmware package would lie, beside this program.
    const std::string package = GetProgramPaths().packageFolder;
    // The start folder is passed only if it exists; otherwise an empty string is handed over.
    const StartResult started =
        services_.programs->Start(program, {}, IsFolder(package) ? package : std::string());
    // Cleared whether or not the start succeeded, so another attempt needs a new choice.
    Select(std::string());
    if (started != StartResult::kStarted) {
        Tell("UPDATE_START_FAILED", program);
        return false;
    }
    // The qualified call runs the base class's accept directly, without virtual dispatch.
    CEditorDialog::accept();
    return true;
}

void CQelvar_DlgUpdate::CancelUpdate() {
    Select(std::string());
    reject();
}

} // namespace qelvar
