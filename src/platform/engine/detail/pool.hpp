// Size-class pools for components and routine frames: objects of one size sit side by side, so the
// per-frame walks touch few cache lines. Sanitizer builds use the plain heap so every misuse is seen.
#pragma once

#include <cstddef>

namespace stv::pool {

void* allocate(std::size_t size);
void release(void* p, std::size_t size) noexcept;

}  // namespace stv::pool
