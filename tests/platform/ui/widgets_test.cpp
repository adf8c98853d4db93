/*
 * Checks the rules widgets apply to values set from code: clamping to a range, ignoring NaN, and
 * announcing a change only when the stored value really differs. The listeners append to one
 * shared list, so a missing or extra announcement shows up as a different list. The last test sets
 * the same properties through the type registry and expects the same rules to hold.
 */
#include <cmath>
#include <limits>

#include "platform/ui/canvas_group.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/slider.hpp"
#include "platform/ui/text.hpp"
#include "ui_fixture.hpp"

using stv::Value;

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class Widgets : public UiTest {
 protected:
  template <class W>
  W& widget(const char* name) {
    return engine.create_object(name).add_component<W>();
  }
  // The returned list is the fixture's own and is not cleared here. Values set before this call
  // are not heard.
  template <class W>
  std::vector<Value>& listen(W& w) {
    w.on_value_changed.add_listener([this](const Value& v) { heard.push_back(v); });
    return heard;
  }
  std::vector<Value> heard;
};

TEST_F(Widgets, SliderClampsToItsRangeAndAnnouncesOnlyRealChanges) {
  auto& s = widget<stv::Slider>("Volume");
  s.set_min_value(-1);
  s.set_max_value(2);
  listen(s);
  // The steps run on one slider, so each depends on the value before it. 3 is held at 2 and
  // announced; 2.5 is held at 2 as well, which is no change, so it stays silent. NaN leaves -1 in
  // place.
  struct Step {
    float in;
    float value;
    bool announced;
  } steps[] = {{0.5f, 0.5f, true}, {0.5f, 0.5f, false}, {3, 2, true},        {2.5f, 2, false},
               {-5, -1, true},     {kNaN, -1, false},   {0.25f, 0.25f, true}};
  for (const Step& st : steps) {
    SCOPED_TRACE(st.in);
    heard.clear();
    s.set_value(st.in);
    EXPECT_EQ(s.value(), st.value);
    EXPECT_EQ(heard, st.announced ? std::vector<Value>{st.value} : std::vector<Value>{});
  }
}

TEST_F(Widgets, WithoutNotifyChangesTheValueSilently) {
  auto& s = widget<stv::Slider>("Volume");
  listen(s);
  s.set_value_without_notify(0.75f);
  // Silent setting still clamps: 9 becomes 1, the top of the default range.
  s.set_value_without_notify(9);
  EXPECT_EQ(s.value(), 1.0f);
  EXPECT_TRUE(heard.empty());
  s.set_value(1);  // no change from the silently set value
  EXPECT_TRUE(heard.empty());
}

TEST_F(Widgets, SliderBoundsNeverCrossAndReclampTheValue) {
  auto& s = widget<stv::Slider>("Bar");
  s.set_value(0.8f);
  listen(s);
  // Lowering the maximum below 0.8 pulls the value down to 0.5 and announces it, though nobody set
  // the value itself.
  s.set_max_value(0.5f);
  EXPECT_EQ(s.value(), 0.5f);
  // A minimum of 3 is above the maximum of 0.5, so the maximum is moved up to 3 and the value
  // follows. Setting the maximum to -2 pushes the minimum down in the same way.
  s.set_min_value(3);
  EXPECT_EQ(s.min_value(), 3);
  EXPECT_EQ(s.max_value(), 3);
  EXPECT_EQ(s.value(), 3);
  s.set_max_value(-2);
  EXPECT_EQ(s.min_value(), -2);
  EXPECT_EQ(s.value(), -2);
  EXPECT_EQ(heard, (std::vector<Value>{0.5f, 3.0f, -2.0f}));
}

TEST_F(Widgets, ScrollbarStaysWithinZeroToOne) {
  auto& s = widget<stv::Scrollbar>("Behaviour");
  listen(s);
  s.set_value(1.5f);
  s.set_value(-0.5f);
  s.set_value_without_notify(0.5f);
  EXPECT_EQ(s.value(), 0.5f);
  EXPECT_EQ(heard, (std::vector<Value>{1.0f, 0.0f}));
}

TEST_F(Widgets, FillAmountAndAlphaClampToZeroToOne) {
  auto& img = widget<stv::Image>("Fill");
  auto& group = widget<stv::CanvasGroup>("Hud");
  const std::pair<float, float> cases[] = {{0.3f, 0.3f}, {-0.1f, 0}, {1.7f, 1}, {kNaN, 1}, {0, 0}};
  for (auto [in, out] : cases) {
    SCOPED_TRACE(in);
    // Both start each case from 0.5, which is what NaN must leave behind; the second number of the
    // NaN pair is not used.
    img.set_fill_amount(0.5f);
    group.set_alpha(0.5f);
    img.set_fill_amount(in);
    group.set_alpha(in);
    EXPECT_EQ(img.fill_amount(), std::isnan(in) ? 0.5f : out);
    EXPECT_EQ(group.alpha(), std::isnan(in) ? 0.5f : out);
  }
}

TEST_F(Widgets, RegisteredFieldsGoThroughTheSameRules) {
  auto& s = widget<stv::Slider>("Volume");
  auto& img = widget<stv::Image>("Fill");
  auto& txt = widget<stv::Text>("Label");
  listen(s);
  ASSERT_NE(s.type(), nullptr);
  // Setting through the registry clamps 4 to 1 and notifies the listener, just as set_value does.
  s.type()->find_field("value")->set(s, 4.0f);
  EXPECT_EQ(s.value(), 1.0f);
  EXPECT_EQ(heard, (std::vector<Value>{1.0f}));

  img.type()->find_field("fill_amount")->set(img, -3.0f);
  EXPECT_EQ(img.fill_amount(), 0.0f);
  txt.type()->find_field("text")->set(txt, std::string("1,200"));
  txt.color = {1, 0.5f, 0, 1};
  EXPECT_EQ(txt.text, "1,200");
  EXPECT_EQ(txt.type()->find_field("color")->get(txt), Value(std::string("1 0.5 0 1")));
  // A null setter marks the colour as readable through the registry but not writable, so callers
  // have to check before they use `set`.
  EXPECT_EQ(txt.type()->find_field("color")->set, nullptr);

  for (const char* type : {"Text", "Image", "Button", "Slider", "Scrollbar", "Toggle", "CanvasGroup",
                           "UiParticles", "RectLayout", "EventTrigger"})
    EXPECT_NE(stv::registry().find(type), nullptr) << type;
}

}  // namespace
