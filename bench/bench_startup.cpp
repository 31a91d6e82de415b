// Start-up and idle cost of the desktop program beside a minimal Qt Widgets program
// (bench_minimal_qt), both started here in the same run on the offscreen platform (or another,
// --platform), the desktop program against the virtual keyboard:
// - time from starting the process to its first painted window (a small library loaded into
//   both programs, bench_first_flush_probe, says when a window's backing store is first flushed
//   to the screen), and resident memory 5 s after the start, as medians of alternating runs;
// - CPU time and wake-ups (context switches of all threads) over a quiet period, with the
//   window shown and hidden, read from /proc.
//
//   bench_startup [--runs N] [--idle-seconds S] [--threads] [--program PATH]... [--minimal PATH]
//                 [--platform NAME] [--screen WIDTHxHEIGHT]
//
// On the offscreen platform both programs get one screen of the size given (1920x1080 unless
// told otherwise): the platform's own is 800x600, on which the desktop program lays its window
// out smaller than drawn, which is not what a desktop shows.
// Given several times, --program measures each build side by side (before and after a change).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

constexpr auto kMemoryAfter = std::chrono::seconds(5);
constexpr auto kPaintTimeout = std::chrono::seconds(20);
// Time the programs get after starting before the quiet period is measured.
constexpr auto kSettle = std::chrono::seconds(3);

// Private configuration, data and runtime folders for one program, removed at the end. The
// runtime folder is in memory where the machine has such a place, as a desktop session's is
// (a tmpfs): programs keep their locks and sockets there.
struct Sandbox {
    fs::path root;
    fs::path runtime;
    Sandbox() {
        root = MakeFolder(fs::temp_directory_path());
        for (const char* sub : {"config", "data"})
            fs::create_directories(root / sub);
        std::error_code ec;
        if (fs::is_directory("/dev/shm", ec))
            runtime = MakeFolder("/dev/shm");
        if (runtime.empty())
            fs::create_directories(runtime = root / "runtime");
        fs::permissions(runtime, fs::perms::owner_all);
    }
    ~Sandbox() {
        std::error_code ec;
        fs::remove_all(root, ec);
        fs::remove_all(runtime, ec);
    }
    Sandbox(const Sandbox&) = delete;
    Sandbox& operator=(const Sandbox&) = delete;

private:
    static fs::path MakeFolder(const fs::path& in) {
        std::string pattern = (in / "qelvar-startup-XXXXXX").string();
        return mkdtemp(pattern.data()) ? fs::path(pattern) : fs::path();
    }
};

struct Child {
    pid_t pid = -1;
    int err = -1; // the child's standard error
    Clock::time_point started;
};

// The Qt platform the programs run on: offscreen unless told otherwise ("xcb" runs them on the
// X display named by DISPLAY, where a notification area lets the window truly hide).
std::string g_platform = "offscreen";
int g_screenWidth = 1920;
int g_screenHeight = 1080;

// The offscreen platform's screen, from a configuration file in the sandbox.
std::string PlatformSetting(const Sandbox& box) {
    if (g_platform != "offscreen")
        return g_platform;
    const fs::path file = box.root / "screen.json";
    std::ofstream(file) << "{\"screens\":[{\"name\":\"bench\",\"x\":0,\"y\":0,\"width\":"
                        << g_screenWidth << ",\"height\":" << g_screenHeight
                        << ",\"logicalDpi\":96,\"logicalBaseDpi\":96,\"dpr\":1}]}\n";
    return g_platform + ":configfile=" + file.string();
}

// What the probe writes when a program first flushes a painted window.
constexpr char kFirstFlushMarker[] = "first flush of a backing store";

Child Spawn(const std::vector<std::string>& args, const Sandbox& box, bool probePaints) {
    std::map<std::string, std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string kv = *e;
        size_t eq = kv.find('=');
        if (eq != std::string::npos)
            env[kv.substr(0, eq)] = kv.substr(eq + 1);
    }
    env["QT_QPA_PLATFORM"] = PlatformSetting(box);
    env["XDG_CONFIG_HOME"] = (box.root / "config").string();
    env["XDG_DATA_HOME"] = (box.root / "data").string();
    env["XDG_CACHE_HOME"] = (box.root / "cache").string();
    env["XDG_RUNTIME_DIR"] = box.runtime.string();
    env["QT_FORCE_STDERR_LOGGING"] = "1";
    env.erase("QT_LOGGING_RULES");
    if (probePaints) {
        const std::string probe = QELVAR_FIRST_FLUSH_PROBE;
        const auto preload = env.find("LD_PRELOAD");
        env["LD_PRELOAD"] = preload == env.end() ? probe : probe + ":" + preload->second;
    }
    std::vector<std::string> envText;
    for (const auto& [k, v] : env)
        envText.push_back(k + "=" + v);
    std::vector<char*> envp, argv;
    for (auto& s : envText)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::vector<std::string> argsCopy = args;
    for (auto& s : argsCopy)
        argv.push_back(s.data());
    argv.push_back(nullptr);

    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
    Child child;
    child.started = Clock::now();
    if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        child.pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    child.err = fds[0];
    return child;
}

// Reads the child's standard error until `deadline`, or until a line holds `wanted` (when
// given); the time that line arrived.
std::optional<Clock::time_point> Drain(Child& child, Clock::time_point deadline,
                                       const char* wanted = nullptr) {
    std::string pending;
    char buf[4096];
    for (;;) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0)
            return std::nullopt;
        pollfd p{child.err, POLLIN, 0};
        if (::poll(&p, 1, int(left.count())) <= 0)
            continue;
        ssize_t n = ::read(child.err, buf, sizeof buf);
        if (n <= 0) {
            // The program ended (or closed its standard error): wait out the time.
            std::this_thread::sleep_until(deadline);
            return std::nullopt;
        }
        if (!wanted)
            continue;
        const auto at = Clock::now();
        pending.append(buf, size_t(n));
        if (pending.find(wanted) != std::string::npos)
            return at;
        if (pending.size() > 1 << 16)
            pending.erase(0, pending.size() - 256);
    }
}

void Stop(Child& child) {
    if (child.pid > 0) {
        ::kill(child.pid, SIGTERM);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
    }
    if (child.err >= 0)
        ::close(child.err);
    child = Child{};
}

double ResidentMb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    return NAN;
}

// CPU time (ns) and context switches of every thread, by thread id.
struct ThreadUsage {
    std::string name;
    uint64_t cpuNs = 0;
    uint64_t switches = 0;
};
std::map<std::string, ThreadUsage> Usage(pid_t pid) {
    std::map<std::string, ThreadUsage> out;
    std::error_code ec;
    const fs::path tasks = "/proc/" + std::to_string(pid) + "/task";
    for (const auto& task : fs::directory_iterator(tasks, ec)) {
        ThreadUsage u;
        std::ifstream(task.path() / "comm") >> u.name;
        std::ifstream(task.path() / "schedstat") >> u.cpuNs;
        std::ifstream status(task.path() / "status");
        std::string line;
        while (std::getline(status, line)) {
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0 ||
                line.rfind("nonvoluntary_ctxt_switches:", 0) == 0)
                u.switches += std::strtoull(line.c_str() + line.find(':') + 1, nullptr, 10);
        }
        out[task.path().filename().string()] = u;
    }
    return out;
}

double Median(std::vector<double> v) {
    if (v.empty())
        return NAN;
    std::sort(v.begin(), v.end());
    size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

struct Program {
    std::vector<std::string> args;       // window shown
    std::vector<std::string> hiddenArgs; // window hidden
    // One sandbox for all its runs: a first run, not measured, leaves the settings a program
    // writes at its first start, so that the runs measured are ordinary starts.
    Sandbox box{};
    std::vector<double> paintMs{}, residentMb{};
    double firstPaintMs = NAN; // the first start, which fills the caches
};

// Starts the program and waits for its first painted window; the time it took, if it painted.
std::optional<double> StartToPaint(Program& p, Child& child) {
    child = Spawn(p.args, p.box, true);
    if (child.pid < 0)
        return std::nullopt;
    auto painted = Drain(child, child.started + kPaintTimeout, kFirstFlushMarker);
    if (!painted)
        return std::nullopt;
    return std::chrono::duration<double, std::milli>(*painted - child.started).count();
}

struct Idle {
    double cpuPercent = NAN, wakeupsPerSecond = NAN, residentMb = NAN;
    struct Thread {
        std::string name;
        double wakeupsPerSecond, cpuPercent;
    };
    std::vector<Thread> busiest; // the threads that woke, most often first
};

Idle MeasureIdle(const std::vector<std::string>& args, const Sandbox& box,
                 std::chrono::seconds period) {
    Child child = Spawn(args, box, false);
    Idle idle;
    if (child.pid < 0)
        return idle;
    Drain(child, child.started + kSettle);
    const auto before = Usage(child.pid);
    const auto from = Clock::now();
    Drain(child, from + period);
    const auto after = Usage(child.pid);
    const double seconds = std::chrono::duration<double>(Clock::now() - from).count();
    idle.residentMb = ResidentMb(child.pid);
    Stop(child);
    uint64_t cpu = 0, switches = 0;
    for (const auto& [tid, u] : after) {
        auto it = before.find(tid);
        const ThreadUsage base = it == before.end() ? ThreadUsage{} : it->second;
        cpu += u.cpuNs - base.cpuNs;
        switches += u.switches - base.switches;
        if (u.switches > base.switches)
            idle.busiest.push_back({u.name, double(u.switches - base.switches) / seconds,
                                    100.0 * double(u.cpuNs - base.cpuNs) / 1e9 / seconds});
    }
    std::sort(idle.busiest.begin(), idle.busiest.end(),
              [](const auto& a, const auto& b) { return a.wakeupsPerSecond > b.wakeupsPerSecond; });
    idle.cpuPercent = 100.0 * double(cpu) / 1e9 / seconds;
    idle.wakeupsPerSecond = double(switches) / seconds;
    return idle;
}

} // namespace

int main(int argc, char** argv) {
    int runs = 5;
    int idleSeconds = 10;
    bool threads = false;
    fs::path self = fs::canonical("/proc/self/exe");
    std::vector<std::string> programs;
    std::string minimal = (self.parent_path() / "bench_minimal_qt").string();
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc)
            runs = std::max(1, std::atoi(argv[++i]));
        else if (a == "--idle-seconds" && i + 1 < argc)
            idleSeconds = std::max(1, std::atoi(argv[++i]));
        else if (a == "--threads")
            threads = true;
        else if (a == "--program" && i + 1 < argc)
            programs.push_back(argv[++i]);
        else if (a == "--minimal" && i + 1 < argc)
            minimal = argv[++i];
        else if (a == "--platform" && i + 1 < argc)
            g_platform = argv[++i];
        else if (a == "--screen" && i + 1 < argc &&
                 std::sscanf(argv[i + 1], "%dx%d", &g_screenWidth, &g_screenHeight) == 2 &&
                 g_screenWidth > 0 && g_screenHeight > 0)
            ++i;
        else {
            std::fprintf(stderr, "usage: bench_startup [--runs N] [--idle-seconds S] [--threads] "
                                 "[--program PATH]... [--minimal PATH] [--platform NAME] "
                                 "[--screen WIDTHxHEIGHT]\n");
            return 2;
        }
    }
    // Several desktop programs (a build before a change and after it) are measured side by side.
    if (programs.empty())
        programs.push_back(QELVAR_PROGRAM_DIR "/qelvar");

    // P0, the window without text, and P1, the same with a line of text.
    std::vector<std::unique_ptr<Program>> all;
    for (bool text : {false, true}) {
        auto p = std::make_unique<Program>();
        p->args = {minimal};
        p->hiddenArgs = {minimal, "--hidden"};
        if (text) {
            p->args.push_back("--text");
            p->hiddenArgs.push_back("--text");
        }
        std::printf("P%-3zu %s%s\n", all.size(), minimal.c_str(), text ? " --text" : "");
        all.push_back(std::move(p));
    }
    constexpr size_t kReferences = 2;
    for (size_t i = 0; i < programs.size(); ++i) {
        auto p = std::make_unique<Program>();
        // The virtual keyboard's memory and files stay in the sandbox.
        const std::string state = "--virtual-state=" + (p->box.root / "kb.state").string();
        p->args = {programs[i], "--virtual", state};
        p->hiddenArgs = {programs[i], "--virtual", state, "/Start"};
        std::printf("P%-3zu %s\n", i + kReferences, programs[i].c_str());
        all.push_back(std::move(p));
    }

    for (auto& p : all) {
        Child child;
        const std::optional<double> first = StartToPaint(*p, child);
        Stop(child);
        p->firstPaintMs = first.value_or(NAN);
        if (!first) {
            std::fprintf(stderr, "%s did not paint a window\n", p->args[0].c_str());
            return 1;
        }
    }
    for (int r = 0; r < runs; ++r) {
        // In turn, each run in another order, so that a change in the machine's load touches
        // every program alike.
        for (size_t k = 0; k < all.size(); ++k) {
            Program& p = *all[(k + size_t(r)) % all.size()];
            Child child;
            if (auto ms = StartToPaint(p, child))
                p.paintMs.push_back(*ms);
            Drain(child, child.started + kMemoryAfter);
            p.residentMb.push_back(ResidentMb(child.pid));
            Stop(child);
        }
    }
    const Program& plain = *all[0];
    const Program& text = *all[1];
    std::printf("\nstart-up, medians of %d runs in turn on %s", runs, g_platform.c_str());
    if (g_platform == "offscreen")
        std::printf(" (screen %dx%d)", g_screenWidth, g_screenHeight);
    std::printf("; ratios to P0 and to P1\n");
    std::printf("  %-6s %34s %34s %12s\n", "", "start to first paint (ms)",
                "resident after 5 s (MB)", "first start");
    for (size_t i = 0; i < all.size(); ++i) {
        const Program& p = *all[i];
        const double ms = Median(p.paintMs), mb = Median(p.residentMb);
        std::printf("  P%-5zu %16.0f (%5.2fx %5.2fx) %16.1f (%5.2fx %5.2fx) %9.0f ms\n", i, ms,
                    ms / Median(plain.paintMs), ms / Median(text.paintMs), mb,
                    mb / Median(plain.residentMb), mb / Median(text.residentMb), p.firstPaintMs);
    }

    std::printf("\nidle over %d s, %lld s after the start     CPU %% of a core   wake-ups/s"
                "   resident (MB)\n",
                idleSeconds, (long long)kSettle.count());
    for (bool hidden : {false, true}) {
        for (size_t i = 0; i < all.size(); ++i) {
            Program& p = *all[i];
            Idle idle = MeasureIdle(hidden ? p.hiddenArgs : p.args, p.box,
                                    std::chrono::seconds(idleSeconds));
            std::printf("  P%-2zu window %-6s                       %10.3f %12.1f %15.1f\n", i,
                        hidden ? "hidden" : "shown", idle.cpuPercent, idle.wakeupsPerSecond,
                        idle.residentMb);
            if (threads)
                for (const auto& t : idle.busiest)
                    std::printf("      thread %-16s               %10.3f %12.1f\n", t.name.c_str(),
                                t.cpuPercent, t.wakeupsPerSecond);
        }
    }
    return 0;
}
