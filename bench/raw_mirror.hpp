// The baseline of the physics-heavy benchmarks: a bare Bullet world holding copies of every collision
// object of an engine's physics world as it stands (shapes, poses, masses, filters, velocities, raycast
// vehicles with their wheels and current drive), stepped with nothing of the engine around it. Its wheel
// rays find the nearest hit that is neither the car itself nor a trigger, as the engine's do.
//
// With Algorithms::Stock the mirror uses Bullet's own ray test and box-box detector throughout; with
// Algorithms::Engine it uses the two the engine replaced them with (boxes cut by their slabs, wheel
// candidates gathered once per vehicle, and the separating-axis test for trigger pairs), so a ratio
// against it shows only what the engine costs around the same algorithms.
#pragma once

#include <memory>

namespace stv {
class Engine;
}

namespace bench {

enum class Algorithms { Stock, Engine };

class RawMirror {
 public:
  // Copies the engine's physics world; the engine is not needed afterwards.
  RawMirror(stv::Engine& engine, Algorithms algorithms);
  ~RawMirror();
  RawMirror(const RawMirror&) = delete;
  RawMirror& operator=(const RawMirror&) = delete;

  // Drag as the engine applies it, then one Bullet step of `dt`, each vehicle keeping its drive.
  void step(float dt);
  // Records the drive the engine's vehicles have now as one frame of a recording (the engine's world
  // must be the one copied); frame() replays the recording in a loop, so the raw vehicles get the same
  // inputs as the engine's AI and players gave theirs.
  void record_frame(stv::Engine& engine);
  int recorded_frames() const;
  // One frame of `frame_dt`: the next recorded drive, then as many steps of `step_dt` as the engine's
  // fixed-step accumulator would run.
  void frame(float frame_dt, float step_dt);

  int vehicles() const;
  int wheels() const;
  int wheels_in_contact() const;
  // Mean speed of the vehicles, m/s.
  float mean_vehicle_speed() const;
  int bodies() const;
  int objects() const;

 private:
  struct World;
  std::unique_ptr<World> world_;
};

}  // namespace bench
