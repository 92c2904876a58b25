#pragma once
// Recycled heap blocks for the small objects a battle makes and drops every frame (routine frames,
// tweens and their timelines): blocks are sorted by size in steps of 64 bytes up to 2 KB, and one
// given back is kept for the next request of its size instead of going back to the heap. Each block
// is an ordinary heap block, so larger sizes simply use the heap. A size keeps as many free blocks as
// this thread ever had of it in use at once since the last ReleaseKept (at least kLeastKept), so a
// crowd that comes back finds every block it had waiting, whatever its size; a battle's end hands them
// back to the heap. The cache is per thread and is left to the process at exit. Under the address
// sanitizer every block comes from the heap, so that a block used after its end is still caught.

#include <cstddef>

namespace engine::blocks {

void* Take(size_t size);
void Give(void* block, size_t size) noexcept;

// Blocks a size keeps however few were in use (blocks given back by another thread than the one that
// took them count as none in use here).
constexpr size_t kLeastKept = 256;
// Hands this thread's kept blocks back to the heap and starts the high-water marks again from what
// is in use now: when a battle ends, the memory of its peak crowd is not kept for the next one.
void ReleaseKept() noexcept;
// This thread's free blocks kept, of every size.
size_t KeptCount() noexcept;
// False under the address sanitizer, where nothing is kept.
bool Recycles() noexcept;

// Blocks for scene objects and components, which live long and are walked every frame. A crowd's
// objects used to lie wherever the heap put them, among the strings and lists built with each one,
// so a walk over ten thousand enemies missed the cache at nearly every step. Here each size (in steps
// of 16 bytes up to 4 KB) is carved in turn from large chunks of its own: the controllers of a crowd
// lie side by side in the order they were built, and so do its objects. A block given back is reused
// by the next one of its size; chunks are left to the process at exit. Per thread, and the plain
// heap under the address sanitizer, as above.
void* TakePacked(size_t size);
void GivePacked(void* block, size_t size) noexcept;

// For containers and std::allocate_shared.
template <typename T>
struct Recycled {
  using value_type = T;
  Recycled() = default;
  template <typename U>
  Recycled(const Recycled<U>&) noexcept {}
  T* allocate(size_t n) { return static_cast<T*>(Take(n * sizeof(T))); }
  void deallocate(T* p, size_t n) noexcept { Give(p, n * sizeof(T)); }
  template <typename U>
  bool operator==(const Recycled<U>&) const noexcept {
    return true;
  }
};

}  // namespace engine::blocks
