#pragma once

#include "platform/Components.h"
#include "platform/Physics.h"

// An enemy that zigzags between about y = -6 and 6, races right, fires demon shots on a timer
// and dies to the player's weapons, paying rubies and, for shuriken and offense kills,
// experience. It dies once: contacts after the killing one in the same step are ignored.
class DemonScript : public kh::Behaviour {
 public:
  // Demon shots are created only while this is true; every demon sets it when it starts.
  static inline bool spawnAllowed = false;
  // Beyond these heights the vertical drift turns.
  static constexpr float kTurnBelow = -6.0f, kTurnAbove = 6.0f;

  float dirY = -1.0f;
  float moveSpeed = 3.0f;
  float fowardSpeed = 8.0f;
  kh::Ref<kh::AudioSource> audioSource;
  kh::ClipRef demonSummon;
  kh::TemplateRef demon_Shot;
  kh::Ref<kh::Rigidbody2D> rb;
  // The smoke shown where the demon arrives (a template: an instance is created at start).
  kh::TemplateRef smokeScreen;
  float startTime = 0;
  float repeatTime = 0;
  kh::TemplateRef dead_Effect;
  bool DoubleUp = false;
  int demonXp = 0;
  int rubyAmt = 0;
  kh::Vec3 localScale{1, 1, 1};

  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter2D(kh::Collider2D& other) override;

  void SpawnDemonShots();
  // Destroys the smoke created at start after timer seconds; nothing starts it.
  kh::Routine DisableSmokeScreen(float timer);

 private:
  void kill(bool withXp);

  kh::Ref<kh::Object> smoke_;  // the smoke instance created at start
  bool dead_ = false;
};
