// The registered scenes and the switches between them; each engine has one (Engine::scenes()).
// A load asked for during a frame switches at the end of it, one asked for between frames at once.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace stv {

class Engine;

// Scene index of the objects that survive scene loads.
constexpr int kPersistentScene = -1;

struct SceneDef {
  std::string name;
  int build_index = 0;
  std::function<void(Engine&)> build;
};

// A background scene load. Progress rises to 0.9 and holds there until activation is allowed; the
// scene switches at the end of the frame in which it is allowed and ready.
class SceneLoad {
 public:
  float progress() const { return progress_; }
  bool is_done() const { return done_; }
  bool failed() const { return failed_; }
  bool allow_activation = true;
  const std::string& scene_name() const { return name_; }

 private:
  friend class SceneList;
  std::string name_;
  double elapsed_ = 0;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
};

class SceneList {
 public:
  explicit SceneList(Engine& engine) : engine_(engine) {}
  SceneList(const SceneList&) = delete;
  SceneList& operator=(const SceneList&) = delete;

  // A scene of the same name is replaced.
  void register_scene(SceneDef def);
  const SceneDef* scene_def(std::string_view name) const;
  const SceneDef* scene_def(int build_index) const;
  // Replaces the active scene at the end of the frame (at once between frames). False, with an error
  // line, for an unknown scene.
  bool load_scene(std::string_view name);
  bool load_scene(int build_index);
  std::shared_ptr<SceneLoad> load_scene_async(std::string_view name);
  const std::string& active_scene_name() const { return active_scene_name_; }
  int active_scene_build_index() const;
  // Real seconds a background load needs to reach 0.9.
  void set_scene_load_time(double seconds) { scene_load_time_ = seconds; }
  const std::vector<std::string>& scene_history() const { return scene_history_; }
  size_t pending_scene_loads() const { return scene_loads_.size(); }

 private:
  friend class Engine;
  // At the end of each frame: background loads advance, and a load that is due switches.
  void advance(float dt_real);
  void switch_scene(const SceneDef& def);

  Engine& engine_;
  std::vector<SceneDef> scene_defs_;
  std::string active_scene_name_;
  std::optional<std::string> pending_scene_;  // by name: register_scene may move the definitions
  std::vector<std::shared_ptr<SceneLoad>> scene_loads_;
  double scene_load_time_ = 0.5;
  std::vector<std::string> scene_history_;
};

}  // namespace stv
