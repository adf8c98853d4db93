// Smooth 2D gradient noise for terrain, wobble and flicker.
#pragma once

namespace stv {

// Improved Perlin noise in [0, 1]; 0.5 at integer points, repeating every 256 units.
float perlin_noise(float x, float y);

}  // namespace stv
