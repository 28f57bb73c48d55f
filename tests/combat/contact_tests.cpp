// Who destroys whom, what a kill pays, and contacts that arrive twice in one step.
#include "CombatScene.h"
#include "combat/AmmoItem.h"
#include "combat/DemonScript.h"
#include "combat/Projectiles.h"
#include "profile/Stats.h"

namespace {

// Drops shipped weapon templates onto demons, demon shots, kunai and pickups, runs a few physics
// steps, and checks what is left and what was paid. Each test loads its scene before it spawns
// anything, then holds the spawned objects through kh::Ref handles, which read as false once the
// object is destroyed. Payment shows up in shared places: the ruby count of the run controller,
// the XP bar of the player, the defeat counter in stats and the static ammunition amount. Rewards
// are copied from the demon before the contact, because its script goes away with it.
enum class After { Flies, Inactive, Destroyed, Ended };  // Ended: inactive or destroyed

// One row of the contact table. Rubies and XP are separate flags because a defense ability that
// kills a demon pays rubies but no XP.
struct ContactCase {
  const char* projectile;  // template path
  const char* target;      // template path
  bool targetDies;
  After projectileAfter;
  bool paysRubies, paysXp;
  const char* effect;  // the effect object that appears, or ""
};

// Lets a failing row print as its two template paths.
std::ostream& operator<<(std::ostream& os, const ContactCase& c) {
  return os << c.projectile << " vs " << c.target;
}

constexpr const char* kShuriken = "Templates/Weapons/Shuriken";
constexpr const char* kOffense = "Abilities/Offense/eShot0_a";
constexpr const char* kDefense = "Abilities/Defense/bShot0_a";
constexpr const char* kShield = "Templates/Weapons/AdShield";
constexpr const char* kDemon = "Templates/Enemies/Demon";
constexpr const char* kShot = "Templates/Enemies/DemonShot";
constexpr const char* kKunai = "Templates/Hazards/Kunai0";

class Contacts : public CombatScene, public ::testing::WithParamInterface<ContactCase> {};

TEST_P(Contacts, TheTargetsHandlerDecides) {
  const ContactCase& c = GetParam();
  load(combat::kRun + "," + combat::kShake);
  // Target and projectile both spawn at the origin, so they overlap from the first step. The ninja
  // waits at y 80 and takes no part.
  kh::Ref<kh::Object> target = spawn(c.target);
  // A demon that holds still, so any projectile reaches it.
  if (auto* demon = target->getComponent<DemonScript>()) demon->fowardSpeed = demon->moveSpeed = 0;
  // These stay 0 for a shot or a kunai, whose rows expect no payment anyway.
  int rubyAmt = 0, demonXp = 0;
  if (auto* demon = target->getComponent<DemonScript>()) {
    rubyAmt = demon->rubyAmt;
    demonXp = demon->demonXp;
  }
  const bool demon = target->getComponent<DemonScript>() != nullptr;
  // The fixture does not reset the stats, so the test compares the growth of this counter and not
  // its value.
  const int64_t defeated = stats::current().demonsDefeated;
  kh::Ref<kh::Object> projectile = spawn(c.projectile);
  run.frames(2);
  // Reads as (demon && targetDies) ? 1 : 0, so destroying a shot or a kunai must leave the counter
  // alone.
  EXPECT_EQ(stats::current().demonsDefeated - defeated, demon && c.targetDies ? 1 : 0);

  EXPECT_EQ(!target, c.targetDies);
  switch (c.projectileAfter) {
    case After::Flies:
      // The assertion ends the test here if the projectile is gone, before the next line would go
      // through an empty handle.
      ASSERT_TRUE(projectile);
      EXPECT_TRUE(projectile->activeSelf());
      break;
    case After::Inactive:
      ASSERT_TRUE(projectile);
      EXPECT_FALSE(projectile->activeSelf());
      break;
    case After::Destroyed:
      EXPECT_FALSE(projectile);
      break;
    case After::Ended:
      // The empty handle is tested first, so activeSelf() is called only on a live object.
      EXPECT_TRUE(!projectile || !projectile->activeSelf());
      break;
  }
  EXPECT_EQ(GameplayController::instance->ruby_Score_Count, c.paysRubies ? rubyAmt : 0);
  EXPECT_EQ(PlayerScript::instance->Xpscirpt->MyCurrentValue(), c.paysXp ? float(demonXp) : 0.f);
  // A row with no effect name skips this check; it does not prove that no effect appeared.
  if (*c.effect) {
    EXPECT_EQ(countNamed(c.effect), 1) << c.effect;
  }
}

// Four weapons against three targets give twelve rows. Only the shuriken is used up by a contact;
// the abilities and the shield fly on. Two pairs leave the target alive: shuriken against shot,
// and shield against demon.
INSTANTIATE_TEST_SUITE_P(
    Table, Contacts,
    ::testing::Values(ContactCase{kShuriken, kDemon, true, After::Inactive, true, true, "Death"},
                      ContactCase{kShuriken, kShot, false, After::Destroyed, false, false,
                                  "Sparks"},
                      ContactCase{kShuriken, kKunai, true, After::Ended, false, false, "Sparks"},
                      ContactCase{kOffense, kDemon, true, After::Flies, true, true, "Death"},
                      ContactCase{kOffense, kShot, true, After::Flies, false, false, "Explosion"},
                      ContactCase{kOffense, kKunai, true, After::Flies, false, false, "Sparks"},
                      ContactCase{kDefense, kDemon, true, After::Flies, true, false, "Death"},
                      ContactCase{kDefense, kShot, true, After::Flies, false, false, "Explosion"},
                      ContactCase{kDefense, kKunai, true, After::Flies, false, false, "Sparks"},
                      ContactCase{kShield, kDemon, false, After::Flies, false, false, ""},
                      ContactCase{kShield, kShot, true, After::Flies, false, false, "Explosion"},
                      ContactCase{kShield, kKunai, true, After::Flies, false, false, "Sparks"}));

// Three weapons lie on the demon at once, so several contacts reach its handler before it is gone.
// Paying per contact would give two or three times rubyAmt and more than one Death object.
TEST_F(CombatScene, ADemonHitTwiceInOneStepDiesAndPaysOnce) {
  load(combat::kRun);
  kh::Ref<kh::Object> demon = spawn(kDemon);
  auto* script = demon->getComponent<DemonScript>();
  script->fowardSpeed = script->moveSpeed = 0;
  const int rubyAmt = script->rubyAmt, demonXp = script->demonXp;
  const int64_t defeated = stats::current().demonsDefeated;
  kh::Ref<kh::Object> first = spawn(kShuriken), second = spawn(kShuriken),
                      ability = spawn(kOffense);
  run.frames(2);
  EXPECT_FALSE(demon);
  EXPECT_EQ(GameplayController::instance->ruby_Score_Count, rubyAmt);
  EXPECT_EQ(PlayerScript::instance->Xpscirpt->MyCurrentValue(), float(demonXp));
  EXPECT_EQ(countNamed("Death"), 1);
  EXPECT_EQ(stats::current().demonsDefeated, defeated + 1);
  // At most the weapon that killed it was taken out of the game; the later hits were ignored.
  ASSERT_TRUE(first && second && ability);
  // Adds up the shurikens still active: 1 if a shuriken made the kill and went inactive, 2 if the
  // ability did. A sum of 0 would mean that a hit on the dying demon still used up a shuriken.
  EXPECT_GE(int(first->activeSelf()) + int(second->activeSelf()), 1);
}

TEST_F(CombatScene, AnAbilityShotPassesThroughAllThreeShakingTheCameraAtEach) {
  load(combat::kShake);
  // The targets stand well apart along the path of the shot, so that each hit can start a shake of
  // its own.
  kh::Ref<kh::Object> demon = spawn(kDemon, 1.5f), shot = spawn(kShot, 9),
                      kunai = spawn(kKunai, 14);
  demon->getComponent<DemonScript>()->fowardSpeed = 0;
  demon->getComponent<DemonScript>()->moveSpeed = 0;
  kh::Ref<kh::Object> ability = spawn(kOffense);
  // The ability's life is measured from the end of its first frame.
  run.frame();
  const double firstFrame = engine.time();
  auto* anim = engine.find("Camera")->getComponent<kh::Animator>();
  int shakes = 0;
  std::string was = anim->currentState();
  // The limit of 6 s ends the loop if the ability never goes away; the time check below then
  // fails.
  while (ability && engine.time() < firstFrame + 6) {
    run.frame();
    // Counts entries into the Shake state, not frames spent in it. A second hit during a running
    // shake would not be counted.
    if (anim->currentState() == "Shake" && was != "Shake") ++shakes;
    was = anim->currentState();
  }
  EXPECT_FALSE(demon || shot || kunai);
  EXPECT_EQ(shakes, 3);
  // Three hits must not shorten the 5 s life. The tolerance is a little over one step of 0.02 s.
  EXPECT_NEAR(engine.time() - firstFrame, 5.0, 0.025);
}

TEST_F(CombatScene, AKunaiThatCollidesWithTheNinjaIsDestroyed) {
  load(R"({"name": "Ninja", "tag": "Player", "components": [
             {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.4}]},
          {"name": "Rock", "tag": "Untagged", "position": [0, 20], "components": [
             {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.4}]})");
  // Both kunai start 0.3 from the centre of a circle of radius 0.4, so both touch at once. The two
  // pairs are 20 apart and differ in the tag of the body.
  kh::Ref<kh::Object> hit = spawn(kKunai, 0.3f), other = spawn(kKunai, 0.3f, 20);
  run.frames(2);
  EXPECT_FALSE(hit);
  EXPECT_TRUE(other) << "only the ninja's tag counts";
}

TEST_F(CombatScene, PickupsAreTakenOnceEachAndOnlyByTheNinja) {
  // Two ninja bodies touch the first pickup in the same step; a second pickup lies beside it.
  load(R"({"name": "NinjaA", "tag": "Player", "components": [
             {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.4}]},
          {"name": "NinjaB", "tag": "Player", "position": [0.2, 0], "components": [
             {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.4}]},
          {"name": "player", "tag": "player", "position": [0, 30], "components": [
             {"type": "Rigidbody2D", "gravityScale": 0}, {"type": "CircleCollider2D", "radius": 0.4}]},
          {"name": "AmmoCount", "components": [{"type": "Text"}, {"type": "AmmoText", "text": "AmmoCount"}]})");
  const char* pickup = "Templates/Pickups/AmmoPickup";
  // Pickup a lies inside both ninja circles (centres 0 and 0.2, radius 0.4), and b is centred on
  // the edge of NinjaB's at 0.6. The third lies on the body tagged "player" in lower case.
  kh::Ref<kh::Object> a = spawn(pickup), b = spawn(pickup, 0.6f), far = spawn(pickup, 0, 30);
  run.frames(2);
  // Pickup a touches two bodies but counts once; paying per body would give at least three
  // portions here.
  EXPECT_EQ(AmmoText::ammoAmount, 2 * AmmoItem::kAmmoPerPickup);
  // The literal also fixes the portion at 7, which the line above would not notice changing.
  EXPECT_EQ(engine.find("AmmoCount")->getComponent<kh::Text>()->text, "14");
  EXPECT_EQ(countNamed("AmmoEffect"), 2);
  EXPECT_FALSE(a || b);
  EXPECT_TRUE(far) << "the tag is compared exactly";
}

TEST_F(CombatScene, TheAmmunitionDisplayShowsZeroForNoneOrLess) {
  // The text starts as "?", so the first "0" proves that the display wrote it.
  load(
      R"({"name": "AmmoCount", "components": [{"type": "Text", "text": "?"}, {"type": "AmmoText", "text": "AmmoCount"}]})");
  auto* text = engine.find("AmmoCount")->getComponent<kh::Text>();
  // The first element names the pair type for the rest. The amount is set directly, without a
  // pickup, to reach negative values.
  for (auto [amount, shown] : {std::pair{0, "0"}, {-3, "0"}, {1, "1"}, {1234, "1234"}}) {
    AmmoText::ammoAmount = amount;
    run.frame();
    EXPECT_EQ(text->text, shown) << amount;
  }
}

}  // namespace
