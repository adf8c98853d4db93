// Layer masks of physics queries. Layer 2 is the "ignore ray casts" layer: default queries skip it.
#pragma once

namespace stv {

constexpr int kIgnoreRaycastLayer = 2;
constexpr int kAllLayers = ~0;
constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

constexpr int layer_bit(int layer) {
  return 1 << layer;
}
constexpr bool in_mask(int mask, int layer) {
  return (mask & layer_bit(layer)) != 0;
}

// Whether a query reports trigger colliders.
enum class QueryTriggers { Ignore, Collide };

}  // namespace stv
