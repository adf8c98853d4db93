// Private to the physics layer: how a box trigger and a box find out that they overlap.
#pragma once

#include <btBulletCollisionCommon.h>

namespace stv {

// Creates the collision algorithm of a pair of boxes (alone or compound children): Bullet's box-box
// detector for two solid boxes; for a pair with a trigger, a separating-axis test that reports one
// point while they overlap. A trigger only needs to know that it is touched, and the detector's full
// manifold (faces clipped against each other) cost a tenth of a frame for a car inside a region.
btCollisionAlgorithmCreateFunc& box_pair_algorithms();

}  // namespace stv
