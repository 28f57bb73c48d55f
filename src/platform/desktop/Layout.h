#pragma once

// Screen layout of the widget trees and the routing of taps, without any window: the desktop
// backend draws what this lays out, and tests check the routing on their own.
//
// Screen space is in output pixels, x right and y down. Canvas space is in reference pixels of
// the canvas, x right and y up, as the RectTransform fields are written.
//
// Layout rules (as in the usual retained-mode UI toolkits):
// - A canvas covers the letterboxed viewport; one canvas unit is viewport / reference pixels
//   (the smaller ratio of the two axes, so the whole reference area is visible).
// - A child with a RectTransform sits in its parent's rectangle: the anchors pick a rectangle
//   of the parent (fractions 0..1), sizeDelta is added to its size, and the pivot point lands
//   anchoredPosition away from the anchors' pivot point. A child without one fills its parent.
// - The object's local position is added to that (canvas units), and its local scale scales
//   the widget and its children about the pivot; rotation is ignored.
// - A slider's "Fill" child (directly or inside "Fill Area") covers the left part of its
//   parent up to the slider's value, whatever its own RectTransform says.
// - Children come after (in front of) their parent, in child order; canvases in ascending
//   sortingOrder, equal orders in hierarchy order.

#include <cstdint>
#include <vector>

#include "platform/Components.h"
#include "platform/Engine.h"

namespace kh::desktop {

// An axis-aligned rectangle in screen pixels (x, y is the top-left corner).
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(float px, float py) const { return px >= x && py >= y && px < x + w && py < y + h; }
  friend bool operator==(Rect, Rect) = default;
};

// The largest 16:9 rectangle centred in an output of this size (the rest is black bars).
Rect letterbox(int outputWidth, int outputHeight);

// How world units map to the screen for one camera.
struct WorldView {
  Rect viewport;
  Vec2 center;               // camera position
  float pixelsPerUnit = 48;  // viewport height / (2 × orthographicSize)
  // The screen point of a world point.
  Vec2 toScreen(Vec2 world) const;
};
// The view of the main camera, or of a default camera at the origin with size 7.5 when none.
// With a step fraction (0..1), the camera stands where drawing between physics steps puts it.
WorldView worldView(Rect viewport, float stepFraction = -1);

// One laid-out widget object of a canvas tree.
struct Widget {
  Object* object = nullptr;
  Rect rect;              // on screen
  float scale = 1;        // screen pixels per canvas unit, this widget's scale included
  int canvasOrder = 0;    // position of its canvas in draw order
  float canvasScale = 1;  // screen pixels per canvas unit without the widgets' own scales
  float alpha = 1;        // its own and its parents' widget alpha (a fade)
  // Its rectangle's size in canvas units, without the widgets' own scales (a text's box).
  float boxWidth() const { return scale > 0 ? rect.w / scale : rect.w; }
  float boxHeight() const { return scale > 0 ? rect.h / scale : rect.h; }
};

// The laid-out widgets of every active canvas, back to front (draw order).
class WidgetLayout {
 public:
  // Lays out the active canvases of the engine in the given viewport; with hidden, the inactive
  // objects of every canvas too (where each would stand if shown).
  void build(Engine& engine, Rect viewport, bool hidden = false);
  const std::vector<Widget>& widgets() const { return widgets_; }
  // The layout entry of an object, or null if it was not laid out.
  const Widget* find(const Object* object) const;
  Rect viewport() const { return viewport_; }

 private:
  struct Affine;
  void layoutChildren(const Object& parent, Vec2 parentMin, Vec2 parentMax, const Affine& toScreen,
                      int canvasOrder, float canvasScale, float alpha);

  std::vector<Widget> widgets_;
  bool hidden_ = false;
  Rect viewport_;
};

// Where a pointer went down.
struct Hit {
  enum class Kind {
    Outside,    // on the black bars: nothing happens
    PlayArea,   // no widget takes it: the "Jump" button
    Button,     // the widget is an interactable button
    Slider,     // the widget is an interactable slider: a press and a drag set its value
    Swallowed,  // a widget that takes taps but is no interactable button (a lock image, a
                // disabled button, a picture on a button that is a raycast target)
  };
  Kind kind = Kind::Outside;
  Object* widget = nullptr;  // the frontmost widget hit
  Button* button = nullptr;  // for Kind::Button
  Slider* slider = nullptr;  // for Kind::Slider
};

// True if this object takes taps: it has a button, an interactable slider, or an image that is
// a raycast target.
bool takesTaps(const Object& object);
// The frontmost widget under a screen point, and what it does with a tap.
Hit hitTest(const WidgetLayout& layout, float x, float y);

// Follows each pointer (the mouse, each finger) from down to up: presses and clicks buttons,
// and turns taps on the play area into the "Jump" button.
class PointerRouter {
 public:
  // A pointer went down at a screen point.
  void down(Engine& engine, const WidgetLayout& layout, int64_t pointer, float x, float y);
  // A pointer moved (a held button looks pressed only while the pointer is over it; a held
  // slider follows it).
  void move(const WidgetLayout& layout, int64_t pointer, float x, float y);
  // A pointer went up: a button released over itself is clicked; a held "Jump" goes up.
  void up(Engine& engine, const WidgetLayout& layout, int64_t pointer, float x, float y);
  // Lets go of every pointer without clicking (focus lost).
  void cancelAll(Engine& engine);

  // True while a pointer holds this button down and is over it.
  bool isPressed(const Button* button) const;
  // The button under the mouse, when nothing is held.
  void setHover(const WidgetLayout& layout, float x, float y);
  void clearHover() { hovered_ = nullptr; }
  const Button* hovered() const { return hovered_.get(); }

 private:
  struct Pointer {
    int64_t id = 0;
    Ref<Button> button;
    Ref<Slider> slider;
    bool over = false;
    bool jump = false;
  };
  Pointer* findPointer(int64_t id);
  void releaseJump(Engine& engine, Pointer& p);

  std::vector<Pointer> pointers_;
  Ref<Button> hovered_;
};

}  // namespace kh::desktop
