/*
 * Draws a debug window over the running game with ImGui and lets its user change the world. take()
 * sees an event first and tells the caller whether the overlay used it; draw() builds one ImGui
 * frame with the world state, the object tree and the selected object. Widgets edit local copies
 * of values read in that frame, and a change goes to the hook set for it or else straight to the
 * engine. The selection and the last refusal carry over between frames.
 */
#include "platform/desktop/debug_overlay.hpp"

#include <SDL.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>
#include <imgui_stdlib.h>

#include <optional>
#include <string>

#include "platform/engine/component.hpp"
#include "platform/engine/engine.hpp"
#include "platform/engine/field_edit.hpp"
#include "platform/engine/scene_object.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/sim/clock.hpp"
#include "platform/sim/network.hpp"

namespace stv {
namespace {

// ImGui needs labels unique within a window; the slot keeps two objects of one name apart.
std::string label(const std::string& text, SlotId id) {
  // ImGui shows the part before "##" but derives the ID from the whole string: "Crate" in slot 12,
  // generation 3, becomes "Crate##12.3".
  return text + "##" + std::to_string(id.slot) + "." + std::to_string(id.generation);
}

// One field's widget; the edited value when it changed this frame.
std::optional<Value> edit(const FieldRow& row) {
  // `kind` must match the alternative held in `value`, since std::get throws on a mismatch.
  const char* name = row.name.c_str();
  if (!row.writable) {
    ImGui::TextDisabled("%s: %s", name, to_display(row.value).c_str());
    return std::nullopt;
  }
  switch (row.kind) {
    case ValueKind::Bool: {
      bool v = std::get<bool>(row.value);
      if (ImGui::Checkbox(name, &v)) return Value(v);
      break;
    }
    case ValueKind::Int: {
      int v = std::get<int>(row.value);
      // A typed number counts only on Enter, so half-typed values are not written. The drag
      // widgets below report every frame in which the value moves.
      if (ImGui::InputInt(name, &v, 1, 10, ImGuiInputTextFlags_EnterReturnsTrue)) return Value(v);
      break;
    }
    case ValueKind::Float: {
      float v = std::get<float>(row.value);
      if (ImGui::DragFloat(name, &v, 0.05f)) return Value(v);
      break;
    }
    case ValueKind::String: {
      std::string v = std::get<std::string>(row.value);
      if (ImGui::InputText(name, &v, ImGuiInputTextFlags_EnterReturnsTrue)) return Value(v);
      break;
    }
    case ValueKind::Vec3: {
      Vec3 v = std::get<Vec3>(row.value);
      // ImGui treats &v.x as an array of three floats, so this relies on x, y and z lying side by
      // side.
      if (ImGui::DragFloat3(name, &v.x, 0.05f)) return Value(v);
      break;
    }
    case ValueKind::None:
      break;
  }
  return std::nullopt;
}

}  // namespace

DebugOverlay::DebugOverlay(Hooks hooks) : hooks_(std::move(hooks)) {
  IMGUI_CHECKVERSION();
  ImGui::CreateContext();
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;  // no layout file left in the working folder
  ImGui::StyleColorsDark();
  // Window and OpenGL context are whatever SDL has current, so both must exist before the overlay
  // is constructed.
  ImGui_ImplSDL2_InitForOpenGL(SDL_GL_GetCurrentWindow(), SDL_GL_GetCurrentContext());
  ImGui_ImplOpenGL3_Init("#version 330 core");
}

DebugOverlay::~DebugOverlay() {
  // The backends keep their state in the ImGui context, so they shut down before it is destroyed.
  ImGui_ImplOpenGL3_Shutdown();
  ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
}

bool DebugOverlay::take(const SDL_Event& event) {
  const bool key = event.type == SDL_KEYDOWN || event.type == SDL_KEYUP;
  if (key && event.key.keysym.sym == SDLK_F1) {
    // Repeats and the release are used up without toggling, so holding F1 switches once and the
    // game is not given the key.
    if (event.type == SDL_KEYDOWN && !event.key.repeat) shown_ = !shown_;
    return true;
  }
  if (!shown_) return false;
  ImGui_ImplSDL2_ProcessEvent(&event);
  const ImGuiIO& io = ImGui::GetIO();
  switch (event.type) {
    case SDL_MOUSEMOTION:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_MOUSEWHEEL:
      return io.WantCaptureMouse;
    case SDL_KEYDOWN:
      return io.WantCaptureKeyboard;  // a key let go always reaches the game, so none stays held there
    case SDL_TEXTINPUT:
      return io.WantTextInput;
    default:
      return false;
  }
}

void DebugOverlay::draw(Engine& engine) {
  if (!shown_) return;
  ImGui_ImplOpenGL3_NewFrame();
  ImGui_ImplSDL2_NewFrame();
  ImGui::NewFrame();
  ImGui::SetNextWindowPos({10, 10}, ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowSize({420, 560}, ImGuiCond_FirstUseEver);
  if (ImGui::Begin("Debug (F1)")) draw_world(engine);
  // End() is due even when Begin() returns false for a collapsed window; EndChild() below follows
  // the same rule.
  ImGui::End();
  ImGui::Render();
  ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
}

void DebugOverlay::draw_world(Engine& engine) {
  const std::string& scene = engine.scenes().active_scene_name();
  ImGui::Text("Scene %s, frame %ld", scene.empty() ? "(none)" : scene.c_str(), engine.time().frame_count);
  bool online = engine.service<Network>().reachable();
  if (ImGui::Checkbox("Network online", &online)) {
    if (hooks_.set_network)
      hooks_.set_network(online);
    else
      engine.service<SimulatedNetwork>().set_reachable(online);
  }
  const DateTime now = engine.service<Clock>().now();
  ImGui::Text("Clock %s", now.to_string().c_str());
  struct Move {
    const char* label;
    double seconds;
  };
  for (const Move& m : {Move{"+1 min", 60}, Move{"+1 hour", 3600}, Move{"+1 day", 86400}}) {
    ImGui::SameLine();
    if (!ImGui::SmallButton(m.label)) continue;
    if (hooks_.set_clock)
      hooks_.set_clock(now.plus_seconds(m.seconds));
    else
      engine.service<SimulatedClock>().set(now.plus_seconds(m.seconds));
  }
  ImGui::Separator();
  // The tree walk changes only the selection. Edits to the selected object come after it, so the
  // lists being walked are not altered by them.
  if (ImGui::BeginChild("objects", {0, ImGui::GetContentRegionAvail().y * 0.45f}, true))
    for (SceneObject* root : engine.roots()) draw_tree(*root);
  ImGui::EndChild();
  if (SceneObject* o = selected_.get()) draw_selected(*o);
}

void DebugOverlay::draw_tree(SceneObject& object) {
  ImGuiTreeNodeFlags flags = ImGuiTreeNodeFlags_OpenOnArrow | ImGuiTreeNodeFlags_SpanAvailWidth;
  if (object.children().empty()) flags |= ImGuiTreeNodeFlags_Leaf;
  if (selected_.get() == &object) flags |= ImGuiTreeNodeFlags_Selected;
  if (!object.active_in_hierarchy())
    ImGui::PushStyleColor(ImGuiCol_Text, ImGui::GetStyleColorVec4(ImGuiCol_TextDisabled));
  // An open node must be matched by TreePop() and a closed one must not; a leaf counts as open.
  const bool open = ImGui::TreeNodeEx(label(object.name(), object.slot_id()).c_str(), flags);
  if (!object.active_in_hierarchy()) ImGui::PopStyleColor();
  // Asks about the last item drawn, so it has to stand before the children. A click on the arrow
  // opens the node without selecting it.
  if (ImGui::IsItemClicked() && !ImGui::IsItemToggledOpen()) {
    selected_ = object;
    refused_.clear();
  }
  if (!open) return;
  for (SceneObject* child : object.children()) draw_tree(*child);
  ImGui::TreePop();
}

void DebugOverlay::draw_selected(SceneObject& object) {
  // Printed unformatted, so a % in an object's name is shown as it is.
  ImGui::TextUnformatted(object.path().c_str());
  bool active = object.active_self();
  if (ImGui::Checkbox("active", &active)) {
    if (hooks_.set_active)
      hooks_.set_active(object, active);
    else
      object.set_active(active);
  }
  Vec3 position = object.transform().position();
  float yaw = object.transform().euler_angles().y;
  // Kept in its own statement: inside the || below, a dragged position would skip the heading
  // widget for that frame.
  const bool moved = ImGui::DragFloat3("position", &position.x, 0.05f);
  if (ImGui::DragFloat("heading", &yaw, 0.5f) || moved) {
    if (hooks_.place)
      hooks_.place(object, position, yaw);
    else if (!object.engine().service<PhysicsWorld>().teleport(object, position, Quat::euler(0, yaw, 0)))
      object.transform().set_position_and_rotation(position, Quat::euler(0, yaw, 0));
  }
  // Drawn before the fields are checked, so a refusal shows from the next frame on.
  if (!refused_.empty()) ImGui::TextColored({1, 0.4f, 0.4f, 1}, "%s", refused_.c_str());
  for (const ComponentRows& rows : inspect(object)) {
    Component* c = rows.component.get();
    if (!c) continue;
    const std::string type = rows.type.empty() ? "(unregistered component)" : rows.type;
    if (!ImGui::CollapsingHeader(label(type, c->slot_id()).c_str(), ImGuiTreeNodeFlags_DefaultOpen)) continue;
    // Components share labels such as "enabled", so the slot number keeps their IDs apart. The
    // `continue`s in the field loop skip one field only, so PopID() is still reached.
    ImGui::PushID(static_cast<int>(c->slot_id().slot));
    bool enabled = c->enabled();
    if (ImGui::Checkbox("enabled", &enabled)) c->set_enabled(enabled);
    for (const FieldRow& row : rows.fields) {
      std::optional<Value> v = edit(row);
      if (!v) continue;
      // An empty answer means the write is accepted, and it also clears an earlier refusal.
      refused_ = check_field_write(*c, row.name, *v);
      if (!refused_.empty()) continue;
      if (hooks_.set_field)
        hooks_.set_field(*c, row.name, *v);
      else
        write_field(*c, row.name, *v);
    }
    ImGui::PopID();
  }
}

}  // namespace stv
