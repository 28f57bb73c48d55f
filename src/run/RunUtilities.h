#pragma once

#include <string>

#include "platform/Components.h"

// Shows "Score" and a number nothing changes.
class Score : public kh::Behaviour {
 public:
  static inline int scoreValue = 0;
  void awake() override { score = object().getComponent<kh::Text>(); }
  void update() override;

 private:
  kh::Text* score = nullptr;
};

// A bar that empties over timeAmt seconds of scaled time.
class TimerTest : public kh::Behaviour {
 public:
  float timeAmt = 10.0f;
  void start() override;
  void update() override;

 private:
  kh::Image* fillImg = nullptr;
  float time = 0;
};

// Moves right and leapfrogs trees ahead once it has passed them by 19.2 units.
class MoveTest : public kh::Behaviour {
 public:
  float fowardSpeed = 3.0f;
  kh::Ref<kh::Object> trees;
  void update() override;
  void MoveSpeed();
};

// Two background tag names.
class MyTags : public kh::Behaviour {
 public:
  static inline const std::string BACKGROUND_CITY_1 = "BackgroundCity1";
  static inline const std::string BACKGROUND_CITY_2 = "BackgroundCity2";
};

// Removes its object after a lifetime of scaled time: effects that have played out.
class EffectLifetime : public kh::Behaviour {
 public:
  float lifetime = 0.5f;
  void update() override;

 private:
  float age_ = 0;
};
