#pragma once

// Keyboard and gamepad focus: arrow keys and the d-pad move a visible focus through the
// buttons and interactable sliders a tap could reach (active, on top where they stand, so a
// modal panel keeps the focus inside it); Enter or gamepad A clicks the focused button, left and
// right move the focused slider.

#include "platform/desktop/Layout.h"

namespace kh::desktop {

// Whether the keys move and press the focus now: in menus, under panels and while the game is
// frozen; not while a run plays (an avatar tagged "Player" and time running), where the arrows
// bounce and the ring would only stand in the way.
bool keyNavigation(Engine& engine);

// Whether a tap at the widget's middle would reach its own button or interactable slider.
bool reachable(const WidgetLayout& layout, const Widget& widget);

class KeyFocus {
 public:
  // A slider moves this much of its range per left or right step.
  static constexpr float kSliderStep = 0.1f;

  // Moves one step in a direction (dx, dy in -1..1, y down) to the nearest reachable button or
  // slider that way; with no reachable focus yet, takes the one nearest the top left. Left and
  // right on a focused slider move its value instead.
  void move(const WidgetLayout& layout, int dx, int dy);
  // The focused button while it is reachable, else null (also while a slider has the focus).
  Button* current(const WidgetLayout& layout) const;
  // The focused slider while it is reachable, else null.
  Slider* slider(const WidgetLayout& layout) const;
  // The screen rectangle of the focused widget, when it is reachable.
  const Widget* widget(const WidgetLayout& layout) const;
  // Shown after a navigation key; hidden again when the mouse or a finger is used.
  bool visible = false;

 private:
  Ref<Object> focused_;
};

}  // namespace kh::desktop
