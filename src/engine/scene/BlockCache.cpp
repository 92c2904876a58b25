#include "engine/scene/BlockCache.h"

#include <algorithm>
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

struct FreeBlock {
  FreeBlock* next;
};
struct Cache {
  FreeBlock* heads[kClasses + 1];
  size_t counts[kClasses + 1];  // free blocks kept
  size_t inUse[kClasses + 1];   // taken here and not given back yet
  size_t peak[kClasses + 1];    // the most in use at once since the last ReleaseKept
};
thread_local Cache cache{};

size_t ClassOf(size_t size) { return (size + kStep - 1) / kStep; }
}  // namespace

void* Take(size_t size) {
  const size_t c = ClassOf(size);
  if (!kRecycle || c == 0 || c > kClasses) return ::operator new(size);
  if (++cache.inUse[c] > cache.peak[c]) cache.peak[c] = cache.inUse[c];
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
  if (cache.inUse[c] > 0) --cache.inUse[c];
  if (cache.counts[c] >= std::max(kLeastKept, cache.peak[c])) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = cache.heads[c];
  cache.heads[c] = b;
  ++cache.counts[c];
}

void ReleaseKept() noexcept {
  for (size_t c = 1; c <= kClasses; ++c) {
    while (FreeBlock* b = cache.heads[c]) {
      cache.heads[c] = b->next;
      ::operator delete(b);
    }
    cache.counts[c] = 0;
    cache.peak[c] = cache.inUse[c];
  }
}

size_t KeptCount() noexcept {
  size_t n = 0;
  for (size_t c = 1; c <= kClasses; ++c) n += cache.counts[c];
  return n;
}

bool Recycles() noexcept { return kRecycle; }

namespace {
constexpr size_t kPackedStep = 16;
constexpr size_t kPackedClasses = 4096 / kPackedStep;
// A chunk holds about 32 blocks, between 8 KB and 128 KB: small enough that a size used by a few
// objects wastes little, large enough that a crowd's blocks are long runs.
constexpr size_t kLeastChunk = 8 * 1024;
constexpr size_t kMostChunk = 128 * 1024;

struct PackedClass {
  FreeBlock* free = nullptr;
  char* next = nullptr;  // the rest of the current chunk
  char* end = nullptr;
};
thread_local PackedClass packed[kPackedClasses + 1];
}  // namespace

void* TakePacked(size_t size) {
  const size_t c = (size + kPackedStep - 1) / kPackedStep;
  if (!kRecycle || c == 0 || c > kPackedClasses) return ::operator new(size);
  PackedClass& k = packed[c];
  if (FreeBlock* b = k.free) {
    k.free = b->next;
    return b;
  }
  const size_t block = c * kPackedStep;
  if (static_cast<size_t>(k.end - k.next) < block) {
    const size_t chunk = std::min(kMostChunk, std::max(kLeastChunk, block * 32)) / block * block;
    // On a cache line, so that blocks of a size that is a multiple of 64 bytes start on one.
    k.next = static_cast<char*>(::operator new(chunk, std::align_val_t{64}));
    k.end = k.next + chunk;
  }
  void* b = k.next;
  k.next += block;
  return b;
}

void GivePacked(void* block, size_t size) noexcept {
  if (!block) return;
  const size_t c = (size + kPackedStep - 1) / kPackedStep;
  if (!kRecycle || c == 0 || c > kPackedClasses) {
    ::operator delete(block);
    return;
  }
  auto* b = static_cast<FreeBlock*>(block);
  b->next = packed[c].free;
  packed[c].free = b;
}

}  // namespace engine::blocks
