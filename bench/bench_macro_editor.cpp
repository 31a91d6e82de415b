// The macro editor with long macros: showing a macro of 4000 actions in the key dialog's
// action list (the rows made and drawn into the list), the same rows loaded without widgets,
// and storing 100 macros at the dialog's Apply (key assignments repaired, the block replaced).
#include "editors/composite_dialog.h"
#include "editors/composite_ids.h"
#include "editors/editor_macro_list.h"
#include "editors/macro_page.h"
#include "platform/paths.h"
#include "platform/user_prompts.h"
#include "profiles/profile_image.h"
#include "skin/skinned_controls.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include <cstdlib>
#include <filesystem>

using namespace qelvar;

namespace {

class BenchPrompts final : public UserPrompts {
public:
    void ShowMessage(const std::string&, bool) override {}
    bool AskYesNo(const std::string&) override { return false; }
};

class BenchHost final : public CompositeHost {
public:
    BenchHost() { image.MakeEmpty(); }
    ProfileImage& Image() override { return image; }
    std::recursive_mutex& ConfigLock() override { return lock; }
    UserPrompts& Prompts() override { return prompts; }
    int ActiveProfile() const override { return 0; }
    bool SecondLabelSet() const override { return false; }
    QRect KeyButtonRect(int) const override { return {100, 100, 40, 40}; }
    QRect ScreenArea() const override { return {0, 0, 1600, 1000}; }
    void AssignmentsStored() override {}
    void ShowHelp() override {}
    size_t MacroCapacity() const override { return 255 * 128; }
    void MacroReferencesFound() override {}

    ProfileImage image;
    std::recursive_mutex lock;
    BenchPrompts prompts;
};

MacroRecord LongMacro(uint16_t id, size_t actions) {
    MacroRecord m;
    m.id = id;
    m.SetNameUtf8("Macro " + std::to_string(id));
    for (size_t a = 0; a < actions; ++a)
        m.actions.push_back(
            {uint32_t(10 * (a % 50)), uint16_t(0x010 + a / 2 % 26), uint16_t(a % 2)});
    return m;
}

// Switching between two macros of 4000 actions in the open dialog: each switch shows all the
// rows of the other one.
void BM_ShowMacroOf4000Actions(benchmark::State& state) {
    BenchHost host;
    host.image.macros = {LongMacro(1, MACRO_MAX_ACTIONS), LongMacro(2, MACRO_MAX_ACTIONS)};
    host.image.Slot(0, 0x1E) = {ASSIGN_MACRO, 1, 1};
    Qelvar_DlgComposite dialog(host);
    if (!dialog.SetTarget(1058)) { // key A
        state.SkipWithError("no key");
        return;
    }
    dialog.show();
    QCoreApplication::processEvents();
    MacroPage* page = dialog.Macros();
    auto* rows = static_cast<QTreeWidget*>(dialog.Controls()->Widget(IDC_ACTION_LIST));
    int next = 1;
    for (auto _ : state) {
        page->Select(next);
        rows->viewport()->repaint();
        next = 1 - next;
    }
    if (rows->topLevelItemCount() != int(MACRO_MAX_ACTIONS))
        state.SkipWithError("rows missing");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(MACRO_MAX_ACTIONS));
    dialog.CloseIfOpen();
}
BENCHMARK(BM_ShowMacroOf4000Actions)->Unit(benchmark::kMillisecond);

void BM_LoadRowsWithoutWidgets(benchmark::State& state) {
    EditorMacroList list(u"Macro ");
    list.Load({LongMacro(1, MACRO_MAX_ACTIONS), LongMacro(2, MACRO_MAX_ACTIONS)});
    int next = 0;
    for (auto _ : state) {
        list.Select(next);
        benchmark::DoNotOptimize(list.Actions().Rows().data());
        next = 1 - next;
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(MACRO_MAX_ACTIONS));
}
BENCHMARK(BM_LoadRowsWithoutWidgets)->Unit(benchmark::kMicrosecond);

// StoreMacroList with 100 macros of `state.range(0)` actions each, every key of the three
// profiles playing one of them.
void BM_StoreMacroList100(benchmark::State& state) {
    ProfileImage image;
    image.MakeEmpty();
    std::vector<MacroRecord> macros;
    for (uint16_t id = 1; id <= MACRO_MAX_COUNT; ++id)
        macros.push_back(LongMacro(id, size_t(state.range(0))));
    for (size_t table = 0; table < 3; ++table)
        for (size_t slot = 0; slot < kKeyTableSlots; ++slot)
            image.Slot(table, slot) = {ASSIGN_MACRO, 1, uint32_t(slot % MACRO_MAX_COUNT + 1)};
    image.macros = macros;
    EditorMacroList list(u"Macro ");
    list.Load(macros);
    list.Select(0);
    for (auto _ : state) {
        const MacroStoreResult result = StoreMacroList(list, image);
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(MACRO_MAX_COUNT) *
                            int64_t(MACRO_RECORD_SIZE));
}
BENCHMARK(BM_StoreMacroList100)
    ->Arg(40)
    ->Arg(int(MACRO_MAX_ACTIONS))
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // The dialog reads and writes a setting: never in the user's own folders.
    char home[] = "/tmp/qelvar-bench-XXXXXX";
    if (!mkdtemp(home))
        return 1;
    for (const char* variable : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_RUNTIME_DIR"})
        setenv(variable, home, 1);
    QApplication app(argc, argv);
    InitPathsForProgramFolder(QELVAR_PROGRAM_DIR);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::filesystem::remove_all(home);
    return 0;
}
