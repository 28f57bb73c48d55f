/*
 * Picks the button or slider that arrow keys and the d-pad act on, by comparing the middles of
 * laid-out rectangles. The focus is kept as an object, and each query finds it again in the given
 * layout and repeats the hit test. A covered focus therefore reads as none, but returns if
 * uncovered before a move picks another.
 */
#include "platform/desktop/Focus.h"

#include <cmath>
#include <limits>

namespace kh::desktop {

namespace {
float midX(const Rect& r) { return r.x + r.w / 2; }
float midY(const Rect& r) { return r.y + r.h / 2; }
}  // namespace

bool keyNavigation(Engine& engine) {
  return !(engine.timeScale() > 0 && engine.findWithTag("Player"));
}

bool reachable(const WidgetLayout& layout, const Widget& w) {
  if (w.rect.w <= 0 || w.rect.h <= 0) return false;
  const Button* b = w.object->getComponent<Button>();
  const Slider* s = w.object->getComponent<Slider>();
  if (b && b->interactable) {
    Hit hit = hitTest(layout, midX(w.rect), midY(w.rect));
    return hit.kind == Hit::Kind::Button && hit.button == b;
  }
  if (s && s->interactable) {
    Hit hit = hitTest(layout, midX(w.rect), midY(w.rect));
    return hit.kind == Hit::Kind::Slider && hit.slider == s;
  }
  return false;
}

// The result points into the layout's own list, so it must not be kept past the next build.
const Widget* KeyFocus::widget(const WidgetLayout& layout) const {
  const Object* o = focused_.get();
  if (!o) return nullptr;
  const Widget* w = layout.find(o);
  return w && reachable(layout, *w) ? w : nullptr;
}

Button* KeyFocus::current(const WidgetLayout& layout) const {
  const Widget* w = widget(layout);
  return w ? w->object->getComponent<Button>() : nullptr;
}

Slider* KeyFocus::slider(const WidgetLayout& layout) const {
  const Widget* w = widget(layout);
  return w && !w->object->getComponent<Button>() ? w->object->getComponent<Slider>() : nullptr;
}

void KeyFocus::move(const WidgetLayout& layout, int dx, int dy) {
  visible = true;
  if (Slider* s = slider(layout); s && dx != 0 && dy == 0) {
    s->setValue(s->value() + kSliderStep * float(dx));
    return;
  }
  const Widget* from = widget(layout);
  const Widget* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (const Widget& w : layout.widgets()) {
    if (&w == from || !reachable(layout, w)) continue;
    float score;
    if (!from) {
      // Rows weigh four times columns: a middle at (900, 100) scores 1300 and loses to (100, 250)
      // with 1100.
      score = midY(w.rect) * 4 + midX(w.rect);  // reading order: the top row first
    } else {
      float ox = midX(w.rect) - midX(from->rect), oy = midY(w.rect) - midY(from->rect);
      float along = ox * float(dx) + oy * float(dy);
      if (along <= 1) continue;  // not in that direction
      float across = std::abs(dx != 0 ? oy : ox);
      // Sideways offset costs double: 100 along and 30 across scores 160, beating 170 straight
      // ahead.
      score = along + 2 * across;
    }
    if (score < bestScore) {
      bestScore = score;
      best = &w;
    }
  }
  // With no candidate that way, the old focus stays.
  if (best) focused_ = Ref<Object>(best->object);
}

}  // namespace kh::desktop
