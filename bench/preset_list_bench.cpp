// The preset list on a settings file with many presets: what opening the
// dialog reads (fill_preset_list), and a save and a delete, each of which
// reads the whole file, changes it in memory and writes it back.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "core/dialog_model/preset_list.h"
#include "core/settings/number_text.h"
#include "core/settings/settings_file.h"

namespace mokemoke {
namespace {

namespace fs = std::filesystem;

// The file the program itself would have written after `count` saves.
std::string many_presets(int count) {
    // For a count of 2, PRESET gets INDEX 2 and the entries 0 = preset 0 and 1 = preset 1. The
    // sections [preset 0] and [preset 1] are added as text below, so both loops have to build the
    // same names.
    ProfileDocument document;
    document.set("PRESET", "INDEX", number_text(count));
    for (int i = 0; i < count; ++i) document.set("PRESET", number_text(i), "preset " + number_text(i));
    store_style(document, RayStyle{}, "RayStyle");
    std::string bytes = document.bytes();
    // The 38 keys of one preset section, repeated under every name.
    ProfileDocument one;
    store_style(one, RayStyle{}, "x");
    // Cutting after the first newline drops the header line of section x and leaves the key lines
    // to go under other headers.
    const std::string body = one.bytes().substr(one.bytes().find('\n') + 1);
    for (int i = 0; i < count; ++i) bytes += "[preset " + number_text(i) + "]\r\n" + body;
    return bytes;
}

// A settings file in a temporary folder of its own, removed with the object. The full contents
// stay in memory, so rewrite() can bring back the starting file after a benchmark has changed it.
class SettingsOnDisk {
public:
    explicit SettingsOnDisk(int count) : bytes_(many_presets(count)) {
        std::string pattern = (fs::temp_directory_path() / "mm-bench-XXXXXX").string();
        // mkdtemp writes the folder's real name over the X's in place, so folder_ is taken from
        // pattern after the call.
        if (!::mkdtemp(pattern.data())) std::abort();
        folder_ = pattern;
        path_ = folder_ / "settings.ini";
        rewrite();
    }
    ~SettingsOnDisk() { fs::remove_all(folder_); }
    void rewrite() const { std::ofstream(path_, std::ios::binary | std::ios::trunc) << bytes_; }
    const fs::path& path() const { return path_; }
    std::size_t size() const { return bytes_.size(); }

private:
    std::string bytes_;
    fs::path folder_, path_;
};

void BM_FillPresetList(benchmark::State& state) {
    const SettingsOnDisk file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        PresetList list(file.path());
        benchmark::DoNotOptimize(list.fill_preset_list());
        if (list.preset_count() != state.range(0)) state.SkipWithError("wrong count");
    }
    state.counters["MB"] = static_cast<double>(file.size()) / 1e6;
}
BENCHMARK(BM_FillPresetList)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_SaveNewPreset(benchmark::State& state) {
    const SettingsOnDisk file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A save adds a preset, so the file is put back and read into a new list first, untimed.
        // Otherwise the second round would meet a file that already holds "new one".
        state.PauseTiming();
        file.rewrite();
        PresetList list(file.path());
        list.fill_preset_list();
        state.ResumeTiming();
        if (list.save_preset_as("new one", RayStyle{}).outcome != PresetOutcome::done) state.SkipWithError("save");
    }
}
BENCHMARK(BM_SaveNewPreset)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_DeleteFirstPreset(benchmark::State& state) {
    const SettingsOnDisk file(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Without the rewrite, a run on 1000 presets would have 999 left for its second round.
        state.PauseTiming();
        file.rewrite();
        PresetList list(file.path());
        list.fill_preset_list();
        state.ResumeTiming();
        if (list.delete_preset(0).outcome != PresetOutcome::done) state.SkipWithError("delete");
    }
}
BENCHMARK(BM_DeleteFirstPreset)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace mokemoke

BENCHMARK_MAIN();
