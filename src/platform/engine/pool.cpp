#include "platform/engine/detail/pool.hpp"

#include <new>
#include <vector>

namespace stv::pool {

#ifdef STV_SANITIZE

void* allocate(std::size_t size) {
  return ::operator new(size);
}
void release(void* p, std::size_t) noexcept {
  ::operator delete(p);
}

#else

namespace {

constexpr std::size_t kGrain = 16;
constexpr std::size_t kLargest = 2048;
constexpr std::size_t kChunkBytes = 64 * 1024;

struct FreeNode {
  FreeNode* next;
};

struct SizeClass {
  FreeNode* free = nullptr;
  std::vector<char*> chunks;  // kept for the life of the process
};

SizeClass& size_class(std::size_t index) {
  static SizeClass classes[kLargest / kGrain + 1];
  return classes[index];
}

}  // namespace

void* allocate(std::size_t size) {
  if (size > kLargest) return ::operator new(size);
  const std::size_t index = (size + kGrain - 1) / kGrain;
  const std::size_t slot = index * kGrain;
  SizeClass& sc = size_class(index);
  if (!sc.free) {
    // Line-aligned chunks keep a 64-byte object on one cache line.
    char* chunk = static_cast<char*>(::operator new (kChunkBytes, std::align_val_t{64}));
    sc.chunks.push_back(chunk);
    // Thread the chunk's slots in address order, so fresh objects come out side by side.
    const std::size_t count = kChunkBytes / slot;
    for (std::size_t i = count; i-- > 0;) {
      auto* node = reinterpret_cast<FreeNode*>(chunk + i * slot);
      node->next = sc.free;
      sc.free = node;
    }
  }
  FreeNode* node = sc.free;
  sc.free = node->next;
  return node;
}

void release(void* p, std::size_t size) noexcept {
  if (!p) return;
  if (size > kLargest) {
    ::operator delete(p);
    return;
  }
  SizeClass& sc = size_class((size + kGrain - 1) / kGrain);
  auto* node = static_cast<FreeNode*>(p);
  node->next = sc.free;
  sc.free = node;
}

#endif

}  // namespace stv::pool
