// The demon's drift and fire, and the lifetimes of every projectile in scaled time.
#include "CombatScene.h"
#include "combat/DemonScript.h"
#include "combat/Projectiles.h"

namespace {

// Steps the demon and the projectiles through simulated time, 0.02 s a frame, and compares
// positions, directions and object counts with the expected schedule. Times are differences of
// engine.time(), taken after a first frame has let the spawned object start. The demon tests share
// the static switch DemonScript::spawnAllowed, which a starting demon opens and which must be open
// for it to fire. The lifetime tests add two templates of their own to the scratch folder and
// pause the engine midway to show that age follows scaled time.
TEST_F(CombatScene, TheDemonTurnsOnlyBeyondSixEitherWay) {
  load(R"({"name": "Demon", "tag": "Demon", "components": [
             {"type": "DemonScript", "moveSpeed": 0, "fowardSpeed": 0}]})");
  kh::Object* o = engine.find("Demon");
  auto* demon = o->getComponent<DemonScript>();
  struct Row {
    float y, before, after;
  };
  // The limit itself does not turn the demon: 6 keeps direction 1, while 6.01 gives -1. At -7 with
  // direction 1 it is already on its way back and must keep going; a script that merely negated
  // dirY beyond the limit would flip it outwards again.
  const Row rows[] = {{-6, -1, -1}, {-6.01f, -1, 1}, {6, 1, 1},  {6.01f, 1, -1},
                      {0, 1, 1},    {0, -1, -1},     {-7, 1, 1}, {7, -1, -1}};
  for (const Row& r : rows) {
    o->transform().setPosition(kh::Vec3{0, r.y, 0});
    demon->dirY = r.before;
    run.frame();
    EXPECT_EQ(demon->dirY, r.after) << "y " << r.y << ", direction " << r.before;
  }
}

TEST_F(CombatScene, TheDemonZigzagsRacesRightAndFiresOnItsSchedule) {
  load("");
  kh::Ref<kh::Object> demon = spawn("Templates/Enemies/Demon", 0, 0);
  auto* script = demon->getComponent<DemonScript>();
  DemonScript::spawnAllowed = false;  // every demon opens the switch when it starts
  run.frame();
  EXPECT_TRUE(DemonScript::spawnAllowed);
  EXPECT_EQ(countNamed("Smoke"), 1);
  const double t0 = engine.time();
  const float x0 = demon->transform().position().x;
  float low = 0, high = 0;
  // -1 means not sampled yet; the count is taken once, within the last 0.05 s before the first
  // shot is due.
  int shotsBeforeFirst = -1;
  while (engine.time() < t0 + 10) {
    if (shotsBeforeFirst < 0 && engine.time() >= t0 + script->startTime - 0.05)
      shotsBeforeFirst = countTagged("DemonShot");
    run.frame();
    low = std::min(low, demon->transform().position().y);
    high = std::max(high, demon->transform().position().y);
  }
  EXPECT_EQ(shotsBeforeFirst, 0);
  // The demon turns only after it has passed 6, so the extremes may overshoot by part of a step.
  EXPECT_NEAR(low, -6, 0.1);
  EXPECT_NEAR(high, 6, 0.1);
  EXPECT_NEAR(demon->transform().position().x - x0, script->fowardSpeed * 10, 0.15f);
  // Fired at startTime, then every repeatTime; each shot lives 5 s.
  int fired = 0;
  // Counts only shots still alive at 10 s, those fired after 5 s. With a start of 1 and a repeat
  // of 2, shots leave at 1, 3, 5, 7 and 9, and the last two count.
  for (float t = script->startTime; t <= 10; t += script->repeatTime) fired += t > 5 ? 1 : 0;
  EXPECT_EQ(countTagged("DemonShot"), fired);

  DemonScript::spawnAllowed = false;
  // Long enough for shots already in flight to live out their 5 s, and for further firing times to
  // pass with the switch closed.
  run.seconds(script->repeatTime * 2 + 5.1);
  EXPECT_EQ(countTagged("DemonShot"), 0) << "a closed switch fires nothing";
}

// life is in seconds of scaled time; moves tells whether the object leaves x 0 by itself.
struct LifeCase {
  const char* path;
  double life;
  bool moves;
};

std::ostream& operator<<(std::ostream& os, const LifeCase& c) { return os << c.path; }

class Lifetimes : public CombatScene, public ::testing::WithParamInterface<LifeCase> {
 protected:
  void SetUp() override {
    // Must come first: it creates the scratch folder and makes it the asset root, and asset()
    // writes below it.
    CombatScene::SetUp();
    // The two shuriken behaviours that no shipped template carries.
    asset("Templates/Test/FireShuriken.json", R"({"name": "FireShuriken", "tag": "Shuriken",
      "components": [{"type": "Animator"}, {"type": "FireShuriken", "shuriken": "shuriken"}],
      "children": [{"name": "shuriken", "components": [{"type": "SpriteRenderer"}]}]})");
    asset("Templates/Test/Ability3.json", R"({"name": "Ability3",
      "components": [{"type": "ShurikenAbility3Script", "ability3": "ability3", "speed": 2}],
      "children": [{"name": "ability3", "components": [{"type": "SpriteRenderer"}]}]})");
  }
};

TEST_P(Lifetimes, EndAfterTheirLifeOfScaledTimeAndStandStillWhilePaused) {
  const LifeCase& c = GetParam();
  load(combat::kShake);
  kh::Ref<kh::Object> o = spawn(c.path, 0, 3);
  run.frame();
  const double start = engine.time();
  run.seconds(1);
  // Two seconds of pause: no motion, no ageing.
  engine.setTimeScale(0);
  // Taken after one second of flight, so it serves both the pause check and the check for movement
  // at the end.
  const float x = o->transform().position().x;
  run.seconds(2);
  ASSERT_TRUE(o);
  EXPECT_EQ(o->transform().position().x, x);
  engine.setTimeScale(1);
  while (o && engine.time() < start + c.life + 1) run.frame();
  EXPECT_FALSE(o);
  // Time spent paused must not count. If it did, a life of 5 s would end at about 3 s of scaled
  // time, two seconds early.
  EXPECT_NEAR(engine.time() - start, c.life, 0.025);
  // The object was spawned at x 0, so any other value means that it moved.
  EXPECT_EQ(x != 0, c.moves);
}

INSTANTIATE_TEST_SUITE_P(Table, Lifetimes,
                         ::testing::Values(LifeCase{"Templates/Weapons/Shuriken", 6, true},
                                           LifeCase{"Templates/Test/FireShuriken", 5, false},
                                           LifeCase{"Abilities/Offense/eShot0_a", 5, true},
                                           LifeCase{"Abilities/Defense/bShot0_a", 3, true},
                                           LifeCase{"Templates/Test/Ability3", 6, true},
                                           LifeCase{"Templates/Enemies/DemonShot", 5, true},
                                           LifeCase{"Templates/Hazards/Kunai2", 5, true}));

// Uses this fixture for its two extra templates; as a TEST_F it has no parameter and must not call
// GetParam().
TEST_F(Lifetimes, TheShurikensShowTheirSelectedSprites) {
  load(R"({"name": "GameController", "components": [{"type": "GameController"}]})");
  // The two indices differ so that the sprite number shows which one a behaviour reads: 7 for the
  // thrown shuriken and the ability, 2 for the fire shuriken.
  GameController::instance->selected_Index2 = 7;  // the shuriken
  GameController::instance->selected_Index = 2;   // the ninja
  kh::Object* thrown = spawn("Templates/Weapons/Shuriken");
  kh::Object* fired = spawn("Templates/Test/FireShuriken");
  kh::Object* ability = spawn("Templates/Test/Ability3");
  run.frame();
  auto shown = [](kh::Object* o, const char* child) {
    const kh::SpriteRef& s = o->findChild(child)->getComponent<kh::SpriteRenderer>()->sprite;
    // An empty sprite reference becomes "none", so the path is read only from a sprite that
    // exists.
    return s ? s->path : std::string("none");
  };
  EXPECT_EQ(shown(thrown, "shuriken"), "Sprites/Shuriken/shuriken7_lg");
  EXPECT_EQ(shown(fired, "shuriken"), "Sprites/Shuriken/shuriken2_lg");
  EXPECT_EQ(shown(ability, "ability3"), "Sprites/Shuriken/shuriken7_lg");

  // An index without a picture leaves the renderer empty; the shuriken still flies.
  GameController::instance->selected_Index2 = 40;
  // The fixture writes shuriken pictures 0 to 21, so index 40 finds none.
  kh::Object* blank = spawn("Templates/Weapons/Shuriken");
  run.frames(10);
  EXPECT_EQ(shown(blank, "shuriken"), "none");
  // Ten frames are 0.2 s, so passing 0.5 takes an average speed above 2.5 units per second.
  EXPECT_GT(blank->transform().position().x, 0.5f);
}

}  // namespace
