// Command protocol throughput against the virtual keyboard: the protocol's own overhead with a
// keyboard that answers at once, and reading all three key maps when every report spends 1 ms
// on the bus (the polling interval of a full-speed interrupt endpoint).
#include "device/command_protocol.h"
#include "device/device_state.h"
#include "device/keyboard_discovery.h"
#include "virtualkb/virtual_hid_transport.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace qelvar;

namespace {

struct Bench {
    explicit Bench(std::chrono::microseconds latency, VirtualKeyboardConfig model = {}) {
        ResetDeviceState();
        keyboard = transport.AddKeyboard(model);
        keyboard->SetLatency(latency);
        SetHidTransport(&transport);
        ok = ConnectCommandChannel().result == DiscoveryResult::Connected;
    }
    ~Bench() {
        DisconnectCommandChannel();
        SetHidTransport(nullptr);
    }
    VirtualHidTransport transport;
    std::shared_ptr<VirtualKeyboard> keyboard;
    bool ok = false;
};

void BM_ExchangeNoLatency(benchmark::State& state) {
    Bench b(std::chrono::microseconds(0));
    if (!b.ok) {
        state.SkipWithError("no virtual keyboard");
        return;
    }
    uint8_t block[kDeviceStateBlockSize];
    for (auto _ : state) {
        if (ReadDeviceStateBlock(block) != RESULT_OK)
            state.SkipWithError("exchange failed");
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["exchanges/s"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExchangeNoLatency);

void BM_ReadThreeKeyMaps1ms(benchmark::State& state) {
    auto model = state.range(0) == 128 ? VirtualKeyboardConfig::Model128()
                                       : VirtualKeyboardConfig::Model126();
    Bench b(std::chrono::microseconds(1000), model);
    if (!b.ok) {
        state.SkipWithError("no virtual keyboard");
        return;
    }
    std::vector<uint8_t> map(kMaxKeyMapSize);
    size_t before = b.keyboard->ReceivedCount();
    for (auto _ : state) {
        for (int p = 0; p < 3; ++p)
            if (ReadKeyMap(map.data(), p) != RESULT_OK)
                state.SkipWithError("read failed");
    }
    double exchanges = double(b.keyboard->ReceivedCount() - before) / double(state.iterations());
    state.counters["exchanges"] = exchanges;
    state.counters["ideal_ms"] = exchanges * 2.0; // a request and an answer, 1 ms each
}
BENCHMARK(BM_ReadThreeKeyMaps1ms)->Arg(126)->Arg(128)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
