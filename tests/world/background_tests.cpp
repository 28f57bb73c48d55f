/*
 * Checks the scenery that scrolls past the course: pieces that leapfrog a carrier, layers that
 * recycle and trail the camera, and slides that loop with the scaled clock. A test loads a small
 * JSON scene, moves an object or lets the clock run, steps frames of 0.25 seconds and compares
 * world positions exactly or nearly so. One test calls the offset arithmetic directly.
 */
#include <string>

#include "CourseScene.h"
#include "world/Backgrounds.h"

namespace {

class Scenery : public CourseScene {};

// A piece moves once the carrier is a full step ahead of it: 10 for the bush, 6.4 for the ground,
// 9.6 for the trees. It lands one step past the carrier, not two past its old place, so a carrier
// at 100 sends the bush from 0 to 110. A move keeps y and sets z to 0.
TEST_F(Scenery, LeapfrogOnceTheCarrierIsAStepPast) {
  struct Row {
    const char* piece;
    float carrierX, pieceX;
    bool moves;
    float newX;
  };
  const Row table[] = {
      {"Bush", 10, 0, true, 20},         {"Bush", 9.99f, 0, false, 0},
      {"Ground", 6.4f, 0, true, 12.8f},  {"Ground", 6.3f, 0, false, 0},
      {"Trees", 19.6f, 10, true, 29.2f}, {"Trees", 19.5f, 10, false, 10},
      {"Bush", 100, 0, true, 110},       {"Bush", -5, 0, false, 0},
  };
  for (const Row& r : table) {
    SCOPED_TRACE(std::string(r.piece) + " " + std::to_string(r.carrierX));
    load(R"({"name": "Bush", "position": [0, 1, 5]}, {"name": "Ground", "position": [0, 2, 5]},
            {"name": "Trees", "position": [10, 3, 5]},
            {"name": "Carrier", "components": [{"type": "ScrollingBackground",
              "centerFrontBush": "Bush", "ground": "Ground", "trees": "Trees"}]})");
    // The carrier is placed before the first frame, so a single frame decides the row.
    find("Carrier")->transform().setPosition(kh::Vec3{r.carrierX, 0, 0});
    run.frame();
    kh::Vec3 p = at(r.piece);
    float y = std::string(r.piece) == "Bush" ? 1.0f : std::string(r.piece) == "Ground" ? 2 : 3;
    if (r.moves)
      EXPECT_EQ(p, (kh::Vec3{r.newX, y, 0}));
    else
      EXPECT_EQ(p, (kh::Vec3{r.pieceX, y, 5}));
  }
}

// Speed 0 keeps the parent still, so x changes by recycling alone. The leftmost layer goes one
// backgroundSize past the rightmost: L0 lands on 20 + 10 = 30.
TEST_F(Scenery, ParallaxRecyclesLeftmostToTheRightInTurn) {
  load(
      R"({"name": "Cam", "tag": "MainCamera", "position": [-5, 0, -10], "components": [{"type": "Camera"}]},
          {"name": "Layers", "components": [{"type": "PralaxBackgroundScript", "backgroundSize": 10, "paralaxSpeed": 0}],
           "children": [{"name": "L0", "position": [0, 2, 1]}, {"name": "L1", "position": [10, 0, 0]},
                        {"name": "L2", "position": [20, -1, 0]}]})");
  run.frame();
  EXPECT_EQ(at("L0"), (kh::Vec3{0, 2, 1}));  // the camera is still 25 short of the rightmost
  kh::Object* cam = find("Cam");
  cam->transform().setPosition(kh::Vec3{0.5f, 0, -10});
  run.frame();
  EXPECT_EQ(at("L0"), (kh::Vec3{30, 0, 0}));  // y and z reset
  // Far ahead: one layer per frame, in turn 1, 2, 0.
  cam->transform().setPosition(kh::Vec3{200, 0, -10});
  const std::pair<const char*, float> order[] = {{"L1", 40}, {"L2", 50}, {"L0", 60}, {"L1", 70}};
  for (auto [name, x] : order) {
    run.frame();
    EXPECT_EQ(at(name), (kh::Vec3{x, 0, 0})) << name;
  }
  auto* p = find("Layers")->getComponent<PralaxBackgroundScript>();
  EXPECT_EQ(p->leftIndex, 2);
  EXPECT_EQ(p->rightIndex, 1);
}

// The parent moves by the speed times the camera's travel, 0.25 * 8 = 2, and its layers ride
// along, L1 from 30 to 32.
TEST_F(Scenery, ParallaxFollowsAFractionOfTheCamera) {
  load(R"({"name": "Cam", "position": [0, 0, -10], "components": [{"type": "Camera"}]},
          {"name": "Layers", "position": [0, 1, 0], "components": [{"type": "PralaxBackgroundScript", "backgroundSize": 30, "paralaxSpeed": 0.25}],
           "children": [{"name": "L0", "position": [0, 1, 0]}, {"name": "L1", "position": [30, 1, 0]},
                        {"name": "L2", "position": [60, 1, 0]}]},
          {"name": "Empty", "components": [{"type": "PralaxBackgroundScript", "backgroundSize": 30, "paralaxSpeed": 0.5}]})");
  run.frame();
  find("Cam")->transform().setPosition(kh::Vec3{8, 0, -10});
  run.frame();
  EXPECT_EQ(at("Layers"), (kh::Vec3{2, 1, 0}));
  EXPECT_EQ(at("L1").x, 32.0f);
  EXPECT_EQ(at("Empty"), (kh::Vec3{0, 0, 0}));  // no layers: nothing moves
}

// At clock 5.5 with a loop of 4 the right slide is 5.5 mod 4 = 1.5 past its start at 3. The left
// one runs the loop backwards and stands at 4 - 1.5 = 2.5 past it. Both get z 0.
TEST_F(Scenery, SlidesFollowTheGameClock) {
  load(
      R"({"name": "Right", "position": [3, 1, 4], "components": [{"type": "BackgroundScript", "scrollOffset": 4}]},
          {"name": "Left", "position": [3, 1, 4], "components": [{"type": "BgForest", "scrollOffset": 4}]},
          {"name": "Still", "position": [3, 1, 4], "components": [{"type": "BgForest", "scrollOffset": 0}]})");
  run.frames(22);  // the clock reads 5.5
  ASSERT_EQ(engine.time(), 5.5);
  EXPECT_EQ(at("Right"), (kh::Vec3{4.5f, 1, 0}));
  EXPECT_EQ(at("Left"), (kh::Vec3{5.5f, 1, 0}));
  EXPECT_EQ(at("Still"), (kh::Vec3{3, 1, 4}));  // a loop of length 0 does nothing
  engine.setTimeScale(0);
  run.frames(10);
  EXPECT_EQ(at("Right"), (kh::Vec3{4.5f, 1, 0}));
  EXPECT_EQ(at("Left"), (kh::Vec3{5.5f, 1, 0}));
  engine.setTimeScale(1);
  // The offset is now 7 mod 4 = 3 for the right slide and 4 - 3 = 1 for the left; the paused
  // frames added nothing.
  run.frames(6);  // 7.0: the right slide has wrapped back to its start
  EXPECT_EQ(at("Right").x, 6.0f);
  EXPECT_EQ(at("Left").x, 4.0f);
}

// For either sign of the speed the offset runs from 0 up to, but not including, the loop length,
// so clock 8 gives 0 and not 4. A length of 0 or less gives 0.
TEST_F(Scenery, LoopOffsetTable) {
  const std::tuple<double, float, float, float> table[] = {
      {5.5, 1, 4, 1.5f}, {5.5, -1, 4, 2.5f}, {0, 1, 4, 0},
      {8, 1, 4, 0},      {8, -1, 4, 0},      {3, 2, 4, 2},
      {1, 1, 0, 0},      {1, 1, -3, 0},      {1e6, 1, 19.2f, float(std::fmod(1e6, double(19.2f)))},
  };
  for (auto [clock, speed, loop, offset] : table)
    EXPECT_NEAR(loopOffset(clock, speed, loop), offset, 1e-4)
        << clock << " " << speed << " " << loop;
}

// The slides start at world x 100 - 2 = 98. The rig moves 21 in all, so a slide that looped in
// local space would end 21 too far right.
TEST_F(Scenery, SlidesLoopInWorldSpaceWhateverTheirParent) {
  load(R"({"name": "Rig", "position": [100, 0, 3], "children": [
            {"name": "Right", "position": [-2, 5, 1], "components": [{"type": "BackgroundScript", "scrollOffset": 4, "trees": "Trees"}]},
            {"name": "Left", "position": [-2, 5, 1], "components": [{"type": "BgForest", "scrollOffset": 4}]}]},
          {"name": "Trees", "position": [70, -3, 2]})");
  kh::Object* rig = find("Rig");
  run.frame();
  for (int i = 0; i < 21; ++i) {  // the parent moves on; the slides keep their world places
    rig->transform().translate(kh::Vec3{1, 0, 0});
    run.frame();
  }
  EXPECT_EQ(at("Right"), (kh::Vec3{99.5f, 5, 0}));  // 98 + 1.5 at clock 5.5, z 0
  EXPECT_EQ(at("Left"), (kh::Vec3{100.5f, 5, 0}));  // 98 + 2.5
  // The trees piece was 19.2 or more behind the slide: it jumps 19.2 ahead of it.
  EXPECT_NEAR(at("Trees").x, 98 + 19.2f, 1e-4);
  EXPECT_EQ(at("Trees").y, -3.0f);
}

}  // namespace
