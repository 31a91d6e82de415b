#include "profiles/config_transfer.h"

#include "device/command_protocol.h"
#include "device/device_state.h"
#include "model/key_map.h"
#include "model/lighting.h"
#include "model/macro_area.h"
#include "platform/language_texts.h"
#include "platform/paths.h"
#include "platform/user_prompts.h"
#include "profiles/configuration_view.h"
#include "profiles/profile_file.h"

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
// Writes the macro area and those key maps from the transfer image in one begin/end frame.
bool WriteKeyMapsAndMacros(MapsToWrite which, int profile = -1);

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

bool ReadDeviceProfile(ProfileImage& out, int profile) {
    if (profile < 0 || profile >= int(kProfileCount))
        return false;
    return ReadProfiles(out, {profile});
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

bool CopyToTransferImage(int allProfiles) {
    // Always the configuration lock first, then the transfer lock.
    std::lock_guard<std::recursive_mutex> config(ConfigurationLock());
    std::lock_guard<std::recursive_mutex> transfer(TransferLock());
    PackTexts(TheProfileImage());
    TheTransferImage() = TheProfileImage();
    return WriteConfiguration(allProfiles);
}

bool CopyProfileToTransferImage(int profile) {
    std::lock_guard<std::recursive_mutex> config(ConfigurationLock());
    std::lock_guard<std::recursive_mutex> transfer(TransferLock());
    PackTexts(TheProfileImage());
    TheTransferImage() = TheProfileImage();
    return WriteProfileConfiguration(profile);
}

bool WriteConfiguration(int allProfiles) {
    if (g_macroReferences)
        allProfiles = 1;
    return WriteKeyMapsAndMacros(allProfiles ? MapsToWrite::kAll : MapsToWrite::kActive);
}

bool WriteProfileConfiguration(int profile) {
    if (profile < 0 || profile >= int(kProfileCount))
        return false;
    // The other profiles' maps were not written: a pending need to rewrite them stays.
    const bool references = g_macroReferences;
    const bool written = WriteKeyMapsAndMacros(MapsToWrite::kOne, profile);
    g_macroReferences = references;
    return written;
}

namespace {

bool WriteKeyMapsAndMacros(MapsToWrite which, int profile) {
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
    if (!withNames)
        ShowText("EXTRA_PROFILE_SPACE_TIGHT", true);
    g_macroReferences = false;
    return true;
}

} // namespace

bool ApplyPendingChanges() {
    if (!View().ChangesPending())
        return true;
    std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
    bool saved = SaveWorkingProfile(false) == 1;
    bool written = CopyToTransferImage(0);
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

bool ImportProfileFile(const std::string& path) {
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
        TheProfileImage() = std::move(loaded);
        SaveWorkingProfile(false);
        written = CopyToTransferImage(1);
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

bool ExportProfileFile(const std::string& path) {
    std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
    return SaveProfileFile(path, TheProfileImage(), false);
}

} // namespace qelvar
