#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "../Scratch.h"
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"
#include "run/StartPrompt.h"

namespace {

// The shipped gameplay scene, without the ninja: the course must keep filling the view.
TEST(GameplayCourse, EdgesAndCoinChainAlwaysReachPastTheView) {
  auto previous = kh::assetRoot();
  kh::setAssetRoot(KAGEHOP_SOURCE_ASSETS);
  kh::clearResourceCache();
  test::ScratchFolder data("course-scene");
  kh::setPersistentDataPath(data.path);
  kh::setLogSink([](std::string_view) {});
  {
    kh::Engine engine;
    ASSERT_EQ(engine.loadSceneNow("gameplay"), "");
    engine.find("Ninja")->setActive(false);
    kh::HeadlessRunner run(engine);
    run.frame();
    StartPrompt::instance->Begin();  // the run opens under its start prompt
    size_t first = 0;
    for (int second = 1; second <= 240; ++second) {
      run.frames(60);
      float cam = engine.find("MainCamera")->transform().position().x;
      // Half the view's width, a little beyond.
      const float half = kh::Camera::main()->orthographicSize * 16 / 9 + 0.1f;
      ASSERT_NEAR(cam, 3.0f * float(second), 0.1f);
      // Each edge is covered from behind the left border to beyond the right one.
      for (float side : {7.4f, -7.4f}) {
        std::vector<std::pair<float, float>> spans;
        for (kh::Object* b : engine.findAllWithTag("Boundary")) {
          kh::Vec3 p = b->transform().position();
          if (std::abs(p.y - side) > 0.01f) continue;
          float half = b->transform().lossyScale().x / 2;
          spans.emplace_back(p.x - half, p.x + half);
        }
        std::sort(spans.begin(), spans.end());
        float reach = cam - half;
        for (auto [lo, hi] : spans)
          if (lo <= reach + 1e-3f) reach = std::max(reach, hi);
        EXPECT_GE(reach, cam + half) << "edge " << side << " at " << second << " s";
      }
      float farthest = -1e9f;
      for (kh::Object* h : engine.findAllWithTag("CoinHolder"))
        farthest = std::max(farthest, h->transform().position().x);
      EXPECT_GE(farthest, cam + half) << second;
      if (second == 60) first = engine.objectCount();
    }
    // Spawned objects leave again: no growth after the first minute.
    EXPECT_LE(engine.objectCount(), first + 60);
  }
  kh::setLogSink({});
  kh::setAssetRoot(previous);
  kh::clearResourceCache();
}

}  // namespace
