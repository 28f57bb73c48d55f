#include "run/PlayerScript.h"

#include <algorithm>
#include <limits>

#include "audio/SoundManagerScript.h"
#include "platform/Engine.h"
#include "profile/GameController.h"
#include "profile/SaveManager.h"
#include "run/FatalHit.h"
#include "run/GameplayController.h"

namespace {
int gKeptLevel = 0;  // the last avatar's level; 0 until a run has had an avatar
}  // namespace

// Each source is held to at least 1, since an avatar's level may still be 0 before start has run.
int playerLevel() {
  if (PlayerScript* p = PlayerScript::instance.get()) return std::max(1, p->level);
  if (gKeptLevel > 0) return gKeptLevel;
  return std::max(1, SaveManager::savedLevel());
}

void forgetPlayerLevel() { gKeptLevel = 0; }

std::string PlayerScript::spritePath(int ninja) { return spriteSetPath(ninja) + "_lg"; }

std::string PlayerScript::spriteSetPath(int ninja) {
  return "Sprites/Player/ninja" + std::to_string(ninja);
}

void PlayerScript::awake() {
  MakeInstance();
  isAlive = true;
  if (kh::Object* p = player.get()) {
    player_Renderer = p->getComponent<kh::SpriteRenderer>();
    player_Img = p->getComponent<kh::Image>();
  }
  if (kh::Text* t = levelText.get()) t->text = std::to_string(level);
}

void PlayerScript::MakeInstance() { kh::registerOrDestroy(instance, this); }

void PlayerScript::start() {
  // Must come before the Load below, because it empties the bar and would wipe loaded XP.
  ContinueXp();
  audioSource = object().getComponent<kh::AudioSource>();
  if (audioSource) audioSource->playDelayed(2);
  int ninja = GameController::instance ? GameController::instance->selected_Index : 0;
  player_Sprite =
      kh::loadSprite(spritePath(ninja), "PlayerScript.player_Sprite (the selected ninja)");
  if (player_Renderer) {
    player_Renderer->sprite = player_Sprite;
    // The set's path goes along with the sprite, so the animation frames come from the same ninja
    // as the standing picture.
    player_Renderer->spriteSet = spriteSetPath(ninja);
  }
  // The saved progress goes into the bar after the reset above, in every run.
  if (SaveManager::instance && instance.get() == this) SaveManager::instance->Load();
}

void PlayerScript::update() {
  // Copied every frame, as the avatar may be destroyed without notice.
  gKeptLevel = std::max(1, level);
  // Remembered until fixedUpdate, because a frame may pass without a physics step. Several presses
  // before one step make a single bounce.
  if (kh::Input::getButtonDown("Jump")) didUp = true;
  if (kh::Input::getKeyDown(kh::Key::X)) GainXp(45);
}

void PlayerScript::fixedUpdate() {
  if (!isAlive) return;
  kh::Vec3 p = transform().position();
  p.x += fowardSpeed * kh::Time::deltaTime();
  transform().setPosition(p);
  if (didUp) {
    didUp = false;
    if (kh::Rigidbody2D* rb = myRigidbody.get()) rb->setVelocity({0, bounceSpeed});
    if (auto* sound = SoundManagerScript::instance.get()) sound->PlayJumpSound();
  }
}

void PlayerScript::onTriggerEnter2D(kh::Collider2D& other) {
  kh::Object& o = other.object();
  // After the fatal contact of this step the ninja is down: a coin it touches counts nowhere,
  // so the HUD, the results, the profile and the statistics agree.
  if (o.compareTag("CoinPickup") && !GameplayController::currentNinjaDown()) {
    o.setActive(false);
    kh::instantiate(coin_effect, transform().position());
    if (auto* run = GameplayController::instance.get()) run->UpdateCoinScore();
    if (auto* sound = SoundManagerScript::instance.get()) sound->PlayCoinSound();
    GainXp(2);
  }
  if (o.compareTag("DemonShot") || o.compareTag("Boundary") || o.compareTag("Kunai")) {
    FatalHit::fatalContact(o);  // the hit's sound, flash and cause, while the thing is there
    o.setActive(false);
    if (kh::Object* p = player.get())
      if (auto* a = p->getComponent<kh::Animator>()) a->play("Hit");
    if (auto* run = GameplayController::instance.get()) run->AdPanel();
  }
}

// The bar clamps at its maximum and keeps the excess. At level 1 (maximum 250), 240 XP plus 45
// shows 250 with 35 left over, and Ding carries the 35 into level 2. Reaching exactly 250 also
// levels up, with nothing left over.
void PlayerScript::GainXp(int xp) {
  XpScript* bar = Xpscirpt.get();
  if (!bar) return;
  bar->MyCurrentValue(bar->MyCurrentValue() + float(xp));
  if (bar->MyCurrentValue() >= bar->MyMaxValue()) startCoroutine(Ding(), "Ding");
}

kh::Routine PlayerScript::Ding() {
  while (!(Xpscirpt && Xpscirpt->IsFull())) co_await kh::nextFrame();
  // The level saturates at its 32-bit limit: the bar still empties and fills, at that level.
  if (level < std::numeric_limits<int>::max()) ++level;
  if (kh::Text* t = levelText.get()) t->text = std::to_string(level);
  // The new maximum must be set first, since setting the value clamps against it: 35 XP is then
  // measured against level 2's 574.
  Xpscirpt->MyMaxValue(maxXpForLevel(level));
  Xpscirpt->MyCurrentValue(Xpscirpt->MyOverflow());
  // Empties the drawn fill, so the bar grows from 0 to the carried XP instead of sliding back from
  // full.
  Xpscirpt->Reset();
}

void PlayerScript::ContinueXp() {
  // A level below 1 has no XP to fill (a maximum of 0): the run starts at level 1 then, and
  // the level text shows it.
  if (level < 1) {
    level = 1;
    UpdateLevel();
  }
  if (XpScript* bar = Xpscirpt.get()) bar->Initialize(0, maxXpForLevel(level));
}

void PlayerScript::UpdateLevel() {
  if (kh::Text* t = levelText.get()) t->text = std::to_string(level);
}

namespace {
const kh::Registration<PlayerScript> kPlayerScript("PlayerScript", [](auto& c) {
  c.field("myRigidbody", &PlayerScript::myRigidbody)
      .field("fowardSpeed", &PlayerScript::fowardSpeed)
      .field("bounceSpeed", &PlayerScript::bounceSpeed)
      .field("Xpscirpt", &PlayerScript::Xpscirpt)
      .field("coin_effect", &PlayerScript::coin_effect)
      .field("player", &PlayerScript::player)
      .field("levelText", &PlayerScript::levelText)
      .field("level", &PlayerScript::level)
      .op("PlayerMoveUp", &PlayerScript::PlayerMoveUp)
      .op("ContinueXp", &PlayerScript::ContinueXp)
      .op("UpdateLevel", &PlayerScript::UpdateLevel)
      .op("UpdateXpBar", &PlayerScript::UpdateXpBar)
      .routine("Ding", &PlayerScript::Ding);
});
}  // namespace
