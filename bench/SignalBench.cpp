// Cost of emitting an engine::Signal: with nobody listening (the common case for most of a sender's
// signals), and with 1 and 8 listeners against calling as many std::function objects directly. The
// allocs_per_emit counter counts heap allocations made by the emits themselves (this binary counts
// every operator new), which should be 0 in every case.

#include <cstdlib>
#include <functional>
#include <new>
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/Signal.h"

namespace {

long allocations = 0;

}  // namespace

// Kept out of line: GCC otherwise pairs the inlined malloc and free and warns they do not match new.
[[gnu::noinline]] void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* p) noexcept {
  std::free(p);
}
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept {
  std::free(p);
}

namespace {

void BM_SignalEmit(benchmark::State& state) {
  engine::Signal<int, float> waveProgress;
  int sum = 0;
  std::vector<engine::Connection> connections;
  for (int i = 0; i < state.range(0); ++i) {
    connections.push_back(waveProgress.Connect([&sum](int wave, float) { sum += wave; }));
  }
  long before = allocations;
  for (auto _ : state) {
    waveProgress.Emit(3, 0.5f);
    benchmark::ClobberMemory();
  }
  state.counters["allocs_per_emit"] =
      benchmark::Counter(static_cast<double>(allocations - before), benchmark::Counter::kAvgIterations);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_SignalEmit)->Arg(0)->Arg(1)->Arg(8);

// The same calls made on a plain vector of std::function, the floor a signal is measured against.
void BM_FunctionCalls(benchmark::State& state) {
  int sum = 0;
  std::vector<std::function<void(int, float)>> listeners;
  for (int i = 0; i < state.range(0); ++i) listeners.emplace_back([&sum](int wave, float) { sum += wave; });
  for (auto _ : state) {
    for (auto& listener : listeners) listener(3, 0.5f);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_FunctionCalls)->Arg(0)->Arg(1)->Arg(8);

}  // namespace
