// The configuration traffic of one arrival and of one Apply against the virtual keyboard when
// every report spends 1 ms on the bus: exchanges and time, beside the ideal (2 ms an exchange,
// the request and its answer, and the 10 ms pause before each EndConfig) and beside what the
// emulator itself needs: its 1 ms waits overshoot on a loaded machine, so `emulated_ms`
// (exchanges at the measured cost of one bare exchange, and the pauses) is the floor that the
// program's own overhead is seen against. The Apply is measured with and without the read-back
// check of what it wrote (argument 1 and 0).
#include "device/command_protocol.h"
#include "device/device_state.h"
#include "device/keyboard_discovery.h"
#include "model/lighting.h"
#include "model/macro_area.h"
#include "platform/app_settings.h"
#include "platform/paths.h"
#include "profiles/config_transfer.h"
#include "profiles/configuration_view.h"
#include "profiles/profile_file.h"
#include "profiles/profile_image.h"
#include "virtualkb/virtual_hid_transport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>

using namespace qelvar;

namespace {

constexpr size_t kMacros = 50;
constexpr size_t kActions = 60;

std::vector<MacroRecord> ManyMacros() {
    std::vector<MacroRecord> list;
    for (size_t i = 0; i < kMacros; ++i) {
        MacroRecord m;
        m.id = uint16_t(i + 1);
        m.SetNameUtf8("Macro " + std::to_string(i + 1));
        for (size_t a = 0; a < kActions; ++a)
            m.actions.push_back({20, uint16_t(0x010 + a % 20), uint16_t(a % 2)});
        list.push_back(std::move(m));
    }
    return list;
}

struct Bench {
    Bench() {
        ResetDeviceState();
        keyboard = transport.AddKeyboard();
        keyboard->SetLatency(std::chrono::microseconds(0));
        SetHidTransport(&transport);
        ok = ConnectCommandChannel().result == DiscoveryResult::Connected;
        ok = ok && ReadArrivalFacts().stateBlock == RESULT_OK;
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        TheProfileImage().MakeEmpty();
        TheProfileImage().macros = ManyMacros();
        ok =
            ok && CopyToTransferImage(1) && GetActiveProfile() == 0; // macros stored, profile known
        keyboard->SetLatency(std::chrono::microseconds(1000));
    }
    ~Bench() {
        DisconnectCommandChannel();
        SetHidTransport(nullptr);
    }
    // The time of one exchange with the emulator as it runs now: a cheap read, many times.
    double ExchangeMs() {
        constexpr int kExchanges = 50;
        uint8_t block[44] = {};
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kExchanges; ++i)
            ReadDeviceStateBlock(block);
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                   .count() /
               kExchanges;
    }
    void Report(benchmark::State& state, size_t before) {
        const auto received = keyboard->ReceivedReports();
        size_t ends = 0;
        for (size_t i = before; i < received.size(); ++i)
            ends += received[i][3] == CMD_END_CONFIG;
        const double runs = double(state.iterations());
        const double exchanges = double(received.size() - before) / runs;
        const double groups = double(ends) / runs;
        const double exchangeMs = ExchangeMs();
        state.counters["exchanges"] = exchanges;
        state.counters["groups"] = groups;
        state.counters["ideal_ms"] = exchanges * 2.0 + groups * kEndConfigPauseMs;
        state.counters["exchange_ms"] = exchangeMs;
        state.counters["emulated_ms"] = exchanges * exchangeMs + groups * kEndConfigPauseMs;
    }
    VirtualHidTransport transport;
    std::shared_ptr<VirtualKeyboard> keyboard;
    bool ok = false;
};

void BM_ArrivalRead(benchmark::State& state) {
    Bench b;
    if (!b.ok) {
        state.SkipWithError("no virtual keyboard");
        return;
    }
    size_t before = b.keyboard->ReceivedCount();
    for (auto _ : state) {
        ReadArrivalFacts();
        Device().cachedActiveProfile = -1; // unknown after every arrival
        ProfileImage image;
        if (!ReadDeviceConfiguration(image) || image.macros.size() != kMacros)
            state.SkipWithError("reading failed");
        LightingModel lighting;
        LightingWriter(lighting).Load();
    }
    b.Report(state, before);
}
BENCHMARK(BM_ArrivalRead)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void BM_ApplyFiftyMacros(benchmark::State& state) {
    Bench b;
    if (!b.ok) {
        state.SkipWithError("no virtual keyboard");
        return;
    }
    WriteVerifyWritesSetting(state.range(0) != 0);
    size_t before = b.keyboard->ReceivedCount();
    for (auto _ : state) {
        std::lock_guard<std::recursive_mutex> lock(ConfigurationLock());
        if (!CopyToTransferImage(0))
            state.SkipWithError("write failed");
    }
    b.Report(state, before);
    state.counters["area_bytes"] = double(MacroAreaSize(ManyMacros()).withNames);
    WriteVerifyWritesSetting(true);
}
BENCHMARK(BM_ApplyFiftyMacros)
    ->ArgName("verify")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

// What the window's Apply costs in all: the backup of what the keyboard holds (its three key
// maps and the macro area read), the write and its read-back check.
void BM_ApplyWithBackupFiftyMacros(benchmark::State& state) {
    Bench b;
    if (!b.ok) {
        state.SkipWithError("no virtual keyboard");
        return;
    }
    // Apply saves the working file first, which exists once the keyboard has been read.
    EnsureUserDataFolder();
    CreateEmptyProfile(WorkingProfileFile(), 0, false);
    size_t before = b.keyboard->ReceivedCount();
    for (auto _ : state) {
        View().SetChangesPending(true);
        if (!ApplyPendingChanges())
            state.SkipWithError("apply failed");
    }
    b.Report(state, before);
}
BENCHMARK(BM_ApplyWithBackupFiftyMacros)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    // The read-back switch is a setting: keep it out of the real home folder.
    std::string sandbox = std::filesystem::temp_directory_path().string() + "/qelvar-bench-XXXXXX";
    if (!mkdtemp(sandbox.data()))
        return 1;
    setenv("XDG_CONFIG_HOME", (sandbox + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (sandbox + "/data").c_str(), 1);
    InitPaths();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(sandbox, ec);
    return 0;
}
