// The shipped layout gives every UI object of every scene a rect, keeps every widget on screen and out of
// the banner slots at 16:9, 4:3 and 21:9, lets only the top layer take the pointer, and the layout file's
// mistakes are refused naming the place.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ads/ads_brain.hpp"
#include "core/game_state.hpp"
#include "core/save_keys.hpp"
#include "core/scenes.hpp"
#include "platform/engine/scenes.hpp"
#include "platform/render/overlay_view.hpp"
#include "platform/sdk/banner_view.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/event_trigger.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_rect.hpp"
#include "scenes/content_loader.hpp"
#include "scenes/shipped_scene.hpp"

namespace {

bool under_canvas(const stv::SceneObject& o) {
  return stv::canvas_of(o) != nullptr;
}

// The fold tries the types in turn and stops at the first one the object has.
template <class... T>
bool has_any(const stv::SceneObject& o) {
  return (... || (o.get_component<T>() != nullptr));
}

// Whether `top` lies on a panel drawn over `below` at `point`: an ancestor of `top` (not of `below`) with
// a visible backdrop or an image there.
bool on_a_panel_over(const stv::SceneObject& top, const stv::SceneObject& below, stv::Vec2 point,
                     stv::Vec2 screen) {
  for (const stv::SceneObject* p = top.parent(); p; p = p->parent()) {
    if (below.is_descendant_of(*p)) return false;
    const auto* layout = p->get_component<stv::RectLayout>();
    const bool blocks = (layout && layout->backdrop.a > 0) || p->get_component<stv::Image>();
    if (blocks && stv::screen_rect(*p, screen)->contains(point)) return true;
  }
  return false;
}

bool is_widget(const stv::SceneObject& o) {
  return has_any<stv::Button, stv::Toggle, stv::Slider, stv::Scrollbar, stv::EventTrigger>(o);
}

bool partly_overlap(const stv::ScreenRect& a, const stv::ScreenRect& b) {
  const bool apart = a.max.x <= b.min.x || b.max.x <= a.min.x || a.max.y <= b.min.y || b.max.y <= a.min.y;
  return !apart && !(a == b);
}

std::string at_width(stv::Vec2 screen) {
  return " at " + std::to_string(static_cast<int>(screen.x)) + "x" +
         std::to_string(static_cast<int>(screen.y));
}

const char* const kScenes[] = {"Splash", "MainMenu", "PlayerSelection", "LevelSelection", "Gameplay"};
// 16:9, 4:3 and 21:9.
const stv::Vec2 kScreens[] = {{1920, 1080}, {1440, 1080}, {2520, 1080}};

TEST(ShippedLayout, EveryUiObjectOfEverySceneHasARectAndEveryWidgetLiesOnScreenOutsideTheBannerSlots) {
  for (const char* scene : kScenes) {
    SCOPED_TRACE(scene);
    SceneGame game(scene);
    ASSERT_EQ(game.engine.scenes().active_scene_name(), scene);
    std::string unplaced, stray, off_screen, under_banner;
    int widgets = 0;
    for (const stv::SceneObject* o : game.engine.objects_in_hierarchy_order()) {
      const bool widget = is_widget(*o);
      if (!under_canvas(*o)) {
        // Texts may label things in the world; anything else of the UI belongs on a canvas.
        if (widget || has_any<stv::Image>(*o)) stray += "  " + o->path() + "\n";
        continue;
      }
      if (o->parent() && !o->get_component<stv::RectLayout>()) unplaced += "  " + o->path() + "\n";
      // The loading screen's bar shows under the medium banner the loading screen brings.
      if (!widget && o->name() != "FillImage") continue;
      widgets += widget;
      for (const stv::Vec2 screen : kScreens) {
        const stv::ScreenRect r = *stv::screen_rect(*o, screen);
        if (r.min.x < 0 || r.min.y < 0 || r.max.x > screen.x || r.max.y > screen.y || !(r.size().x > 0))
          off_screen += "  " + o->path() + at_width(screen) + "\n";
        // Shown or not: a banner can show over any scene.
        for (const AdsBrain::BannerPlace& slot : AdsBrain::banner_places())
          if (partly_overlap(r, stv::banner_rect(slot.size, slot.corner, screen)) ||
              r == stv::banner_rect(slot.size, slot.corner, screen))
            under_banner += "  " + o->path() + at_width(screen) + "\n";
      }
    }

    // Shown or not, sibling widgets never partly overlap; alternates that take turns share one rect.
    std::string overlapping;
    for (const stv::SceneObject* parent : game.engine.objects_in_hierarchy_order()) {
      if (!under_canvas(*parent)) continue;
      std::vector<std::pair<const stv::SceneObject*, stv::ScreenRect>> widgets;
      for (const stv::SceneObject* c : parent->children())
        if (has_any<stv::Button, stv::Toggle, stv::Slider, stv::Scrollbar>(*c))
          widgets.emplace_back(c, *stv::screen_rect(*c, {1920, 1080}));
      for (size_t i = 0; i < widgets.size(); ++i)
        for (size_t j = i + 1; j < widgets.size(); ++j)
          if (partly_overlap(widgets[i].second, widgets[j].second))
            overlapping += "  " + widgets[i].first->path() + " and " + widgets[j].first->name() + "\n";
    }
    EXPECT_EQ(overlapping, "") << "sibling widgets that overlap";
    EXPECT_EQ(unplaced, "") << "UI objects without a rect";
    EXPECT_EQ(stray, "") << "widgets under no canvas";
    EXPECT_EQ(off_screen, "") << "widgets off screen";
    EXPECT_EQ(under_banner, "") << "widgets under a banner slot";
    if (std::string(scene) != "Splash") {
      EXPECT_GT(widgets, 0);
    }
  }
}

// Shows objects for a while, then puts back what it changed.
class Showing {
 public:
  ~Showing() {
    for (auto it = changed_.rbegin(); it != changed_.rend(); ++it) it->first->set_active(it->second);
  }
  void set(stv::SceneObject& o, bool active) {
    if (o.active_self() == active) return;
    changed_.emplace_back(&o, o.active_self());
    o.set_active(active);
  }
  // The object and every parent it needs to be shown.
  void show(stv::SceneObject& o) {
    std::vector<stv::SceneObject*> chain;
    for (stv::SceneObject* p = &o; p; p = p->parent()) chain.push_back(p);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) set(**it, true);
  }

 private:
  std::vector<std::pair<stv::SceneObject*, bool>> changed_;
};

bool is_modal_panel(const stv::SceneObject& o) {
  const auto* layout = o.get_component<stv::RectLayout>();
  return layout && layout->modal;
}

// What a state of a scene gets wrong: a shown widget of the top layer that the pointer cannot reach at its
// centre (unless a panel of its own layer lies over it there), one below the top layer that it can reach,
// and shown widgets of the top layer, on any canvas, that partly overlap.
std::string layer_faults(stv::Engine& engine, stv::Vec2 screen) {
  const stv::SceneObject* top = stv::top_modal_panel(engine);
  auto in_top_layer = [&](const stv::SceneObject& o) {
    if (top) return o.is_descendant_of(*top) || &o == top;
    for (const stv::SceneObject* p = &o; p; p = p->parent())
      if (is_modal_panel(*p)) return false;
    return true;
  };
  std::string faults;
  std::vector<std::pair<const stv::SceneObject*, stv::ScreenRect>> shown;
  for (stv::SceneObject* o : engine.objects_in_hierarchy_order()) {
    if (!o->active_in_hierarchy() || !under_canvas(*o) ||
        !has_any<stv::Button, stv::Toggle, stv::Slider, stv::Scrollbar>(*o))
      continue;
    const stv::ScreenRect r = *stv::screen_rect(*o, screen);
    const stv::Vec2 centre = (r.min + r.max) * 0.5f;
    const stv::SceneObject* hit = stv::ui_object_at(engine, centre, screen);
    if (!in_top_layer(*o)) {
      if (hit == o)
        faults += "  " + o->path() + " takes the pointer under " + (top ? top->path() : "?") + "\n";
      continue;
    }
    if (hit != o && !(hit && on_a_panel_over(*hit, *o, centre, screen)))
      faults += "  " + o->path() + " is hidden under " +
                (hit ? hit->path() : std::string("nothing it takes")) + "\n";
    for (const auto& [other, rect] : shown)
      if (partly_overlap(r, rect)) faults += "  " + o->path() + " overlaps " + other->path() + "\n";
    shown.emplace_back(o, r);
  }
  return faults;
}

// Each scene as it starts, with none of its modal panels up (on foot and driving, in the Gameplay scene),
// and with each modal panel up in turn: only the top layer takes the pointer, and its widgets, whatever
// canvas they are on, neither hide nor partly overlap each other, at three aspects.
TEST(ShippedLayout, InEveryStateOnlyTheTopLayerTakesThePointerAndItsWidgetsNeitherHideNorOverlap) {
  for (const char* scene : kScenes) {
    SCOPED_TRACE(scene);
    SceneGame game(scene);
    // The modal panels, and every other panel (a backdrop holding widgets) hidden at the start: one that
    // ought to be modal shows as widgets overlapping across layers.
    std::vector<stv::SceneObject*> modal, panels;
    for (stv::SceneObject* o : game.engine.objects_in_hierarchy_order()) {
      if (!under_canvas(*o)) continue;
      const auto* layout = o->get_component<stv::RectLayout>();
      const bool holds_widgets = std::any_of(o->children().begin(), o->children().end(),
                                             [](const stv::SceneObject* c) { return is_widget(*c); });
      if (is_modal_panel(*o))
        modal.push_back(o);
      else if (!o->active_in_hierarchy() && layout && layout->backdrop.a > 0 && holds_widgets)
        panels.push_back(o);
    }
    auto check = [&](const std::string& state) {
      for (const stv::Vec2 screen : kScreens)
        EXPECT_EQ(layer_faults(game.engine, screen), "") << state << at_width(screen);
    };
    check("as the scene starts");
    {
      Showing none;
      for (stv::SceneObject* p : modal) none.set(*p, false);
      check("with no modal panel up");
      if (std::string(scene) == "Gameplay") {
        none.set(*game.engine.find_all("RccCanvas").at(0), true);  // the driving HUD a vehicle's entry shows
        none.set(*game.engine.find("TpsCanvas"), false);
        check("driving");
      }
    }
    for (stv::SceneObject* p : modal) {
      Showing one;
      one.show(*p);
      ASSERT_EQ(stv::top_modal_panel(game.engine), p) << p->path();
      check("with " + p->path() + " up");
    }
    for (stv::SceneObject* p : panels) {
      Showing one;
      for (stv::SceneObject* m : modal) one.set(*m, false);
      one.show(*p);
      check("with " + p->path() + " shown");
    }
  }
}

TEST(ShippedLayout, TheGameplayHudIsDrawnWhereItsButtonsAreAndTheirRectsTakeTheClicks) {
  SceneGame game("Gameplay");
  stv::SceneObject* driving = game.engine.find_all("RccCanvas").at(0);
  driving->set_active(true);  // the HUD a vehicle's entry shows, without driving up to one
  // The character starts at a jump start point, whose offer is modal; closed directly.
  game.engine.find("objectivePanel")->set_active(false);
  ASSERT_EQ(stv::top_modal_panel(game.engine), nullptr);
  const stv::Vec2 screen{1280, 720};
  stv::DrawList list;
  list.screen = screen;
  stv::collect_overlay(game.engine, list);

  for (const char* name : {"gamePauseBtn", "JumpBtn", "nos", "RaceBtn", "brake", "RESET", "ExitCarBtn"}) {
    SCOPED_TRACE(name);
    stv::SceneObject* o = game.engine.find(name);
    ASSERT_NE(o, nullptr);
    const stv::ScreenRect r = *stv::screen_rect(*o, screen);
    const stv::Vec2 centre{(r.min.x + r.max.x) / 2, (r.min.y + r.max.y) / 2};
    EXPECT_EQ(stv::ui_object_at(game.engine, centre, screen), o);
    bool drawn = false, captioned = false;
    for (const stv::Item2& item : list.overlay) {
      if (item.min != r.min || item.max != r.max) continue;
      drawn = drawn || item.fill.a > 0;
      captioned = captioned || !item.text.empty();
    }
    EXPECT_TRUE(drawn) << "no filled item at its rect";
    EXPECT_TRUE(captioned) << "no caption at its rect";
  }

  // A click at the pause button's rect pauses the game through its bound operations (after the
  // interstitial the pause asks for).
  stv::SceneObject& pause = *game.engine.find("gamePauseBtn");
  const stv::ScreenRect r = *stv::screen_rect(pause, screen);
  EXPECT_EQ(game.engine.service<stv::Pointer>().tap_at(r.min + stv::Vec2{2, 2}, screen), &pause);
  game.run(15);
  EXPECT_TRUE(game.engine.find("PauseMenu"));
  EXPECT_EQ(game.engine.time().time_scale, 0);
}

// `message` is only the start of the expected error. Where it ends in a colon, the place is fixed
// and the wording after it is free.
struct LayoutError {
  const char* name;
  const char* json;
  const char* message;
};

TEST(UiLayoutContent, MistakesAreRefusedNamingThePlaceAndTheProblem) {
  const LayoutError cases[] = {
      {"unknown scene", R"({"canvases": {}, "scenes": {"Garage": []}, "shared": []})",
       "ui_layout.json: /scenes/Garage: unknown scene \"Garage\""},
      {"misspelt field", R"({"canvases": {}, "scenes": {}, "shared": [{"path": "A/B", "sise": [1, 1]}]})",
       "ui_layout.json: /shared/0/sise: unknown field"},
      {"anchor outside the parent",
       R"({"canvases": {}, "scenes": {}, "shared": [{"path": "A/B", "size": [1, 1], "anchor": [1.5, 0]}]})",
       "ui_layout.json: /shared/0/anchor/0:"},
      {"no size", R"({"canvases": {}, "scenes": {}, "shared": [{"path": "A/B"}]})",
       "ui_layout.json: /shared/0/size: required field is missing"},
      {"fill with a size",
       R"({"canvases": {}, "scenes": {}, "shared": [{"path": "A", "fill": true, "size": [1, 1]}]})",
       "ui_layout.json: /shared/0/size: a placement that fills its parent takes no size"},
      {"empty name", R"({"canvases": {}, "scenes": {}, "shared": [{"path": "A//B", "fill": true}]})",
       "ui_layout.json: /shared/0/path: \"A//B\" has an empty name between slashes"},
      {"grid without a number",
       R"({"canvases": {}, "scenes": {}, "shared": [{"path": "A/B", "size": [1, 1], "grid": {"columns": 2, "step": [1, 0]}}]})",
       "ui_layout.json: /shared/0/path: \"A/B\" has no '#' for the grid or ring to step by"},
      {"no columns",
       R"({"canvases": {}, "scenes": {}, "shared": [{"path": "A/B#", "size": [1, 1], "grid": {"columns": 0, "step": [1, 0]}}]})",
       "ui_layout.json: /shared/0/grid/columns:"},
      {"sort order not a number", R"({"canvases": {"Canvas": "top"}, "scenes": {}, "shared": []})",
       "ui_layout.json: /canvases/Canvas:"},
  };
  for (const LayoutError& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      // The second argument is the name that heads each error message, so it must agree with the
      // start of the expected texts.
      read_ui_layout_content(stv::parse_content(c.json, "ui_layout.json"));
      ADD_FAILURE() << "accepted";
    } catch (const stv::ContentError& e) {
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test; the full text is printed when it fails.
      EXPECT_EQ(std::string(e.what()).rfind(c.message, 0), 0u) << e.what();
    }
  }
}

TEST(UiLayoutContent, PatternsMatchInOrderAndFamiliesStepByTheirNumber) {
  const UiLayoutContent layout = read_ui_layout_content(stv::parse_content(R"({
    "canvases": {"Canvas": 0},
    "scenes": {"MainMenu": [
      {"path": "Canvas/Panel/Btn#", "first": 1, "position": [10, 20], "size": [5, 5], "label": "No. #",
       "grid": {"columns": 3, "step": [100, -50]}},
      {"path": "Canvas/*Dialog", "fill": true}
    ]},
    "shared": [
      {"path": "**/Caption", "fill": true},
      {"path": "Canvas/Wheel/Part#", "size": [5, 5], "ring": {"radius": 10, "start": 90, "step": -90}},
      {"path": "Canvas/ExitDialog", "size": [7, 7]}
    ]})",
                                                                           "layout"));
  struct Case {
    const char* scene;
    const char* path;
    int entry;  // index into scene list then shared list; -1 for no match
    int number;
  };
  // The scene's own list is tried before the shared one: Canvas/ExitDialog is entry 1 in MainMenu,
  // through `*Dialog`, but entry 4 in Gameplay, which has no list here. A `#` needs digits, so Btn
  // and BtnX match nothing, and a match without a `#` reports number 0.
  const Case cases[] = {
      {"MainMenu", "Canvas/Panel/Btn5", 0, 5},  {"MainMenu", "Canvas/Panel/Btn", -1, 0},
      {"MainMenu", "Canvas/Panel/BtnX", -1, 0}, {"MainMenu", "Canvas/ExitDialog", 1, 0},
      {"Gameplay", "Canvas/ExitDialog", 4, 0},  {"Gameplay", "Canvas/A/B/C/Caption", 2, 0},
      {"Gameplay", "Canvas/Caption", 2, 0},     {"Gameplay", "Canvas/Wheel/Part12", 3, 12},
      {"Gameplay", "Other/Panel/Btn5", -1, 0},
  };
  // A row of wildcards against a long name that almost matches ends at once.
  const UiLayoutContent wild = read_ui_layout_content(stv::parse_content(
      R"({"canvases": {}, "scenes": {}, "shared": [{"path": "**/**/**/**/*a*a*a*a*a*a*a*a*a*a*b", "fill": true}]})",
      "wild"));
  // The name ends in `a` and the pattern in `b`, so no match exists. A matcher that tried each way
  // of sharing out the letters among the wildcards would seem to hang here.
  EXPECT_FALSE(match_ui_placement(wild, "Gameplay", "A/B/C/D/E/F/G/H/" + std::string(60, 'a')).placement);

  // These point into `layout`, so the check below is for the very same entry, not an equal one.
  // Scene entries go in first, giving them 0 and 1 and the shared ones 2 to 4, as Case::entry
  // expects.
  std::vector<const UiPlacement*> entries;
  for (const UiPlacement& p : layout.scenes.at("MainMenu")) entries.push_back(&p);
  for (const UiPlacement& p : layout.shared) entries.push_back(&p);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    const UiMatch m = match_ui_placement(layout, c.scene, c.path);
    EXPECT_EQ(m.placement, c.entry < 0 ? nullptr : entries[static_cast<size_t>(c.entry)]);
    EXPECT_EQ(m.number, c.number);
  }

  // Applied to objects: numbered members of a family step along the grid from the first number.
  GameState game;
  // The names and parents matter, since together they form the paths the patterns are matched
  // against, such as Canvas/Panel/Btn5. The objects must exist before the layout is applied.
  stv::SceneObject& canvas = game.engine.create_object("Canvas");
  stv::SceneObject& panel = game.engine.create_object("Panel", &canvas);
  stv::SceneObject& first = game.engine.create_object("Btn1", &panel);
  stv::SceneObject& fifth = game.engine.create_object("Btn5", &panel);
  stv::SceneObject& wheel = game.engine.create_object("Wheel", &canvas);
  stv::SceneObject& part = game.engine.create_object("Part1", &wheel);
  apply_ui_layout(game.engine, layout, "MainMenu");
  EXPECT_EQ(first.get_component<stv::RectLayout>()->position, (stv::Vec2{10, 20}));
  // Btn5 is 4 steps after `first`, and 4 over 3 columns is row 1, column 1: x is 10 + 100 and y is
  // 20 - 50.
  EXPECT_EQ(fifth.get_component<stv::RectLayout>()->position, (stv::Vec2{110, -30})) << "column 1 of row 1";
  EXPECT_EQ(fifth.get_component<stv::RectLayout>()->label, "No. 5");
  // The ring gives no `first` and counts from 0, so Part1 stands at 90 - 90 = 0 degrees, which at
  // radius 10 is (10, 0). The tolerance allows for rounding in the sine and cosine.
  const stv::Vec2 on_ring = part.get_component<stv::RectLayout>()->position;
  EXPECT_NEAR(on_ring.x, 10, 1e-4) << "the second of the ring, a quarter turn on from the top";
  EXPECT_NEAR(on_ring.y, 0, 1e-4);
  EXPECT_FALSE(panel.get_component<stv::RectLayout>()) << "no placement matches it";
  // The object was created as a plain one; its entry under `canvases` is what makes it a canvas.
  EXPECT_TRUE(stv::is_canvas(canvas));
}

}  // namespace
