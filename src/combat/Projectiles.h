#pragma once

#include <string>

#include "platform/Components.h"
#include "run/CameraScripts.h"

// The player's projectiles. Each flies straight along x, ends itself after a fixed lifetime of
// scaled time and reacts to a few contacts on its own side; demons, demon shots and kunai
// decide in their own handlers whether a projectile destroys them.

// The resource path of a shuriken's sprite.
std::string shurikenSpritePath(int index);

// The thrown shuriken: shows the selected shuriken, ends on a kunai or a demon shot with sparks,
// a clash and a camera shake.
class ShurikenSwitch : public kh::Behaviour {
 public:
  kh::Ref<CameraShakeScript> Shake;
  kh::SpriteRef shuriken_Sprite;
  kh::Ref<kh::SpriteRenderer> shuriken_Renderer;
  kh::Ref<kh::Object> shuriken;
  kh::TemplateRef sparks;
  kh::Ref<kh::AudioSource> audioSource;
  kh::ClipRef clash1;
  float speed = 1.0f;

  float Speed() const { return speed; }
  void Speed(float value) { speed = value; }

  void awake() override;
  void start() override;
  void update() override { Move(); }
  void onTriggerEnter2D(kh::Collider2D& other) override;

  void Move();
  kh::Routine DisableShuriken(float timer);
};

// A second shuriken of the same shape: it shows the sprite of the selected ninja's index, does
// not move until its speed is set, and ends quietly on a kunai or a demon shot.
class FireShuriken : public kh::Behaviour {
 public:
  static inline kh::Ref<FireShuriken> instance;
  kh::Ref<kh::Animator> anim;
  kh::SpriteRef shuriken_Sprite;
  kh::Ref<kh::SpriteRenderer> shuriken_Renderer;
  kh::Ref<kh::Object> shuriken;

  float Speed() const { return speed; }
  void Speed(float value) { speed = value; }

  void awake() override;
  void start() override;
  void update() override { Move(); }
  void onTriggerEnter2D(kh::Collider2D& other) override;

  void Move();
  kh::Routine DisableShuriken(float timer);

 private:
  float speed = 0;
};

// What the offense and defense ability shots share: each asks its lock for a cooldown at
// creation, flies through what it meets, shakes the camera at each contact and ends after a
// life of its own.
class AbilityShotBase : public kh::Behaviour {
 public:
  kh::Ref<CameraShakeScript> Shake;
  float cooldownTime = 0;
  float speed = 5.0f;
  float dSpeed = 0;

  float Speed() const { return speed; }
  void Speed(float value) { speed = value; }

  void start() override;
  void fixedUpdate() override { Move(); }
  void onTriggerEnter2D(kh::Collider2D& other) override;

  void Move();
  kh::Routine DisableShuriken(float timer);

 protected:
  explicit AbilityShotBase(float life) : life_(life) {}

 private:
  float life_;
};

// The offense ability shot.
class AbilityShot : public AbilityShotBase {
 public:
  kh::Ref<kh::Object> ability;

  AbilityShot();
  void awake() override;
};

// The defense ability shot: as the offense shot, with the defense lock and a shorter life.
class DefenseShotScript : public AbilityShotBase {
 public:
  kh::Ref<kh::Object> DefenseAbility;

  DefenseShotScript();
  void awake() override;
};

// An ability shuriken that shows the selected shuriken; it has no contact handler.
class ShurikenAbility3Script : public kh::Behaviour {
 public:
  kh::Ref<CameraShakeScript> Shake;
  kh::SpriteRef shuriken_Sprite;
  kh::Ref<kh::SpriteRenderer> shuriken_Renderer;
  kh::Ref<kh::Object> ability3;
  kh::Ref<kh::AudioSource> audioSource;
  kh::ClipRef clash1;
  float speed = 1.0f;

  float Speed() const { return speed; }
  void Speed(float value) { speed = value; }

  void awake() override;
  void start() override;
  void update() override { Move(); }

  void Move();
  kh::Routine DisableShuriken(float timer);
};
