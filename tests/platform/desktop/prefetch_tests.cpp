// The picture decoder: the worker that decodes a scene's pictures while the window opens.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../../Scratch.h"
#include "Widgets.h"
#include "platform/desktop/Prefetch.h"

namespace {

namespace fs = std::filesystem;

class PictureDecoder : public ::testing::Test {
 protected:
  void SetUp() override {
    test::writePng(root / "Sprites/halves.png", {0, 255, 0, 255}, {255, 255, 0, 255});
    test::writePng(root / "Sprites/red.png", {255, 0, 0, 255}, {255, 0, 0, 255});
    test::writePng(root / "Sprites/blue.png", {0, 0, 255, 255}, {0, 0, 255, 255});
  }
  test::ScratchFolder scratch{"picture-decoder"};
  const fs::path root = scratch.path;
};

// The decoder hands over what it decoded (once), its error for a broken file, and leaves
// files it was not given or has not reached to the caller; what is not taken is freed.
TEST_F(PictureDecoder, HandsOverWhatItDecodedOnce) {
  std::ofstream(root / "Sprites/broken.png") << "not a picture";
  kh::desktop::PictureDecoder decoder;
  decoder.start(
      {root / "Sprites/halves.png", root / "Sprites/broken.png", root / "Sprites/red.png"});
  for (int i = 0; i < 1000 && !decoder.done(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_TRUE(decoder.done());
  auto halves = decoder.take(root / "Sprites/halves.png");
  ASSERT_TRUE(halves.taken && halves.surface);
  EXPECT_EQ(halves.surface->w, 64);
  EXPECT_EQ(halves.surface->format->format, Uint32(SDL_PIXELFORMAT_ARGB8888));
  SDL_FreeSurface(halves.surface);
  EXPECT_FALSE(decoder.take(root / "Sprites/halves.png").taken);
  auto broken = decoder.take(root / "Sprites/broken.png");
  EXPECT_TRUE(broken.taken);
  EXPECT_EQ(broken.surface, nullptr);
  EXPECT_FALSE(broken.error.empty());
  EXPECT_FALSE(decoder.take(root / "Sprites/blue.png").taken);
  decoder.finish();  // red.png is freed here, unused
  EXPECT_FALSE(decoder.active());
  EXPECT_FALSE(decoder.take(root / "Sprites/red.png").taken);

  // A file the worker has not reached is left to the caller, not waited for.
  kh::desktop::PictureDecoder queued;
  std::vector<fs::path> many(500, root / "Sprites/halves.png");
  many.push_back(root / "Sprites/blue.png");
  queued.start(many);
  EXPECT_FALSE(queued.take(root / "Sprites/blue.png").taken);
}

}  // namespace
