#pragma once
// Counts the program's heap allocations: the global operator new and delete are replaced by ones
// that count and pass on to malloc and free. Include it in exactly one file of a benchmark program
// (each bench/ file is its own program); it defines the replacements, which the language allows
// once per program.
//
//   const uint64_t before = bench::Allocations();
//   ...frame...
//   state.counters["mallocs/frame"] = Counter(bench::Allocations() - before, kAvgIterations);

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace bench {

inline std::atomic<uint64_t> allocationCount{0};
inline std::atomic<uint64_t> freeCount{0};
inline std::atomic<int64_t> liveBytes{0};  // as the allocator sizes the blocks

inline uint64_t Allocations() { return allocationCount.load(std::memory_order_relaxed); }
inline uint64_t Frees() { return freeCount.load(std::memory_order_relaxed); }
inline int64_t LiveBytes() { return liveBytes.load(std::memory_order_relaxed); }

namespace detail {
inline void* CountedAlloc(std::size_t size, std::size_t alignment = 0) {
  allocationCount.fetch_add(1, std::memory_order_relaxed);
  if (size == 0) size = 1;
  void* p = nullptr;
  if (alignment > alignof(std::max_align_t)) {
    if (posix_memalign(&p, alignment, size) != 0) p = nullptr;
  } else {
    p = std::malloc(size);
  }
  if (p) liveBytes.fetch_add(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  return p;
}
inline void CountedFree(void* p) {
  if (!p) return;
  freeCount.fetch_add(1, std::memory_order_relaxed);
  liveBytes.fetch_sub(static_cast<int64_t>(malloc_usable_size(p)), std::memory_order_relaxed);
  std::free(p);
}
}  // namespace detail

}  // namespace bench

void* operator new(std::size_t size) {
  if (void* p = bench::detail::CountedAlloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) {
  if (void* p = bench::detail::CountedAlloc(size)) return p;
  throw std::bad_alloc();
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return bench::detail::CountedAlloc(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return bench::detail::CountedAlloc(size); }
void* operator new(std::size_t size, std::align_val_t a) {
  if (void* p = bench::detail::CountedAlloc(size, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) {
  if (void* p = bench::detail::CountedAlloc(size, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { bench::detail::CountedFree(p); }
void operator delete[](void* p) noexcept { bench::detail::CountedFree(p); }
void operator delete(void* p, std::size_t) noexcept { bench::detail::CountedFree(p); }
void operator delete[](void* p, std::size_t) noexcept { bench::detail::CountedFree(p); }
void operator delete(void* p, std::align_val_t) noexcept { bench::detail::CountedFree(p); }
void operator delete[](void* p, std::align_val_t) noexcept { bench::detail::CountedFree(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { bench::detail::CountedFree(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { bench::detail::CountedFree(p); }
