#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace physics_test {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

bool aligned(const void* p, std::uintptr_t to) {
  return reinterpret_cast<std::uintptr_t>(p) % to == 0;
}

TEST(BulletMemoryTest, BlocksKeepTheirAlignmentAndContentAndSmallOnesAreHandedOutAgain) {
  struct Case {
    size_t size;
    int alignment;
  } cases[] = {{1, 16}, {24, 16}, {100, 16}, {4096, 16}, {65536, 16}, {200000, 16}, {48, 64}, {5000, 128}};
  for (const Case& c : cases) {
    std::vector<void*> blocks;
    for (int i = 0; i < 3; ++i) {
      void* p = btAlignedAlloc(c.size, c.alignment);
      ASSERT_NE(p, nullptr);
      EXPECT_TRUE(aligned(p, static_cast<std::uintptr_t>(c.alignment))) << c.size << " at " << c.alignment;
      std::memset(p, 0xA0 + i, c.size);  // the whole block is usable
      blocks.push_back(p);
    }
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(static_cast<unsigned char*>(blocks[static_cast<size_t>(i)])[c.size - 1], 0xA0 + i);
    for (void* p : blocks) btAlignedFree(p);
  }
  btAlignedFree(nullptr);
  // Outside the sanitizer build (which sees every block itself) a freed block of Bullet's usual alignment
  // comes back for the next one of its size class, so steady play does not go to the heap.
  if (kSanitized) return;
  void* first = btAlignedAlloc(200, 16);
  btAlignedFree(first);
  void* again = btAlignedAlloc(180, 16);
  EXPECT_EQ(again, first);
  btAlignedFree(again);
}

}  // namespace
}  // namespace physics_test
