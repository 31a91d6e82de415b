// Every exchange of an arrival's reads and of an Apply, on both models, meets each fault in
// turn: the keyboard unplugged right after taking it, its answer lost, its report failing on
// the bus. Whatever happens, nothing hangs, the working profile file is either left alone or
// replaced whole, and success is claimed only when the result is exactly that of a run
// without a fault.
#include "device/command_protocol.h"
#include "device/device_state.h"
#include "device/keyboard_discovery.h"
#include "model/key_conversions.h"
#include "model/key_map.h"
#include "model/macro_area.h"
#include "platform/paths.h"
#include "profiles/config_transfer.h"
#include "profiles/configuration_view.h"
#include "profiles/profile_file.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"
#include "virtualkb/virtual_hid_transport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>

namespace qelvar {
namespace {

using Clock = std::chrono::steady_clock;

// A run with a fault takes at most a few answers' time-outs.
constexpr auto kRunBound = std::chrono::seconds(5);

enum class Fault { kNone, kUnplug, kDropAnswer, kFailWrite };
enum class Stage { kArrival, kApply };

const char* FaultName(Fault f) {
    switch (f) {
    case Fault::kNone:
        return "none";
    case Fault::kUnplug:
        return "unplugged";
    case Fault::kDropAnswer:
        return "answer lost";
    case Fault::kFailWrite:
        return "write failed";
    }
    return "";
}

MacroRecord Macro(uint16_t id, const std::string& name, uint8_t cycles, size_t actions) {
    MacroRecord m;
    m.id = id;
    m.SetNameUtf8(name);
    m.cycles = cycles;
    for (size_t i = 0; i < actions; ++i)
        m.actions.push_back({uint32_t(10 * i), uint16_t(0x01E + i % 3), uint16_t(i % 2)});
    return m;
}

// A configuration with macros and assignments of every kind the keyboard stores.
ProfileImage Configuration(int variant) {
    ProfileImage image;
    image.MakeEmpty();
    image.macros = {Macro(1, "first " + std::to_string(variant), 2, 12), Macro(2, "second", 1, 40)};
    for (size_t p = 0; p < 3; ++p) {
        image.Slot(p, KeyCodeToIndex(0x01E)) = {ASSIGN_MACRO, 0, uint32_t(1 + (p + variant) % 2), 0,
                                                0};
        image.Slot(p, KeyCodeToIndex(0x030)) = {ASSIGN_KEY, 0, 0x15C, 0, 0};
        image.Slot(p, KeyCodeToIndex(0x03A)) = {ASSIGN_DISABLED, 0, 0, 0, 0};
        image.Slot(p, KeyCodeToIndex(0x03B)) = {ASSIGN_MEDIA, 0, uint32_t(3 + variant), 0, 0};
        image.Slot(p, kExtraKeySlotFirst + 1) = {ASSIGN_FUNCTION, 0x302, uint32_t(variant), 0, 0};
    }
    return image;
}

struct Outcome {
    bool success = false;
    bool pending = false;
    size_t exchanges = 0;
    size_t protocolErrors = 0;
    Clock::duration elapsed{};
    std::string workingFile;
    ProfileImage image;
    std::vector<uint8_t> keyboardMemory; // the three key maps and the macro area
};

class FaultMatrixTest : public ::testing::Test {
protected:
    void TearDown() override {
        DisconnectCommandChannel();
        SetHidTransport(nullptr);
        ResetDeviceState();
        std::filesystem::remove_all(UserDataFolder());
    }

    // One run on a fresh keyboard and a fresh program holding yesterday's working file: the
    // stage's exchanges, with `fault` at the k-th.
    Outcome Run(const VirtualKeyboardConfig& model, Stage stage, Fault fault, int k) {
        ResetDeviceState();
        SetMacroReferencesFlag(false);
        View().SetChangesPending(false);
        VirtualHidTransport transport;
        auto kb = transport.AddKeyboard(model);
        kb->SetLatency(std::chrono::microseconds(0));
        SetHidTransport(&transport);
        std::filesystem::remove_all(UserDataFolder());
        EnsureUserDataFolder();
        ProfileImage yesterday = Configuration(0);
        EXPECT_TRUE(SaveProfileFile(WorkingProfileFile(), yesterday, false));
        EXPECT_EQ(ConnectCommandChannel().result, DiscoveryResult::Connected);

        Outcome out;
        test::RecordingPrompts prompts;
        if (stage == Stage::kArrival) {
            // The keyboard holds a configuration of its own.
            const ProfileImage held = Configuration(1);
            const auto factory = kb->FactoryKeyMap();
            for (int p = 0; p < 3; ++p)
                kb->SetKeyMap(p, EncodeKeyMap(held.tables[size_t(p)], held.macros, factory.data(),
                                              model.keyCount, model.keyMapSize));
            const MacroAreaSizes sizes = MacroAreaSize(held.macros);
            kb->SetMacroArea(EncodeMacroArea(held.macros, sizes.withNames, true));
        } else {
            // Yesterday's configuration on the keyboard, read at the arrival, then edited.
            EXPECT_EQ(ReadArrivalFacts().defaultKeyMap, RESULT_OK);
            std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
            TheProfileImage() = yesterday;
            TheProfileImage().Slot(0, KeyCodeToIndex(0x031)) = {ASSIGN_KEY, 0, 0x171, 0, 0};
            TheProfileImage().macros.push_back(Macro(3, "third", 3, 20));
            View().SetChangesPending(true);
        }
        kb->ClearReceived();
        switch (fault) {
        case Fault::kNone:
            break;
        case Fault::kUnplug:
            kb->UnplugAfter(k);
            break;
        case Fault::kDropAnswer:
            kb->DropAnswer(k);
            break;
        case Fault::kFailWrite:
            kb->FailWrite(k);
            break;
        }

        const auto start = Clock::now();
        if (stage == Stage::kArrival) {
            const bool factoryRead = ReadArrivalFacts().defaultKeyMap == RESULT_OK;
            ReloadWorkingProfile(0);
            std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
            ProfileImage empty;
            empty.MakeEmpty();
            out.success = !(TheProfileImage().tables == empty.tables);
            // Without the factory map nothing read from the keyboard can be understood.
            EXPECT_TRUE(factoryRead || !out.success);
            out.image = TheProfileImage();
        } else {
            out.success = ApplyPendingChanges();
            // A failure is told (a failed backup asks whether to write without one), and the
            // edits wait for the next Apply.
            EXPECT_TRUE(out.success || !prompts.messages.empty() || !prompts.questions.empty());
        }
        out.elapsed = Clock::now() - start;
        out.pending = View().ChangesPending();
        out.exchanges = kb->ReceivedCount();
        out.protocolErrors = kb->ProtocolErrors();
        out.workingFile = test::ReadFileBytes(WorkingProfileFile());
        // What lasts: a group the keyboard never saw the end of is gone once it loses power.
        kb->Unplug();
        for (int p = 0; p < 3; ++p) {
            auto map = kb->KeyMap(p);
            out.keyboardMemory.insert(out.keyboardMemory.end(), map.begin(), map.end());
        }
        auto area = kb->MacroArea();
        out.keyboardMemory.insert(out.keyboardMemory.end(), area.begin(), area.end());
        DisconnectCommandChannel();
        SetHidTransport(nullptr);
        return out;
    }
};

TEST_F(FaultMatrixTest, EveryExchangeOfAnArrivalAndAnApplyFailsSafelyOnBothModels) {
    const VirtualKeyboardConfig models[] = {VirtualKeyboardConfig::Model126(),
                                            VirtualKeyboardConfig::Model128()};
    for (const auto& model : models) {
        for (Stage stage : {Stage::kArrival, Stage::kApply}) {
            const bool arrival = stage == Stage::kArrival;
            SCOPED_TRACE(std::string(arrival ? "arrival" : "apply") + " on the " +
                         std::to_string(model.keyCount) + "-key model");
            std::string yesterdayFile;
            {
                ProfileImage yesterday = Configuration(0);
                auto bytes = EncodeProfileFile(yesterday);
                yesterdayFile.assign(bytes.begin(), bytes.end());
            }
            const Outcome clean = Run(model, stage, Fault::kNone, 0);
            ASSERT_TRUE(clean.success);
            ASSERT_GT(clean.exchanges, 10u);
            EXPECT_EQ(clean.protocolErrors, 0u);
            for (Fault fault : {Fault::kUnplug, Fault::kDropAnswer, Fault::kFailWrite}) {
                for (int k = 1; k <= int(clean.exchanges); ++k) {
                    SCOPED_TRACE(std::string(FaultName(fault)) + " at exchange " +
                                 std::to_string(k));
                    const Outcome o = Run(model, stage, fault, k);
                    EXPECT_LT(o.elapsed, kRunBound);
                    EXPECT_EQ(o.protocolErrors, 0u);
                    if (arrival) {
                        // Read whole, or the working file kept and nothing claimed.
                        if (o.success) {
                            EXPECT_EQ(o.image.tables, clean.image.tables);
                            EXPECT_EQ(o.image.macros, clean.image.macros);
                            EXPECT_EQ(o.workingFile, clean.workingFile);
                        } else {
                            EXPECT_EQ(o.workingFile, yesterdayFile);
                        }
                    } else {
                        // The edits are saved whole in any case; the keyboard holds exactly
                        // them when success is claimed, and they wait for Apply otherwise.
                        EXPECT_EQ(o.workingFile, clean.workingFile);
                        EXPECT_EQ(o.pending, !o.success);
                        if (o.success) {
                            EXPECT_EQ(o.keyboardMemory, clean.keyboardMemory);
                        }
                    }
                    // A lost answer costs one time-out and is then sent again.
                    if (fault == Fault::kDropAnswer) {
                        EXPECT_TRUE(o.success);
                    }
                }
            }
        }
    }
}

} // namespace
} // namespace qelvar
