// The desktop backend drawing into SDL's dummy video driver with the software renderer: pixels
// at known places, the caches, and events pushed through SDL's queue.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../../Scratch.h"
#include "Widgets.h"
#include "platform/Presentation.h"
#include "platform/Services.h"
#include "platform/desktop/Caches.h"
#include "platform/desktop/Desktop.h"
#include "platform/desktop/Prefetch.h"

namespace {

namespace fs = std::filesystem;
using Pixel = std::array<int, 3>;

class Render : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    root = test::scratchFolder("render");
    test::writePng(root / "Sprites/red.png", {255, 0, 0, 255}, {255, 0, 0, 255});
    test::writePng(root / "Sprites/blue.png", {0, 0, 255, 255}, {0, 0, 255, 255});
    test::writePng(root / "Sprites/white.png", {255, 255, 255, 255}, {255, 255, 255, 255});
    test::writePng(root / "Sprites/halves.png", {0, 255, 0, 255}, {255, 255, 0, 255});
    kh::setAssetRoot(root);
    kh::setLogSink([this](std::string_view l) { logged.emplace_back(l); });
    camera = engine.createObject("Camera");
    camera->setTag("MainCamera");
    camera->addComponent<kh::Camera>()->background = {0, 0, 0, 1};
  }
  void TearDown() override {
    window.close();
    kh::setLogSink({});
    kh::setAssetRoot("assets");
    test::removeFolder(root);
  }

  void open(int w = 1280, int h = 720) {
    kh::DesktopOptions o;
    o.offscreen = true;
    o.width = w;
    o.height = h;
    o.vsync = false;
    o.maxFps = 0;
    ASSERT_TRUE(window.open(o)) << window.error();
  }
  // Runs a frame, handles pending events first, and draws it.
  void frame() {
    window.pumpEvents(engine);
    engine.runFrame(1.0 / 60);
    window.draw(engine);
    pixels = window.readPixels(width, height);
    ASSERT_EQ(pixels.size(), size_t(width) * size_t(height) * 4);
  }
  Pixel at(int x, int y) const {
    size_t i = (size_t(y) * size_t(width) + size_t(x)) * 4;
    return {pixels[i], pixels[i + 1], pixels[i + 2]};
  }
  kh::SpriteRenderer* sprite(const char* path, kh::Vec2 pos, int order = 0) {
    kh::Object* o = engine.createObject(path);
    o->transform().setPosition(pos);
    auto* s = o->addComponent<kh::SpriteRenderer>();
    s->sprite = kh::loadSprite(path);
    s->pixelsPerUnit = 64;  // one world unit: 48 pixels at the default camera size
    s->sortingOrder = order;
    return s;
  }
  kh::Image* image(kh::Object* canvas, kh::Vec2 size, kh::FillMethod method, float fill) {
    kh::Object* o = test::makeBox(engine, canvas, "image", {0, 0}, size);
    auto* img = o->addComponent<kh::Image>();
    img->fillMethod = method;
    img->setFillAmount(fill);
    return img;
  }
  void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    push(e);
  }

  fs::path root;
  std::vector<std::string> logged;
  kh::Engine engine;
  kh::DesktopBackend window;
  kh::Object* camera = nullptr;
  std::vector<uint8_t> pixels;
  int width = 0, height = 0;
};

#define EXPECT_PIXEL(x, y, ...)                                                             \
  do {                                                                                      \
    Pixel want{__VA_ARGS__}, got = at(x, y);                                                \
    for (int ch = 0; ch < 3; ++ch)                                                          \
      EXPECT_NEAR(got[ch], want[ch], 3) << "at " << (x) << "," << (y) << " channel " << ch; \
  } while (0)

TEST_F(Render, SpritesDrawAtTheirPlaceInSortingOrder) {
  open();
  kh::SpriteRenderer* red = sprite("Sprites/red", {0, 0}, 1);
  sprite("Sprites/blue", {0, 0}, 0);
  frame();
  EXPECT_PIXEL(640, 360, 255, 0, 0);  // the higher order on top, though created first
  EXPECT_PIXEL(640 + 23, 360, 255, 0, 0);
  EXPECT_PIXEL(640 + 25, 360, 0, 0, 0);  // 48 pixels wide
  red->sortingOrder = -1;
  frame();
  EXPECT_PIXEL(640, 360, 0, 0, 255);
  red->sortingOrder = 0;  // equal orders: the later one on top
  frame();
  EXPECT_PIXEL(640, 360, 0, 0, 255);

  // World (2, 1) is 96 pixels right of and 48 above the centre; the tint blends at half alpha.
  kh::SpriteRenderer* tinted = sprite("Sprites/white", {2, 1});
  tinted->color = {0, 1, 0, 0.5f};
  // Scaled twice: 96 pixels wide, around world x -4.
  sprite("Sprites/red", {-4, 0})->transform().setLocalScale({2, 2, 1});
  frame();
  EXPECT_PIXEL(736, 312, 0, 128, 0);
  EXPECT_PIXEL(640 - 192 - 45, 360, 255, 0, 0);
  EXPECT_PIXEL(640 - 192 - 51, 360, 0, 0, 0);
  tinted->object().setActive(false);
  frame();
  EXPECT_PIXEL(736, 312, 0, 0, 0);
}

// The software renderer copies opaque pictures unblended and keeps tinted copies of pictures:
// what is drawn is the same as the renderer's own blending, also for a tint that keeps changing
// and for an opaque picture that fades.
TEST_F(Render, TintsAndFadesDrawTheSameWhateverCopyIsTaken) {
  open();
  sprite("Sprites/blue", {0, 0}, 0);
  kh::SpriteRenderer* top = sprite("Sprites/red", {0, 0}, 1);  // opaque
  frame();
  EXPECT_PIXEL(640, 360, 255, 0, 0);
  top->color = {1, 1, 1, 0.5f};
  frame();
  EXPECT_PIXEL(640, 360, 128, 0, 127);
  top->sprite = kh::loadSprite("Sprites/white");
  for (int k = 0; k < 8; ++k) {  // more tints than the copies kept of one picture
    float g = float(k + 1) / 8;
    top->color = {0, g, 0, 1};
    frame();
    EXPECT_PIXEL(640, 360, 0, int(std::lround(g * 255)), 0);
  }
  top->color = {1, 1, 1, 1};
  frame();
  EXPECT_PIXEL(640, 360, 255, 255, 255);
}

TEST_F(Render, SpritesFlipAndTurnAndTheCameraMoves) {
  open();
  kh::SpriteRenderer* s = sprite("Sprites/halves", {0, 0});  // green left, yellow right
  frame();
  EXPECT_PIXEL(630, 360, 0, 255, 0);
  EXPECT_PIXEL(650, 360, 255, 255, 0);
  s->flipX = true;
  frame();
  EXPECT_PIXEL(630, 360, 255, 255, 0);
  s->flipX = false;
  s->transform().setRotation(90);  // anticlockwise: the left half goes down
  frame();
  EXPECT_PIXEL(640, 370, 0, 255, 0);
  EXPECT_PIXEL(640, 350, 255, 255, 0);
  s->transform().setRotation(0);
  camera->transform().setPosition(kh::Vec2{-3, 0});  // the world moves right on screen
  frame();
  EXPECT_PIXEL(640 + 144 - 10, 360, 0, 255, 0);
  EXPECT_PIXEL(640, 360, 0, 0, 0);
}

TEST_F(Render, BlackBarsAroundTheSixteenByNineView) {
  open(1000, 1000);
  camera->getComponent<kh::Camera>()->background = {0.2f, 0.4f, 0.6f, 1};
  frame();
  EXPECT_EQ(width, 1000);
  EXPECT_PIXEL(500, 100, 0, 0, 0);
  EXPECT_PIXEL(500, 900, 0, 0, 0);
  EXPECT_PIXEL(500, 500, 51, 102, 153);
  EXPECT_PIXEL(2, 220, 51, 102, 153);
}

TEST_F(Render, ImagesFillHorizontallyVerticallyAndRadially) {
  open();
  kh::Object* canvas = test::makeCanvas(engine);
  // A white 200×100 image at the centre: x 540..740, y 310..410.
  kh::Image* img = image(canvas, {200, 100}, kh::FillMethod::Horizontal, 0.5f);
  frame();
  EXPECT_PIXEL(545, 360, 255, 255, 255);
  EXPECT_PIXEL(635, 360, 255, 255, 255);
  EXPECT_PIXEL(645, 360, 0, 0, 0);
  EXPECT_PIXEL(735, 360, 0, 0, 0);
  img->fillOrigin = 1;  // from the right
  frame();
  EXPECT_PIXEL(545, 360, 0, 0, 0);
  EXPECT_PIXEL(735, 360, 255, 255, 255);

  img->fillMethod = kh::FillMethod::Vertical;
  img->fillOrigin = 0;  // from the bottom
  frame();
  EXPECT_PIXEL(640, 400, 255, 255, 255);
  EXPECT_PIXEL(640, 320, 0, 0, 0);

  img->fillMethod = kh::FillMethod::Radial360;  // from the top, clockwise
  img->setFillAmount(0.25f);
  frame();
  EXPECT_PIXEL(700, 330, 255, 255, 255);
  EXPECT_PIXEL(580, 330, 0, 0, 0);
  EXPECT_PIXEL(700, 390, 0, 0, 0);
  img->setFillAmount(0.75f);
  frame();
  EXPECT_PIXEL(580, 390, 255, 255, 255);
  EXPECT_PIXEL(580, 330, 0, 0, 0);
  img->fillClockwise = false;
  frame();
  EXPECT_PIXEL(580, 330, 255, 255, 255);
  EXPECT_PIXEL(700, 330, 0, 0, 0);

  // A sprite is cut the same way; an empty fill draws nothing.
  img->sprite = kh::loadSprite("Sprites/halves");
  img->fillMethod = kh::FillMethod::Horizontal;
  img->setFillAmount(0.5f);
  frame();
  EXPECT_PIXEL(600, 360, 0, 255, 0);
  EXPECT_PIXEL(680, 360, 0, 0, 0);
  img->setFillAmount(0);
  frame();
  EXPECT_PIXEL(600, 360, 0, 0, 0);
}

TEST_F(Render, APartFillWithoutAFillMethodIsASceneErrorLoggedOnce) {
  open();
  kh::Object* canvas = test::makeCanvas(engine);
  kh::Image* plain = image(canvas, {200, 100}, kh::FillMethod::None, 0.5f);
  plain->object().setName("Bar");
  frame();
  frame();
  EXPECT_PIXEL(735, 360, 255, 255, 255);  // drawn whole, as a plain image is
  ASSERT_EQ(logged.size(), 1u);
  EXPECT_NE(logged[0].find("Canvas/Bar"), std::string::npos) << logged[0];
  EXPECT_NE(logged[0].find("no fill method"), std::string::npos) << logged[0];

  plain->setFillAmount(1);  // full, or cut by a fill method: nothing to report
  image(canvas, {100, 50}, kh::FillMethod::Horizontal, 0.3f);
  frame();
  EXPECT_EQ(logged.size(), 1u);
}

// Writes a size×size picture: a frame `border` pixels wide around a filled middle.
void writeFramed(const fs::path& file, int size, int border, SDL_Color frame, SDL_Color middle) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect inner{border, border, size - 2 * border, size - 2 * border};
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, frame.r, frame.g, frame.b, frame.a));
  SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, middle.r, middle.g, middle.b, middle.a));
  IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
}

TEST_F(Render, SlicedImagesKeepTheirEdgesAndLargeDrawsTakeTheDenserPicture) {
  writeFramed(root / "Sprites/frame.png", 64, 16, {255, 0, 0, 255}, {0, 0, 255, 255});
  std::ofstream(root / "Sprites/frame.slice.json") << R"({"border": [16, 16, 16, 16]})";
  writeFramed(root / "Sprites/dense.png", 64, 0, {0, 0, 0, 255}, {255, 0, 0, 255});
  writeFramed(root / "Sprites/dense@2x.png", 128, 0, {0, 0, 0, 255}, {0, 255, 0, 255});
  open();
  kh::Object* canvas = test::makeCanvas(engine);
  // 400×200 at the centre: x 440..840, y 260..460. Stretched whole, the frame would be 100
  // pixels wide; sliced it stays 16.
  kh::Image* framed = image(canvas, {400, 200}, kh::FillMethod::None, 1);
  framed->sprite = kh::loadSprite("Sprites/frame");
  frame();
  EXPECT_PIXEL(446, 360, 255, 0, 0);
  EXPECT_PIXEL(470, 360, 0, 0, 255);
  EXPECT_PIXEL(640, 266, 255, 0, 0);
  EXPECT_PIXEL(640, 290, 0, 0, 255);
  EXPECT_PIXEL(834, 454, 255, 0, 0);  // the corners too
  // A picture drawn at its size takes the 1x file; drawn twice as large, the 2x one.
  framed->object().setActive(false);
  kh::Image* dense = image(canvas, {64, 64}, kh::FillMethod::None, 1);
  dense->sprite = kh::loadSprite("Sprites/dense");
  frame();
  EXPECT_PIXEL(640, 360, 255, 0, 0);
  dense->object().getComponent<kh::RectTransform>()->sizeDelta = {128, 128};
  frame();
  EXPECT_PIXEL(640, 360, 0, 255, 0);
}

// The pictures a scene loaded before the window opened are decoded while it opens (or by the
// frame, where the worker has not reached them yet); the first frame shows them either way:
// the denser file where it is drawn large, a broken file logged once, each file read once.
TEST_F(Render, PicturesLoadedBeforeTheWindowOpensShowInTheFirstFrame) {
  writeFramed(root / "Sprites/dense.png", 64, 0, {0, 0, 0, 255}, {255, 0, 0, 255});
  writeFramed(root / "Sprites/dense@2x.png", 128, 0, {0, 0, 0, 255}, {0, 255, 0, 255});
  std::ofstream(root / "Sprites/broken.png") << "not a picture";
  sprite("Sprites/red", {-4, 0});
  sprite("Sprites/broken", {4, 0});
  kh::Object* canvas = test::makeCanvas(engine);
  image(canvas, {128, 128}, kh::FillMethod::None, 1)->sprite = kh::loadSprite("Sprites/dense");
  open();
  frame();
  EXPECT_PIXEL(448, 360, 255, 0, 0);
  EXPECT_PIXEL(640, 360, 0, 255, 0);  // drawn twice its size: the 2x picture
  EXPECT_PIXEL(832, 360, 0, 0, 0);
  frame();
  EXPECT_EQ(window.stats().textureLoads, 4);
  int lines = 0;
  for (const std::string& l : logged) lines += l.find("broken") != std::string::npos;
  EXPECT_EQ(lines, 1);
  // A window opened again decodes afresh: the same frame.
  window.close();
  open();
  frame();
  EXPECT_PIXEL(448, 360, 255, 0, 0);
  EXPECT_PIXEL(640, 360, 0, 255, 0);
}

TEST_F(Render, ASliderWithoutAFillChildDrawsItsOwnBar) {
  open();
  kh::Object* bar = test::makeBox(engine, test::makeCanvas(engine), "bar", {0, 0}, {200, 40});
  bar->addComponent<kh::Slider>()->setValue(0.5f);
  frame();
  Pixel fill = at(560, 360), track = at(720, 360);
  EXPECT_NE(fill, track);
  EXPECT_NE(track, (Pixel{0, 0, 0}));
}

TEST_F(Render, ButtonsLookPressedAndHoveredAndClickOnRelease) {
  open();
  kh::Button* b = test::makeButton(engine, test::makeCanvas(engine), "button", {0, 0}, {200, 100});
  b->object().getComponent<kh::Image>()->color = {0.5f, 0.5f, 0.5f, 1};
  b->pressedColor = {0.5f, 0.5f, 0.5f, 1};
  frame();
  EXPECT_PIXEL(640, 360, 128, 128, 128);
  SDL_Event move{};
  move.type = SDL_MOUSEMOTION;
  move.motion.x = 640;
  move.motion.y = 360;
  push(move);
  frame();
  EXPECT_PIXEL(640, 360, 153, 153, 153);  // hovered: a little lighter
  mouse(SDL_MOUSEBUTTONDOWN, 640, 360);
  frame();
  EXPECT_PIXEL(640, 360, 64, 64, 64);  // pressed: the pressed colour's tint
  auto* counter = b->object().getComponent<test::ClickCounter>();
  EXPECT_EQ(counter->clicks, 0);
  mouse(SDL_MOUSEBUTTONUP, 640, 360);
  frame();
  EXPECT_EQ(counter->clicks, 1);
  b->interactable = false;
  frame();
  Pixel disabled = at(640, 360);
  EXPECT_LT(disabled[0], 128);
}

// A phone has no mouse: nothing is hovered, and a frame drawn after the widgets a touch met are
// gone (a scene replaced them) reads none of them. A panel reaching past the screen's edges
// once hovered from a layout that outlived its objects (the browser build's memory faults).
TEST_F(Render, WithoutAMouseNothingIsHoveredAfterTheTouchedWidgetsAreGone) {
  open();
  kh::Object* canvas = test::makeCanvas(engine);
  kh::Button* b = test::makeButton(engine, canvas, "panel", {0, 0}, {1600, 1000});
  frame();
  SDL_Event finger{};
  finger.tfinger.fingerId = 3;
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.5f;
  for (Uint32 type : {SDL_FINGERDOWN, SDL_FINGERUP}) {
    finger.type = type;
    push(finger);
  }
  frame();
  EXPECT_EQ(b->object().getComponent<test::ClickCounter>()->clicks, 1);
  engine.destroy(*canvas);
  for (int i = 0; i < 3; ++i) frame();  // under the address sanitizer: no read of the panel
  kh::Button* next =
      test::makeButton(engine, test::makeCanvas(engine), "next", {0, 0}, {1600, 1000});
  next->object().getComponent<kh::Image>()->color = {0.5f, 0.5f, 0.5f, 1};
  frame();
  EXPECT_PIXEL(640, 360, 128, 128, 128);  // drawn plain: not hovered
}

TEST_F(Render, TextIsDrawnAndItsTextureKeptWhileUnchanged) {
  if (kh::desktop::findFontFile().empty()) GTEST_SKIP() << "no DejaVu Sans font";
  open();
  kh::Object* o = test::makeBox(engine, test::makeCanvas(engine), "label", {0, 0}, {400, 100});
  auto* text = o->addComponent<kh::Text>();
  text->text = "Hello";
  text->fontSize = 60;
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(window.stats().textBuilds, 1);
  int lit = 0;
  for (int x = 440; x < 840; ++x)
    for (int y = 310; y < 410; ++y) lit += at(x, y)[0] > 200;
  EXPECT_GT(lit, 200);
  EXPECT_PIXEL(445, 315, 0, 0, 0);  // centred: the corner stays empty

  text->color = {1, 0, 0, 0.5f};  // colour and alpha apply at drawing time
  frame();
  EXPECT_EQ(window.stats().textBuilds, 1);
  text->text = "Hello!";
  frame();
  frame();
  EXPECT_EQ(window.stats().textBuilds, 2);

  o->setActive(false);  // unused entries are dropped after a while
  for (uint64_t i = 0; i < kh::desktop::TextCache::kKeepFrames + 2; ++i) frame();
  EXPECT_EQ(window.stats().textEntries, 0u);
}

// A panel growing in scales its text's texture: the text is rendered once, at its size on the
// canvas, and is drawn as large as the panel is.
TEST_F(Render, AGrowingPanelRendersItsTextOnce) {
  if (kh::desktop::findFontFile().empty()) GTEST_SKIP() << "no DejaVu Sans font";
  open();
  kh::Object* panel = test::makeBox(engine, test::makeCanvas(engine), "panel", {0, 0}, {400, 100});
  kh::Object* label = test::makeBox(engine, panel, "label", {0, 0}, {400, 100});
  auto* text = label->addComponent<kh::Text>();
  text->text = "Settings";
  text->fontSize = 60;
  auto litWidth = [&] {
    int lo = width, hi = -1;
    for (int x = 0; x < width; ++x)
      for (int y = 300; y < 420; ++y)
        if (at(x, y)[0] > 200) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    return hi - lo;
  };
  int widths[2] = {};
  for (int i = 0; i <= 10; ++i) {
    float s = 0.5f + 0.05f * float(i);
    panel->transform().setLocalScale({s, s, 1});
    frame();
    if (i == 0) widths[0] = litWidth();
    if (i == 10) widths[1] = litWidth();
  }
  EXPECT_EQ(window.stats().textBuilds, 1);
  EXPECT_NEAR(double(widths[0]) * 2, double(widths[1]), 6.0);  // half as large at half the scale
}

TEST_F(Render, ABrokenSpriteDrawsNothingAndIsReadOnce) {
  std::ofstream(root / "Sprites/broken.png") << "not a picture";
  open();
  sprite("Sprites/broken", {0, 0});
  sprite("Sprites/broken", {1, 0});
  sprite("Sprites/red", {2, 0});
  for (int i = 0; i < 3; ++i) frame();
  EXPECT_PIXEL(640, 360, 0, 0, 0);
  EXPECT_PIXEL(736, 360, 255, 0, 0);
  EXPECT_EQ(window.stats().textureLoads, 2);  // each file read once
  int lines = 0;
  for (const std::string& l : logged) lines += l.find("broken") != std::string::npos;
  EXPECT_EQ(lines, 1);
}

namespace {
// Counts the times the application went to the background.
struct PauseCounter : kh::Behaviour {
  int pauses = 0;
  void onApplicationPause(bool paused) override { pauses += paused; }
};
}  // namespace

// The window losing the focus or minimised tells the behaviours and lets go of held keys; on
// its return the frame loop is told to start its clock anew (no burst of steps).
TEST_F(Render, FocusLossPausesAndReleasesHeldKeys) {
  open();
  auto* counter = engine.createObject("Counter")->addComponent<PauseCounter>();
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_w;
  push(key);
  frame();
  EXPECT_TRUE(kh::Input::getButton("Jump"));
  window.takeTimeJump();
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  push(w);
  frame();
  EXPECT_EQ(counter->pauses, 1);
  EXPECT_FALSE(kh::Input::getButton("Jump"));  // its release went to another window
  EXPECT_FALSE(window.takeTimeJump());
  w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  push(w);
  frame();
  EXPECT_TRUE(window.takeTimeJump());
  EXPECT_FALSE(window.takeTimeJump());  // once
}

TEST_F(Render, KeysPadsTouchAndCloseReachTheEngine) {
  open();
  kh::Button* b = test::makeButton(engine, test::makeCanvas(engine), "button", {0, 0}, {200, 100});
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_UP;
  push(key);
  frame();
  EXPECT_TRUE(kh::Input::getKeyDown(kh::Key::Up));
  EXPECT_TRUE(kh::Input::getButtonDown("Jump"));
  key.type = SDL_KEYUP;
  push(key);
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  push(key);
  frame();
  EXPECT_FALSE(kh::Input::getKey(kh::Key::Up));
  EXPECT_TRUE(kh::Input::getButtonDown("Pause"));

  SDL_Event pad{};
  pad.type = SDL_CONTROLLERBUTTONDOWN;
  pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  push(pad);
  frame();
  EXPECT_TRUE(kh::Input::getButtonDown("Jump"));
  pad.type = SDL_CONTROLLERBUTTONUP;
  push(pad);
  frame();
  EXPECT_FALSE(kh::Input::getButton("Jump"));

  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  finger.tfinger.fingerId = 7;
  finger.tfinger.x = 0.1f;  // the play area
  finger.tfinger.y = 0.1f;
  push(finger);
  finger.type = SDL_FINGERUP;
  push(finger);
  frame();
  EXPECT_TRUE(kh::Input::getButtonDown("Jump"));
  finger.tfinger.x = 0.5f;  // the button
  finger.tfinger.y = 0.5f;
  finger.type = SDL_FINGERDOWN;
  push(finger);
  finger.type = SDL_FINGERUP;
  push(finger);
  frame();
  EXPECT_FALSE(kh::Input::getButtonDown("Jump"));
  EXPECT_EQ(b->object().getComponent<test::ClickCounter>()->clicks, 1);

  EXPECT_FALSE(window.quitRequested());
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  push(quit);
  frame();
  EXPECT_TRUE(window.quitRequested());
}

TEST_F(Render, ScreenshotsAreThePngOfTheDrawnFrame) {
  open();
  sprite("Sprites/red", {0, 0});
  frame();
  fs::path file = root / "shot.png";
  ASSERT_TRUE(window.saveScreenshot(file));
  SDL_Surface* s = IMG_Load(file.string().c_str());
  ASSERT_NE(s, nullptr) << IMG_GetError();
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  EXPECT_EQ(rgba->w, 1280);
  EXPECT_EQ(rgba->h, 720);
  const uint8_t* p = static_cast<const uint8_t*>(rgba->pixels) + 360 * rgba->pitch + 640 * 4;
  EXPECT_EQ((Pixel{p[0], p[1], p[2]}), (Pixel{255, 0, 0}));
  SDL_FreeSurface(rgba);
  SDL_FreeSurface(s);
  EXPECT_FALSE(window.saveScreenshot(root / "no-such-folder" / "shot.png"));
}

}  // namespace

namespace {

TEST_F(Render, ArrowsShowAFocusRingAndEnterClicksTheFocusedButtonInsteadOfTheGame) {
  open();
  kh::Button* b = test::makeButton(engine, test::makeCanvas(engine), "button", {0, 0}, {200, 100});
  auto* counter = b->object().getComponent<test::ClickCounter>();
  window.pushKey(kh::Key::Down, true);
  window.pushKey(kh::Key::Down, false);
  frame();
  // The ring stands just outside the button (640±100, 360±50), in light cyan.
  Pixel ring = at(640, 360 - 50 - 6);
  EXPECT_GT(ring[1], 200);
  EXPECT_GT(ring[2], 200);
  window.pushKey(kh::Key::Return, true);
  frame();
  EXPECT_EQ(counter->clicks, 1);
  EXPECT_FALSE(kh::Input::getKeyDown(kh::Key::Return)) << "the game does not see the Enter";
  window.pushKey(kh::Key::Return, false);
  mouse(SDL_MOUSEMOTION, 10, 10);
  frame();
  window.pushKey(kh::Key::Return, true);
  frame();
  EXPECT_EQ(counter->clicks, 1) << "the mouse hid the focus: Enter goes to the game";
  EXPECT_TRUE(kh::Input::getKeyDown(kh::Key::Return));
  window.pushKey(kh::Key::Return, false);

  // While a run plays, the arrows bounce and take no focus.
  kh::Object* player = engine.createObject("Player");
  player->setTag("Player");
  window.pushKey(kh::Key::Up, true);
  frame();
  EXPECT_TRUE(kh::Input::getButtonDown("Jump"));
  window.pushKey(kh::Key::Return, true);
  frame();
  EXPECT_EQ(counter->clicks, 1);
  window.pushKey(kh::Key::Return, false);
  frame();

  // A focus taken while frozen neither shows nor clicks once the run plays.
  engine.setTimeScale(0);
  window.pushKey(kh::Key::Down, true);
  frame();
  EXPECT_GT(at(640, 360 - 50 - 6)[1], 200);
  engine.setTimeScale(1);
  window.pushKey(kh::Key::Return, true);
  frame();
  EXPECT_LT(at(640, 360 - 50 - 6)[1], 100) << "no ring while the run plays";
  EXPECT_EQ(counter->clicks, 1);
}

// A screen on which the bounce keys still mean "Jump" (the offer after a fatal hit): those keys
// reach the game but do not move the focus; the other arrows do.
class QuietJump : public kh::Behaviour {
 public:
  void update() override { kh::Input::setQuietAction("Jump"); }
};

TEST_F(Render, TheKeysOfAQuietActionLeaveTheFocusAlone) {
  open();
  test::makeButton(engine, test::makeCanvas(engine), "button", {0, 0}, {200, 100});
  engine.createObject("Quiet")->addComponent<QuietJump>();
  frame();
  for (kh::Key bounce : {kh::Key::Up, kh::Key::W}) {
    window.pushKey(bounce, true);
    frame();
    EXPECT_TRUE(kh::Input::getButtonDown("Jump")) << "the game still sees the bounce";
    window.pushKey(bounce, false);
    frame();
    EXPECT_LT(at(640, 360 - 50 - 6)[1], 100) << "no focus from a bounce key";
  }
  window.pushKey(kh::Key::Down, true);
  window.pushKey(kh::Key::Down, false);
  frame();
  EXPECT_GT(at(640, 360 - 50 - 6)[1], 200) << "the other arrows still move it";
}

}  // namespace

namespace {

// The presentation's looks, drawn: a recoloured and ringed picture, a widget colour swapped, a
// faded widget, and a screen flash under reduced motion.
class Presented : public Render {
 protected:
  void TearDown() override {
    kh::presentation::setLooks({}, {});
    kh::presentation::setReducedMotion(false);
    Render::TearDown();
  }
};

TEST_F(Presented, ALookRecoloursAPictureAndRingsIt) {
  open();
  kh::presentation::SpriteLook look =
      kh::presentation::duotone("Sprites/red", {0, 0, 1, 1}, {0, 1, 0, 1});
  look.rim = {{1, 1, 0, 1}, {1, 1, 1, 1}, 4, 4, false};  // yellow outside, white inside
  kh::presentation::setLooks({look}, {});
  sprite("Sprites/red", {0, 0});
  frame();
  // Red (luminance 0.2126) lies a fifth of the way from blue to green.
  EXPECT_PIXEL(640, 360, 0, 54, 201);
  // The picture ends 23 pixels right of the middle; the rings of 4 picture pixels are 3 wide.
  EXPECT_PIXEL(640 + 22, 360, 0, 54, 201);
  EXPECT_PIXEL(640 + 24, 360, 255, 255, 255);
  EXPECT_PIXEL(640 + 27, 360, 255, 255, 0);
  EXPECT_PIXEL(640 + 31, 360, 0, 0, 0);
  kh::presentation::setLooks({}, {});  // as the scene says again
  frame();
  EXPECT_PIXEL(640, 360, 255, 0, 0);
  EXPECT_PIXEL(640 + 25, 360, 0, 0, 0);
}

TEST_F(Presented, WidgetColoursSwapAndFadedWidgetsFade) {
  open();
  kh::Object* canvas = test::makeCanvas(engine);
  kh::Image* swapped = image(canvas, {100, 100}, kh::FillMethod::None, 1);
  swapped->color = {0.35f, 0.8f, 0.45f, 1};
  swapped->object().transform().setLocalPosition({-200, 0, 0});
  kh::Image* faded = image(canvas, {100, 100}, kh::FillMethod::None, 1);
  faded->color = {1, 1, 1, 1};
  faded->object().transform().setLocalPosition({200, 0, 0});
  faded->object().setWidgetAlpha(0.5f);
  kh::presentation::setLooks({}, {{{0.35f, 0.8f, 0.45f, 1}, {0.4f, 0.65f, 1, 1}}});
  frame();
  EXPECT_PIXEL(640 - 200, 360, 102, 166, 255);
  EXPECT_PIXEL(640 + 200, 360, 128, 128, 128);  // half over the black background
}

TEST_F(Presented, UnderReducedMotionAScreenFlashIsAFrame) {
  open();
  kh::Object* canvas = test::makeCanvas(engine);
  kh::Object* flash =
      test::makeWidget(engine, canvas, "Flash", {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}});
  flash->addComponent<kh::Image>()->color = {1, 1, 1, 0.45f};
  frame();
  EXPECT_PIXEL(640, 360, 115, 115, 115);  // the whole screen flashes
  kh::presentation::setReducedMotion(true);
  frame();
  EXPECT_PIXEL(640, 360, 0, 0, 0);      // the middle is left alone
  EXPECT_PIXEL(3, 360, 230, 230, 230);  // a frame along the edges
  EXPECT_PIXEL(640, 716, 230, 230, 230);
}

}  // namespace

TEST_F(Render, WorldTextsDrawAmongTheSpritesByOrderAndDroppedFilesAreKept) {
  open();
  // A red square under a label, and a blue square over a second copy of the label.
  sprite("Sprites/red", {-4, 0}, 0);
  sprite("Sprites/blue", {4, 0}, 2);
  for (float x : {-4.0f, 4.0f}) {
    kh::Object* o = engine.createObject("label");
    o->transform().setPosition(kh::Vec2{x, 0});
    auto* t = o->addComponent<kh::WorldText>();
    t->text = "MMMM";
    t->height = 0.6f;
    t->color = {1, 1, 1, 1};
    t->sortingOrder = 1;
  }
  SDL_Event drop{};
  drop.type = SDL_DROPFILE;
  drop.drop.file = SDL_strdup("/somewhere/kagehop-2026-12-30-153m.replay");
  push(drop);
  frame();
  int whiteOnRed = 0, notBlue = 0;
  for (int y = 360 - 12; y <= 360 + 12; ++y)
    for (int dx = -20; dx <= 20; ++dx) {
      const Pixel left = at(640 - 4 * 48 + dx, y), right = at(640 + 4 * 48 + dx, y);
      whiteOnRed += left[1] > 200 && left[2] > 200;
      notBlue += !(right[0] < 10 && right[1] < 10 && right[2] > 245);
    }
  EXPECT_GT(whiteOnRed, 20);  // the label over the red square
  EXPECT_EQ(notBlue, 0);      // the blue square over its label
  EXPECT_EQ(window.takeDroppedFiles(),
            std::vector<std::string>{"/somewhere/kagehop-2026-12-30-153m.replay"});
  EXPECT_TRUE(window.takeDroppedFiles().empty());
}
