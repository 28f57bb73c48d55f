/*
 * Turns canvas trees into a flat, back-to-front list of screen rectangles and decides from that
 * list what a pointer touches. A build collects the root canvases, sorts them and walks each tree,
 * carrying an affine map from canvas units to pixels down to the children. Hit tests read the list
 * from its end, so what is drawn last is hit first. The pointer router keeps one record per held
 * pointer between down and up, and takes a layout from its caller for each hit test, so the result
 * follows the widgets as they stood at that build.
 */
#include "platform/desktop/Layout.h"

#include <algorithm>
#include <cmath>

namespace kh::desktop {

namespace {

constexpr float kAspect = 16.0f / 9.0f;
constexpr float kDefaultOrthographicSize = 7.5f;

struct CanvasRoot {
  Object* object;
  const Canvas* canvas;
};

// Active canvases in hierarchy order; a canvas inside another one is part of that one's tree.
void collectCanvases(Object& o, std::vector<CanvasRoot>& out, bool hidden) {
  if (!hidden && !o.activeInHierarchy()) return;
  if (const Canvas* c = o.getComponent<Canvas>()) {
    // The walk stops here, so a nested canvas is laid out like an ordinary child and its own
    // sortingOrder has no effect.
    out.push_back({&o, c});
    return;
  }
  for (Object* child : o.children()) collectCanvases(*child, out, hidden);
}

// The slider whose fill this object is: a child named "Fill" of the slider, or of the slider's
// "Fill Area" child.
const Slider* sliderOfFill(const Object& o) {
  if (o.name() != "Fill" || !o.parent()) return nullptr;
  if (const Slider* s = o.parent()->getComponent<Slider>()) return s;
  const Object* area = o.parent();
  if (area->name() == "Fill Area" && area->parent()) return area->parent()->getComponent<Slider>();
  return nullptr;
}

}  // namespace

// An output of 1920×1200 has ratio 1.6, below 16:9, so the height becomes 1080 and the bars are 60
// pixels above and below. At 2560×1080 the width becomes 1920 with 320 pixels on each side. An
// empty output gives an empty rectangle, for which build lays out nothing.
Rect letterbox(int outputWidth, int outputHeight) {
  float w = float(std::max(outputWidth, 0)), h = float(std::max(outputHeight, 0));
  if (w <= 0 || h <= 0) return {};
  if (w / h > kAspect) {
    float vw = std::round(h * kAspect);
    return {std::floor((w - vw) / 2), 0, vw, h};
  }
  float vh = std::round(w / kAspect);
  return {0, std::floor((h - vh) / 2), w, vh};
}

// World y points up and screen y down, hence the minus. With a 1280×720 viewport and 48 pixels per
// unit, a point one unit above the camera lands at y = 360 - 48 = 312.
Vec2 WorldView::toScreen(Vec2 world) const {
  return {viewport.x + viewport.w / 2 + (world.x - center.x) * pixelsPerUnit,
          viewport.y + viewport.h / 2 - (world.y - center.y) * pixelsPerUnit};
}

WorldView worldView(Rect viewport, float stepFraction) {
  WorldView view;
  view.viewport = viewport;
  float size = kDefaultOrthographicSize;
  if (const Camera* cam = Camera::main()) {
    const Transform& t = cam->transform();
    // A negative fraction, the default, selects the plain position instead of the one between
    // steps.
    view.center = (stepFraction >= 0 ? t.drawnPosition(stepFraction) : t.position()).xy();
    // A size of zero or less keeps the default, so the division below stays valid.
    if (cam->orthographicSize > 0) size = cam->orthographicSize;
  }
  view.pixelsPerUnit = viewport.h / (2 * size);
  return view;
}

// Maps a widget's local canvas space to the screen: p' = (sx·x + tx, sy·y + ty).
struct WidgetLayout::Affine {
  float sx = 1, sy = 1, tx = 0, ty = 0;
  Vec2 apply(Vec2 p) const { return {sx * p.x + tx, sy * p.y + ty}; }
  // This map after a scale by s about the local point c.
  Affine scaledAbout(Vec2 c, Vec2 s) const {
    // Scaling about c sends p to s·p + (c - s·c), and this map is then applied to that. With c =
    // 100 and s = 2 the offset is -100, so 100 stays at 100 while 110 goes to 120.
    return {sx * s.x, sy * s.y, sx * (c.x - s.x * c.x) + tx, sy * (c.y - s.y * c.y) + ty};
  }
};

// Starts afresh on each call, so Widget pointers obtained from find must not be kept across a
// build.
void WidgetLayout::build(Engine& engine, Rect viewport, bool hidden) {
  widgets_.clear();
  viewport_ = viewport;
  hidden_ = hidden;
  std::vector<CanvasRoot> canvases;
  for (Object* root : engine.rootObjects()) collectCanvases(*root, canvases, hidden);
  // The sort must be stable: canvases with equal sortingOrder keep the hierarchy order in which
  // they were collected.
  std::stable_sort(canvases.begin(), canvases.end(), [](const CanvasRoot& a, const CanvasRoot& b) {
    return a.canvas->sortingOrder < b.canvas->sortingOrder;
  });
  int order = 0;
  for (const CanvasRoot& c : canvases) {
    Vec2 ref = c.canvas->referenceResolution;
    if (ref.x <= 0 || ref.y <= 0) ref = {1280, 720};
    // The whole reference area fits; a 16:9 reference fills the 16:9 viewport exactly.
    float s = std::min(viewport.w / ref.x, viewport.h / ref.y);
    if (s <= 0) continue;
    // The negative y scale flips the axis: canvas y = 0 lies on the bottom edge of the viewport.
    Affine toScreen{s, -s, viewport.x, viewport.y + viewport.h};
    // The canvas can be larger than its reference on one axis. A 1000×1000 reference in a
    // 1920×1080 viewport gets s = 1.08 and a size of about 1778×1000.
    Vec2 size{viewport.w / s, viewport.h / s};
    const float alpha = c.object->widgetAlpha();
    widgets_.push_back({c.object, viewport, s, order, s, alpha});
    layoutChildren(*c.object, {0, 0}, size, toScreen, order, s, alpha);
    ++order;
  }
}

void WidgetLayout::layoutChildren(const Object& parent, Vec2 pmin, Vec2 pmax,
                                  const Affine& toScreen, int canvasOrder, float canvasScale,
                                  float parentAlpha) {
  for (Object* child : parent.children()) {
    if (!hidden_ && !child->activeInHierarchy()) continue;
    Vec2 cmin = pmin, cmax = pmax;
    Vec2 pivot{0.5f, 0.5f};
    if (const Slider* slider = sliderOfFill(*child)) {
      // A slider drives its fill: the fill covers the left part of its parent, to the value.
      cmax.x = pmin.x + (pmax.x - pmin.x) * slider->value();
      pivot = {0, 0.5f};
    } else if (const RectTransform* rt = child->getComponent<RectTransform>()) {
      Vec2 size = pmax - pmin;
      // Example on one axis: parent 0 to 1280, both anchors 0.5, sizeDelta 200, pivot 0 and
      // anchoredPosition 10. The anchors meet at 640, the pivot lands at 650, and the widget spans
      // 650 to 850.
      Vec2 amin{pmin.x + rt->anchorMin.x * size.x, pmin.y + rt->anchorMin.y * size.y};
      Vec2 amax{pmin.x + rt->anchorMax.x * size.x, pmin.y + rt->anchorMax.y * size.y};
      Vec2 rectSize{amax.x - amin.x + rt->sizeDelta.x, amax.y - amin.y + rt->sizeDelta.y};
      pivot = rt->pivot;
      // The pivot sits at the anchored position from the pivot's point of the anchor rectangle.
      Vec2 at{amin.x + (amax.x - amin.x) * pivot.x + rt->anchoredPosition.x,
              amin.y + (amax.y - amin.y) * pivot.y + rt->anchoredPosition.y};
      cmin = {at.x - rectSize.x * pivot.x, at.y - rectSize.y * pivot.y};
      cmax = {cmin.x + rectSize.x, cmin.y + rectSize.y};
    }
    // The object's own local position moves the widget too, in canvas units (animations
    // tween it like the anchored position).
    Vec3 lp = child->transform().localPosition();
    cmin = cmin + lp.xy();
    cmax = cmax + lp.xy();
    Vec3 ls = child->transform().localScale();
    Vec2 pivotPoint{cmin.x + (cmax.x - cmin.x) * pivot.x, cmin.y + (cmax.y - cmin.y) * pivot.y};
    Affine a = (ls.x == 1 && ls.y == 1) ? toScreen : toScreen.scaledAbout(pivotPoint, {ls.x, ls.y});
    // The y flip makes p0 the bottom corner, and a negative local scale can swap the sides too;
    // min and abs restore a top-left corner and a positive size.
    Vec2 p0 = a.apply(cmin), p1 = a.apply(cmax);
    Rect r{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x),
           std::abs(p1.y - p0.y)};
    const float alpha = parentAlpha * child->widgetAlpha();
    widgets_.push_back({child, r, std::abs(a.sy), canvasOrder, canvasScale, alpha});
    // Children get the unscaled corners together with the scaled map. Passing scaled corners as
    // well would apply the scale twice.
    layoutChildren(*child, cmin, cmax, a, canvasOrder, canvasScale, alpha);
  }
}

const Widget* WidgetLayout::find(const Object* object) const {
  for (const Widget& w : widgets_)
    if (w.object == object) return &w;
  return nullptr;
}

// A disabled button still counts, so it blocks what lies behind it, while a disabled slider
// without a raycast image lets taps through.
bool takesTaps(const Object& object) {
  if (object.getComponent<Button>()) return true;
  if (const Slider* s = object.getComponent<Slider>(); s && s->interactable) return true;
  const Image* image = object.getComponent<Image>();
  return image && image->raycastTarget;
}

Hit hitTest(const WidgetLayout& layout, float x, float y) {
  const auto& ws = layout.widgets();
  for (auto it = ws.rbegin(); it != ws.rend(); ++it) {
    if (!it->rect.contains(x, y) || !takesTaps(*it->object)) continue;
    // The frontmost widget that takes taps keeps them, whatever lies behind it or above it in
    // the hierarchy: a lock image on a button blocks the button.
    Hit hit;
    hit.widget = it->object;
    Button* button = it->object->getComponent<Button>();
    Slider* slider = it->object->getComponent<Slider>();
    if (button && button->interactable) {
      hit.kind = Hit::Kind::Button;
      hit.button = button;
    } else if (slider && slider->interactable) {
      hit.kind = Hit::Kind::Slider;
      hit.slider = slider;
    } else {
      hit.kind = Hit::Kind::Swallowed;
    }
    return hit;
  }
  Hit hit;
  hit.kind = layout.viewport().contains(x, y) ? Hit::Kind::PlayArea : Hit::Kind::Outside;
  return hit;
}

namespace {

// Sets a held slider's value from the pointer's x across its rectangle.
void drag(const WidgetLayout& layout, Slider& slider, float x) {
  const Widget* w = layout.find(&slider.object());
  // A slider missing from the layout keeps its value, and a zero width never reaches the division.
  // Otherwise, a rectangle at x = 100 with width 200 turns a pointer at 150 into 0.25.
  if (!w || w->rect.w <= 0) return;
  slider.setValue((x - w->rect.x) / w->rect.w);
}

}  // namespace

PointerRouter::Pointer* PointerRouter::findPointer(int64_t id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

void PointerRouter::down(Engine& engine, const WidgetLayout& layout, int64_t pointer, float x,
                         float y) {
  if (Pointer* old = findPointer(pointer)) {  // a down without its up: forget the old press
    // Must come before the erase, since old points into pointers_.
    releaseJump(engine, *old);
    std::erase_if(pointers_, [&](const Pointer& p) { return p.id == pointer; });
  }
  Hit hit = hitTest(layout, x, y);
  Pointer p{pointer, nullptr, nullptr};
  if (hit.kind == Hit::Kind::Button) {
    p.button = hit.button;
    p.over = true;
  } else if (hit.kind == Hit::Kind::Slider) {
    p.slider = hit.slider;
    drag(layout, *hit.slider, x);
  } else if (hit.kind == Hit::Kind::PlayArea) {
    // Pointers on the play area share one "Jump": only the first sends the press. This looks at
    // the list before the new pointer joins it.
    bool held = std::any_of(pointers_.begin(), pointers_.end(), [](auto& q) { return q.jump; });
    p.jump = true;
    if (!held) engine.input().buttonEvent("Jump", true);
  } else {
    // With no record stored, later moves and the release of this pointer do nothing.
    return;  // swallowed, or on the bars
  }
  pointers_.push_back(p);
}

void PointerRouter::move(const WidgetLayout& layout, int64_t pointer, float x, float y) {
  Pointer* p = findPointer(pointer);
  // No hit test here: a held slider keeps following the pointer's x even when the pointer leaves
  // its rectangle.
  if (p && p->slider && p->slider->interactable) drag(layout, *p->slider, x);
  if (!p || !p->button) return;
  Hit hit = hitTest(layout, x, y);
  p->over = hit.kind == Hit::Kind::Button && hit.button == p->button.get();
}

void PointerRouter::up(Engine& engine, const WidgetLayout& layout, int64_t pointer, float x,
                       float y) {
  Pointer* p = findPointer(pointer);
  if (!p) return;
  // Copied because the erase below invalidates p; the record is gone before the click runs.
  Pointer released = *p;
  std::erase_if(pointers_, [&](const Pointer& q) { return q.id == pointer; });
  if (released.jump) releaseJump(engine, released);
  if (Button* b = released.button.get()) {
    // Tested again at the release point rather than trusting over, which changes only on a move.
    Hit hit = hitTest(layout, x, y);
    if (b->interactable && hit.kind == Hit::Kind::Button && hit.button == b) b->click();
  }
}

void PointerRouter::releaseJump(Engine& engine, Pointer& p) {
  if (!p.jump) return;
  p.jump = false;
  // With two fingers on the play area, lifting the first sends nothing; lifting the second
  // releases "Jump".
  bool others = std::any_of(pointers_.begin(), pointers_.end(),
                            [&](const Pointer& q) { return q.jump && q.id != p.id; });
  if (!others) engine.input().buttonEvent("Jump", false);
}

void PointerRouter::cancelAll(Engine& engine) {
  // Read before the clear, so "Jump" gets a single release however many pointers held it.
  bool jump = std::any_of(pointers_.begin(), pointers_.end(), [](auto& q) { return q.jump; });
  pointers_.clear();
  if (jump) engine.input().buttonEvent("Jump", false);
}

bool PointerRouter::isPressed(const Button* button) const {
  for (const Pointer& p : pointers_)
    if (p.over && p.button.get() == button) return true;
  return false;
}

void PointerRouter::setHover(const WidgetLayout& layout, float x, float y) {
  Hit hit = hitTest(layout, x, y);
  // Disabled buttons are reported as Swallowed, so they never become hovered.
  hovered_ = hit.kind == Hit::Kind::Button ? hit.button : nullptr;
}

}  // namespace kh::desktop
