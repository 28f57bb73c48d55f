// Widget layout and tap routing of the desktop backend, without a window.
#include <gtest/gtest.h>

#include "Widgets.h"
#include "platform/desktop/Layout.h"

namespace {

using kh::Vec2;
using kh::desktop::Hit;
using kh::desktop::Rect;
using test::Place;

std::string show(Rect r) {
  return "{" + std::to_string(r.x) + ", " + std::to_string(r.y) + ", " + std::to_string(r.w) +
         ", " + std::to_string(r.h) + "}";
}

void expectRect(Rect actual, Rect expected) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << show(actual);
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << show(actual);
  EXPECT_NEAR(actual.w, expected.w, 0.01f) << show(actual);
  EXPECT_NEAR(actual.h, expected.h, 0.01f) << show(actual);
}

TEST(Letterbox, KeepsSixteenByNineCentredWithBars) {
  struct Row {
    int w, h;
    Rect expected;
  };
  const Row rows[] = {
      {1280, 720, {0, 0, 1280, 720}},    {1920, 1080, {0, 0, 1920, 1080}},
      {1000, 1000, {0, 218, 1000, 563}}, {2560, 1080, {320, 0, 1920, 1080}},
      {1281, 720, {0, 0, 1280, 720}},    {0, 0, {0, 0, 0, 0}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::to_string(r.w) + "x" + std::to_string(r.h));
    expectRect(kh::desktop::letterbox(r.w, r.h), r.expected);
  }
}

class Layout : public ::testing::Test {
 protected:
  Rect layOut(kh::Object* o, Rect viewport = {0, 0, 1280, 720}) {
    layout.build(engine, viewport);
    const kh::desktop::Widget* w = layout.find(o);
    EXPECT_NE(w, nullptr);
    return w ? w->rect : Rect{};
  }

  kh::Engine engine;
  kh::desktop::WidgetLayout layout;
  kh::Object* canvas = test::makeCanvas(engine);
};

TEST_F(Layout, PlacesRectTransformsByAnchorsPivotPositionAndSize) {
  struct Row {
    const char* what;
    Place place;
    Rect expected;  // on a 1280×720 screen, y down
  };
  const Row rows[] = {
      {"centred",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 100}},
       {590, 310, 100, 100}},
      {"offset up and right",
       {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {100, 100}},
       {690, 260, 100, 100}},
      {"top-left corner", {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {200, 50}}, {10, 20, 200, 50}},
      {"bottom-right corner", {{1, 0}, {1, 0}, {1, 0}, {-32, 32}, {260, 96}}, {988, 592, 260, 96}},
      {"stretched with a margin",
       {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -40}},
       {20, 20, 1240, 680}},
      {"top strip", {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 60}}, {0, 0, 1280, 60}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    kh::Object* w = test::makeWidget(engine, canvas, r.what, r.place);
    expectRect(layOut(w), r.expected);
  }
}

TEST_F(Layout, ScalesTheReferenceResolutionIntoTheViewport) {
  kh::Object* w = test::makeBox(engine, canvas, "box", {100, 0}, {100, 100});
  // Half the reference size, in a viewport away from the corner (as behind black bars).
  expectRect(layOut(w, {100, 50, 640, 360}), {100 + 320 + 50 - 25, 50 + 180 - 25, 50, 50});
  EXPECT_FLOAT_EQ(layout.find(w)->scale, 0.5f);
}

TEST_F(Layout, ChildrenSitInTheirParentAndFollowItsScaleAndPosition) {
  kh::Object* parent = test::makeBox(engine, canvas, "parent", {0, 0}, {200, 100});
  kh::Object* child =
      test::makeWidget(engine, parent, "child", {{0, 1}, {0, 1}, {0, 1}, {}, {50, 50}});
  kh::Object* filler = engine.createObject("filler", parent);  // no RectTransform: fills it
  expectRect(layOut(child), {540, 310, 50, 50});
  expectRect(layOut(filler), {540, 310, 200, 100});

  parent->transform().setLocalScale({2, 2, 1});  // about the parent's pivot, its centre
  expectRect(layOut(parent), {440, 260, 400, 200});
  expectRect(layOut(child), {440, 260, 100, 100});
  EXPECT_FLOAT_EQ(layout.find(child)->scale, 2);

  parent->transform().setLocalScale({1, 1, 1});
  child->transform().setLocalPosition({10, 5, 0});  // canvas units, y up
  expectRect(layOut(child), {550, 305, 50, 50});
}

TEST_F(Layout, ASliderDrivesItsFillWidth) {
  kh::Object* bar = test::makeBox(engine, canvas, "bar", {0, 0}, {300, 20});
  bar->addComponent<kh::Slider>()->setValue(0.25f);
  kh::Object* fill = test::makeBox(engine, bar, "Fill", {40, 40}, {7, 7});
  expectRect(layOut(fill), {490, 350, 75, 20});

  kh::Object* area = engine.createObject("Fill Area", bar);
  kh::Object* inner = test::makeBox(engine, area, "Fill", {0, 0}, {1, 1});
  bar->getComponent<kh::Slider>()->setValue(1);
  expectRect(layOut(inner), {490, 350, 300, 20});
}

TEST_F(Layout, SkipsInactiveWidgetsAndDrawsCanvasesBySortingOrder) {
  kh::Object* hidden = test::makeBox(engine, canvas, "hidden", {}, {10, 10});
  kh::Object* under = test::makeBox(engine, hidden, "under", {}, {10, 10});
  hidden->setActive(false);
  kh::Object* front = test::makeCanvas(engine, -5);  // created later, drawn first
  kh::Object* back = test::makeBox(engine, front, "back", {}, {10, 10});
  layout.build(engine, {0, 0, 1280, 720});
  EXPECT_EQ(layout.find(hidden), nullptr);
  EXPECT_EQ(layout.find(under), nullptr);
  ASSERT_GE(layout.widgets().size(), 3u);
  EXPECT_EQ(layout.widgets()[0].object, front);
  EXPECT_EQ(layout.widgets()[1].object, back);
  EXPECT_EQ(layout.widgets()[2].object, canvas);
}

// Taps: where they go, what they press and click.
class Taps : public Layout {
 protected:
  void SetUp() override { layout.build(engine, {0, 0, 1280, 720}); }
  void tap(float x, float y, int64_t pointer = 1) {
    layout.build(engine, {0, 0, 1280, 720});
    router.down(engine, layout, pointer, x, y);
    router.up(engine, layout, pointer, x, y);
  }
  int clicks(kh::Button* b) { return b->object().getComponent<test::ClickCounter>()->clicks; }
  bool jumpedNextFrame() {
    engine.runFrame(1.0 / 60);
    return kh::Input::getButtonDown("Jump");
  }

  kh::desktop::PointerRouter router;
  // A 200×100 button at the centre of the screen: x 540..740, y 310..410.
  kh::Button* button = test::makeButton(engine, canvas, "button", {0, 0}, {200, 100});
};

TEST_F(Taps, AButtonIsClickedWhenReleasedOverItself) {
  tap(640, 360);
  EXPECT_EQ(clicks(button), 1);
  EXPECT_FALSE(jumpedNextFrame());

  layout.build(engine, {0, 0, 1280, 720});
  router.down(engine, layout, 1, 640, 360);
  EXPECT_TRUE(router.isPressed(button));
  router.move(layout, 1, 100, 100);  // slides off: no longer looks pressed
  EXPECT_FALSE(router.isPressed(button));
  router.up(engine, layout, 1, 100, 100);
  EXPECT_EQ(clicks(button), 1);
  EXPECT_FALSE(jumpedNextFrame());
}

TEST_F(Taps, ATapOnThePlayAreaIsJump) {
  tap(100, 100);  // down and up before the frame: still one frame of "went down"
  EXPECT_TRUE(jumpedNextFrame());
  EXPECT_FALSE(jumpedNextFrame());
  EXPECT_EQ(clicks(button), 0);

  // Held by two fingers: up only when both lift.
  router.down(engine, layout, 1, 100, 100);
  router.down(engine, layout, 2, 1200, 100);
  router.up(engine, layout, 1, 100, 100);
  EXPECT_TRUE(jumpedNextFrame());
  EXPECT_TRUE(kh::Input::getButton("Jump"));
  router.up(engine, layout, 2, 1200, 100);
  engine.runFrame(1.0 / 60);
  EXPECT_FALSE(kh::Input::getButton("Jump"));

  // Released over a button, a play-area press clicks nothing.
  router.down(engine, layout, 3, 100, 100);
  router.up(engine, layout, 3, 640, 360);
  EXPECT_EQ(clicks(button), 0);
}

TEST_F(Taps, TheFrontmostWidgetTakesTheTap) {
  // A lock image over the button swallows the tap: no click, no jump.
  kh::Object* lock = test::makeBox(engine, canvas, "lock", {0, 0}, {60, 60});
  auto* lockImage = lock->addComponent<kh::Image>();
  tap(640, 360);
  EXPECT_EQ(clicks(button), 0);
  EXPECT_FALSE(jumpedNextFrame());
  tap(560, 330);  // the part of the button the lock leaves free
  EXPECT_EQ(clicks(button), 1);

  // An image that takes no taps lets it through.
  lockImage->raycastTarget = false;
  tap(640, 360);
  EXPECT_EQ(clicks(button), 2);

  // A canvas in front wins over one created later with a lower order.
  kh::Object* overlay = test::makeCanvas(engine, 10);
  test::makeBox(engine, overlay, "panel", {0, 0}, {1280, 720})->addComponent<kh::Image>();
  kh::Object* low = test::makeCanvas(engine, -1);
  kh::Button* hidden = test::makeButton(engine, low, "hidden", {-400, 0}, {100, 100});
  tap(240, 360);
  tap(640, 360);
  EXPECT_EQ(clicks(hidden), 0);
  EXPECT_EQ(clicks(button), 2);
  EXPECT_FALSE(jumpedNextFrame());
}

TEST_F(Taps, DisabledButtonsSwallowAndChildrenPressTheirButton) {
  kh::Object* icon = test::makeBox(engine, &button->object(), "icon", {0, 0}, {40, 40});
  icon->addComponent<kh::Image>();
  tap(640, 360);  // on the icon, which is on the button
  EXPECT_EQ(clicks(button), 1);

  button->interactable = false;
  tap(640, 360);
  tap(560, 330);
  EXPECT_EQ(clicks(button), 1);
  EXPECT_FALSE(jumpedNextFrame());
  EXPECT_EQ(kh::desktop::hitTest(layout, 560, 330).kind, Hit::Kind::Swallowed);
}

TEST_F(Taps, TapsOnTheBarsDoNothing) {
  Rect viewport = kh::desktop::letterbox(1000, 1000);
  layout.build(engine, viewport);
  EXPECT_EQ(kh::desktop::hitTest(layout, 500, 100).kind, Hit::Kind::Outside);
  EXPECT_EQ(kh::desktop::hitTest(layout, 500, 300).kind, Hit::Kind::PlayArea);
  EXPECT_EQ(kh::desktop::hitTest(layout, 500, 500).kind, Hit::Kind::Button);
  router.down(engine, layout, 1, 500, 100);
  router.up(engine, layout, 1, 500, 100);
  EXPECT_FALSE(jumpedNextFrame());
}

}  // namespace

namespace {

// A slider with a listener follows the pointer from where it went down; one without (a
// loading bar) takes no taps.
TEST_F(Taps, ASliderWithAListenerFollowsTheDrag) {
  // 300×20 at the centre: x 490..790, y 350..370.
  kh::Object* bar = test::makeBox(engine, canvas, "volume", {0, 0}, {300, 20});
  bar->addComponent<test::ClickCounter>();
  auto* slider = bar->addComponent<kh::Slider>();
  slider->onValueChanged.push_back(
      kh::OperationCall{kh::Ref<kh::Object>(bar), "ClickCounter", "Click"});
  test::makeBox(engine, bar, "Fill", {0, 0}, {1, 1});
  layout.build(engine, {0, 0, 1280, 720});
  router.down(engine, layout, 1, 565, 360);
  EXPECT_NEAR(slider->value(), 0.25f, 1e-4);
  router.move(layout, 1, 2000, 360);  // past the end: full
  EXPECT_EQ(slider->value(), 1.0f);
  router.move(layout, 1, 2100, 360);  // no change, no call
  router.up(engine, layout, 1, 2100, 360);
  EXPECT_EQ(bar->getComponent<test::ClickCounter>()->clicks, 2);
  EXPECT_FALSE(jumpedNextFrame());

  slider->onValueChanged.clear();  // a display: the tap goes to the play area
  tap(770, 360);                   // (right of the centre button)
  EXPECT_TRUE(jumpedNextFrame());
  EXPECT_EQ(slider->value(), 1.0f);
}

}  // namespace
