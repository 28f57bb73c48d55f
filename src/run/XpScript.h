#pragma once

#include "platform/Components.h"

// Maximum XP of a level: floor(L^0.2 × (L × 250)), in single precision.
float maxXpForLevel(int level);

// The experience bar: current and maximum XP of the level, with an animated fill.
class XpScript : public kh::Behaviour {
 public:
  static inline kh::Ref<XpScript> instance;  // declared for completeness; nothing uses it

  kh::Ref<kh::Text> xptext;
  float lerpSpeed = 1;

  void start() override;
  void update() override { XpBar(); }

  bool IsFull() const;
  // Returns the XP left over from the last value set above the maximum, and clears it.
  float MyOverflow();
  float MyMaxValue() const { return maxValue_; }
  void MyMaxValue(float value) { maxValue_ = value; }
  float MyCurrentValue() const { return currentValue; }
  void MyCurrentValue(float value);

  // Sets the bar at once, without animation.
  void Initialize(float current, float maximum);
  void XpBar();
  void Reset();

 private:
  void takeContent();

  kh::Image* content = nullptr;
  float currentFill = 0;
  float overflow = 0;
  float maxValue_ = 0;
  float currentValue = 0;
};
