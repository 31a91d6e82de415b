// Cost of the text lookups in the real language file beside the programs: every lookup asks
// for the language setting and the language file, which are parsed once and kept while they
// stay the same, so a window that shows many texts pays one look at each file per text.
#include "model/key_conversions.h"
#include "model/key_tables.h"
#include "platform/language_texts.h"
#include "platform/paths.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

namespace {

void BM_GetText(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(qelvar::GetText("MACRO_ACTION_CLEAR_CONFIRM"));
}
BENCHMARK(BM_GetText);

void BM_KeyNamesOfAllKeyButtons(benchmark::State& state) {
    for (auto _ : state)
        for (const qelvar::KeyButton& key : qelvar::KeyButtonTable)
            benchmark::DoNotOptimize(qelvar::KeyName(key.keyCode));
}
BENCHMARK(BM_KeyNamesOfAllKeyButtons)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    // The language setting is stored on first use: keep it out of the real home folder.
    std::string sandbox = std::filesystem::temp_directory_path().string() + "/qelvar-bench-XXXXXX";
    if (!mkdtemp(sandbox.data()))
        return 1;
    setenv("XDG_CONFIG_HOME", (sandbox + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (sandbox + "/data").c_str(), 1);
    qelvar::InitPathsForProgramFolder(QELVAR_PROGRAM_DIR);
    if (const std::string problem = qelvar::LanguageFileProblem(); !problem.empty()) {
        std::fprintf(stderr, "bench_language_texts: %s\n", problem.c_str());
        return 1;
    }
    // The language setting has just been stored: a file changed less than a second ago is
    // compared byte for byte at every lookup, which a program that has run a while never sees.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::error_code ec;
    std::filesystem::remove_all(sandbox, ec);
    return 0;
}
