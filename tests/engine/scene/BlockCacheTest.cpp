#include "engine/scene/BlockCache.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <set>
#include <vector>

namespace {

// A crowd larger than any fixed cap gives its blocks back and comes back to them all; releasing
// hands them to the heap and starts the high-water mark again from what is in use.
TEST(BlockCacheTest, KeepsWhatWasInUseAtOnceAndReleasesItOnRequest) {
  using namespace engine::blocks;
  if (!Recycles()) GTEST_SKIP() << "nothing is kept under the address sanitizer";
  constexpr size_t kCrowd = 6000;
  constexpr size_t kSize = 256;  // a whole size step, so blocks from the plain heap below fit it
  ReleaseKept();
  std::vector<void*> taken;
  for (size_t i = 0; i < kCrowd; ++i) taken.push_back(Take(kSize));
  const std::set<void*> first(taken.begin(), taken.end());
  for (void* b : taken) Give(b, kSize);
  EXPECT_EQ(KeptCount(), kCrowd);

  taken.clear();
  for (size_t i = 0; i < kCrowd; ++i) taken.push_back(Take(kSize));
  EXPECT_EQ(KeptCount(), 0u);
  EXPECT_EQ(std::set<void*>(taken.begin(), taken.end()), first) << "the crowd came back to its own blocks";

  // Released while half of them are in use: the mark starts again from that half.
  for (size_t i = 0; i < kCrowd / 2; ++i) Give(taken[i], kSize);
  ReleaseKept();
  EXPECT_EQ(KeptCount(), 0u);
  std::vector<void*> more;
  for (size_t i = 0; i < kCrowd / 2; ++i) more.push_back(Take(kSize));
  for (size_t i = kCrowd / 2; i < kCrowd; ++i) Give(taken[i], kSize);
  for (void* b : more) Give(b, kSize);
  EXPECT_EQ(KeptCount(), kCrowd) << "a new peak as high as the old one keeps all again";
  ReleaseKept();
  // Blocks given back beyond what was ever in use (another thread's) are kept only up to the floor.
  for (size_t i = 0; i < kLeastKept + 10; ++i) more.push_back(::operator new(kSize));
  for (size_t i = more.size() - kLeastKept - 10; i < more.size(); ++i) Give(more[i], kSize);
  EXPECT_EQ(KeptCount(), kLeastKept);
  ReleaseKept();
}

}  // namespace
