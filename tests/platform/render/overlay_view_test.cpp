#include "platform/render/overlay_view.hpp"

#include <gtest/gtest.h>

#include "platform/engine/engine.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/pointer.hpp"
#include "platform/ui/rect_layout.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "platform/ui/toggle.hpp"
#include "platform/ui/ui_rect.hpp"
#include "platform/ui/ui_types.hpp"
#include "support/engine_fixture.hpp"

using stv::Item2;
using stv::SceneObject;
using stv::Vec2;

namespace {

class OverlayTest : public ::testing::Test, protected test_support::EngineFixture {
 protected:
  OverlayTest() {
    stv::register_ui_types();
    canvas.add_component<stv::Canvas>();
    list.screen = {960, 540};  // half the reference size
  }

  // A laid-out object with its bottom left at `min` and its size, in reference pixels.
  SceneObject& at(const char* name, Vec2 min, Vec2 size, SceneObject* parent = nullptr) {
    // Without a parent the object goes directly under the canvas. Zero anchor and pivot make the
    // position count from the parent's bottom left corner, so a nested object's place is relative
    // to its panel.
    SceneObject& o = engine.create_object(name, parent ? parent : &canvas);
    auto& l = o.add_component<stv::RectLayout>();
    l.anchor = {0, 0};
    l.pivot = {0, 0};
    l.position = min;
    l.size = size;
    return o;
  }

  std::vector<Item2> collect() {
    // Emptied first, so the counts in the tests refer to one collection and not to a sum of
    // several.
    list.overlay.clear();
    stv::collect_overlay(engine, list);
    return list.overlay;
  }

  SceneObject& canvas = engine.create_object("Canvas");
  stv::DrawList list;
};

// Expects screen pixels: an object at {100, 100} of size {400, 40} becomes {50, 50} to {250, 70}.
void expect_rect(const Item2& item, Vec2 min, Vec2 max) {
  EXPECT_FLOAT_EQ(item.min.x, min.x);
  EXPECT_FLOAT_EQ(item.min.y, min.y);
  EXPECT_FLOAT_EQ(item.max.x, max.x);
  EXPECT_FLOAT_EQ(item.max.y, max.y);
}

TEST_F(OverlayTest, ImagesAndTextsBecomeItemsAtTheirRectsInDrawOrderWithGroupAlpha) {
  auto& gauge = at("Gauge", {100, 100}, {400, 40}).add_component<stv::Image>();
  gauge.color = {1, 0, 0, 1};
  // Less than full, so the gauge gives two items: a track behind and the filled part over it.
  gauge.set_fill_amount(0.3f);
  SceneObject& panel = at("Panel", {1000, 500}, {600, 400});
  panel.add_component<stv::CanvasGroup>().set_alpha(0.5f);
  // Nested in the panel at {1000, 500}, so the label inside spans 1000 to 1600 by 500 to 600 in
  // reference pixels, or {500, 250} to {800, 300} on screen.
  SceneObject& inner = at("Inner", {0, 0}, {600, 100}, &panel);
  inner.add_component<stv::CanvasGroup>().set_alpha(0.5f);
  auto& label = at("Label", {0, 0}, {600, 100}, &inner).add_component<stv::Text>();
  label.text = "Level Complete!";
  label.color = {1, 1, 0, 0.8f};
  at("Empty", {0, 0}, {10, 10}).add_component<stv::Text>();  // nothing to draw
  // This one has text but no RectLayout, so there is no place to draw it.
  SceneObject& unplaced = engine.create_object("Unplaced", &canvas);
  unplaced.add_component<stv::Text>().text = "no rect";
  SceneObject& hidden = at("Hidden", {0, 0}, {10, 10});
  hidden.add_component<stv::Image>();
  hidden.set_active(false);
  engine.create_object("World").add_component<stv::Image>();  // under no canvas

  const auto items = collect();
  // The track, the gauge and the label; the empty text, the unplaced, the hidden and the
  // canvasless object give nothing.
  ASSERT_EQ(items.size(), 3u);
  expect_rect(items[0], {50, 50}, {250, 70});
  EXPECT_FLOAT_EQ(items[0].fill_amount, 1) << "the gauge's track";
  // The rect stays whole however little is filled; the share travels separately in fill_amount.
  expect_rect(items[1], {50, 50}, {250, 70});
  EXPECT_EQ(items[1].fill, (stv::Color{1, 0, 0, 1}));
  EXPECT_FLOAT_EQ(items[1].fill_amount, 0.3f);
  EXPECT_TRUE(items[1].text.empty());
  expect_rect(items[2], {500, 250}, {800, 300});
  EXPECT_EQ(items[2].text, "Level Complete!");
  EXPECT_FLOAT_EQ(items[2].text_color.a, 0.2f) << "0.8 times both groups' 0.5";
  // A text item has no background, so its fill must be fully transparent.
  EXPECT_FLOAT_EQ(items[2].fill.a, 0);
  EXPECT_GT(items[2].text_size, 0);
  // The label is 100 reference pixels high, so its letters may take up to 50 on screen.
  EXPECT_LE(items[2].text_size, 50);

  // Hiding the outer group removes the label although the inner group keeps its 0.5, which leaves
  // the two gauge items.
  panel.get_component<stv::CanvasGroup>()->set_alpha(0);
  EXPECT_EQ(collect().size(), 2u) << "a transparent group hides its subtree";
  gauge.set_fill_amount(1);
  EXPECT_EQ(collect().size(), 1u) << "a full image has no track";
  canvas.get_component<stv::Canvas>()->set_enabled(false);
  EXPECT_TRUE(collect().empty());
}

TEST_F(OverlayTest, ButtonsLookDifferentNormalPressedAndRefusingAndWidgetsShowTheirValues) {
  SceneObject& normal = at("Normal", {0, 0}, {200, 100});
  normal.add_component<stv::Button>();
  SceneObject& pressed = at("Pressed", {300, 0}, {200, 100});
  pressed.add_component<stv::Button>();
  SceneObject& refusing = at("Refusing", {600, 0}, {200, 100});
  refusing.add_component<stv::Button>().interactable = false;
  auto& slider = at("Volume", {0, 400}, {800, 60}).add_component<stv::Slider>();
  slider.set_value(0.25f);
  auto& toggle = at("Sound", {1000, 400}, {100, 60}).add_component<stv::Toggle>();
  toggle.set_is_on(false);

  auto& pointer = engine.service<stv::Pointer>();
  // Screen point {200, 25} is {400, 50} in reference pixels, the middle of the button that spans
  // 300 to 500 by 0 to 100.
  pointer.press_at({200, 25}, list.screen);
  engine.frame(1.0f / 60);
  auto items = collect();
  // One item for each of the three buttons, three for the slider and one for the toggle, so the
  // slider has indexes 3 to 5 and the toggle 6.
  ASSERT_EQ(items.size(), 3u + 3u + 1u);
  // Copies, because `items` is replaced below and the normal look is compared again after the
  // release.
  const Item2 n = items[0], p = items[1], r = items[2];
  // All three pairs are compared, so no two states can share a colour.
  EXPECT_NE(n.fill, p.fill);
  EXPECT_NE(n.fill, r.fill);
  EXPECT_NE(p.fill, r.fill);
  EXPECT_GT(n.outline.a, 0);
  expect_rect(p, {150, 0}, {250, 50});
  // Track, value fill and handle; the fill covers the value's share of the track.
  EXPECT_FLOAT_EQ(items[4].fill_amount, 0.25f);
  // The 800 reference pixels of the slider are 400 on screen, and a value of 0.25 puts the middle
  // of the handle at 100.
  EXPECT_FLOAT_EQ((items[5].min.x + items[5].max.x) / 2, 100) << "the handle sits at a quarter of 0..400";
  EXPECT_EQ(items[6].text, "OFF");

  pointer.release_at({200, 25}, list.screen);
  toggle.set_is_on(true);
  // The release and the new frame must bring the button back to the same colour as the one never
  // touched.
  engine.frame(1.0f / 60);
  items = collect();
  EXPECT_EQ(items[1].fill, n.fill) << "released";
  EXPECT_EQ(items[6].text, "ON");
}

// A line break is no glyph: each line is an item of its own, top down, all at one size that fits, in two
// columns when there are many.
TEST_F(OverlayTest, ATextOfSeveralLinesIsOneItemPerLineInsideItsRect) {
  auto& help = at("Help", {100, 100}, {1200, 400}).add_component<stv::Text>();
  struct Case {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
    size_t columns;
  } cases[] = {
      {"three lines",
       "Up / W: drive forward\nSpace: handbrake\nP: pause",
       {"Up / W: drive forward", "Space: handbrake", "P: pause"},
       1},
      {"an empty line kept", "a\n\nb", {"a", "", "b"}, 1},
      {"nine lines", "1\n2\n3\n4\n5\n6\n7\n8\n9", {"1", "2", "3", "4", "5", "6", "7", "8", "9"}, 2},
  };
  const stv::ScreenRect rect{{50, 50}, {650, 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    help.text = c.text;
    const auto items = collect();
    ASSERT_EQ(items.size(), c.lines.size());
    const size_t rows = (c.lines.size() + c.columns - 1) / c.columns;
    for (size_t i = 0; i < items.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(items[i].text, c.lines[i]);
      EXPECT_EQ(items[i].text.find('\n'), std::string::npos);
      EXPECT_EQ(items[i].align, Item2::Align::Left);
      EXPECT_FLOAT_EQ(items[i].text_size, items[0].text_size);
      EXPECT_LE(items[i].text_size, (rect.max.y - rect.min.y) / static_cast<float>(rows));
      EXPECT_GE(items[i].min.x, rect.min.x);
      EXPECT_LE(items[i].max.x, rect.max.x + 0.01f);
      EXPECT_GE(items[i].min.y, rect.min.y - 0.01f);
      EXPECT_LE(items[i].max.y, rect.max.y);
      if (i % rows) {
        EXPECT_LT(items[i].max.y, items[i - 1].max.y) << "below the line before";
        EXPECT_FLOAT_EQ(items[i].min.x, items[i - 1].min.x);
      }
    }
    if (c.columns == 2) {
      EXPECT_GT(items[rows].min.x, items[0].min.x) << "the second column";
      EXPECT_FLOAT_EQ(items[rows].max.y, items[0].max.y);
    }
  }
}

}  // namespace
