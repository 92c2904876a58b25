#include "engine/scene/BlockCache.h"

#include <new>

namespace engine::blocks {

namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif
constexpr size_t kStep = 64;
constexpr size_t kClasses = 32;
constexpr size_t kMostKeptPerClass = 4096;

struct FreeBlock {
  FreeBlock* next;
};
struct Cache {
  FreeBlock* heads[kClasses + 1];
  size_t counts[kClasses + 1];
};
thread_local Cache cache{};

size_t ClassOf(size_t size) { return (size + kStep - 1) / kStep; }
}  // namespace

void* Take(size_t size) {
  const size_t c = ClassOf(size);
  if (!kRecycle || c == 0 || c > kClasses) return ::operator new(size);
  if (FreeBlock* b = cache.heads[c]) {
    cache.heads[c] = b->next;
    --cache.counts[c];
    return b;
  }
  return ::operator new(c * kStep);
}

void Give(void* block, size_t size) noexcept {
  if (!block) return;
  const size_t c = ClassOf(size);
  if (!kRecycle || c == 0 || c > kClasses) {
    ::operator delete(block);
    return;
  }
  if (cache.counts[c] >= kMostKeptPerClass) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = cache.heads[c];
  cache.heads[c] = b;
  ++cache.counts[c];
}

}  // namespace engine::blocks
