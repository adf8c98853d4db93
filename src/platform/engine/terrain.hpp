// The detail settings of a terrain: how coarse its heightmap is drawn and how far its trees and foliage
// reach.
#pragma once

#include "platform/engine/component.hpp"

namespace stv {

class Terrain : public Component {
 public:
  float heightmap_pixel_error = 5;  // the level-of-detail tolerance; higher is coarser
  int tree_distance = 5000;
  int tree_billboard_distance = 50;
  bool draw_trees_and_foliage = true;
  bool draw_instanced = true;

  static void describe(TypeBuilder<Terrain>& t) {
    t.field("heightmap_pixel_error", &Terrain::heightmap_pixel_error)
        .field("tree_distance", &Terrain::tree_distance)
        .field("tree_billboard_distance", &Terrain::tree_billboard_distance)
        .field("draw_trees_and_foliage", &Terrain::draw_trees_and_foliage)
        .field("draw_instanced", &Terrain::draw_instanced);
  }
};

}  // namespace stv
