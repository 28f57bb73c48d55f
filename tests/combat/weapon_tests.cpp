// The launcher's four weapons, ammunition, the shipped ability templates and the cooldown locks.
#include <set>

#include "CombatScene.h"
#include "combat/AdShieldScript.h"
#include "combat/ButtonLockControlScript.h"
#include "combat/ButtonLockDefenseScript.h"
#include "combat/Projectiles.h"

namespace {

// The profile and a launcher at (1, 2) with this x scale.
std::string launcher(float scaleX = 1) {
  // The text is two objects with no enclosing brackets, so callers can append "," and more objects
  // before the array is closed around them. The scale goes in as text, so -1 arrives as
  // "-1.000000".
  return R"({"name": "GameController", "components": [{"type": "GameController"}]},
    {"name": "Launcher", "position": [1, 2], "scale": [)" +
         std::to_string(scaleX) + R"(, 1], "components": [
      {"type": "PlayerShoot", "fireShuriken": "Templates/Weapons/Shuriken",
       "adShield": "Templates/Weapons/AdShield"}]})";
}

// The two locks on their buttons, each lock image a child that lies over its button.
const std::string kLocks = R"(
  {"name": "OffenseButton", "components": [
     {"type": "ButtonLockControlScript", "lockImage": "OffenseLock", "offense1": "OffenseButton"}],
   "children": [{"name": "OffenseLock", "components": [{"type": "Image"}]}]},
  {"name": "DefenseButton", "components": [
     {"type": "ButtonLockDefenseScript", "lockImage": "DefenseLock", "defense1": "DefenseButton"}],
   "children": [{"name": "DefenseLock", "components": [{"type": "Image"}]}]})";

class Weapons : public CombatScene {
 protected:
  // Loads the scene without running a frame, so the profile can be changed before the
  // launcher's first frame.
  void prepare(const std::string& objects) {
    // The objects are wrapped into one array here, so the argument must be comma-separated JSON
    // objects. An ASSERT in a helper leaves only the helper: after a failed load the calling test
    // still goes on.
    ASSERT_EQ(engine.loadSceneFromText("{\"objects\": [" + objects + "]}", "combat.json"), "");
  }
  PlayerShoot& shoot() { return *PlayerShoot::instance.get(); }
  // Finds an object whether it is shown or not, which the lock checks need because an idle lock
  // image is hidden. It returns null for an unknown name, and shown() and fill() use the result
  // unchecked, so their names must exist in the loaded scene.
  kh::Object* findAny(const char* name) {
    for (kh::Object* r : engine.rootObjects())
      if (kh::Object* o = r->findChild(name)) return o;
    return nullptr;
  }
  // This reads the image's own flag, not that of its parents, so it tells what the lock script did
  // to the image whatever the state of the button above it.
  bool shown(const char* lock) { return findAny(lock)->activeSelf(); }
  float fill(const char* lock) { return findAny(lock)->getComponent<kh::Image>()->fillAmount(); }
};

TEST_F(Weapons, TheSelectedAbilitiesLoadByIndexAndAmmunitionStartsAtZero) {
  struct Row {
    int offense, defense;
    const char *offensePath, *defensePath;
  };
  const Row rows[] = {{0, 3, "Abilities/Offense/eShot0_a", "Abilities/Defense/bShot3_a"},
                      {14, 8, "Abilities/Offense/eShot14_a", "Abilities/Defense/bShot8_a"},
                      {7, 0, "Abilities/Offense/eShot7_a", "Abilities/Defense/bShot0_a"}};
  for (const Row& r : rows) {
    AmmoText::ammoAmount = 12;  // left over from an earlier run
    // The scene is loaded anew for each row, because the launcher picks its templates in its first
    // frame and the indexes have to be in the profile before that.
    prepare(launcher());
    GameController::instance->offense_Index = r.offense;
    GameController::instance->defense_Index = r.defense;
    run.frame();
    EXPECT_EQ(shoot().abilityOffense, kh::loadTemplate(r.offensePath)) << r.offensePath;
    EXPECT_EQ(shoot().abilityDefense, kh::loadTemplate(r.defensePath)) << r.defensePath;
    // Two null references would compare equal above, so this makes sure that both paths really led
    // to a template.
    EXPECT_TRUE(shoot().abilityOffense && shoot().abilityDefense);
    EXPECT_EQ(AmmoText::ammoAmount, 0);
  }
}

TEST_F(Weapons, AnIndexWithoutATemplateLeavesThatWeaponIdle) {
  prepare(launcher() + "," + kLocks);
  // The shipped defense templates run from 0 to 8, so 42 names none and the reference stays null.
  GameController::instance->defense_Index = 42;
  run.frame();
  EXPECT_FALSE(shoot().abilityDefense);
  shoot().DefenseShot();
  run.frame();
  EXPECT_EQ(countTagged("AbilityDefense"), 0);
  // A launch that goes through clears this flag to start the cooldown. Finding it still set shows
  // that DefenseShot stopped before that step, so the button is not blocked for a shot that never
  // flew.
  EXPECT_TRUE(ButtonLockDefenseScript::locked) << "the rest of the launch does not run";
  shoot().AbilityShot();  // the other weapon is unaffected
  EXPECT_EQ(countTagged("Ability"), 1);
}

TEST_F(Weapons, SevenThrowsPerPickupThenNothing) {
  load(launcher());
  shoot().Fire();
  run.frame();
  EXPECT_EQ(countTagged("Shuriken"), 0) << "a run starts without shurikens";
  AmmoText::ammoAmount = 7;
  // One call more than the ammunition: seven throws take the count from 7 to 0, and the eighth
  // must neither throw nor take it to -1.
  for (int i = 0; i < 8; ++i) shoot().Fire();
  run.frame();
  EXPECT_EQ(countTagged("Shuriken"), 7);
  EXPECT_EQ(AmmoText::ammoAmount, 0);
}

TEST_F(Weapons, EveryLaunchScalesTheTemplateSpeedByTheLaunchersXScale) {
  for (float scale : {1.0f, -1.0f, 2.0f, 0.5f}) {
    load(launcher(scale));
    // The second argument is a null pointer that is never read; only its type matters, as it
    // selects the component to ask. The speed comes from a fresh copy that no launcher has scaled,
    // and the copy is destroyed so that the later searches by tag find the launched object.
    auto templateSpeed = [&](const kh::TemplateRef& t, auto* tag) {
      kh::Object* o = engine.instantiate(t, {0, -50, 0});
      float s = o->getComponent<std::remove_pointer_t<decltype(tag)>>()->Speed();
      kh::destroy(*o);
      return s;
    };
    const float shuriken = templateSpeed(shoot().fireShuriken, (ShurikenSwitch*)nullptr);
    const float offense = templateSpeed(shoot().abilityOffense, (AbilityShot*)nullptr);
    const float defense = templateSpeed(shoot().abilityDefense, (DefenseShotScript*)nullptr);
    const float shield = templateSpeed(shoot().adShield, (AdShieldScript*)nullptr);
    run.frame();
    // Fire needs ammunition, so without this one unit there would be no shuriken to find below.
    AmmoText::ammoAmount = 1;
    shoot().Fire();
    shoot().AbilityShot();
    shoot().DefenseShot();
    shoot().AdsShot();
    auto launched = [&](const char* tag) { return engine.findWithTag(tag); };
    ASSERT_TRUE(launched("Shuriken") && launched("Ability") && launched("AbilityDefense") &&
                launched("AdShield"));
    EXPECT_FLOAT_EQ(launched("Shuriken")->getComponent<ShurikenSwitch>()->Speed(),
                    shuriken * scale);
    EXPECT_FLOAT_EQ(launched("Ability")->getComponent<AbilityShot>()->Speed(), offense * scale);
    EXPECT_FLOAT_EQ(launched("AbilityDefense")->getComponent<DefenseShotScript>()->Speed(),
                    defense * scale);
    EXPECT_FLOAT_EQ(launched("AdShield")->getComponent<AdShieldScript>()->Speed(), shield * scale);
    // No frame has run since the launch, so the shot must still stand exactly at the launcher's
    // position, (1, 2).
    kh::Vec3 at = launched("Ability")->transform().position();
    EXPECT_EQ(at.x, 1.0f);
    EXPECT_EQ(at.y, 2.0f);
    // A mirrored launcher fires to the left.
    float x0 = launched("Shuriken")->transform().position().x;
    // Both sides of the comparison are booleans: at scale -1 the shuriken's x falls below x0, so
    // both are false and the check holds.
    run.frames(5);
    EXPECT_EQ(launched("Shuriken")->transform().position().x > x0, scale > 0) << scale;
  }
}

TEST_F(Weapons, TheAdShieldFliesOnSilentlyAndLocksNothing) {
  load(launcher() + "," + kLocks);
  // This is the idle state, locked with no reload asked for. A launch that touched either lock
  // would change a flag or show an image, and the checks at the end would see it.
  ButtonLockControlScript::locked = ButtonLockDefenseScript::locked = true;
  ButtonLockControlScript::reload = ButtonLockDefenseScript::reload = false;
  shoot().AdsShot();
  // A Ref, unlike a plain pointer, can be tested after the object is gone, which the lifetime
  // check ten seconds later depends on.
  kh::Ref<kh::Object> shield = engine.findWithTag("AdShield");
  ASSERT_TRUE(shield);
  const float x0 = shield->transform().position().x;
  run.seconds(10);
  ASSERT_TRUE(shield) << "no lifetime";
  // The launcher's scale is 1, so the shield covers ten times its plain speed: at a speed of 6
  // that is 60 units, with 0.3 allowed for the frame steps.
  EXPECT_NEAR(shield->transform().position().x - x0,
              10 * shield->getComponent<AdShieldScript>()->speed, 0.3f);
  EXPECT_TRUE(ButtonLockControlScript::locked && ButtonLockDefenseScript::locked);
  EXPECT_FALSE(ButtonLockControlScript::reload || ButtonLockDefenseScript::reload);
  EXPECT_FALSE(shown("OffenseLock") || shown("DefenseLock"));
}

TEST_F(Weapons, EachShippedAbilityHasItsOwnLookCooldownAndSpeed) {
  std::set<std::string> looks;
  // Handles both kinds of shot, with the last argument again giving only the component type. A
  // failed ASSERT leaves just this lambda, so the remaining abilities are still checked.
  auto check = [&](const std::string& path, const char* tag, auto* kind) {
    using Shot = std::remove_pointer_t<decltype(kind)>;
    kh::Object* o = spawn(path, 0, -40);
    ASSERT_TRUE(o) << path;
    EXPECT_EQ(o->tag(), tag) << path;
    Shot* shot = o->getComponent<Shot>();
    ASSERT_TRUE(shot) << path;
    EXPECT_GE(shot->cooldownTime, 2.0f) << path;
    EXPECT_LE(shot->cooldownTime, 8.0f) << path;
    EXPECT_GE(shot->speed, 5.0f) << path;
    EXPECT_LE(shot->speed, 8.0f) << path;
    auto* look = o->getComponentInChildren<kh::SpriteRenderer>();
    ASSERT_TRUE(look && look->sprite) << path;
    // Pictures are collected by path in a set, so two abilities that share one count once and the
    // total falls short of 15 + 9 = 24.
    looks.insert(look->sprite->path);
  };
  load("");
  for (int i = 0; i < 15; ++i) check(PlayerShoot::offensePath(i), "Ability", (AbilityShot*)nullptr);
  for (int i = 0; i < 9; ++i)
    check(PlayerShoot::defensePath(i), "AbilityDefense", (DefenseShotScript*)nullptr);
  EXPECT_EQ(looks.size(), 24u);
}

// ---- the cooldown locks ----

TEST_F(Weapons, ACooldownFillsOneThenShrinksEachFrameAndHidesWhenTimeIsUp) {
  load(kLocks + R"(, {"name": "Shot", "tag": "Ability", "active": false,
                      "components": [{"type": "AbilityShot", "cooldownTime": 2, "speed": 0}]})");
  EXPECT_FALSE(shown("OffenseLock"));
  EXPECT_TRUE(ButtonLockControlScript::locked && ButtonLockControlScript::reload);
  // Locked: nothing happens, even with a shot in flight.
  for (kh::Object* r : engine.rootObjects())
    if (r->name() == "Shot") r->setActive(true);
  run.frames(5);
  EXPECT_FALSE(shown("OffenseLock"));

  // The reload flag is still set and a shot is now active, so clearing this flag is the last
  // condition the cooldown was waiting for.
  ButtonLockControlScript::locked = false;
  std::vector<float> fills;
  int framesShown = 0;
  run.frame();
  // The limit of 200 frames ends the loop even if the lock never hides.
  while (shown("OffenseLock") && framesShown < 200) {
    fills.push_back(fill("OffenseLock"));
    ++framesShown;
    run.frame();
  }
  ASSERT_GE(fills.size(), 5u);
  // A drop of 0.01 per frame over a 2 second cooldown means frames of 0.02 seconds. The first
  // recorded fill is a full 1, before any time is taken off.
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(fills[i], 1.0f - 0.01f * float(i), 1e-4f) << i;
  // 2 / 0.02 gives 100 frames; one more is allowed because the repeated subtraction may leave a
  // tiny rest.
  EXPECT_GE(framesShown, 100);
  EXPECT_LE(framesShown, 101);
  EXPECT_FALSE(ButtonLockControlScript::reload);
  EXPECT_FALSE(ButtonLockControlScript::locked);
  run.frames(10);
  EXPECT_FALSE(shown("OffenseLock")) << "idle until the next shot";
}

TEST_F(Weapons, AZeroCooldownShowsAndHidesInOneFrameWithoutAFill) {
  load(kLocks + R"(, {"name": "Shot", "tag": "Ability",
                      "components": [{"type": "AbilityShot", "cooldownTime": 0, "speed": 0}]})");
  // An arbitrary value the script would not produce by itself: if it is still there afterwards, no
  // fill was written, so a zero cooldown never became a divisor.
  findAny("OffenseLock")->getComponent<kh::Image>()->setFillAmount(0.42f);
  ButtonLockControlScript::locked = false;
  ButtonLockControlScript::reload = true;
  run.frame();
  EXPECT_FALSE(shown("OffenseLock"));
  EXPECT_FLOAT_EQ(fill("OffenseLock"), 0.42f);
  EXPECT_FALSE(ButtonLockControlScript::reload);
}

TEST_F(Weapons, OffenseAndDefenseCooldownsRunIndependently) {
  prepare(launcher() + "," + kLocks);
  GameController::instance->defense_Index = 4;  // a cooldown other than offense 0's
  run.frame();
  // Both locks start out set, so each cooldown below can begin only through its own launch.
  ButtonLockControlScript::locked = ButtonLockDefenseScript::locked = true;
  shoot().AbilityShot();
  run.frame();
  EXPECT_TRUE(shown("OffenseLock"));
  EXPECT_FLOAT_EQ(fill("OffenseLock"), 1.0f);
  EXPECT_FALSE(shown("DefenseLock"));
  EXPECT_TRUE(ButtonLockDefenseScript::locked && ButtonLockDefenseScript::reload);
  run.seconds(1);
  shoot().DefenseShot();
  run.frame();
  EXPECT_TRUE(shown("DefenseLock"));
  EXPECT_FLOAT_EQ(fill("DefenseLock"), 1.0f);
  EXPECT_LT(fill("OffenseLock"), 1.0f);
  // Each cooldown is its shot's own: it ends after that shot's cooldownTime.
  const float offense = engine.findWithTag("Ability")->getComponent<AbilityShot>()->cooldownTime;
  const float defense =
      engine.findWithTag("AbilityDefense")->getComponent<DefenseShotScript>()->cooldownTime;
  ASSERT_NE(offense, defense);
  // The offense cooldown began a second earlier, so it has offense - 1 left when the defense one
  // starts. With 4 and 5 seconds, the first to end has 3 left: at 2.9 both locks show, and at 3.1
  // only the defense lock does. The 0.1 on each side absorbs frame rounding.
  run.seconds(std::min(offense - 1, defense) - 0.1);
  EXPECT_TRUE(shown("OffenseLock") && shown("DefenseLock"));
  run.seconds(0.2);
  EXPECT_EQ(shown("OffenseLock"), offense - 1 > defense);
  EXPECT_EQ(shown("DefenseLock"), defense > offense - 1);
}

TEST_F(Weapons, ACooldownStandsStillWhileTheGameIsFrozen) {
  load(launcher() + "," + kLocks);
  shoot().AbilityShot();
  run.frames(10);
  engine.setTimeScale(0);
  run.frame();  // the fill shows the time left after the last running frame
  const float before = fill("OffenseLock");
  // Frames go on running while game time stands still, so a cooldown that counted frames instead
  // of scaled time would move here.
  run.frames(200);
  EXPECT_TRUE(shown("OffenseLock"));
  EXPECT_FLOAT_EQ(fill("OffenseLock"), before);
  engine.setTimeScale(1);
  run.frames(2);
  EXPECT_LT(fill("OffenseLock"), before);
}

TEST_F(Weapons, ALockWaitsForAShotWithItsTag) {
  load(kLocks + R"(, {"name": "Defense", "tag": "AbilityDefense",
                      "components": [{"type": "DefenseShotScript", "cooldownTime": 1, "speed": 0}]})");
  ButtonLockControlScript::locked = false;  // the offense lock is asked, but only a defense
  ButtonLockControlScript::reload = true;   // shot is about
  run.frames(20);
  EXPECT_FALSE(shown("OffenseLock"));
  // The request is kept while no matching shot exists, so the cooldown can still start when one
  // turns up later.
  EXPECT_TRUE(ButtonLockControlScript::reload);
  kh::Object* shot = engine.createObject("Late");
  shot->setTag("Ability");
  // The cooldown is set before the next frame runs, so the lock reads 1 second when it first finds
  // this shot.
  shot->addComponent<AbilityShot>()->cooldownTime = 1;
  run.frame();
  EXPECT_TRUE(shown("OffenseLock"));
  EXPECT_FALSE(shown("DefenseLock"));
}

}  // namespace
