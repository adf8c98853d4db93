// Private to the physics layer: the memory Bullet allocates from.
#pragma once

namespace stv {

// Routes Bullet's allocations through size-class free lists over the global operator new: a block Bullet
// frees is handed out again for its size class, so a world in steady play allocates nothing from the
// heap, though Bullet builds and drops a pair's collision algorithms (with their own arrays and tables)
// each time two bodies begin and stop touching. Called once, before Bullet allocates anything.
void use_pooled_bullet_memory();

}  // namespace stv
