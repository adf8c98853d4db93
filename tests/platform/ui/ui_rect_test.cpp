/*
 * Checks where laid-out objects land on the screen and which of them takes the pointer at a given
 * point. The first tests compare screen_rect with rects worked out by hand for anchors, scaling,
 * interface size and turned parents. The later ones ask ui_object_at, reach_point, top_modal_panel
 * and visit_ui about the same tree, where canvas order, sibling order, blocking images, screen
 * layers and modal panels decide what lies on top. The queries read the tree as it stands, so the
 * tests change a property and ask again without running a frame.
 */
#include "platform/ui/ui_rect.hpp"

#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/interface_size.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/screen_layers.hpp"
#include "platform/ui/slider.hpp"
#include "ui_fixture.hpp"

using stv::RectLayout;
using stv::SceneObject;
using stv::ScreenRect;
using stv::Vec2;

namespace {

class UiRectTest : public UiTest {
 protected:
  SceneObject& canvas(const char* name = "Canvas", int order = 0) {
    SceneObject& c = engine.create_object(name);
    c.add_component<stv::Canvas>().sort_order = order;
    return c;
  }
  // Position is the offset from the anchor, a point of the parent's rect, to the pivot, a point of
  // the object's own rect. Anchor and pivot are fractions from 0 to 1, counted from the bottom
  // left; size and position are in reference units.
  SceneObject& widget(const char* name, SceneObject& parent, Vec2 anchor, Vec2 pivot, Vec2 size,
                      Vec2 position = {}) {
    SceneObject& o = engine.create_object(name, &parent);
    auto& l = o.add_component<RectLayout>();
    l.anchor = anchor;
    l.pivot = pivot;
    l.size = size;
    l.position = position;
    return o;
  }
  // Takes the centre before the size, the reverse of widget, so the two are swapped in the call.
  // Anchoring at the parent's bottom left with the pivot in the middle is what makes the position
  // the centre.
  SceneObject& button(const char* name, SceneObject& parent, Vec2 centre, Vec2 size) {
    SceneObject& o = widget(name, parent, {0, 0}, {0.5f, 0.5f}, size, centre);
    o.add_component<stv::Button>();
    return o;
  }
};

struct Place {
  Vec2 anchor, pivot, size, position;
  bool fill = false;

  void apply(SceneObject& o) const {
    auto& l = o.add_component<RectLayout>();
    l.anchor = anchor;
    l.pivot = pivot;
    l.size = size;
    l.position = position;
    l.fill_parent = fill;
  }
};

struct RectCase {
  const char* name;
  Vec2 screen;
  Place outer;      // laid out on the canvas
  Place inner;      // laid out in `outer`
  ScreenRect want;  // the inner rect
};

Place layout(Vec2 anchor, Vec2 pivot, Vec2 size, Vec2 position = {}, bool fill = false) {
  return {anchor, pivot, size, position, fill};
}

// Only the fill flag matters here; the zeros before it are ignored once a rect fills its parent.
const Place kWhole = layout({0, 0}, {0, 0}, {0, 0}, {}, true);

TEST_F(UiRectTest, AnchorPivotSizeAndPositionPlaceARectInsideItsParentScaledToTheScreen) {
  // The scale is the smaller of width / 1920 and height / 1080. The rect's bottom left is the
  // parent's bottom left plus anchor times the parent's size, plus the scale times (position -
  // pivot * size). In the half-size case the scale is 0.5, the anchor lies at (960, 0), the offset
  // adds (-20, 20), and the pivot takes off the full scaled width of 100, which gives (840, 20).
  const RectCase cases[] = {
      {"centred at the reference size",
       {1920, 1080},
       kWhole,
       layout({0.5f, 0.5f}, {0.5f, 0.5f}, {200, 100}),
       {{860, 490}, {1060, 590}}},
      {"bottom-left corner, pivot at its own corner",
       {1920, 1080},
       kWhole,
       layout({0, 0}, {0, 0}, {300, 80}, {20, 30}),
       {{20, 30}, {320, 110}}},
      {"top-right corner, pivot at its own top right",
       {1920, 1080},
       kWhole,
       layout({1, 1}, {1, 1}, {300, 80}, {-20, -30}),
       {{1600, 970}, {1900, 1050}}},
      {"half the reference size halves sizes and offsets",
       {960, 540},
       kWhole,
       layout({1, 0}, {1, 0}, {200, 100}, {-40, 40}),
       {{840, 20}, {940, 70}}},
      // 2560 x 1080 is wider than 16:9: the height decides the scale, the anchor follows the wider edge.
      {"a wide screen keeps sizes and spreads anchors",
       {2560, 1080},
       kWhole,
       layout({1, 0.5f}, {1, 0.5f}, {200, 100}),
       {{2360, 490}, {2560, 590}}},
      // 1440 x 1080 (4:3) is narrower: the width decides, so the rect keeps its proportions and fits.
      {"a narrow screen scales by its width",
       {1440, 1080},
       kWhole,
       layout({0.5f, 1}, {0.5f, 1}, {800, 200}),
       {{420, 930}, {1020, 1080}}},
      {"nested: the child's anchor is a point of its parent's rect",
       {1920, 1080},
       layout({0, 0}, {0, 0}, {400, 200}, {100, 100}),
       layout({1, 1}, {1, 1}, {50, 50}, {-10, -10}),
       {{440, 240}, {490, 290}}},
      {"nested in a scaled parent",
       {960, 540},
       layout({0.5f, 0.5f}, {0.5f, 0.5f}, {400, 200}),
       layout({0, 0.5f}, {0, 0.5f}, {100, 40}, {20, 0}),
       {{390, 260}, {440, 280}}},
      {"filling a parent takes its rect whatever else it says",
       {1920, 1080},
       layout({0, 0}, {0, 0}, {400, 200}, {100, 100}),
       layout({0.5f, 0.5f}, {0, 0}, {9, 9}, {7, 7}, true),
       {{100, 100}, {500, 300}}},
  };
  for (const RectCase& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& root = canvas();
    SceneObject& outer = engine.create_object("Outer", &root);
    c.outer.apply(outer);
    // Stands between outer and inner in every case, so each expected rect also depends on an
    // object without a layout passing its parent's rect on unchanged.
    SceneObject& plain = engine.create_object("Group", &outer);  // no layout: covers its parent
    SceneObject& inner = engine.create_object("Inner", &plain);
    c.inner.apply(inner);
    const auto got = stv::screen_rect(inner, c.screen);
    // Ends the test here if there is no rect, since the lines below read through the optional.
    ASSERT_TRUE(got.has_value());
    EXPECT_FLOAT_EQ(got->min.x, c.want.min.x);
    EXPECT_FLOAT_EQ(got->min.y, c.want.min.y);
    EXPECT_FLOAT_EQ(got->max.x, c.want.max.x);
    EXPECT_FLOAT_EQ(got->max.y, c.want.max.y);
    EXPECT_EQ(stv::screen_rect(plain, c.screen), stv::screen_rect(outer, c.screen));
    engine.destroy(root);
    engine.flush_destroyed();
  }
}

// The interface's size scales sizes and offsets from the anchors alike, and the pointer hits what is drawn
// at that size: a point inside the larger button only reaches it at the larger size.
TEST_F(UiRectTest, TheInterfaceSizeScalesLayoutsAndThePointersHits) {
  SceneObject& c = canvas();
  SceneObject& b = button("Big", c, {200, 100}, {100, 50});
  const Vec2 screen{1920, 1080};
  EXPECT_EQ(stv::screen_rect(b, screen), (ScreenRect{{150, 75}, {250, 125}}));
  const Vec2 edge{290, 145};  // outside at 100%, inside at 150%
  EXPECT_EQ(stv::ui_object_at(engine, edge, screen), nullptr);
  // Takes effect on the next query. The distance from the anchor grows along with the size: the
  // centre moves from 200 to 300 and the half width from 50 to 75, so the rect now runs from 225
  // to 375.
  engine.service<stv::InterfaceSize>().factor = 1.5f;
  EXPECT_EQ(stv::screen_rect(b, screen), (ScreenRect{{225, 112.5f}, {375, 187.5f}}));
  EXPECT_EQ(stv::ui_object_at(engine, edge, screen), &b);
  EXPECT_EQ(stv::ui_object_at(engine, {200, 100}, screen), nullptr) << "the old centre is left behind";
}

TEST_F(UiRectTest, ATurnedParentCarriesItsChildrenRoundItsCentreUpright) {
  SceneObject& root = canvas();
  SceneObject& wheel = widget("Wheel", root, {0.5f, 0.5f}, {0.5f, 0.5f}, {400, 400});
  // Anchored to the middle of the wheel's top edge, so its centre is at (960, 740), 200 above the
  // wheel's centre at (960, 540).
  SceneObject& top = widget("Top", wheel, {0.5f, 1}, {0.5f, 0.5f}, {40, 20});
  SceneObject& label = engine.create_object("Label", &top);
  label.add_component<RectLayout>().fill_parent = true;
  const Vec2 screen{1920, 1080};
  EXPECT_EQ(stv::screen_rect(top, screen), (ScreenRect{{940, 730}, {980, 750}}));

  // The offset (0, 200) from the wheel's centre becomes (-200, 0), which puts the centre of Top at
  // (760, 540). Its 40 by 20 rect is then laid round that point unturned, from (740, 530) to (780,
  // 550). The comparison allows a small tolerance, as a rotation need not come out exact in
  // floats.
  wheel.transform().set_local_euler_angles({0, 0, 90});  // a quarter turn counter-clockwise
  const ScreenRect turned = *stv::screen_rect(top, screen);
  EXPECT_NEAR(turned.min.x, 740, 1e-3);
  EXPECT_NEAR(turned.min.y, 530, 1e-3);
  EXPECT_NEAR(turned.max.x, 780, 1e-3) << "still 40 wide: rects stay upright";
  EXPECT_NEAR(turned.max.y, 550, 1e-3);
  EXPECT_EQ(stv::screen_rect(label, screen), turned) << "grandchildren ride along";
  EXPECT_EQ(stv::screen_rect(wheel, screen), (ScreenRect{{760, 340}, {1160, 740}})) << "the wheel's own rect";
  top.add_component<stv::Button>();
  EXPECT_EQ(stv::ui_object_at(engine, {760, 540}, screen), &top) << "hit where it is drawn";
}

// A disabled canvas counts as none at all. The rect appears as soon as the canvas is enabled,
// though the label itself has not changed.
TEST_F(UiRectTest, ObjectsUnderNoCanvasOrADisabledCanvasHaveNoRect) {
  SceneObject& world = engine.create_object("World");
  SceneObject& label = widget("Label", world, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 10});
  EXPECT_FALSE(stv::screen_rect(label, {1920, 1080}));
  world.add_component<stv::Canvas>().set_enabled(false);
  EXPECT_FALSE(stv::screen_rect(label, {1920, 1080}));
  world.get_component<stv::Canvas>()->set_enabled(true);
  EXPECT_TRUE(stv::screen_rect(label, {1920, 1080}));
}

TEST_F(UiRectTest, TheTopmostLaidOutWidgetAtAPointTakesIt) {
  // Two canvases, the later-created one below by its sort order; overlapping buttons in each.
  SceneObject& top = canvas("Top", 5);
  SceneObject& bottom = canvas("Bottom", 0);
  SceneObject& under = button("Under", bottom, {500, 500}, {400, 400});
  SceneObject& first = button("First", top, {500, 500}, {200, 200});
  SceneObject& second = button("Second", top, {550, 500}, {200, 200});  // later sibling, drawn over First
  const Vec2 screen{1920, 1080};
  EXPECT_EQ(stv::ui_object_at(engine, {420, 500}, screen), &first);
  EXPECT_EQ(stv::ui_object_at(engine, {500, 500}, screen), &second);
  EXPECT_EQ(stv::ui_object_at(engine, {350, 350}, screen), &under);
  EXPECT_EQ(stv::ui_object_at(engine, {1500, 900}, screen), nullptr);
  // Edges: the bottom left belongs to the rect, the top right to the next one.
  EXPECT_EQ(stv::ui_object_at(engine, {300, 300}, screen), &under);
  EXPECT_EQ(stv::ui_object_at(engine, {700, 700}, screen), nullptr);
  // The same layout on a half-size screen hits at half the coordinates.
  EXPECT_EQ(stv::ui_object_at(engine, {210, 250}, {960, 540}), &first);

  second.set_active(false);
  EXPECT_EQ(stv::ui_object_at(engine, {500, 500}, screen), &first) << "an inactive widget is not there";
  first.get_component<stv::Button>()->interactable = false;
  EXPECT_EQ(stv::ui_object_at(engine, {500, 500}, screen), &first)
      << "a refusing button still takes the pointer, and refuses the tap itself";
  first.get_component<stv::Button>()->set_enabled(false);
  EXPECT_EQ(stv::ui_object_at(engine, {500, 500}, screen), &under) << "a disabled button is not a target";
  // The button is enabled again on the next line, so that only the canvas order can explain why
  // Under takes the point.
  top.get_component<stv::Canvas>()->sort_order = -1;
  first.get_component<stv::Button>()->set_enabled(true);
  EXPECT_EQ(stv::ui_object_at(engine, {500, 500}, screen), &under) << "sort order puts Top beneath";
}

TEST_F(UiRectTest, ImagesBackdropsGroupsAndScreenLayersDecideWhereThePointerStops) {
  SceneObject& root = canvas();
  SceneObject& target = button("Target", root, {500, 500}, {200, 200});
  // A later sibling, so it lies over Target, but it covers only 450 to 550 of Target's 400 to 600.
  // That leaves (420, 420) as a point on Target beside the cover.
  SceneObject& cover = widget("Cover", root, {0, 0}, {0.5f, 0.5f}, {100, 100}, {500, 500});
  const Vec2 screen{1920, 1080}, at{500, 500};
  EXPECT_EQ(stv::ui_object_at(engine, at, screen), &target) << "a bare rect lets the pointer through";
  cover.get_component<RectLayout>()->backdrop = {0, 0, 0, 0.5f};
  EXPECT_EQ(stv::ui_object_at(engine, at, screen), nullptr) << "a visible backdrop stops it";
  EXPECT_EQ(stv::ui_object_at(engine, {420, 420}, screen), &target) << "only inside its rect";
  // Takes the backdrop away again, so that the image alone accounts for the next result.
  cover.get_component<RectLayout>()->backdrop = stv::Color::clear();
  auto& image = cover.add_component<stv::Image>();
  EXPECT_EQ(stv::ui_object_at(engine, at, screen), nullptr) << "an image stops it";
  auto& group = cover.add_component<stv::CanvasGroup>();
  group.blocks_raycasts = false;
  EXPECT_EQ(stv::ui_object_at(engine, at, screen), &target) << "a group that lets the pointer through";
  group.blocks_raycasts = true;
  // With the group blocking again but the image disabled, the cover is back to a bare rect: a
  // group does not stop the pointer by itself.
  image.set_enabled(false);
  EXPECT_EQ(stv::ui_object_at(engine, at, screen), &target);

  // A group that lets the pointer through makes its widgets unreachable too.
  target.add_component<stv::CanvasGroup>().blocks_raycasts = false;
  EXPECT_EQ(stv::ui_object_at(engine, at, screen), nullptr);
  target.get_component<stv::CanvasGroup>()->blocks_raycasts = true;

  // Claims every point of the screen. Its tap_at does nothing because the test only asks what lies
  // at a point and sends no tap.
  struct Everywhere : stv::ScreenLayer {
    bool covers(Vec2, Vec2) const override { return true; }
    void tap_at(Vec2, Vec2) override {}
  } layer;
  auto& layers = engine.service<stv::ScreenLayers>();
  layers.add(layer);
  EXPECT_EQ(stv::ui_object_at(engine, at, screen), nullptr) << "a screen layer lies over every canvas";
  layers.remove(layer);
  EXPECT_EQ(stv::ui_object_at(engine, at, screen), &target);
}

// The rewards canvas lies above the menu's by its sort order; a modal panel on the menu still takes every
// pointer input while it is up, off its own rect too, and the panel shown last is the one on top.
TEST_F(UiRectTest, TheModalPanelShownLastTakesThePointerFromEverythingBelowItOnAnyCanvas) {
  SceneObject& menu = canvas("Menu", 0);
  SceneObject& rewards = canvas("Rewards", 10);
  SceneObject& play = button("Play", menu, {300, 300}, {200, 100});
  SceneObject& wheel_btn = button("OpenWheel", rewards, {1700, 500}, {300, 100});
  // Creates each panel hidden, so the order in which the test shows them, not the order in which
  // it makes them, decides which is on top. The return type is spelled out because a lambda would
  // otherwise return a copy instead of a reference.
  auto modal = [&](const char* name, SceneObject& parent, Vec2 centre, Vec2 size) -> SceneObject& {
    SceneObject& o = widget(name, parent, {0, 0}, {0.5f, 0.5f}, size, centre);
    o.get_component<RectLayout>()->modal = true;
    o.set_active(false);
    return o;
  };
  SceneObject& settings = modal("Settings", menu, {1000, 540}, {1200, 800});
  // The centre counts from the bottom left of Settings, (400, 140), so Tilt is centred at (1550,
  // 500) and spans 1350 to 1750. OpenWheel spans 1550 to 1850 at the same height: x 1600 lies on
  // both, x 1800 on OpenWheel only.
  SceneObject& tilt = button("Tilt", settings, {1150, 360}, {400, 100});  // under OpenWheel's left end
  SceneObject& offer = modal("Offer", rewards, {960, 540}, {1000, 400});
  SceneObject& to_wheel = button("ToWheel", offer, {500, 200}, {200, 100});
  SceneObject& wheel = modal("Wheel", menu, {960, 540}, {1920, 1080});
  SceneObject& spin = button("Spin", wheel, {960, 200}, {300, 100});
  SceneObject& result = modal("Result", wheel, {960, 540}, {800, 400});
  SceneObject& take = button("Take", result, {400, 200}, {200, 100});
  const Vec2 screen{1920, 1080};
  auto at = [&](Vec2 p) { return stv::ui_object_at(engine, p, screen); };
  auto reach = [&](const SceneObject& o) { return stv::reach_point(engine, o, screen).has_value(); };

  EXPECT_EQ(stv::top_modal_panel(engine), nullptr);
  EXPECT_EQ(at({1600, 500}), &wheel_btn);
  settings.set_active(true);
  EXPECT_EQ(stv::top_modal_panel(engine), &settings);
  EXPECT_EQ(at({1600, 500}), &tilt) << "the higher canvas's button beneath the panel takes nothing";
  EXPECT_EQ(at({1800, 500}), nullptr) << "nor does it beside the panel";
  EXPECT_EQ(at({300, 300}), nullptr) << "off the panel's rect the panel takes the tap";
  EXPECT_FALSE(reach(play));
  EXPECT_FALSE(reach(wheel_btn));
  EXPECT_TRUE(reach(tilt));
  settings.set_active(false);
  EXPECT_TRUE(reach(play));

  // The offer opens the wheel, the wheel its result: each lies over the one shown before, whatever the
  // canvases and the hierarchy say; closing the top one gives the pointer back to the one below.
  offer.set_active(true);
  EXPECT_TRUE(reach(to_wheel));
  wheel.set_active(true);
  EXPECT_EQ(stv::top_modal_panel(engine), &wheel);
  EXPECT_FALSE(reach(to_wheel)) << "the wheel, shown after the offer, lies over it";
  EXPECT_TRUE(reach(spin));
  result.set_active(true);
  EXPECT_EQ(stv::top_modal_panel(engine), &result);
  // Spin lies at 150 to 250 in height and Result starts at 340, so nothing covers Spin. It is out
  // of reach purely because a modal panel above it is up.
  EXPECT_FALSE(reach(spin));
  EXPECT_TRUE(reach(take));
  result.set_active(false);
  EXPECT_TRUE(reach(spin));
  wheel.set_active(false);
  EXPECT_TRUE(reach(to_wheel));
  // The offer is still up, so what lies below it stays out of reach until that is closed too.
  EXPECT_FALSE(reach(play));

  // Showing the wheel again with its result still set to show brings both back, the result on top.
  result.set_active(true);
  wheel.set_active(true);
  EXPECT_EQ(stv::top_modal_panel(engine), &result);
}

// Draw order follows the same layers: what no modal panel holds first, then each panel as it was shown.
TEST_F(UiRectTest, ModalPanelsAreVisitedAfterEverythingElseInTheOrderTheyWereShown) {
  SceneObject& low = canvas("Low", 0);
  SceneObject& high = canvas("High", 10);
  SceneObject& timer = button("Timer", high, {960, 1000}, {200, 60});
  // Modal and active from the start, so it is the first panel in the order. Phone is hidden and
  // shown below to come after it.
  SceneObject& pause = widget("Pause", low, {0, 0}, {0, 0}, {1920, 1080});
  pause.get_component<RectLayout>()->modal = true;
  SceneObject& resume = button("Resume", pause, {960, 540}, {300, 100});
  SceneObject& phone = widget("Phone", high, {0, 0}, {0, 0}, {600, 800});
  phone.get_component<RectLayout>()->modal = true;
  phone.set_active(false);
  phone.set_active(true);  // shown after the pause menu
  std::vector<std::pair<std::string, int>> seen;
  // Within a layer, canvases follow their sort order, so Low comes before High. Objects inside a
  // panel carry the panel's layer, as Resume does with 1. Phone gets 2 for being shown last, not
  // for lying on the higher canvas.
  stv::visit_ui(engine, {1920, 1080},
                [&](const stv::UiVisit& v) { seen.emplace_back(v.object.name(), v.layer); });
  const std::vector<std::pair<std::string, int>> want = {{"Low", 0},   {"High", 0},   {"Timer", 0},
                                                         {"Pause", 1}, {"Resume", 1}, {"Phone", 2}};
  EXPECT_EQ(seen, want);
  EXPECT_EQ(stv::reach_point(engine, timer, {1920, 1080}), std::nullopt);
  // Phone spans 0 to 600 across and Resume starts at 810, so they do not overlap; the layer alone
  // puts Resume out of reach.
  EXPECT_EQ(stv::reach_point(engine, resume, {1920, 1080}), std::nullopt) << "the phone lies over the pause";
}

// A finger reaches a widget partly covered where it is not covered.
TEST_F(UiRectTest, AReachPointIsWhereATapReachesTheWidget) {
  SceneObject& root = canvas();
  SceneObject& wide = button("Wide", root, {500, 500}, {400, 100});
  // Covers 350 to 650 of Wide's 300 to 700 over its full height, which leaves a strip 50 wide at
  // each end. Wide's own centre, (500, 500), is covered and would not do as an answer.
  SceneObject& over = widget("Over", root, {0, 0}, {0.5f, 0.5f}, {300, 100}, {500, 500});
  over.get_component<RectLayout>()->backdrop = {0, 0, 0, 1};
  const std::optional<Vec2> p = stv::reach_point(engine, wide, {1920, 1080});
  ASSERT_TRUE(p);
  EXPECT_EQ(stv::ui_object_at(engine, *p, {1920, 1080}), &wide);
  // Either strip will do. The right one includes x 650 itself, since a rect does not own its right
  // edge.
  EXPECT_TRUE(p->x < 350 || p->x >= 650) << "beside the cover: " << p->x;
  // Now spans 250 to 750 by 400 to 600, which covers Wide completely and leaves no point to reach.
  over.get_component<RectLayout>()->size = {500, 200};
  EXPECT_EQ(stv::reach_point(engine, wide, {1920, 1080}), std::nullopt);
  EXPECT_EQ(stv::reach_point(engine, over, {1920, 1080}), std::nullopt) << "it takes no pointer input";
}

}  // namespace
