/*
 * Looks up script names among the objects of the loaded scenes. match_objects gathers whatever
 * fits and may return nothing, resolve_object insists on exactly one, and resolve_component adds
 * the component type on top. Failures go through cannot_run, which does not return, and the
 * costlier search for candidates and similar spellings runs only then. Objects waiting for
 * destruction are left out of the matches. A type name finds active objects only, while a plain
 * name or a path finds inactive ones too.
 */
#include "scenario/names.hpp"

#include <algorithm>

#include "platform/engine/echo.hpp"
#include "platform/engine/registry.hpp"
#include "scenario/player_object.hpp"
#include "scenario/script_failure.hpp"
#include "scenario/spelling.hpp"

namespace scenario {

namespace {

// Keeps messages short: of eight objects, the first six paths are written, followed by "...".
std::string list_paths(const std::vector<stv::SceneObject*>& objects, size_t limit = 6) {
  std::string out;
  for (size_t i = 0; i < objects.size() && i < limit; ++i) out += (i ? ", " : "") + objects[i]->path();
  if (objects.size() > limit) out += ", ...";
  return out;
}

// An object marked for destruction can still stand in the hierarchy, so it is filtered out here
// rather than by each caller.
std::vector<stv::SceneObject*> live_objects(stv::Engine& engine) {
  std::vector<stv::SceneObject*> out;
  for (stv::SceneObject* o : engine.objects_in_hierarchy_order())
    if (!o->destroy_pending()) out.push_back(o);
  return out;
}

// The objects at the path. With `unique_prefix`, also the deepest object that is the only match of a
// proper prefix of the path (for the message about where a path stops); one walk, linear in the path.
std::vector<stv::SceneObject*> by_path(stv::Engine& engine, const std::vector<std::string>& path,
                                       stv::SceneObject** unique_prefix = nullptr,
                                       size_t* prefix_length = nullptr) {
  // Holds every object that matches the path up to the present step. Names need not be unique
  // among siblings, so with two roots "A" the children of both are searched for the next name. The
  // path must have at least one name.
  std::vector<stv::SceneObject*> level;
  for (stv::SceneObject* r : engine.roots())
    if (!r->destroy_pending() && r->name() == path[0]) level.push_back(r);
  for (size_t i = 1; i < path.size() && !level.empty(); ++i) {
    // A deeper single match overwrites a shallower one. Both outputs are written together and stay
    // untouched if no step had a single match, so a caller that starts with null can tell. The
    // loop ends before the whole path would count as its own prefix.
    if (unique_prefix && level.size() == 1) {
      *unique_prefix = level[0];
      *prefix_length = i;
    }
    std::vector<stv::SceneObject*> next;
    for (stv::SceneObject* o : level)
      for (stv::SceneObject* c : o->children())
        if (!c->destroy_pending() && c->name() == path[i]) next.push_back(c);
    level = std::move(next);
  }
  return level;
}

// Objects with a component of `type` whose object is active in the hierarchy, in hierarchy order.
std::vector<stv::SceneObject*> carriers(stv::Engine& engine, const stv::TypeInfo& type, bool active) {
  // An object is listed once however many matching components it has. Passing false for `active`
  // gathers the inactive carriers, which the failure messages mention as a hint.
  std::vector<stv::SceneObject*> out;
  for (stv::SceneObject* o : live_objects(engine))
    if (o->active_in_hierarchy() == active && !components_of(*o, type).empty()) out.push_back(o);
  return out;
}

[[noreturn]] void unknown_object(stv::Engine& engine, const ObjectName& name) {
  if (name.path.size() > 1) {
    // Say how far the path got.
    stv::SceneObject* last = nullptr;
    size_t n = 0;
    by_path(engine, name.path, &last, &n);
    if (last) {
      std::string list;
      const auto& children = last->children();
      for (size_t i = 0; i < children.size() && i < 8; ++i) list += (i ? ", " : "") + children[i]->name();
      cannot_run("no object at the path " + stv::quoted(name.text) + ": " + last->path() + " has no child " +
                 stv::quoted(name.path[n]) +
                 (list.empty() ? " (it has no children)" : " (its children: " + list + ")"));
    }
    std::vector<std::string> roots;
    for (stv::SceneObject* r : engine.roots()) roots.push_back(r->name());
    std::vector<std::string> close = similar_names(name.path[0], roots);
    cannot_run("no object at the path " + stv::quoted(name.text) + ": no root object is named " +
               stv::quoted(name.path[0]) + (close.empty() ? "" : " (similar roots: " + close[0] + ")"));
  }
  // A lone name may stand at any depth, so the similar names are sought among all live objects,
  // not just the roots.
  std::vector<std::string> names;
  for (stv::SceneObject* o : live_objects(engine)) names.push_back(o->name());
  std::vector<std::string> close = similar_names(name.path[0], names);
  std::string similar;
  for (const std::string& c : close) {
    // Shows the path of the first object with that name, which tells the reader where it is; the
    // bare name serves if the lookup finds none.
    std::vector<stv::SceneObject*> with = engine.find_all(c);
    similar += (similar.empty() ? "" : ", ") + (with.empty() ? c : with[0]->path());
  }
  cannot_run("no object named " + stv::quoted(name.text) + " in the loaded scenes" +
             (similar.empty() ? "" : " (similar: " + similar + ")"));
}

}  // namespace

// A component may have no registered type; the placeholder lets it still appear in a list of
// components.
std::string type_name(const stv::Component& component) {
  return component.type() ? component.type()->name : std::string("(unregistered component)");
}

// Components without a registered type are passed over, as there is nothing to compare.
std::vector<stv::Component*> components_of(const stv::SceneObject& object, const stv::TypeInfo& type) {
  std::vector<stv::Component*> out;
  for (stv::Component* c : object.get_components<stv::Component>())
    if (c->type() && c->type()->is_a(type)) out.push_back(c);
  return out;
}

// Either returns a registered type or fails the line, so callers use the result without a check.
const stv::TypeInfo& resolve_type(const std::string& name) {
  if (const stv::TypeInfo* t = stv::registry().find(name)) return *t;
  std::vector<std::string> close = similar_names(name, stv::registry().names(), 1);
  cannot_run("unknown type " + stv::quoted(name) +
             (close.empty() ? "" : " (did you mean " + stv::quoted(close[0]) + "?)"));
}

// Finding no object gives an empty list, not a failure, so a caller can treat absence as an
// answer.
std::vector<stv::SceneObject*> match_objects(stv::Engine& engine, const ObjectName& name) {
  switch (name.kind) {
    case ObjectName::Kind::Player: {
      std::vector<stv::SceneObject*> out;
      if (stv::SceneObject* o = player_object(engine)) out.push_back(o);
      return out;
    }
    case ObjectName::Kind::Type: {
      std::vector<stv::SceneObject*> all = carriers(engine, resolve_type(name.type), true);
      if (!name.index) return all;
      // Indices count from 0 in hierarchy order: with three carriers, 2 gives the last and 3 gives
      // an empty list.
      if (*name.index >= static_cast<int>(all.size())) return {};
      return {all[*name.index]};
    }
    case ObjectName::Kind::Path:
      break;
  }
  // Two or more names are followed from a root down; a single name is looked up through the whole
  // scene.
  if (name.path.size() > 1) return by_path(engine, name.path);
  std::vector<stv::SceneObject*> out;
  for (stv::SceneObject* o : engine.find_all(name.path[0]))
    if (!o->destroy_pending()) out.push_back(o);
  return out;
}

// Past the first check there are either no matches or several, and what follows only chooses the
// message. The cases need no break after cannot_run, since it does not return.
stv::SceneObject& resolve_object(stv::Engine& engine, const ObjectName& name) {
  std::vector<stv::SceneObject*> found = match_objects(engine, name);
  if (found.size() == 1) return *found[0];
  switch (name.kind) {
    case ObjectName::Kind::Player:
      cannot_run("@player: there is no active player vehicle");
    case ObjectName::Kind::Type: {
      const stv::TypeInfo& type = resolve_type(name.type);
      std::vector<stv::SceneObject*> live = carriers(engine, type, true);
      // An index yields at most one object, so coming here with live carriers means it was past
      // the end: [3] with two carriers reports "only 2 objects". Without any carriers the next
      // check reports instead.
      if (name.index && !live.empty())
        cannot_run(name.text + ": only " + std::to_string(live.size()) + " object" +
                   (live.size() == 1 ? "" : "s") + " carry a live " + type.name + " (" + list_paths(live) +
                   ")");
      if (found.empty()) {
        std::vector<stv::SceneObject*> inactive = carriers(engine, type, false);
        cannot_run(name.text + ": no active object carries a " + type.name +
                   (inactive.empty() ? "" : " (inactive: " + list_paths(inactive) + ")"));
      }
      // Only a type name without an index gets this far, with two or more carriers.
      cannot_run(name.text + ": " + std::to_string(found.size()) + " objects carry a live " + type.name +
                 " (" + list_paths(found) + "); use " + name.text + "[N] or a name");
    }
    case ObjectName::Kind::Path:
      break;
  }
  if (found.empty()) unknown_object(engine, name);
  cannot_run(std::to_string(found.size()) + " objects match " + stv::quoted(name.text) + ": " +
             list_paths(found) + "; give a path from the root");
}

// The type is resolved first, so a misspelt type is reported before any trouble with the object.
// With an object named, only that object is searched and it may be inactive; without one, there
// must be a single such component on all the active objects together.
stv::Component& resolve_component(stv::Engine& engine, const TargetName& target) {
  const stv::TypeInfo& type = resolve_type(target.type);
  if (target.object) {
    stv::SceneObject& o = resolve_object(engine, *target.object);
    std::vector<stv::Component*> found = components_of(o, type);
    if (found.size() == 1) return *found[0];
    if (found.size() > 1)
      cannot_run(o.path() + " has " + std::to_string(found.size()) + " " + type.name + " components");
    std::string list;
    for (stv::Component* c : o.get_components<stv::Component>())
      list += (list.empty() ? "" : ", ") + type_name(*c);
    cannot_run(o.path() + " has no " + type.name +
               (list.empty() ? " (it has no components)" : " (its components: " + list + ")"));
  }
  // The two lists grow in step, one entry per component. An object with two matching components
  // therefore counts as two and its path is listed twice.
  std::vector<stv::Component*> found;
  std::vector<stv::SceneObject*> where;
  for (stv::SceneObject* o : carriers(engine, type, true))
    for (stv::Component* c : components_of(*o, type)) {
      found.push_back(c);
      where.push_back(o);
    }
  if (found.size() == 1) return *found[0];
  if (found.empty()) {
    // Carriers on inactive objects do not count as a match, but listing them shows that naming the
    // object would reach them.
    std::vector<stv::SceneObject*> inactive = carriers(engine, type, false);
    cannot_run("no live " + type.name + " in the loaded scenes" +
               (inactive.empty() ? ""
                                 : " (on inactive objects: " + list_paths(inactive) +
                                       "; name one as OBJECT:" + type.name + ")"));
  }
  cannot_run(std::to_string(found.size()) + " live " + type.name + " components (" + list_paths(where) +
             "); name one as OBJECT:" + type.name);
}

// Serves the require_component template, keeping the message text out of the header. With type
// "RigidBody" and what "speed" it ends "has no RigidBody, so it has no speed".
[[noreturn]] void cannot_run_for(const stv::SceneObject& object, const char* type, const char* what) {
  cannot_run(object.path() + " has no " + type + ", so it has no " + what);
}

}  // namespace scenario
