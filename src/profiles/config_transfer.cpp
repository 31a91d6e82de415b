#include "profiles/config_transfer.h"

#include "device/command_protocol.h"
#include "device/device_state.h"
#include "model/key_map.h"
#include "model/lighting.h"
#include "model/macro_area.h"
#include "platform/app_settings.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/text_format.h"
#include "platform/user_prompts.h"
#include "profiles/configuration_view.h"
#include "profiles/model_fit.h"
#include "profiles/profile_file.h"
#include "profiles/write_check.h"

#include <algorithm>
#include <atomic>
#include <vector>

namespace qelvar {
namespace {

std::atomic<bool> g_macroReferences{false};
std::atomic<bool> g_selectPromptShown{false};

void ShowText(const char* key, bool topmost = false) {
    Prompts().ShowMessage(GetText(key), topmost);
}

// Which key maps a write carries beside the macro area.
enum class MapsToWrite { kActive, kAll, kOne };
// Writes the macro area and those key maps from the transfer image in one begin/end frame, and
// reads them back unless that is switched off.
bool WriteKeyMapsAndMacros(MapsToWrite which, int profile, WriteOutcome* outcome);

// Reads the macro area: its header, then the whole area when the header carries the marker.
// The size the header claims is held to what the keyboard can store.
bool ReadMacros(std::vector<MacroRecord>& macros) {
    macros.clear();
    uint8_t header[kMacroAreaHeaderSize] = {};
    if (ReadMacroArea(header, sizeof header) != RESULT_OK)
        return false;
    MacroAreaHeader h = MacroAreaHeader::Decode(header);
    if (h.magic != MACRO_AREA_MAGIC)
        return true; // no macros
    size_t capacity = size_t(std::max(0, int(Device().macroCapacity.load())));
    size_t size = std::min<size_t>(h.totalSize, capacity ? capacity : kMacroAreaMaxSize);
    if (size < kMacroAreaHeaderSize)
        return true;
    std::vector<uint8_t> area(size);
    if (ReadMacroArea(area.data(), area.size()) != RESULT_OK)
        return false;
    macros = DecodeMacroArea(area.data(), area.size(), h.count, GetText("MACRO_NEW_PREFIX"));
    return true;
}

} // namespace

void SetMacroReferencesFlag(bool set) {
    g_macroReferences = set;
}
bool MacroReferencesFlag() {
    return g_macroReferences;
}

namespace {

// Reads the macro area and the key maps of `profiles` into an image whose other tables stay
// at their defaults.
bool ReadProfiles(ProfileImage& out, const std::vector<int>& profiles) {
    const size_t keyCount = size_t(Device().keyCount.load());
    const size_t mapSize = size_t(Device().keyMapSize.load());
    if (mapSize == 0 || mapSize > kMaxKeyMapSize || keyCount * 3 > mapSize)
        return false;
    // Key maps mean something only next to the factory map of the same model.
    const FactoryKeyMap factory = ConnectedFactoryKeyMap();
    if (factory.size != mapSize)
        return false;
    std::vector<std::vector<uint8_t>> maps(profiles.size());
    for (size_t i = 0; i < profiles.size(); ++i) {
        maps[i].assign(kMaxKeyMapSize, 0);
        if (ReadKeyMap(maps[i].data(), profiles[i]) != RESULT_OK)
            return false;
    }
    std::vector<MacroRecord> macros;
    if (!ReadMacros(macros))
        return false;
    out.MakeEmpty();
    out.tables[3] = KeyTable{};
    for (size_t i = 0; i < profiles.size(); ++i)
        DecodeKeyMap(maps[i].data(), factory.data(), keyCount, out.tables[size_t(profiles[i])]);
    out.macros = std::move(macros);
    return true;
}

} // namespace

bool ReadDeviceConfiguration(ProfileImage& out) {
    int active = GetActiveProfile();
    if (active < 0 || active > 3)
        return false;
    return ReadProfiles(out, {0, 1, 2});
}

int ExportDeviceProfiles(const std::string& path) {
    ProfileImage image;
    if (!ReadDeviceConfiguration(image))
        return 0;
    return SaveProfileFile(path, image, false) ? 1 : 0;
}

void ReloadWorkingProfile(int flag) {
    EnsureUserDataFolder();
    const std::string working = WorkingProfileFile();
    bool exported = GetActiveProfile() != -1 && ExportDeviceProfiles(working) == 1;
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        if (!exported || LoadProfileFile(working, TheProfileImage()) != 1)
            TheProfileImage().MakeEmpty();
        View().ShowKeyAssignments();
    }
    if (flag == 0)
        View().SetChangesPending(false);
}

bool CopyToTransferImage(int allProfiles, WriteOutcome* outcome) {
    // Always the configuration lock first, then the transfer lock.
    std::lock_guard<std::recursive_mutex> config(ConfigurationLock());
    std::lock_guard<std::recursive_mutex> transfer(TransferLock());
    PackTexts(TheProfileImage());
    TheTransferImage() = TheProfileImage();
    return WriteConfiguration(allProfiles, outcome);
}

bool CopyProfileToTransferImage(int profile, WriteOutcome* outcome) {
    std::lock_guard<std::recursive_mutex> config(ConfigurationLock());
    std::lock_guard<std::recursive_mutex> transfer(TransferLock());
    PackTexts(TheProfileImage());
    TheTransferImage() = TheProfileImage();
    return WriteProfileConfiguration(profile, outcome);
}

bool WriteConfiguration(int allProfiles, WriteOutcome* outcome) {
    if (g_macroReferences)
        allProfiles = 1;
    return WriteKeyMapsAndMacros(allProfiles ? MapsToWrite::kAll : MapsToWrite::kActive, -1,
                                 outcome);
}

bool WriteProfileConfiguration(int profile, WriteOutcome* outcome) {
    if (profile < 0 || profile >= int(kProfileCount))
        return false;
    // The other profiles' maps were not written: a pending need to rewrite them stays.
    const bool references = g_macroReferences;
    const bool written = WriteKeyMapsAndMacros(MapsToWrite::kOne, profile, outcome);
    g_macroReferences = references;
    return written;
}

namespace {

bool WriteKeyMapsAndMacros(MapsToWrite which, int profile, WriteOutcome* outcome) {
    std::lock_guard<std::recursive_mutex> transfer(TransferLock());
    const ProfileImage& image = TheTransferImage();

    // Every key map is written relative to the factory map: without the connected model's,
    // the maps sent would disable every key.
    const FactoryKeyMap factory = ConnectedFactoryKeyMap();
    if (factory.size == 0 && Device().connected.load()) {
        ShowText("MAIN_NO_FACTORY_MAP_PROMPT", true);
        return false;
    }
    auto failed = [] {
        ShowText("MAIN_PROMPT_WRITE_FAILED", true);
        return false;
    };

    const MacroAreaSizes sizes = MacroAreaSize(image.macros);
    const size_t capacity = size_t(std::max(0, int(Device().macroCapacity.load())));
    if (sizes.withoutNames > capacity) {
        ShowText("EXTRA_MACRO_TOO_LONG", true);
        return false;
    }
    const bool withNames = sizes.withNames <= capacity;
    std::vector<uint8_t> area =
        EncodeMacroArea(image.macros, withNames ? sizes.withNames : sizes.withoutNames, withNames);
    if (area.empty())
        return false;

    std::vector<int> profiles = {profile};
    if (which == MapsToWrite::kAll) {
        profiles = {0, 1, 2};
    } else if (which == MapsToWrite::kActive) {
        int active = GetActiveProfile();
        if (active < 0 || active > 2)
            return failed();
        profiles = {active};
    }
    const size_t keyCount = size_t(Device().keyCount.load());
    const size_t mapSize = size_t(Device().keyMapSize.load());
    if (mapSize == 0 || mapSize > kMaxKeyMapSize || factory.size != mapSize)
        return failed();
    std::vector<std::vector<uint8_t>> maps;
    for (int p : profiles)
        maps.push_back(
            EncodeKeyMap(image.tables[size_t(p)], image.macros, factory.data(), keyCount, mapSize));

    // Every block must arrive, inside a group the keyboard acknowledged from beginning to end;
    // after a failure nothing more is sent but the group is closed.
    const int result = WriteGroup([&] {
        int r = WriteMacroArea(area.data(), area.size());
        for (size_t i = 0; r == RESULT_OK && i < profiles.size(); ++i)
            r = WriteKeyMap(maps[i].data(), profiles[i]);
        return r;
    });
    if (result != RESULT_OK)
        return failed();
    if (ReadVerifyWritesSetting()) {
        std::vector<WrittenBlock> blocks;
        blocks.push_back({WrittenBlock::Kind::kMacroArea, 0, std::move(area)});
        for (size_t i = 0; i < profiles.size(); ++i)
            blocks.push_back({WrittenBlock::Kind::kKeyMap, profiles[i], std::move(maps[i])});
        std::string difference = ReadBackDifference(blocks);
        if (!difference.empty()) {
            Prompts().ShowMessage(FormatText(GetText("VERIFY_FAILED"), difference), true);
            if (outcome) {
                outcome->notKept = true;
                outcome->difference = std::move(difference);
            }
            return false;
        }
    }
    if (!withNames)
        ShowText("EXTRA_PROFILE_SPACE_TIGHT", true);
    g_macroReferences = false;
    return true;
}

} // namespace

namespace {

// The backup before a write, unless the write cannot start at all: without the connected
// model's factory map nothing is sent (WriteConfiguration says so), so asking about a backup
// first would ask in vain. `held` is what the keyboard holds when the caller has read it
// already; otherwise it is read here.
BackupDecision BackupUnlessRefused(BackupTrigger trigger, const ProfileImage* held = nullptr) {
    if (ConnectedFactoryKeyMap().size == 0 && Device().connected.load())
        return {{}, true};
    return held ? BackupBeforeOverwrite(trigger, *held) : BackupBeforeOverwrite(trigger);
}

// Writes a backup file to the keyboard, all three profiles, leaving the profile image (the
// user's edits) as it is.
bool WriteBackupBack(const std::string& path) {
    ProfileImage backup;
    if (LoadProfileFile(path, backup) != 1) {
        ShowText("MAIN_PROMPT_INPORT", true);
        return false;
    }
    PackTexts(backup);
    std::lock_guard<std::recursive_mutex> transfer(TransferLock());
    TheTransferImage() = std::move(backup);
    if (!WriteConfiguration(1))
        return false;
    Prompts().ShowMessage(FormatText(GetText("VERIFY_BACKUP_WRITTEN"), path), true);
    return true;
}

// The write of the profile image after `decision`'s backup, and the backup offered back when
// the keyboard did not keep the write.
template <typename Write>
bool WriteAfterBackup(const BackupDecision& decision, Write write) {
    WriteOutcome outcome;
    if (write(&outcome))
        return true;
    if (outcome.notKept && decision.backup.ok() &&
        Prompts().AskYesNo(FormatText(GetText("VERIFY_RESTORE_PROMPT"), decision.backup.path)))
        WriteBackupBack(decision.backup.path);
    return false;
}

bool WriteAfterBackup(int allProfiles, const BackupDecision& decision) {
    return WriteAfterBackup(decision, [allProfiles](WriteOutcome* outcome) {
        return CopyToTransferImage(allProfiles, outcome);
    });
}

} // namespace

bool WriteProfileImage(int allProfiles, BackupTrigger trigger) {
    std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
    const BackupDecision decision = BackupUnlessRefused(trigger);
    return decision.proceed && WriteAfterBackup(allProfiles, decision);
}

bool WriteProfileImageOf(int profile, const ProfileImage& held, BackupTrigger trigger) {
    std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
    const BackupDecision decision = BackupUnlessRefused(trigger, &held);
    return decision.proceed && WriteAfterBackup(decision, [profile](WriteOutcome* outcome) {
               return CopyProfileToTransferImage(profile, outcome);
           });
}

bool ApplyPendingChanges(BackupTrigger trigger) {
    if (!View().ChangesPending())
        return true;
    std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
    bool saved = SaveWorkingProfile(false) == 1;
    bool written = WriteProfileImage(0, trigger);
    if (saved && written)
        View().SetChangesPending(false);
    return saved && written;
}

int SwitchProfile(int n) {
    if (n < 0 || n >= int(kProfileCount))
        n = 0;
    if (View().AssignmentDialogOpen()) {
        ShowText("PROFILE_SEELCT_PROMPT2");
        return 0;
    }
    if (View().ProfileManagerChangesPending() || View().ChangesPending()) {
        if (!g_selectPromptShown.exchange(true)) {
            if (Prompts().AskYesNo(GetText("PROFILE_SELECT_PROMPT"))) {
                View().RunApply();
            } else {
                View().SetChangesPending(false);
                if (GetActiveProfile() != -1) {
                    std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
                    if (LoadProfileFile(WorkingProfileFile(), TheProfileImage()) != 1)
                        TheProfileImage().MakeEmpty();
                }
            }
            g_selectPromptShown = false;
        }
        SetActiveProfile(n);
    } else {
        SetActiveProfile(n);
        View().ProfileManagerActiveChanged(n);
    }
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        View().ShowKeyAssignments();
    }
    View().RebuildProfileMenu();
    return 1;
}

bool ImportProfileFile(const std::string& path, BackupTrigger trigger) {
    if (ValidateProfileFile(path) != 1) {
        ShowText("MAIN_PROMPT_INPORT");
        return false;
    }
    bool written = false;
    {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        ProfileImage loaded;
        if (LoadProfileFile(path, loaded) != 1) {
            ShowText("MAIN_PROMPT_INPORT");
            return false;
        }
        // Keys this keyboard does not have (a file of the other model) cannot be written: the
        // user hears which before anything is, and they stay at their defaults.
        const FactoryKeyMap factory = ConnectedFactoryKeyMap();
        const size_t keyCount = size_t(std::max(0, int(Device().keyCount.load())));
        if (factory.size != 0 && keyCount * 3 <= factory.size) {
            const std::vector<UnheldKey> unheld = KeysNotHeld(loaded, factory.data(), keyCount);
            if (!unheld.empty()) {
                if (!Prompts().AskYesNo(
                        FormatText(GetText("IMPORT_KEYS_NOT_HELD"), UnheldKeysText(unheld))))
                    return false;
                LeaveAtDefault(loaded, unheld);
            }
        }
        // The file is in memory before the backup is made: restoring the oldest backup must
        // not lose it to the rotation.
        const BackupDecision decision = BackupUnlessRefused(trigger);
        if (!decision.proceed)
            return false;
        TheProfileImage() = std::move(loaded);
        SaveWorkingProfile(false);
        written = WriteAfterBackup(1, decision);
        View().ShowKeyAssignments();
    }
    // The imported profile is what the window shows; when it did not reach the keyboard (the
    // reason has been shown), Apply stays available to write it again, all three profiles of
    // it as the import would have.
    if (!written)
        SetMacroReferencesFlag(true);
    View().SetChangesPending(!written);
    return written;
}

bool RestoreBackup(const BackupEntry& backup) {
    return ImportProfileFile(backup.path, BackupTrigger::kRestore);
}

bool ExportProfileFile(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
    return SaveProfileFile(path, TheProfileImage(), false);
}

} // namespace qelvar
