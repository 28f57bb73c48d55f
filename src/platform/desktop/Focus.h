#pragma once

// Keyboard and gamepad focus: arrow keys and the d-pad move a visible focus through the
// buttons a tap could reach (active, interactable, on top where they stand, so a modal panel
// keeps the focus inside it), Enter or gamepad A clicks the focused one.

#include "platform/desktop/Layout.h"

namespace kh::desktop {

// Whether the keys move and press the focus now: in menus, under panels and while the game is
// frozen; not while a run plays (an avatar tagged "Player" and time running), where the arrows
// bounce and the ring would only stand in the way.
bool keyNavigation(Engine& engine);

// Whether a tap at the widget's middle would reach its own button.
bool reachable(const WidgetLayout& layout, const Widget& widget);

class KeyFocus {
 public:
  // Moves one step in a direction (dx, dy in -1..1, y down) to the nearest reachable button
  // that way; with no reachable focus yet, takes the reachable button nearest the top left.
  void move(const WidgetLayout& layout, int dx, int dy);
  // The focused button while it is reachable, else null.
  Button* current(const WidgetLayout& layout) const;
  // The screen rectangle of the focused button, when it is reachable.
  const Widget* widget(const WidgetLayout& layout) const;
  // Shown after a navigation key; hidden again when the mouse or a finger is used.
  bool visible = false;

 private:
  Ref<Button> focused_;
};

}  // namespace kh::desktop
