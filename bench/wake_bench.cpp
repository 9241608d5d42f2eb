// What waking up costs a program on this machine before it does any work:
// a sleep of one frame in poll(2), as the saver's event loop sleeps, against
// the same call that does not sleep. CPU time is the process's; on a
// virtual machine the way out of a sleep and back is dear, and the saver
// pays it 30 times a second whatever it draws.
#include <benchmark/benchmark.h>

#include <poll.h>

namespace {

void BM_PollSleep(benchmark::State& state) {
    const int ms = static_cast<int>(state.range(0));
    for (auto _ : state) ::poll(nullptr, 0, ms);
}

BENCHMARK(BM_PollSleep)->ArgName("ms")->Arg(0)->Arg(2)->Arg(33)->Iterations(90)->MeasureProcessCPUTime()->UseRealTime();

}  // namespace
BENCHMARK_MAIN();
