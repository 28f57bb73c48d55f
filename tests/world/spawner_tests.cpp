/*
 * Checks when and where the spawners create objects from templates. Scenes hold a spawner and its
 * points, and the tests count tagged objects after frames of 0.25 seconds to recover the spawn
 * times. Expected times are exact multiples of a frame and start from the first frame at 0.25,
 * when the spawner starts. The ramp tests add a run controller whose score picks between a slow
 * and a fast schedule.
 */
#include <string>
#include <vector>

#include "CourseScene.h"
#include "run/GameplayController.h"
#include "world/Spawners.h"

namespace {

// A spawner component with one point and the marker template, by class.
std::string spawnerScene(const std::string& component) {
  return R"({"name": "Point", "position": [3, -2, 0]},
            {"name": "Spawner", "components": [)" +
         component + "]}";
}

class Spawning : public CourseScene {
 protected:
  // Runs frames up to `until` on the clock since the load and returns the readings at which
  // a spawn came.
  std::vector<double> spawnTimes(double until, const char* tag = "Spawned") {
    std::vector<double> times;
    // Starting from the present count leaves out earlier spawns, so a test can call this in
    // stages. Counting relies on spawned objects staying in the scene.
    size_t seen = engine.findAllWithTag(tag).size();
    // The small margin keeps rounding from adding a frame. A reading is the clock after the frame,
    // and two spawns in one frame give the same reading twice.
    while (clock() + 1e-9 < until) {
      run.frame();
      size_t now = engine.findAllWithTag(tag).size();
      for (; seen < now; ++seen) times.push_back(clock());
    }
    return times;
  }
};

struct Schedule {
  const char* name;
  std::string component;
  double first;  // after the spawner's start (the first frame, clock 0.25)
  double every;
};

TEST_F(Spawning, FirstAndRepeatTimes) {
  const Schedule table[] = {
      {"coins",
       R"({"type": "CoinSpawner", "spawnPoints": ["Point"], "coins": ["Templates/Test/Marker"]})",
       0, 4},
      {"kunai",
       R"({"type": "KunaiSpawner", "spawnPoints": ["Point"], "kunais": ["Templates/Test/Marker"]})",
       0, 1},
      {"prefabs",
       R"({"type": "PrefabSpawner", "spawnPoint": ["Point"], "prefab": ["Templates/Test/Marker"],
                      "startTime": 2.5, "repeatTime": 1.5})",
       2.5, 1.5},
      {"ramp",
       R"({"type": "IncreaseKunaiSpawn", "spawnPoint": ["Point"], "prefab": ["Templates/Test/Marker"]})",
       1, 2},
  };
  for (const Schedule& s : table) {
    SCOPED_TRACE(s.name);
    load(spawnerScene(s.component));
    // The 0.1 is less than a frame and reaches just past the fifth spawn: for the prefabs that is
    // 0.25 + 2.5 + 4 * 1.5 = 8.75, with the sixth not due until 10.25.
    std::vector<double> times = spawnTimes(0.25 + s.first + 4 * s.every + 0.1);
    ASSERT_EQ(times.size(), 5u);
    for (size_t k = 0; k < times.size(); ++k)
      EXPECT_DOUBLE_EQ(times[k], 0.25 + s.first + double(k) * s.every);
    // Every spawn lands on the point, with the one template.
    for (kh::Object* o : engine.findAllWithTag("Spawned")) {
      EXPECT_EQ(o->transform().position(), (kh::Vec3{3, -2, 0}));
      EXPECT_EQ(o->name(), "Marker");
    }
  }
}

// The clock stands still at scale 0, so the 40 frames bring no spawn and leave no backlog: the
// next one comes at 3.25, as without the pause.
TEST_F(Spawning, NothingWhilePausedThenTheSameRhythm) {
  load(spawnerScene(
      R"({"type": "KunaiSpawner", "spawnPoints": ["Point"], "kunais": ["Templates/Test/Marker"]})"));
  EXPECT_EQ(spawnTimes(2.3).size(), 3u);  // 0.25, 1.25, 2.25
  engine.setTimeScale(0);
  run.frames(40);
  EXPECT_EQ(engine.findAllWithTag("Spawned").size(), 3u);
  engine.setTimeScale(1);
  std::vector<double> after = spawnTimes(5.3);
  EXPECT_EQ(after, (std::vector<double>{3.25, 4.25, 5.25}));
}

TEST_F(Spawning, SwitchOffStopsSpawning) {
  load(spawnerScene(
      R"({"type": "CoinSpawner", "spawnPoints": ["Point"], "coins": ["Templates/Test/Marker"]})"));
  run.frame();
  EXPECT_TRUE(CoinSpawner::spawnAllowed);
  EXPECT_EQ(engine.findAllWithTag("Spawned").size(), 1u);
  // The flag is static and so not tied to this one spawner. Left on, it would have let spawns come
  // at 4.25 and 8.25.
  CoinSpawner::spawnAllowed = false;
  EXPECT_TRUE(spawnTimes(9).empty());
}

// Forty frames are 10 seconds, in which even the slowest schedule comes due more than once. Five
// is the number of loaded objects, so a single spawn would show.
TEST_F(Spawning, EmptyListsAndMissingEntriesSpawnNothing) {
  load(R"({"name": "Point"},
          {"name": "NoPoints", "components": [{"type": "CoinSpawner", "coins": ["Templates/Test/Marker"]}]},
          {"name": "NoTemplates", "components": [{"type": "KunaiSpawner", "spawnPoints": ["Point"]}]},
          {"name": "Missing", "components": [{"type": "PrefabSpawner", "spawnPoint": ["Point"],
            "prefab": ["Templates/Test/Nowhere"], "startTime": 0, "repeatTime": 0.5}]},
          {"name": "Ramp", "components": [{"type": "IncreaseKunaiSpawn"}]})");
  run.frames(40);
  EXPECT_EQ(engine.objectCount(), 5u);
}

// The start time still counts, so the one spawn comes 1 second after the start, and the log names
// the setting that stopped the repeats.
TEST_F(Spawning, ZeroRepeatTimeSpawnsOnceAndSays) {
  load(spawnerScene(R"({"type": "PrefabSpawner", "spawnPoint": ["Point"],
                       "prefab": ["Templates/Test/Marker"], "startTime": 1, "repeatTime": 0})"));
  run.frames(40);
  EXPECT_EQ(engine.findAllWithTag("Spawned").size(), 1u);
  EXPECT_NE(std::find_if(logged.begin(), logged.end(),
                         [](const std::string& l) { return l.find("repeatTime") != l.npos; }),
            logged.end());
}

TEST_F(Spawning, PointAndTemplateAreDrawnIndependently) {
  load(R"({"name": "A", "position": [10, 0, 0]}, {"name": "B", "position": [20, 0, 0]},
          {"name": "Spawner", "components": [{"type": "KunaiSpawner", "spawnPoints": ["A", "B"],
            "kunais": ["Templates/Test/Marker", "Templates/Test/Other"]}]})");
  // 800 frames are 200 seconds and bring 200 spawns, about 50 for each pair of point and template.
  // One draw used for both lists would leave two of the four cells at 0.
  run.frames(4 * 200);
  auto* spawner = find("Spawner")->getComponent<KunaiSpawner>();
  EXPECT_GE(spawner->randomSpawnPoint, 0);
  EXPECT_LT(spawner->randomSpawnPoint, 2);
  int combos[2][2] = {};
  for (const char* tag : {"Spawned", "Spawned2"})
    for (kh::Object* o : engine.findAllWithTag(tag))
      ++combos[o->transform().position().x > 15][o->compareTag("Spawned2")];
  for (auto& row : combos)
    for (int n : row) EXPECT_GT(n, 20);
}

// The ramp under a run controller whose score the test sets.
class Ramp : public Spawning {
 protected:
  void SetUp() override {
    Spawning::SetUp();
    loadRun();
  }
  void loadRun() {
    load(R"({"name": "Run", "components": [{"type": "GameplayController"}]},)" +
         spawnerScene(R"({"type": "IncreaseKunaiSpawn", "spawnPoint": ["Point"],
                         "prefab": ["Templates/Test/Marker"]})"));
    // The load has already set instance, before a frame runs. The pointer belongs to this scene,
    // so it is taken again after each reload.
    controller = GameplayController::instance.get();
    ASSERT_TRUE(controller);
    controller->setEnabled(false);  // the distance stays where the test puts it
  }
  GameplayController* controller = nullptr;
};

// Both schedules open 1 second after the start; up to 69 the next spawns are 2 seconds apart, from
// 70 on half a second.
TEST_F(Ramp, SeventySelectsTheFastSchedule) {
  const std::tuple<int, bool, std::vector<double>> table[] = {
      {0, false, {1.25, 3.25, 5.25}},
      {69, false, {1.25, 3.25, 5.25}},
      {70, true, {1.25, 1.75, 2.25, 2.75, 3.25, 3.75, 4.25, 4.75, 5.25}},
      {500, true, {1.25, 1.75, 2.25, 2.75, 3.25, 3.75, 4.25, 4.75, 5.25}},
  };
  for (const auto& [score, fast, times] : table) {
    SCOPED_TRACE(score);
    loadRun();
    controller->score_Count = score;
    EXPECT_EQ(spawnTimes(5.3), times);
    EXPECT_EQ(IncreaseKunaiSpawn::fastSpawnAllowed, fast);
    EXPECT_EQ(IncreaseKunaiSpawn::spawnAllowed, !fast);
  }
}

// Both schedules count from 1.25, in steps of 2 or 0.5. After the switch at clock 2.5 the next
// fast tick is 2.75; after the switch back at 4.0 the next slow tick is 5.25.
TEST_F(Ramp, TheSwitchKeepsThePhase) {
  controller->score_Count = 69;
  EXPECT_EQ(spawnTimes(2.4), (std::vector<double>{1.25}));
  controller->score_Count = 70;  // the next spawn is the fast schedule's next tick
  EXPECT_EQ(spawnTimes(3.8), (std::vector<double>{2.75, 3.25, 3.75}));
  controller->score_Count = 10;  // and back: the slow schedule's own tick
  EXPECT_EQ(spawnTimes(7.3), (std::vector<double>{5.25, 7.25}));
}

TEST_F(Ramp, WithoutARunControllerTheScoreIsZero) {
  IncreaseKunaiSpawn::fastSpawnAllowed = true;  // left over from an earlier run
  // This replaces the scene that SetUp loaded, so controller must not be used from here on.
  load(spawnerScene(
      R"({"type": "IncreaseKunaiSpawn", "spawnPoint": ["Point"], "prefab": ["Templates/Test/Marker"]})"));
  EXPECT_EQ(spawnTimes(5.3), (std::vector<double>{1.25, 3.25, 5.25}));
  EXPECT_FALSE(IncreaseKunaiSpawn::fastSpawnAllowed);
}

}  // namespace
