#pragma once

#include "platform/Components.h"
#include "platform/Physics.h"
#include "run/XpScript.h"

// The player's level for the menus: the avatar's while one exists, else the level of the last
// run since launch, else the level in the progress file (1 without one).
int playerLevel();
// Forgets the level of the last run, as at a new launch.
void forgetPlayerLevel();

// The ninja: runs right, bounces on request, collects coins, reports fatal contacts, and
// holds the level and the experience bar.
class PlayerScript : public kh::Behaviour {
 public:
  static inline kh::Ref<PlayerScript> instance;

  kh::Ref<kh::Rigidbody2D> myRigidbody;
  float fowardSpeed = 3.0f;
  float bounceSpeed = 4.0f;
  kh::Ref<XpScript> Xpscirpt;
  kh::SpriteRef player_Sprite;
  kh::TemplateRef coin_effect;
  bool didUp = false;
  bool isAlive = false;
  kh::Ref<kh::Object> player;
  kh::Ref<kh::Text> levelText;
  int level = 0;

  void awake() override;
  void start() override;
  void update() override;
  void fixedUpdate() override;
  void onTriggerEnter2D(kh::Collider2D& other) override;

  void MakeInstance();
  void PlayerMoveUp() { didUp = true; }
  float GetPositionX() const { return transform().position().x; }

  int MyLevel() const { return level; }
  void MyLevel(int value) { level = value; }
  XpScript* MyXp() const { return Xpscirpt.get(); }
  void MyXp(XpScript* bar) { Xpscirpt = bar; }

  void GainXp(int xp);
  kh::Routine Ding();
  void ContinueXp();
  void UpdateLevel();
  void UpdateXpBar() {}

  // The resource path of a ninja's sprite (its standing picture).
  static std::string spritePath(int ninja);
  // The resource path its run frames start with ("{set}" of the run animation).
  static std::string spriteSetPath(int ninja);

 private:
  kh::AudioSource* audioSource = nullptr;
  kh::SpriteRenderer* player_Renderer = nullptr;
  kh::Image* player_Img = nullptr;
};
