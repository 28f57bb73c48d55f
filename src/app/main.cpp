// The game executable: opens the first scene and runs the frame loop, in a window or headless.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "app/Options.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/headless/Headless.h"

namespace {

std::filesystem::path findAssets(const app::Options& options) {
  if (!options.assetDir.empty()) return options.assetDir;
  if (const char* env = std::getenv("KAGEHOP_ASSETS"); env && *env) return env;
  return KAGEHOP_ASSET_DIR;
}

std::string firstScene(const app::Options& options) {
  if (!options.scene.empty()) return options.scene;
  // The loading scene opens the game; the demo stands in until it exists.
  if (kh::resourceFile("scenes/Loading", ".json")) return "Loading";
  return "Demo";
}

}  // namespace

int main(int argc, char** argv) {
  app::Options options;
  if (std::string error = app::parseOptions(argc, argv, options); !error.empty()) {
    std::fprintf(stderr, "kagehop: %s\n%s", error.c_str(), app::usage());
    return 2;
  }
  if (options.help) {
    std::fputs(app::usage(), stdout);
    return 0;
  }
  kh::setAssetRoot(findAssets(options));
  if (!options.dataDir.empty()) kh::setPersistentDataPath(options.dataDir);
  kh::setCultureFromEnvironment();
  if (options.seed) kh::random::seed(*options.seed);

  kh::Engine engine;
  if (std::string error = engine.loadSceneNow(firstScene(options)); !error.empty()) {
    std::fprintf(stderr, "kagehop: %s\n", error.c_str());
    return 1;
  }
  if (!options.headless) {
    std::fprintf(stderr, "kagehop: no window backend in this build; running headless\n");
  }
  kh::HeadlessRunner runner(engine);
  int frames = options.frames >= 0 ? options.frames : 600;
  runner.frames(frames);
  return 0;
}
