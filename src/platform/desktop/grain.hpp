// The grain the renderer's ground patterns are drawn with, made at start instead of read from an image
// file: tiling noise in three channels (red: blades of grass, green: large soft patches, blue: asphalt's
// fine grain), each spread over most of 0..255, alpha opaque.
#pragma once

#include "platform/desktop/image.hpp"

namespace stv {

// A square picture of `size` pixels a side (a power of two, at least 16) that tiles without a seam.
Picture grain_picture(int size);

}  // namespace stv
