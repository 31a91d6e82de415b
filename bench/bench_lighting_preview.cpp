// The lighting preview in the real main window on the offscreen platform, against the virtual
// keyboard: one preview step per mode (the frames of all key buttons computed, and computed,
// set and painted), and the processor share of the running window over 10 s with the preview
// on, with the lighting view off, and with the window hidden.
#include "app/main_window.h"
#include "device/device_state.h"
#include "model/key_tables.h"
#include "platform/paths.h"
#include "skin/png_button.h"
#include "virtualkb/virtual_hid_transport.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include <sys/resource.h>

using namespace qelvar;

namespace {

constexpr int kAnimatedModes[] = {1, 2, 3, 4, 5, 6, 10, 11, 12, 13, 14, 15, 16, 18};
constexpr int kShareSeconds = 10;

// The program's main window, opened against a virtual keyboard, with its lighting read.
class Window {
public:
    Window() {
        ResetDeviceState();
        keyboard_ = transport_.AddKeyboard();
        SetHidTransport(&transport_);
        MainWindowOptions options;
        options.trayAvailable = false; // the window opens itself
        options.announceMissingTray = false;
        window_ = std::make_unique<CQelvarDlg>(options);
        ok_ = window_->OnInitDialog() && Wait([this] {
                  return window_->isVisible() && !Panel().Model().SupportedModes().empty();
              });
    }
    ~Window() {
        window_->StopDeviceThreads();
        window_.reset();
        SetHidTransport(nullptr);
        ResetDeviceState();
    }

    bool Ok() const { return ok_; }
    CQelvarDlg& Dialog() { return *window_; }
    LightingPanel& Panel() { return window_->Lighting(); }

    // The key places the panel lays its preview out from.
    std::vector<KeyPlace> Places() {
        std::vector<KeyPlace> places;
        std::vector<int> ids;
        for (const KeyButton& key : KeyButtonTable)
            ids.push_back(key.buttonId);
        ids.push_back(kFnButtonId);
        for (int id : ids) {
            const QRect g = window_->Controls().Button(id)->geometry();
            places.push_back({id, g.x(), g.y(), g.width(), g.height()});
        }
        return places;
    }

    static bool Wait(const std::function<bool()>& condition) {
        QElapsedTimer timer;
        timer.start();
        while (!condition()) {
            if (timer.elapsed() > 5000)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
        return true;
    }

private:
    VirtualHidTransport transport_;
    std::shared_ptr<VirtualKeyboard> keyboard_;
    std::unique_ptr<CQelvarDlg> window_;
    bool ok_ = false;
};

std::unique_ptr<Window> g_window; // made by the first benchmark, closed before the end

Window* TheWindow() {
    if (!g_window)
        g_window = std::make_unique<Window>();
    return g_window->Ok() ? g_window.get() : nullptr;
}

void Pump(int ms) {
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void BM_PreviewCompute(benchmark::State& state) {
    Window* w = TheWindow();
    if (!w)
        return state.SkipWithError("the main window did not open");
    const PreviewLayout layout = BuildPreviewLayout(w->Places());
    const PreviewSettings settings{int(state.range(0)), true, true, MakeColour(255, 128, 0)};
    PreviewState preview;
    for (auto _ : state) {
        benchmark::DoNotOptimize(LightingPreview(settings, layout, preview));
        preview = NextPreviewState(settings, preview);
    }
    state.SetLabel("keys " + std::to_string(layout.keys.size()));
}

// One step of the panel: the frames computed and set on the key buttons; with the argument
// 1 the window also paints them, as the event loop does after each step.
void BM_PreviewTick(benchmark::State& state) {
    Window* w = TheWindow();
    if (!w)
        return state.SkipWithError("the main window did not open");
    LightingPanel& panel = w->Panel();
    panel.SetLightingView(true);
    panel.ChooseMode(int(state.range(0)));
    const bool paint = state.range(1) != 0;
    for (auto _ : state) {
        panel.PreviewTick();
        if (paint)
            QCoreApplication::processEvents();
    }
    panel.SetLightingView(false);
    QCoreApplication::processEvents();
}

double Seconds(const timespec& t) {
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// The share of one core the program uses over 10 s of its event loop: 0 with the preview
// running (rainbow wave), 1 with the lighting view off, 2 with the view on and the window
// hidden, 3 minimised.
void BM_CpuShare(benchmark::State& state) {
    Window* w = TheWindow();
    if (!w)
        return state.SkipWithError("the main window did not open");
    const int setting = int(state.range(0));
    LightingPanel& panel = w->Panel();
    panel.SetLightingView(setting != 1);
    panel.ChooseMode(1);
    if (setting == 2)
        w->Dialog().hide();
    if (setting == 3)
        w->Dialog().showMinimized();
    Pump(300); // the window settles
    for (auto _ : state) {
        timespec thread0{}, thread1{};
        rusage process0{}, process1{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread0);
        getrusage(RUSAGE_SELF, &process0);
        QElapsedTimer wall;
        wall.start();
        QEventLoop loop;
        QTimer::singleShot(kShareSeconds * 1000, &loop, &QEventLoop::quit);
        loop.exec();
        const double seconds = double(wall.elapsed()) / 1000.0;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &thread1);
        getrusage(RUSAGE_SELF, &process1);
        auto cpu = [](const rusage& r) {
            return double(r.ru_utime.tv_sec + r.ru_stime.tv_sec) +
                   double(r.ru_utime.tv_usec + r.ru_stime.tv_usec) / 1e6;
        };
        state.counters["gui_thread_%"] = 100.0 * (Seconds(thread1) - Seconds(thread0)) / seconds;
        state.counters["process_%"] = 100.0 * (cpu(process1) - cpu(process0)) / seconds;
        state.counters["preview_running"] = panel.PreviewRunning() ? 1 : 0;
    }
    w->Dialog().showNormal();
    panel.SetLightingView(false);
}

} // namespace

BENCHMARK(BM_PreviewCompute)->DenseRange(1, 18)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreviewTick)
    ->ArgsProduct({{std::begin(kAnimatedModes), std::end(kAnimatedModes)}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CpuShare)->DenseRange(0, 3)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

int main(int argc, char** argv) {
    // The offscreen platform unless told otherwise, and private user folders.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const std::filesystem::path home =
        std::filesystem::temp_directory_path() / ("qelvar-bench-" + std::to_string(getpid()));
    for (const char* dir : {"config", "data", "runtime"})
        std::filesystem::create_directories(home / dir);
    std::filesystem::permissions(home / "runtime", std::filesystem::perms::owner_all);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DATA_HOME", (home / "data").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (home / "runtime").c_str(), 1);
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    InitPathsForProgramFolder(QELVAR_PROGRAM_DIR);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_window.reset();
    std::filesystem::remove_all(home);
    return 0;
}
