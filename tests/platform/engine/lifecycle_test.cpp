/*
 * Checks when components hear their hooks and when objects, handles and scenes come and go.
 * Recorder components write lines such as "a.awake" to a shared journal, and the tests compare
 * what has gathered there with the exact order expected. Taking the journal also empties it, so a
 * take whose result is dropped marks the point from which hooks count. Destruction and scene
 * changes asked for inside a frame are deferred, so those tests look both before and after the
 * point where they take effect.
 */
#include <gtest/gtest.h>

#include "platform/engine/scenes.hpp"
#include "recorder.hpp"

using stv::SceneObject;
using Lines = std::vector<std::string>;

namespace {

// Only the hooks that happen once or on transitions, without the per-frame noise.
Lines transitions(Lines lines) {
  // The ".start" lines stay in, because a start happens once in a component's life and several
  // tests depend on seeing it or missing it.
  std::erase_if(lines, [](const std::string& l) {
    return l.ends_with(".update") || l.ends_with(".fixed") || l.ends_with(".late");
  });
  return lines;
}

class Lifecycle : public EngineTest {};

TEST_F(Lifecycle, CreatedActiveWakesAtOnceAndStartsNextFrame) {
  SceneObject& a = engine.create_object("a");
  recorder(a);
  EXPECT_EQ(journal.take(), (Lines{"a.awake", "a.enable"}));
  // A frame of 0.02 s is long enough for one fixed step, which comes after the start and before
  // the update. The tests that pass 0.0f get no ".fixed" line, since no game time goes by.
  engine.frame(0.02f);
  EXPECT_EQ(journal.take(), (Lines{"a.start", "a.fixed", "a.update", "a.late"}));
}

// A component added to an inactive object doesn't even wake. Activation brings awake and enable at
// once, and the start still waits for the next frame.
TEST_F(Lifecycle, ComponentOnInactiveObjectWaitsForActivation) {
  SceneObject& a = engine.create_object("a");
  a.set_active(false);
  recorder(a);
  frames(3);
  EXPECT_TRUE(journal.take().empty());
  a.set_active(true);
  EXPECT_EQ(journal.take(), (Lines{"a.awake", "a.enable"}));
  engine.frame(0.0f);
  EXPECT_EQ(journal.take(), (Lines{"a.start", "a.update", "a.late"}));
}

// An object is active in the hierarchy only if it and its ancestors are active. Switching the
// parent leaves the children's own flags alone, so "c" comes back with it while "h", inactive by
// its own flag, never wakes and writes no line.
TEST_F(Lifecycle, DeactivatingParentDisablesActiveChildrenAndReactivationSkipsAwakeAndStart) {
  SceneObject& parent = engine.create_object("p");
  SceneObject& child = engine.create_object("c", &parent);
  SceneObject& hidden = engine.create_object("h", &parent);
  hidden.set_active(false);
  recorder(parent);
  recorder(child);
  recorder(hidden);
  engine.frame(0.0f);
  journal.take();

  parent.set_active(false);
  EXPECT_EQ(journal.take(), (Lines{"p.disable", "c.disable"}));
  EXPECT_TRUE(child.active_self());
  EXPECT_FALSE(child.active_in_hierarchy());
  frames(2);
  EXPECT_TRUE(journal.take().empty());

  parent.set_active(true);
  EXPECT_EQ(journal.take(), (Lines{"p.enable", "c.enable"}));
  EXPECT_FALSE(hidden.active_in_hierarchy());
  engine.frame(0.0f);
  // A phase goes through all objects before the next one begins, so both updates come before
  // either late update. No start appears, as both had started before.
  EXPECT_EQ(journal.take(), (Lines{"p.update", "c.update", "p.late", "c.late"}));
}

TEST_F(Lifecycle, DisablingComponentStopsFrameHooksOnly) {
  SceneObject& a = engine.create_object("a");
  Recorder& r = recorder(a);
  engine.frame(0.0f);
  journal.take();
  r.set_enabled(false);
  EXPECT_EQ(journal.take(), (Lines{"a.disable"}));
  engine.frame(0.0f);
  EXPECT_TRUE(journal.take().empty());
  r.set_enabled(true);
  engine.frame(0.0f);
  EXPECT_EQ(journal.take(), (Lines{"a.enable", "a.update", "a.late"}));
}

// A start that was held back is not lost: it runs in the first frame in which the component is
// enabled. The take after the two frames drops the awake, enable and disable lines.
TEST_F(Lifecycle, ComponentDisabledBeforeFirstFrameStartsWhenFirstEnabled) {
  SceneObject& a = engine.create_object("a");
  Recorder& r = recorder(a);
  r.set_enabled(false);
  frames(2);
  journal.take();
  r.set_enabled(true);
  engine.frame(0.0f);
  EXPECT_EQ(transitions(journal.take()), (Lines{"a.enable", "a.start"}));
}

// Destroy only marks the object; flush_destroyed carries it out. Until then handles still resolve
// and no hook runs. Children go before their parent, and handles to the objects and to their
// components then read empty.
TEST_F(Lifecycle, DestroyIsDeferredAndRunsChildrenFirst) {
  SceneObject& parent = engine.create_object("p");
  SceneObject& child = engine.create_object("c", &parent);
  recorder(parent);
  recorder(child);
  engine.frame(0.0f);
  journal.take();
  stv::Ref<SceneObject> parent_ref(parent), child_ref(child);
  stv::Ref<Recorder> comp_ref(child.get_component<Recorder>());

  engine.destroy(parent);
  EXPECT_TRUE(parent_ref) << "destruction waits for the end of the phase";
  EXPECT_TRUE(journal.take().empty());
  engine.flush_destroyed();
  EXPECT_EQ(journal.take(), (Lines{"c.disable", "c.destroy", "p.disable", "p.destroy"}));
  EXPECT_FALSE(parent_ref);
  EXPECT_FALSE(child_ref);
  EXPECT_FALSE(comp_ref);
  EXPECT_TRUE(engine.roots().empty());
}

TEST_F(Lifecycle, DestroyInsideUpdateTakesEffectAfterThePhase) {
  // Destroys its victim in the middle of the update phase and notes whether the handle still
  // resolves straight afterwards.
  struct Killer : stv::Component {
    stv::Ref<SceneObject> victim;
    bool seen_alive_after_destroy = false;
    void update() override {
      if (SceneObject* v = victim.get()) {
        engine().destroy(*v);
        seen_alive_after_destroy = static_cast<bool>(victim);
      }
    }
  };
  // The killer is made first, so its update runs before the victim's. That order is what shows a
  // doomed object still getting its update.
  SceneObject& k = engine.create_object("k");
  SceneObject& v = engine.create_object("v");
  recorder(v);
  auto& killer = k.add_component<Killer>();
  killer.victim = v;
  journal.take();
  engine.frame(0.0f);
  EXPECT_TRUE(killer.seen_alive_after_destroy);
  EXPECT_FALSE(killer.victim);
  // The victim's own update in that phase still ran (it was in the walk), then it was destroyed.
  EXPECT_EQ(journal.take(), (Lines{"v.start", "v.update", "v.disable", "v.destroy"}));
}

// Hooks come in pairs: disable runs only for a component that is enabled at the time, destroy only
// for one that has woken. "w" was disabled by the deactivation, so just its destroy is left; "n"
// never woke and hears nothing.
TEST_F(Lifecycle, DestroyingInactiveObjectSkipsDisableAndNeverAwokenSkipsDestroy) {
  SceneObject& woke = engine.create_object("w");
  recorder(woke);
  woke.set_active(false);
  SceneObject& never = engine.create_object("n");
  never.set_active(false);
  recorder(never);
  journal.take();
  engine.destroy(woke);
  engine.destroy(never);
  engine.flush_destroyed();
  EXPECT_EQ(journal.take(), (Lines{"w.destroy"}));
}

// The component is destroyed before its first frame, so it gets disable and destroy but never a
// start.
TEST_F(Lifecycle, DestroyingOneComponentKeepsTheObject) {
  SceneObject& a = engine.create_object("a");
  Recorder& r = recorder(a);
  stv::Ref<Recorder> ref(r);
  engine.destroy(r);
  engine.frame(0.0f);
  EXPECT_FALSE(ref);
  EXPECT_EQ(a.get_component<Recorder>(), nullptr);
  EXPECT_EQ(transitions(journal.take()), (Lines{"a.awake", "a.enable", "a.disable", "a.destroy"}));
}

// Between begin_build and end_build waking is held back, so components can be pointed at objects
// made later. Outside a batch, add_component on an active object wakes the component at once,
// before the caller could set target.
TEST_F(Lifecycle, BuildBatchWakesAfterWiring) {
  struct Wired : stv::Component {
    stv::Ref<SceneObject> target;
    bool saw_target_in_awake = false;
    void awake() override { saw_target_in_awake = static_cast<bool>(target); }
  };
  engine.begin_build();
  SceneObject& a = engine.create_object("a");
  auto& w = a.add_component<Wired>();
  SceneObject& b = engine.create_object("b");
  w.target = b;
  engine.end_build();
  EXPECT_TRUE(w.saw_target_in_awake);
}

TEST_F(Lifecycle, ObjectsCreatedDuringUpdateJoinNextFrame) {
  struct Spawner : stv::Component {
    void update() override {
      // The frame count limits this to the first frame; without it each later frame would spawn
      // another object.
      if (engine().time().frame_count == 1) engine().create_object("spawned").add_component<Recorder>();
    }
  };
  engine.create_object("s").add_component<Spawner>();
  engine.frame(0.0f);
  // The new object wakes inside the running frame but gets neither start, update nor late update
  // until the next one.
  EXPECT_EQ(journal.take(), (Lines{"spawned.awake", "spawned.enable"}));
  engine.frame(0.0f);
  EXPECT_EQ(journal.take(), (Lines{"spawned.start", "spawned.update", "spawned.late"}));
}

// Both engines make one object, so a handle that remembered only a position could mistake "y" for
// the lost "x".
TEST_F(Lifecycle, StaleHandleFromAnotherEngineReadsEmpty) {
  stv::Ref<SceneObject> old_ref;
  {
    stv::Engine other;
    old_ref = other.create_object("x");
    EXPECT_TRUE(old_ref);
  }
  stv::Engine fresh;
  fresh.create_object("y");
  EXPECT_FALSE(old_ref);
}

// Two game states side by side (a test's engine and the one a helper makes): each handle finds its own
// engine's target, whichever engine was made last, and a handle that outlived its engine reads empty.
TEST_F(Lifecycle, HandlesResolveInTheEngineThatMadeThem) {
  SceneObject& mine = engine.create_object("mine");
  const stv::Ref<SceneObject> to_mine = mine;
  const stv::Ref<Recorder> to_my_recorder = &recorder(mine);
  stv::Ref<SceneObject> to_theirs;
  {
    stv::Engine other;
    SceneObject& theirs = other.create_object("theirs");
    to_theirs = theirs;
    EXPECT_EQ(to_mine.get(), &mine);
    EXPECT_EQ(to_my_recorder->object().name(), "mine");
    EXPECT_EQ(to_theirs.get(), &theirs);
    // A handle to a derived component converts to one of its base type and still finds the same
    // component.
    const stv::Ref<stv::Component> widened = to_my_recorder;
    EXPECT_EQ(widened.get(), to_my_recorder.get());
  }
  EXPECT_FALSE(to_theirs);
  stv::Engine after;
  after.create_object("in the gone engine's place");
  EXPECT_FALSE(to_theirs);
  EXPECT_EQ(to_mine.get(), &mine);
}

// Searches begin at the object itself and then go one way only: "leaf" finds its own recorder
// through the parent search, while "mid" finds nothing, as the recorder lies below it. Inactive
// objects are passed over unless the caller passes true, which is why "off" shows up only in the
// lists that ask for it.
TEST_F(Lifecycle, LookupsSearchSelfParentsAndChildrenInOrder) {
  SceneObject& root = engine.create_object("root");
  SceneObject& mid = engine.create_object("mid", &root);
  SceneObject& leaf = engine.create_object("leaf", &mid);
  SceneObject& off = engine.create_object("off", &root);
  off.set_active(false);
  Recorder& r_leaf = recorder(leaf);
  Recorder& r_off = recorder(off);
  EXPECT_EQ(root.get_component<Recorder>(), nullptr);
  EXPECT_EQ(root.get_component_in_children<Recorder>(), &r_leaf);
  EXPECT_EQ(leaf.get_component_in_parent<Recorder>(), &r_leaf);
  EXPECT_EQ(mid.get_component_in_parent<Recorder>(), nullptr);
  std::vector<Recorder*> all;
  root.get_components_in_children<Recorder>(all, true);
  EXPECT_EQ(all, (std::vector<Recorder*>{&r_leaf, &r_off}));
  EXPECT_EQ(engine.find_object_of_type<Recorder>(), &r_leaf);
  EXPECT_EQ(engine.find_objects_of_type<Recorder>(true).size(), 2u);
  EXPECT_EQ(engine.find("off"), nullptr) << "find sees active objects only";
  EXPECT_EQ(engine.find_all("off").size(), 1u);
  EXPECT_EQ(leaf.path(), "root/mid/leaf");
}

// Moving an object under an inactive parent counts as a deactivation, and moving it out to the
// root as an activation, though its own flag never changes.
TEST_F(Lifecycle, ReparentingUnderInactiveParentDisables) {
  SceneObject& off = engine.create_object("off");
  off.set_active(false);
  SceneObject& a = engine.create_object("a");
  recorder(a);
  journal.take();
  a.set_parent(&off);
  EXPECT_FALSE(a.active_in_hierarchy());
  EXPECT_EQ(journal.take(), (Lines{"a.disable"}));
  a.set_parent(nullptr);
  EXPECT_EQ(journal.take(), (Lines{"a.enable"}));
}

// Outside a frame a load switches at once, by name or by index. An object marked to survive takes
// its children along. An unknown name returns false, is logged once and leaves the current scene
// in place.
TEST_F(Lifecycle, SceneChangeKeepsOnlySurvivors) {
  engine.scenes().register_scene({"One", 0, [](stv::Engine& e) { e.create_object("one"); }});
  engine.scenes().register_scene({"Two", 1, [](stv::Engine& e) { e.create_object("two"); }});
  EXPECT_TRUE(engine.scenes().load_scene("One"));
  SceneObject& keep = engine.create_object("keep");
  engine.create_object("keep-child", &keep);
  engine.dont_destroy_on_load(keep);
  EXPECT_TRUE(engine.scenes().load_scene(1));
  EXPECT_EQ(engine.scenes().active_scene_name(), "Two");
  EXPECT_TRUE(engine.find("keep-child"));
  EXPECT_TRUE(engine.find("two"));
  EXPECT_FALSE(engine.find("one"));

  EXPECT_FALSE(engine.scenes().load_scene("Nowhere"));
  EXPECT_EQ(engine.scenes().active_scene_name(), "Two");
  EXPECT_EQ(engine.log().count("Nowhere"), 1);
}

TEST_F(Lifecycle, SceneLoadRequestedInFrameSwitchesAtItsEnd) {
  engine.scenes().register_scene({"A", 0, [](stv::Engine& e) { e.create_object("a"); }});
  engine.scenes().register_scene({"B", 1, [](stv::Engine& e) { e.create_object("b"); }});
  engine.scenes().load_scene("A");
  struct Loader : stv::Component {
    // Points to a variable of the test, because the loader is destroyed by the switch and could
    // not be asked afterwards.
    bool* still_in_a_at_late_update = nullptr;
    void update() override { engine().scenes().load_scene("B"); }
    void late_update() override { *still_in_a_at_late_update = engine().scenes().active_scene_name() == "A"; }
  };
  bool seen = false;
  engine.create_object("loader").add_component<Loader>().still_in_a_at_late_update = &seen;
  engine.frame(0.0f);
  EXPECT_TRUE(seen);
  EXPECT_EQ(engine.scenes().active_scene_name(), "B");
  EXPECT_FALSE(engine.find("loader"));
}

// The request names the scene; scenes registered after it (which move the definitions) and a new
// definition of the same name are what the switch finds.
TEST_F(Lifecycle, SceneRequestedInFrameSurvivesLaterRegistrations) {
  engine.scenes().register_scene({"A", 0, [](stv::Engine& e) { e.create_object("a"); }});
  engine.scenes().register_scene({"B", 1, [](stv::Engine& e) { e.create_object("b"); }});
  engine.scenes().load_scene("A");
  struct Loader : stv::Component {
    // The request for "B" is made first and everything after it changes the registered scenes, so
    // the switch at the end of the frame must look the name up again. Registering "B" a second
    // time replaces its builder.
    void update() override {
      engine().scenes().load_scene("B");
      for (int i = 0; i < 64; ++i)
        engine().scenes().register_scene({"Extra" + std::to_string(i), 10 + i, nullptr});
      engine().scenes().register_scene({"B", 1, [](stv::Engine& e) { e.create_object("b, built anew"); }});
    }
  };
  engine.create_object("loader").add_component<Loader>();
  engine.frame(0.0f);
  EXPECT_EQ(engine.scenes().active_scene_name(), "B");
  EXPECT_TRUE(engine.find("b, built anew"));
  EXPECT_FALSE(engine.find("b"));
}

TEST_F(Lifecycle, BackgroundLoadHoldsAtNinetyPercentUntilAllowed) {
  // A scene may have no builder; loading it then just makes it the active one.
  engine.scenes().register_scene({"A", 0, nullptr});
  engine.scenes().register_scene({"B", 1, nullptr});
  engine.scenes().load_scene("A");
  engine.scenes().set_scene_load_time(0.5);
  auto op = engine.scenes().load_scene_async("B");
  // Holds the load short of the switch: progress stops at 0.9 and the old scene stays active
  // however many frames pass.
  op->allow_activation = false;
  frames(120);
  EXPECT_FLOAT_EQ(op->progress(), 0.9f);
  EXPECT_FALSE(op->is_done());
  EXPECT_EQ(engine.scenes().active_scene_name(), "A");
  // Allowing it is followed by one more frame, and by the end of that frame the load is done and
  // the scene has changed.
  op->allow_activation = true;
  engine.frame(1.0f / 60);
  EXPECT_TRUE(op->is_done());
  EXPECT_EQ(engine.scenes().active_scene_name(), "B");

  // An unknown scene still gives an operation to ask, which reports the failure itself.
  auto bad = engine.scenes().load_scene_async("Missing");
  EXPECT_TRUE(bad->failed());
}

}  // namespace
