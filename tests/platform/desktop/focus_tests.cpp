// Keyboard and gamepad focus over the laid-out buttons, without a window.
#include <gtest/gtest.h>

#include "Widgets.h"
#include "platform/desktop/Focus.h"

namespace {

// Drives the focus over a fresh layout at each step and compares the result with the grid. Names
// give the column first but the array takes the row first: "B10" is grid[0][1].
class Focus : public ::testing::Test {
 protected:
  // A 3×2 grid of buttons, 200 apart, named by column and row ("B00" top left).
  void SetUp() override {
    // Positions are offsets from the canvas centre with y up, so row 0 at y 100 is the upper one,
    // and the columns lie at x -200, 0 and 200.
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 3; ++col) {
        names.push_back("B" + std::to_string(col) + std::to_string(row));
        grid[row][col] = test::makeButton(
            engine, canvas, names.back().c_str(),
            {-200.0f + 200.0f * float(col), 100.0f - 200.0f * float(row)}, {120, 80});
      }
  }
  // Rebuilding first lets the move see what the test has just changed, such as a hidden panel or a
  // disabled button. Null can mean no focus or a focused slider; focus.slider tells them apart.
  const kh::Button* step(int dx, int dy) {
    layout.build(engine, {0, 0, 1280, 720});
    focus.move(layout, dx, dy);
    return focus.current(layout);
  }

  kh::Engine engine;
  kh::Object* canvas = test::makeCanvas(engine);
  std::vector<std::string> names;
  kh::Button* grid[2][3] = {};
  kh::desktop::WidgetLayout layout;
  kh::desktop::KeyFocus focus;
};

TEST_F(Focus, ArrowsWalkTheGridFromTheTopLeftAndStopAtItsEdges) {
  EXPECT_EQ(step(1, 0), grid[0][0]) << "the first key takes the top-left button";
  EXPECT_TRUE(focus.visible);
  EXPECT_EQ(step(1, 0), grid[0][1]);
  EXPECT_EQ(step(0, 1), grid[1][1]);
  EXPECT_EQ(step(-1, 0), grid[1][0]);
  EXPECT_EQ(step(-1, 0), grid[1][0]) << "nothing further left";
  EXPECT_EQ(step(0, -1), grid[0][0]);
}

TEST_F(Focus, AModalBackdropKeepsTheFocusInsideItsPanel) {
  step(1, 0);
  // A panel over everything: a screen-covering backdrop that takes taps, with two buttons.
  kh::Object* panel = test::makeBox(engine, canvas, "Panel", {0, 0}, {1280, 720});
  panel->addComponent<kh::Image>();
  kh::Button* ok = test::makeButton(engine, panel, "Ok", {-100, 0}, {120, 80});
  kh::Button* cancel = test::makeButton(engine, panel, "Cancel", {100, 0}, {120, 80});
  layout.build(engine, {0, 0, 1280, 720});
  // Only the layout was rebuilt here, with no move: being covered is enough to lose the focus.
  EXPECT_EQ(focus.current(layout), nullptr) << "the focused button lies under the panel";
  EXPECT_EQ(step(1, 0), ok);
  EXPECT_EQ(step(1, 0), cancel);
  EXPECT_EQ(step(0, 1), cancel) << "the buttons under the panel cannot be reached";
  panel->setActive(false);
  layout.build(engine, {0, 0, 1280, 720});
  // Hiding the panel does not hand the focus back to the button that had it before.
  EXPECT_EQ(focus.current(layout), nullptr);
  grid[1][2]->interactable = false;
  EXPECT_EQ(step(0, 1), grid[0][0]) << "back to the grid, from its top left";
  EXPECT_EQ(step(1, 0), grid[0][1]);
  EXPECT_EQ(step(1, 0), grid[0][2]);
  // From x 200 in the top row, the button straight below is disabled, so the middle one at x 0
  // wins over the left one at x -200.
  EXPECT_EQ(step(0, 1), grid[1][1]) << "a disabled button is skipped for the nearest one below";
}

TEST_F(Focus, ArrowsReachAnInteractableSliderAndLeftAndRightMoveIt) {
  // A slider below the grid's middle column; a progress bar (not interactable) beside it.
  kh::Object* o = test::makeBox(engine, canvas, "Volume", {0, -250}, {300, 30});
  auto* slider = o->addComponent<kh::Slider>();
  slider->interactable = true;
  slider->setValue(1);
  kh::Object* bar = test::makeBox(engine, canvas, "Bar", {300, -250}, {200, 30});
  bar->addComponent<kh::Slider>();
  // The first step only takes the top-left button; the second reaches the middle column, which has
  // the slider beneath it.
  step(1, 0);
  step(1, 0);
  EXPECT_EQ(step(0, 1), grid[1][1]);
  EXPECT_EQ(step(0, 1), nullptr) << "a slider has the focus, not a button";
  ASSERT_EQ(focus.slider(layout), slider);
  // Each press to the left takes off a tenth, starting from 1. The tolerance absorbs the rounding
  // that repeated float steps can leave.
  for (float expected : {0.9f, 0.8f, 0.7f}) {
    step(-1, 0);
    EXPECT_NEAR(slider->value(), expected, 1e-4f);
  }
  step(1, 0);
  EXPECT_NEAR(slider->value(), 0.8f, 1e-4f);
  EXPECT_EQ(focus.slider(layout), slider) << "left and right keep the focus on the slider";
  EXPECT_EQ(step(0, -1), grid[1][1]) << "up leaves it";
  EXPECT_EQ(focus.slider(layout), nullptr);
}

}  // namespace
