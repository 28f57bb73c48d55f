/*
 * Checks the triggers that send course pieces ahead again once they fall behind. The 2D collectors
 * keep the farthest x of their chain and put a touched holder a fixed distance past it, while the
 * 3D looper moves an obstacle by a multiple of its own width. Tests either sweep the collector
 * over a holder through a real physics step or call the trigger handler directly when they need
 * thousands of draws.
 */
#include <algorithm>
#include <string>

#include "CourseScene.h"
#include "platform/Physics.h"
#include "world/Recyclers.h"

namespace {

// Builds the JSON of one holder: a small trigger with a coin child 0.5 to its right, named after
// the holder with "Coin" added.
std::string holder(const char* name, const char* tag, float x, float y = 0) {
  return R"({"name": ")" + std::string(name) + R"(", "tag": ")" + tag + R"(", "position": [)" +
         std::to_string(x) + ", " + std::to_string(y) +
         R"(, 0], "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [0.2, 0.2]}],
          "children": [{"name": ")" +
         name + R"(Coin", "tag": "CoinPickup", "position": [0.5, 0, 0],
          "components": [{"type": "CircleCollider2D", "isTrigger": true, "radius": 0.1}]}]})";
}

// A collector behind the view: a tall trigger on a weightless body, far from the holders until
// a test moves it.
std::string collector(const char* type) {
  // The collector reaches 0.25 to either side and a holder 0.1, so a sweep touches holders within
  // 0.35 of it. A coin of a holder it stands on starts 0.4 away and is missed.
  return R"({"name": "Collector", "position": [-100, 0, 0], "components": [
    {"type": "Rigidbody2D", "gravityScale": 0},
    {"type": "BoxCollider2D", "isTrigger": true, "size": [0.5, 30]},
    {"type": ")" +
         std::string(type) + R"("}]})";
}

class Recycling : public CourseScene {
 protected:
  // Puts the collector on x and runs one physics step.
  void sweepTo(float x) {
    // The move comes before the frame, so the physics step in that frame finds the overlap.
    find("Collector")->transform().setPosition(kh::Vec3{x, 0, 0});
    engine.setFixedDeltaTime(0.25f);  // one step per frame
    run.frame();
  }
  kh::Collider2D& colliderOf(const char* name) {
    return *find(name)->getComponent<kh::Collider2D>();
  }
};

// The loaded height of 3 is replaced at the start by one from -6.5 to -5. A sweep then adds 4 to
// the farthest x: 8 becomes 12 for H2, then 16 for H0. Odd is swept as well, but it stays and
// leaves farthestX alone.
TEST_F(Recycling, CoinHoldersStartLowAndJoinBehindTheFarthest) {
  load(holder("H0", "CoinHolder", 0, 3) + "," + holder("H1", "CoinHolder", 8, 3) + "," +
       holder("H2", "CoinHolder", 4, 3) + "," + holder("Odd", "coinholder", 2) + "," +
       collector("CoinCollector"));
  auto* c = find("Collector")->getComponent<CoinCollector>();
  EXPECT_EQ(c->farthestX(), 8.0f);
  for (const char* h : {"H0", "H1", "H2"}) {
    EXPECT_GE(at(h).y, -6.5f) << h;
    EXPECT_LE(at(h).y, -5.0f) << h;
  }
  EXPECT_EQ(at("Odd").y, 0.0f);  // tags are compared exactly
  // The nearest holder lands 4 past the farthest, whatever its own x.
  sweepTo(4);
  EXPECT_EQ(at("H2").x, 12.0f);
  EXPECT_EQ(at("H2Coin").x, 12.5f);  // its coin travels with it
  sweepTo(0);
  EXPECT_EQ(at("H0").x, 16.0f);
  sweepTo(2);
  EXPECT_EQ(at("Odd").x, 2.0f);
  EXPECT_EQ(c->farthestX(), 16.0f);
}

// Either contact may come first, so the pair is compared by min and max. The first lands on 20 + 4
// and becomes the farthest, which puts the second on 24 + 4.
TEST_F(Recycling, TwoHoldersInOneStepGoFourAndEightAhead) {
  load(holder("A", "CoinHolder", 0) + "," + holder("B", "CoinHolder", 0.1f) + "," +
       holder("Far", "CoinHolder", 20) + "," + collector("CoinCollector"));
  sweepTo(0.05f);
  float a = at("A").x, b = at("B").x;
  EXPECT_EQ(std::min(a, b), 24.0f);
  EXPECT_EQ(std::max(a, b), 28.0f);
}

// The lone holder is itself the farthest, so 2000 direct calls of 4 each carry it to 8000 without
// a frame being run.
TEST_F(Recycling, NewCoinHeightsStayInsideTheBand) {
  load(holder("H", "CoinHolder", 0) + "," + collector("CoinCollector"));
  auto* c = find("Collector")->getComponent<CoinCollector>();
  // Both start outside the band, so the first height replaces them.
  float lo = 0, hi = -10;
  for (int i = 0; i < 2000; ++i) {
    c->onTriggerEnter2D(colliderOf("H"));
    float y = at("H").y;
    ASSERT_GE(y, -6.5f);
    ASSERT_LE(y, -5.0f);
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  EXPECT_LT(lo, -6.4f);  // the whole band is used
  EXPECT_GT(hi, -5.1f);
  EXPECT_EQ(at("H").x, 8000.0f);
}

// Recycling moves the holder but does not switch its coin back on.
TEST_F(Recycling, ACollectedCoinStaysCollected) {
  load(holder("H", "CoinHolder", 0) + "," + collector("CoinCollector"));
  find("HCoin")->setActive(false);
  sweepTo(0);
  EXPECT_EQ(find("H")->transform().position().x, 4.0f);
  EXPECT_FALSE(find("H")->children()[0]->activeSelf());
}

// Boundary segments go 16 past the farthest, from 24 to 40 and then 56, and keep their y.
TEST_F(Recycling, BoundarySegmentsKeepTheirHeight) {
  load(holder("S0", "BoundaryHolder", -8, 1.5f) + "," + holder("S1", "BoundaryHolder", 24, -2) +
       "," + holder("S2", "BoundaryHolder", 8, 0.25f) + "," + collector("BoundaryCollector"));
  auto* c = find("Collector")->getComponent<BoundaryCollector>();
  EXPECT_EQ(c->farthestX(), 24.0f);
  EXPECT_EQ(at("S0").y, 1.5f);  // nothing moves at creation
  sweepTo(-8);
  EXPECT_EQ(at("S0"), (kh::Vec3{40, 1.5f, 0}));
  sweepTo(8);
  EXPECT_EQ(at("S2"), (kh::Vec3{56, 0.25f, 0}));
}

// With no holder at creation farthestX is 0, so the late one lands on 0 + 16 and not on 5 + 16.
TEST_F(Recycling, WithoutHoldersTheChainStartsAtZero) {
  load(collector("BoundaryCollector"));
  auto* c = find("Collector")->getComponent<BoundaryCollector>();
  EXPECT_EQ(c->farthestX(), 0.0f);
  // A holder made later is still moved: the contact is tested by tag, not by the list.
  kh::Object* late = engine.createObject("Late");
  late->setTag("BoundaryHolder");
  late->transform().setPosition(kh::Vec3{5, 3, 0});
  late->addComponent<kh::BoxCollider2D>()->isTrigger = true;
  sweepTo(5);
  EXPECT_EQ(late->transform().position(), (kh::Vec3{16, 3, 0}));
}

// The looper's 3D trigger and an obstacle with a box of its own width.
std::string looperScene(const char* tag, float width) {
  return R"({"name": "Looper", "components": [{"type": "BoxCollider3D", "isTrigger": true, "size": [1, 20, 20]},
                                              {"type": "ObstacleLooper"}]},
            {"name": "Obstacle", "tag": ")" +
         std::string(tag) + R"(", "position": [0, 10, 2], "scale": [3, 1, 1],
             "components": [{"type": "BoxCollider3D", "size": [)" +
         std::to_string(width) + R"(, 1, 1]}]})";
}

// The jump is 125 times the width of the collider: 0.5 gives 62.5 and 2 gives 250. VPair and HPair
// also draw a height from -1 to 4. The jump takes the obstacle out of the looper, so one contact
// is logged.
TEST_F(Recycling, LooperMovesByItsOwnBoxWidths) {
  struct Row {
    const char* tag;
    float width, x;
    bool newHeight;
  };
  const Row table[] = {{"VPair", 0.5f, 62.5f, true},
                       {"HPair", 1, 125, true},
                       {"Untagged", 0.5f, 62.5f, false},
                       {"vpair", 2, 250, false}};
  for (const Row& r : table) {
    SCOPED_TRACE(r.tag);
    logged.clear();
    load(looperScene(r.tag, r.width));
    run.frame();
    kh::Vec3 p = at("Obstacle");
    EXPECT_FLOAT_EQ(p.x, r.x);  // the object's scale of 3 does not widen the jump
    EXPECT_EQ(p.z, 2.0f);
    if (r.newHeight) {
      EXPECT_GE(p.y, -1.0f);
      EXPECT_LE(p.y, 4.0f);
    } else {
      EXPECT_EQ(p.y, 10.0f);
    }
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "Triggered: Obstacle"), 1);
  }
}

TEST_F(Recycling, LooperHeightsSpanTheirBounds) {
  load(looperScene("HPair", 0.5f));
  auto* looper = find("Looper")->getComponent<ObstacleLooper>();
  auto* box = find("Obstacle")->getComponent<kh::Collider3D>();
  float lo = 10, hi = -10;
  for (int i = 0; i < 2000; ++i) {
    looper->onTriggerEnter3D(*box);
    float y = at("Obstacle").y;
    ASSERT_GE(y, -1.0f);
    ASSERT_LE(y, 4.0f);
    lo = std::min(lo, y);
    hi = std::max(hi, y);
  }
  EXPECT_LT(lo, -0.9f);
  EXPECT_GT(hi, 3.9f);
}

}  // namespace
