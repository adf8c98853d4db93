#include "platform/ui/pointer.hpp"

#include "platform/engine/engine.hpp"
#include "platform/ui/button.hpp"

namespace stv {

namespace {

// Calls fn on each component of o that is live now and still live when its turn comes.
template <class F>
void each_live(Engine& engine, SceneObject& o, F fn) {
  std::vector<SlotId> ids;
  for (const auto& c : o.components())
    if (c->is_active_and_enabled()) ids.push_back(c->slot_id());
  for (SlotId id : ids)
    if (Component* c = engine.resolve_component(id); c && c->is_active_and_enabled()) fn(*c);
}

}  // namespace

Pointer::Pointer(Engine& engine)
    : engine_(engine), system_id_(engine.add_system(Phase::Input, [this] { deliver(); })) {}

Pointer::~Pointer() {
  engine_.remove_system(system_id_);
}

void Pointer::tap(SceneObject& object) {
  queue_.push_back({Ref<SceneObject>(object), object.path(), Kind::Tap});
}
void Pointer::press(SceneObject& object) {
  queue_.push_back({Ref<SceneObject>(object), object.path(), Kind::Press});
}
void Pointer::release(SceneObject& object) {
  queue_.push_back({Ref<SceneObject>(object), object.path(), Kind::Release});
}

ClickRefusal Pointer::click_refusal(const SceneObject& object) {
  const Button* b = object.get_component<Button>();
  return b ? b->click_refusal() : ClickRefusal::NoButton;
}

void Pointer::deliver() {
  auto batch = std::move(queue_);  // what handlers queue now arrives next frame
  queue_.clear();
  const PointerEvent ev;
  for (const Pending& p : batch) {
    SceneObject* o = p.target.get();
    if (!o) {
      if (p.kind == Kind::Tap) clicks_.push_back({p.path, engine_.time().frame_count, ClickRefusal::Gone});
      continue;
    }
    switch (p.kind) {
      case Kind::Tap:
        deliver_tap(*o, p.path);
        break;
      case Kind::Press:
        each_live(engine_, *o, [&](Component& c) { c.on_pointer_down(ev); });
        break;
      case Kind::Release:
        each_live(engine_, *o, [&](Component& c) { c.on_pointer_up(ev); });
        break;
    }
  }
}

void Pointer::deliver_tap(SceneObject& o, const std::string& path) {
  const PointerEvent ev;
  each_live(engine_, o, [&](Component& c) { c.on_pointer_down(ev); });
  each_live(engine_, o, [&](Component& c) { c.on_pointer_up(ev); });
  each_live(engine_, o, [&](Component& c) { c.on_pointer_click(ev); });
  const ClickRefusal refusal = click_refusal(o);
  clicks_.push_back({path, engine_.time().frame_count, refusal});
  if (refusal != ClickRefusal::None) return;
  o.get_component<Button>()->on_click.invoke();
}

}  // namespace stv
