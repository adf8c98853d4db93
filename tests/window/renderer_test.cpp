// The GL renderer turns hand-built draw lists into the pixels they describe, apart from the game: solids in
// front of the camera on the correct side and in depth order, lit from the sun's side, shadows on the
// ground, and the overlay's fills, fill amounts, outlines and texts in screen pixels from the bottom left.
#include <epoxy/gl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/desktop/gl_renderer.hpp"
#include "platform/desktop/window.hpp"

namespace {

using namespace stv;

constexpr int kWidth = 320, kHeight = 240;

class Renderer : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    std::string problem;
    window_ = Window::open({.width = kWidth, .height = kHeight}, problem).release();
    ASSERT_NE(window_, nullptr) << problem;
    renderer_ = new GlRenderer();
  }
  static void TearDownTestSuite() {
    delete renderer_;
    delete window_;
  }

  // A camera at the origin looking along +z, the sun behind it, no shadows: only what a test adds.
  static DrawList scene() {
    DrawList list;
    list.screen = {kWidth, kHeight};
    list.view.light_direction = {0, 0, 1};
    list.view.sky = {0, 0, 1, 1};
    return list;
  }
  // The frame as drawn; any GL error on the way fails the test.
  static Picture draw(const DrawList& list) {
    renderer_->draw(list, window_->drawable_size());
    Picture picture = renderer_->read_pixels(window_->drawable_size());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << "the renderer used GL wrongly";
    return picture;
  }
  static Solid solid(Solid::Shape shape, Vec3 position, Vec3 size, Color color) {
    Solid s;
    s.shape = shape;
    s.position = position;
    s.size = size;
    s.color = color;
    return s;
  }

  static Window* window_;
  static GlRenderer* renderer_;
};
Window* Renderer::window_ = nullptr;
GlRenderer* Renderer::renderer_ = nullptr;

std::string text(Rgba c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}
bool near(Rgba c, int r, int g, int b, int tolerance = 8) {
  return std::abs(c.r - r) <= tolerance && std::abs(c.g - g) <= tolerance && std::abs(c.b - b) <= tolerance;
}
bool reddish(Rgba c) {
  return c.r > 60 && c.g < 20 && c.b < 20;
}

TEST_F(Renderer, EveryShapeInFrontOfTheCameraCoversTheCentreAndNothingCoversTheCorner) {
  DrawList mesh_list = scene();
  // One square facing the camera, wound either way: meshes are drawn from both sides.
  mesh_list.meshes.push_back({{{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}}, {0, 1, 2, 0, 3, 2}});
  const struct {
    const char* what;
    Solid solid;
  } cases[] = {
      {"box", solid(Solid::Shape::Box, {0, 0, 5}, {2, 2, 2}, Color::red())},
      {"sphere", solid(Solid::Shape::Sphere, {0, 0, 5}, {1, 0, 0}, Color::red())},
      {"capsule", solid(Solid::Shape::Capsule, {0, 0, 5}, {0.5f, 3, 0}, Color::red())},
      {"cylinder", solid(Solid::Shape::Cylinder, {0, 0, 5}, {1, 2, 0}, Color::red())},
      {"mesh",
       [] {
         Solid s = solid(Solid::Shape::Mesh, {0, 0, 5}, {1, 1, 1}, Color::red());
         s.mesh = 0;
         return s;
       }()},
  };
  for (const auto& c : cases) {
    DrawList list = mesh_list;
    list.solids.push_back(c.solid);
    const Picture image = draw(list);
    EXPECT_TRUE(reddish(image.at(kWidth / 2, kHeight / 2)))
        << c.what << ": " << text(image.at(kWidth / 2, kHeight / 2));
    EXPECT_TRUE(near(image.at(2, 2), 0, 0, 255)) << c.what << ": the sky is " << text(image.at(2, 2));
  }
}

TEST_F(Renderer, PlacesSolidsOnTheirSideAndTheNearerInFront) {
  DrawList list = scene();
  list.solids.push_back(solid(Solid::Shape::Box, {2, 0, 5}, {1, 1, 1}, Color::red()));    // right
  list.solids.push_back(solid(Solid::Shape::Box, {0, 2, 5}, {1, 1, 1}, Color::green()));  // above
  list.solids.push_back(solid(Solid::Shape::Box, {0, 0, 10}, {4, 4, 1}, Color::red()));   // far, wide
  list.solids.push_back(solid(Solid::Shape::Box, {0, 0, 4}, {0.5f, 0.5f, 0.5f}, Color::green()));  // near
  const Picture image = draw(list);
  const int cx = kWidth / 2, cy = kHeight / 2;
  // 2 units aside at 5 ahead, with 60 degrees of view up and down: 0.69 of the half height, 0.52 of the
  // half width.
  EXPECT_TRUE(reddish(image.at_screen(cx + 83, cy))) << text(image.at_screen(cx + 83, cy));
  EXPECT_TRUE(near(image.at_screen(cx - 83, cy), 0, 0, 255))
      << "mirrored: " << text(image.at_screen(cx - 83, cy));
  EXPECT_GT(image.at_screen(cx, cy + 83).g, 60) << "above: " << text(image.at_screen(cx, cy + 83));
  EXPECT_TRUE(near(image.at_screen(cx, cy - 83), 0, 0, 255)) << "upside down";
  EXPECT_GT(image.at_screen(cx, cy).g, 60) << "the near box is hidden: " << text(image.at_screen(cx, cy));
  EXPECT_TRUE(reddish(image.at_screen(cx + 25, cy))) << "the far box: " << text(image.at_screen(cx + 25, cy));
}

TEST_F(Renderer, TheCameraTurnsAndTheSunLightsTheFacesTowardsIt) {
  DrawList list = scene();
  list.solids.push_back(solid(Solid::Shape::Box, {0, 0, 5}, {2, 2, 2}, Color::red()));
  const Rgba lit = draw(list).at(kWidth / 2, kHeight / 2);
  list.view.light_direction = {0, 0, -1};  // towards the camera: the face it sees is in the shade
  const Rgba shaded = draw(list).at(kWidth / 2, kHeight / 2);
  EXPECT_GT(lit.r, 240) << text(lit);
  EXPECT_TRUE(shaded.r > 60 && shaded.r < 140) << text(shaded);
  list.view.rotation = Quat::euler(0, 180, 0);
  EXPECT_TRUE(near(draw(list).at(kWidth / 2, kHeight / 2), 0, 0, 255)) << "the box is behind the camera";
}

TEST_F(Renderer, ShadowsDarkenTheGroundUnderASolidOnlyWhenTheViewAsksForThem) {
  DrawList list = scene();
  list.view.position = {0, 6, -6};
  list.view.rotation = Quat::look_rotation(Vec3{0, -6, 6}.normalized());
  list.view.light_direction = {0, -1, 0};  // straight down
  list.solids.push_back(solid(Solid::Shape::Box, {0, -0.5f, 0}, {40, 1, 40}, Color::white()));
  list.solids.push_back(solid(Solid::Shape::Box, {3, 2, 0}, {1.5f, 0.5f, 1.5f}, Color::red()));
  // The camera looks down at the origin, so the ground straight under the floating box is seen in the
  // middle row, 3 units right at 8.5 ahead; the ground at the far left is lit either way.
  const auto under = [](const Picture& image) { return image.at_screen(kWidth / 2 + 73, kHeight / 2); };
  const auto open = [](const Picture& image) { return image.at_screen(kWidth / 2 - 80, kHeight / 2); };
  const Picture plain = draw(list);
  list.view.shadows = true;
  const Picture shadowed = draw(list);
  EXPECT_GT(under(plain).r, 240) << text(under(plain));
  EXPECT_LT(under(shadowed).r, 140) << text(under(shadowed));
  EXPECT_GT(open(shadowed).r, 240) << text(open(shadowed));
}

TEST_F(Renderer, TheOverlayFillsOutlinesAndWritesInScreenPixelsFromTheBottomLeft) {
  DrawList list = scene();
  Item2 corner;
  corner.min = {0, 0};
  corner.max = {40, 40};
  corner.fill = Color::green();
  Item2 half;
  half.min = {100, 0};
  half.max = {200, 40};
  half.fill = Color::red();
  half.fill_amount = 0.5f;
  Item2 frame;
  frame.min = {0, 100};
  frame.max = {60, 160};
  frame.outline = Color::white();
  Item2 label;
  label.min = {100, 100};
  label.max = {300, 200};
  label.fill = Color::black();
  label.text = "Stuntville";
  label.text_size = 40;
  list.overlay = {corner, half, frame, label};
  const Picture image = draw(list);
  EXPECT_TRUE(near(image.at_screen(20, 20), 0, 255, 0)) << text(image.at_screen(20, 20));
  EXPECT_TRUE(near(image.at_screen(20, kHeight - 20), 0, 0, 255)) << "upside down";
  EXPECT_TRUE(near(image.at_screen(125, 20), 255, 0, 0)) << "the filled half";
  EXPECT_TRUE(near(image.at_screen(175, 20), 0, 0, 255)) << "the empty half";
  EXPECT_TRUE(near(image.at_screen(0, 130), 255, 255, 255)) << "the frame";
  EXPECT_TRUE(near(image.at_screen(30, 130), 0, 0, 255)) << "inside the frame";
  int ink = 0, paper = 0;
  for (int y = 100; y < 200; ++y)
    for (int x = 100; x < 300; ++x) {
      const Rgba c = image.at_screen(x, y);
      ink += c.r > 200 && c.g > 200 && c.b > 200;
      paper += c.r < 20 && c.g < 20 && c.b < 20;
    }
  EXPECT_GT(ink, 300) << "the text is not written";
  EXPECT_GT(paper, 10000) << "the text covers its whole box";
  EXPECT_TRUE(near(image.at_screen(105, 195), 0, 0, 0)) << "the text is not centred";

  // A screen of half the window's size is stretched over all of it.
  list.screen = {kWidth / 2.0f, kHeight / 2.0f};
  const Picture stretched = draw(list);
  EXPECT_TRUE(near(stretched.at_screen(70, 70), 0, 255, 0)) << text(stretched.at_screen(70, 70));
}

// A wall facing the camera across the view, 10 wide at 5 ahead (its local z runs to the right), with the
// pattern; each pattern shows as itself along the middle row.
TEST_F(Renderer, PatternsShowOnTheSolidsTheyAreLaidOver) {
  const auto wall = [](Pattern pattern) {
    Solid s = solid(Solid::Shape::Box, {0, 0, 5}, {0.2f, 4, 10}, Color::red());
    s.rotation = Quat::euler(0, 90, 0);  // z along the world's x
    s.pattern = pattern;
    s.accent = Color::white();
    s.period = 2;
    s.share = 0.5f;
    return s;
  };
  // Each pixel of the middle row, left to right, over the wall's width.
  const auto row = [](const Picture& image) {
    std::vector<Rgba> out;
    for (int x = 20; x < kWidth - 20; ++x) out.push_back(image.at_screen(x, kHeight / 2));
    return out;
  };
  // How often the row goes from one kind of pixel to another.
  const auto changes = [](const std::vector<Rgba>& pixels, auto kind) {
    int n = 0;
    for (size_t i = 1; i < pixels.size(); ++i) n += kind(pixels[i]) != kind(pixels[i - 1]);
    return n;
  };
  const auto white = [](Rgba c) { return c.g > 200; };
  const auto sky = [](Rgba c) { return c.b > 200 && c.r < 60; };

  DrawList list = scene();
  list.solids = {wall(Pattern::Plain)};
  EXPECT_EQ(changes(row(draw(list)), white), 0) << "a plain wall is one colour";
  list.solids = {wall(Pattern::Stripes)};
  EXPECT_GE(changes(row(draw(list)), white), 6) << "stripes of red and white, 1 m each";
  list.solids = {wall(Pattern::Dashes)};
  const std::vector<Rgba> dashed = row(draw(list));
  EXPECT_GE(changes(dashed, sky), 6) << "dashes with the sky between them";
  EXPECT_EQ(changes(dashed, white), 0) << "the gaps are left out, not painted";

  // Grass and asphalt grain vary the colour over the ground, and keep it as the ground's own.
  for (Pattern grain : {Pattern::Grass, Pattern::Asphalt}) {
    DrawList ground = scene();
    ground.view.position = {0, 2, 0};
    ground.view.rotation = Quat::euler(20, 0, 0);
    ground.view.light_direction = {0, -1, 0};
    Solid floor = solid(Solid::Shape::Box, {0, -0.5f, 20}, {60, 1, 60}, {0.4f, 0.6f, 0.3f, 1});
    floor.pattern = grain;
    ground.solids = {floor};
    const Picture image = draw(ground);
    int darkest = 255, lightest = 0;
    for (int x = 0; x < kWidth; x += 2) {
      const Rgba c = image.at_screen(x, kHeight / 4);
      darkest = std::min<int>(darkest, c.g);
      lightest = std::max<int>(lightest, c.g);
      EXPECT_GT(c.g, c.r) << "the grain changed the ground's colour";
    }
    EXPECT_GT(lightest - darkest, 20) << "no grain on the ground";
  }
}

// With fog, far solids fade into the sky; near ones keep their colour.
TEST_F(Renderer, FarSolidsFadeIntoTheSkyInFog) {
  DrawList list = scene();
  list.view.fog = 100;
  list.view.far_clip = 1000;
  list.solids = {solid(Solid::Shape::Box, {-3, 0, 8}, {2, 2, 2}, Color::red()),
                 solid(Solid::Shape::Box, {60, 0, 150}, {40, 40, 2}, Color::red())};
  const Picture image = draw(list);
  const int cx = kWidth / 2, cy = kHeight / 2;
  EXPECT_TRUE(reddish(image.at_screen(cx - 60, cy))) << text(image.at_screen(cx - 60, cy));
  const Rgba far = image.at_screen(cx + 60, cy);
  EXPECT_TRUE(near(far, 0, 0, 255, 12)) << "the far wall shows through the fog: " << text(far);
}

// A cabin is a box drawn in at its top: from the front, its top edge is narrower than its bottom.
TEST_F(Renderer, ACabinNarrowsToItsTop) {
  DrawList list = scene();
  list.solids = {solid(Solid::Shape::Cabin, {0, 0, 6}, {4, 3, 2}, Color::red())};
  const Picture image = draw(list);
  const auto width_at = [&](int y) {
    int n = 0;
    for (int x = 0; x < kWidth; ++x) n += reddish(image.at_screen(x, y));
    return n;
  };
  const int low = width_at(kHeight / 2 - 40), high = width_at(kHeight / 2 + 40);
  EXPECT_GT(low, 0);
  EXPECT_LT(high, low * 0.95f) << "top " << high << " pixels, bottom " << low;
  EXPECT_GT(high, 0);
}

}  // namespace
