#include "platform/physics/detail/bullet_memory.hpp"

#include <LinearMath/btAlignedAllocator.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

namespace stv {

namespace {

// Under the address sanitizer every block comes from the heap, so it sees each one Bullet uses.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
constexpr bool kPooled = !__has_feature(address_sanitizer);
#else
constexpr bool kPooled = true;
#endif

// A block: a header of `align` bytes (at least 16) whose last 8 hold the size class (-1: not pooled) and
// the alignment, then what Bullet gets. Class k holds up to 16 << k bytes.
constexpr std::size_t kMinAlign = 16;
constexpr int kClasses = 13;  // up to 64 KiB; larger blocks come from and go back to the heap
struct Tag {
  int32_t size_class;
  uint32_t align;
};
struct FreeBlock {
  FreeBlock* next;
};
struct Pools {
  std::mutex lock;
  FreeBlock* free[kClasses] = {};
};

Pools& pools() {
  static Pools* p = new Pools;  // never destroyed: Bullet objects may outlive every other static
  return *p;
}

int class_of(std::size_t size) {
  int k = 0;
  while (k < kClasses && (std::size_t{16} << k) < size) ++k;
  return k < kClasses ? k : -1;
}

Tag& tag_of(void* user) {
  return *reinterpret_cast<Tag*>(static_cast<char*>(user) - sizeof(Tag));
}

void* allocate(std::size_t size, int alignment) {
  const std::size_t align =
      alignment > static_cast<int>(kMinAlign) ? static_cast<std::size_t>(alignment) : kMinAlign;
  const int k = kPooled && align == kMinAlign ? class_of(size) : -1;
  if (k >= 0) {
    Pools& p = pools();
    std::lock_guard<std::mutex> hold(p.lock);
    if (FreeBlock* b = p.free[k]) {
      p.free[k] = b->next;
      return b;
    }
  }
  const std::size_t payload = k >= 0 ? std::size_t{16} << k : size;
  char* raw = static_cast<char*>(::operator new (align + payload, std::align_val_t{align}));
  void* user = raw + align;
  tag_of(user) = {k, static_cast<uint32_t>(align)};
  return user;
}

void release(void* user) {
  if (!user) return;
  const Tag tag = tag_of(user);
  if (tag.size_class >= 0) {
    Pools& p = pools();
    std::lock_guard<std::mutex> hold(p.lock);
    auto* b = static_cast<FreeBlock*>(user);
    b->next = p.free[tag.size_class];
    p.free[tag.size_class] = b;
    return;
  }
  ::operator delete (static_cast<char*>(user) - tag.align, std::align_val_t{tag.align});
}

}  // namespace

void use_pooled_bullet_memory() {
  btAlignedAllocSetCustomAligned(allocate, release);
}

}  // namespace stv
