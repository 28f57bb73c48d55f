/*
 * Keeps the XP numbers apart from the drawn fill. Setting a value updates the text and the target
 * fill at once, and XpBar then moves the image towards that target at lerpSpeed per second. XP
 * beyond the maximum is stored until MyOverflow collects it.
 */
#include "run/XpScript.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Services.h"

float maxXpForLevel(int level) {
  // Below 1 there is no level to fill (and a negative base has no fifth root).
  if (level < 1) level = 1;
  // Level 1 gives 250 and level 2 gives floor(1.1487 × 500) = 574. The product is taken in 64 bits
  // because high levels times 250 exceed an int.
  float p = powf(float(level), 0.2f);
  float q = float(int64_t(level) * 250);
  return floorf(p * q);
}

void XpScript::takeContent() {
  if (!content) content = object().getComponent<kh::Image>();
}

void XpScript::start() { takeContent(); }

// The exact comparison works because XpBar's last step sets the target itself, which is 1 for a
// full bar.
bool XpScript::IsFull() const { return content && content->fillAmount() == 1.0f; }

float XpScript::MyOverflow() {
  float o = overflow;
  overflow = 0;
  return o;
}

// Measures against the present maximum, so a changed maximum reaches the text and fill through
// this call. Negative values become 0.
void XpScript::MyCurrentValue(float v) {
  if (v > maxValue_) {
    overflow = v - maxValue_;
    currentValue = maxValue_;
  } else {
    currentValue = std::max(v, 0.0f);
  }
  currentFill = maxValue_ > 0 ? currentValue / maxValue_ : 0.0f;
  if (kh::Text* t = xptext.get())
    t->text = kh::formatN0(int64_t(std::llround(currentValue))) + " / " +
              kh::formatN0(int64_t(std::llround(maxValue_)));
}

void XpScript::Initialize(float current, float maximum) {
  takeContent();
  maxValue_ = maximum;
  MyCurrentValue(current);
  if (content) content->setFillAmount(maxValue_ > 0 ? currentValue / maxValue_ : 0.0f);
}

void XpScript::XpBar() {
  if (!content) return;
  float fill = content->fillAmount();
  if (fill == currentFill) return;
  float step = kh::Time::deltaTime() * lerpSpeed;
  float gap = currentFill - fill;
  // The last step lands on the target, so the fill neither overshoots nor swings around it.
  if (std::abs(gap) <= step)
    content->setFillAmount(currentFill);
  else
    content->setFillAmount(fill + (gap > 0 ? step : -step));
}

void XpScript::Reset() {
  if (content) content->setFillAmount(0);
}

namespace {
const kh::Registration<XpScript> kXpScript("XpScript", [](auto& c) {
  c.field("xptext", &XpScript::xptext).field("lerpSpeed", &XpScript::lerpSpeed);
  c.op("Reset", &XpScript::Reset).op("XpBar", &XpScript::XpBar);
});
}  // namespace
