#pragma once
// Counts the program's heap allocations: malloc, calloc, realloc, the aligned allocators and free
// are replaced by ones that count and pass on to the C library's own, and the global operator new
// and delete go through them, so every block taken from the heap is counted once, whether the game,
// the standard library or a C library asked for it. Include it in exactly one file of a benchmark
// program (each bench/ file is its own program); it defines the replacements, which the language
// (and the C library, for malloc) allows once per program.
//
//   const uint64_t before = bench::Allocations();
//   ...frame...
//   state.counters["mallocs/frame"] = Counter(bench::Allocations() - before, kAvgIterations);
//
// Finding where they come from: bench::AllocationTrace::Start() before the frames and
// bench::AllocationTrace::Report(stderr) after them print the call stacks of the allocations made
// in between, the most frequent first (symbolised by addr2line).

#include <dlfcn.h>
#include <execinfo.h>
#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

extern "C" {
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* p, size_t size);
void* __libc_memalign(size_t alignment, size_t size);
void __libc_free(void* p);
}

namespace bench {

inline std::atomic<uint64_t> allocationCount{0};
inline std::atomic<uint64_t> freeCount{0};
inline std::atomic<int64_t> liveBytes{0};  // as the allocator sizes the blocks

inline uint64_t Allocations() { return allocationCount.load(std::memory_order_relaxed); }
inline uint64_t Frees() { return freeCount.load(std::memory_order_relaxed); }
inline int64_t LiveBytes() { return liveBytes.load(std::memory_order_relaxed); }

// Call stacks of allocations, kept in a fixed table so that recording one allocates nothing.
class AllocationTrace {
 public:
  static constexpr int kDepth = 14;
  static constexpr int kCapacity = 4096;  // distinct stacks

  static void Start() {
    void* warm[2];
    backtrace(warm, 2);  // the unwinder loads itself on first use (and allocates): not while tracing
    used = 0;
    dropped = 0;
    on.store(true, std::memory_order_relaxed);
  }
  static void Stop() { on.store(false, std::memory_order_relaxed); }

  static void Record() {
    if (!on.load(std::memory_order_relaxed) || inside) return;
    inside = true;
    void* frames[kDepth + 2];
    const int n = backtrace(frames, kDepth + 2);
    // The first two frames are Record and the counting allocator.
    Stack s{};
    s.depth = std::max(0, n - 2);
    std::memcpy(s.frames, frames + 2, sizeof(void*) * static_cast<size_t>(s.depth));
    int i = 0;
    for (; i < used; ++i)
      if (stacks[i].depth == s.depth && std::memcmp(stacks[i].frames, s.frames, sizeof(void*) * s.depth) == 0) break;
    if (i < used) {
      ++stacks[i].count;
    } else if (used < kCapacity) {
      s.count = 1;
      stacks[used++] = s;
    } else {
      ++dropped;
    }
    inside = false;
  }

  // Stops tracing and prints the stacks, the most frequent first, each frame as function and line.
  static void Report(FILE* out, long frames, int top = 400) {
    Stop();
    std::sort(stacks, stacks + used, [](const Stack& a, const Stack& b) { return a.count > b.count; });
    std::fprintf(out, "allocation stacks over %ld frames (%d distinct, %ld not kept)\n", frames, used, dropped);
    for (int i = 0; i < std::min(top, used); ++i) {
      std::fprintf(out, "--- %ld allocations (%.3f a frame)\n", stacks[i].count,
                   frames > 0 ? static_cast<double>(stacks[i].count) / static_cast<double>(frames) : 0.0);
      for (int f = 0; f < stacks[i].depth; ++f) {
        Dl_info info{};
        if (!dladdr(stacks[i].frames[f], &info) || !info.dli_fname) continue;
        // A return address points after the call: one byte back is inside it.
        const auto offset = reinterpret_cast<uintptr_t>(stacks[i].frames[f]) - reinterpret_cast<uintptr_t>(info.dli_fbase) - 1;
        char command[1024];
        std::snprintf(command, sizeof command, "addr2line -f -C -s -e '%s' 0x%zx | paste -sd' '", info.dli_fname,
                      static_cast<size_t>(offset));
        if (FILE* p = popen(command, "r")) {
          char line[512];
          if (std::fgets(line, sizeof line, p)) std::fprintf(out, "    %s", line);
          pclose(p);
        }
      }
    }
  }

 private:
  struct Stack {
    void* frames[kDepth];
    int depth;
    long count;
  };
  static inline std::atomic<bool> on{false};
  static inline thread_local bool inside = false;
  static inline Stack stacks[kCapacity];
  static inline int used = 0;
  static inline long dropped = 0;
};

namespace detail {
inline void Counted(void* p) {
  if (!p) return;
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  liveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  AllocationTrace::Record();
}
inline void Uncounted(void* p) {
  if (!p) return;
  freeCount.fetch_add(1, std::memory_order_relaxed);
  liveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
}
inline void* Aligned(std::size_t size, std::size_t alignment) {
  if (size == 0) size = 1;
  void* p = alignment > alignof(std::max_align_t) ? __libc_memalign(alignment, size) : __libc_malloc(size);
  Counted(p);
  return p;
}
}  // namespace detail

}  // namespace bench

extern "C" {
void* malloc(size_t size) noexcept {
  void* p = __libc_malloc(size);
  bench::detail::Counted(p);
  return p;
}
void* calloc(size_t count, size_t size) noexcept {
  void* p = __libc_calloc(count, size);
  bench::detail::Counted(p);
  return p;
}
// A resize is counted as a new block taken and the old one given back.
void* realloc(void* old, size_t size) noexcept {
  const auto oldBytes = static_cast<int64_t>(old ? malloc_usable_size(old) : 0);
  void* p = __libc_realloc(old, size);
  if (old && (p || size == 0)) {
    bench::freeCount.fetch_add(1, std::memory_order_relaxed);
    bench::liveBytes.fetch_sub(oldBytes, std::memory_order_relaxed);
  }
  bench::detail::Counted(p);
  return p;
}
void* memalign(size_t alignment, size_t size) noexcept { return bench::detail::Aligned(size, alignment); }
void* aligned_alloc(size_t alignment, size_t size) noexcept { return bench::detail::Aligned(size, alignment); }
int posix_memalign(void** out, size_t alignment, size_t size) noexcept {
  void* p = bench::detail::Aligned(size, alignment);
  if (!p) return ENOMEM;
  *out = p;
  return 0;
}
void free(void* p) noexcept {
  bench::detail::Uncounted(p);
  __libc_free(p);
}
}

namespace bench::detail {
inline void* NewBlock(std::size_t size, std::size_t alignment = 0) { return Aligned(size, alignment); }
}  // namespace bench::detail

void* operator new(std::size_t size) {
  if (void* p = bench::detail::NewBlock(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = bench::detail::NewBlock(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return bench::detail::NewBlock(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return bench::detail::NewBlock(size); }
void* operator new(std::size_t size, std::align_val_t a) {
  if (void* p = bench::detail::NewBlock(size, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) {
  if (void* p = bench::detail::NewBlock(size, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { free(p); }
void operator delete[](void* p) noexcept { free(p); }
void operator delete(void* p, std::size_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t) noexcept { free(p); }
void operator delete(void* p, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { free(p); }
