// Drawing cost of the desktop backend with the software renderer at 1280×720 (SDL's dummy video
// driver, so no display is needed), against bare SDL doing the same frame's work as a baseline:
// the clear and background fill, the same sprites and the same 40 texts from kept textures.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/desktop/Caches.h"
#include "platform/desktop/Desktop.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSprites = 300, kTexts = 40, kPictures = 10;

// A scratch asset folder with kPictures translucent 64×64 discs.
const fs::path& assetFolder() {
  static const fs::path root = [] {
    fs::path r = fs::temp_directory_path() / "kagehop-render-bench";
    fs::create_directories(r / "Sprites");
    for (int i = 0; i < kPictures; ++i) {
      SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
      auto* px = static_cast<Uint32*>(s->pixels);
      for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
          int dx = x - 32, dy = y - 32;
          Uint8 a = dx * dx + dy * dy < 30 * 30 ? 200 : 0;
          px[y * 64 + x] = SDL_MapRGBA(s->format, Uint8(40 * i), 200, Uint8(255 - 20 * i), a);
        }
      IMG_SavePNG(s, (r / ("Sprites/disc" + std::to_string(i) + ".png")).string().c_str());
      SDL_FreeSurface(s);
    }
    return r;
  }();
  return root;
}

kh::DesktopOptions offscreen() {
  setenv("SDL_VIDEODRIVER", "dummy", 1);
  kh::DesktopOptions o;
  o.offscreen = true;
  o.vsync = false;
  o.maxFps = 0;
  return o;
}

// Sprite i's place: spread over the 26.7 × 15 world units the default camera shows.
kh::Vec2 place(int i) { return {float((i * 37) % 25) - 12.0f, float((i * 53) % 14) - 7.0f}; }

// A world of kSprites sprites (64 screen pixels wide, alpha-blended) and kTexts texts.
void buildScene(kh::Engine& engine) {
  kh::setAssetRoot(assetFolder());
  for (int i = 0; i < kSprites; ++i) {
    kh::Object* o = engine.createObject("sprite");
    o->transform().setPosition(place(i));
    auto* s = o->addComponent<kh::SpriteRenderer>();
    s->sprite = kh::loadSprite("Sprites/disc" + std::to_string(i % kPictures));
    s->pixelsPerUnit = 48;  // 48 screen pixels a unit: the picture shows at its own size
    s->sortingOrder = i % 7;
  }
  kh::Object* canvas = engine.createObject("canvas");
  canvas->addComponent<kh::Canvas>();
  for (int i = 0; i < kTexts; ++i) {
    kh::Object* o = engine.createObject("text", canvas);
    auto* rt = o->addComponent<kh::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 1};
    rt->pivot = {0, 1};
    rt->anchoredPosition = {float(20 + (i % 4) * 310), float(-20 - (i / 4) * 68)};
    rt->sizeDelta = {300, 60};
    auto* t = o->addComponent<kh::Text>();
    t->text = "Score " + std::to_string(1000 + i * 17);
    t->fontSize = 28;
  }
}

// One frame drawn and shown, the texts unchanged (their textures are kept).
void BM_DrawFrame(benchmark::State& state) {
  kh::Engine engine;
  buildScene(engine);
  kh::DesktopBackend window;
  if (!window.open(offscreen())) {
    state.SkipWithError(window.error().c_str());
    return;
  }
  const int changing = int(state.range(0));
  std::vector<kh::Text*> texts;
  for (kh::Object* root : engine.rootObjects())
    for (kh::Object* c : root->children())
      if (auto* t = c->getComponent<kh::Text>()) texts.push_back(t);
  window.render(engine);
  int frame = 0;
  for (auto _ : state) {
    // Counters that change every frame are rendered again, as a score display's would be.
    for (int i = 0; i < changing; ++i) texts[size_t(i)]->text = std::to_string(++frame);
    window.render(engine);
  }
  state.counters["text builds"] = double(window.stats().textBuilds);
}
BENCHMARK(BM_DrawFrame)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

// The text's texture as the engine builds it: white glyphs, tinted when drawn.
SDL_Texture* textTexture(SDL_Renderer* r, TTF_Font* font, const std::string& text, int& w, int& h) {
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), {255, 255, 255, 255}, 0);
  if (!s) return nullptr;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  w = s->w;
  h = s->h;
  SDL_FreeSurface(s);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
  return t;
}

// The engine frame's work done with SDL directly (no objects, no sorting, no layout): the
// clear, the background fill, the sprites and the texts, `changing` of them rebuilt every
// frame as in BM_DrawFrame. The floor the engine's frame is measured against.
void BM_BareSdlFrame(benchmark::State& state) {
  kh::DesktopOptions o = offscreen();
  SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
  SDL_InitSubSystem(SDL_INIT_VIDEO);
  TTF_Init();
  SDL_Window* w = SDL_CreateWindow("bench", 0, 0, 1280, 720, 0);
  SDL_Renderer* r = SDL_CreateRenderer(w, -1, SDL_RENDERER_SOFTWARE);
  TTF_Font* font = TTF_OpenFont(kh::desktop::findFontFile().string().c_str(), 28);
  if (!font) {
    state.SkipWithError("no font");
    return;
  }
  struct Label {
    SDL_Texture* texture;
    int w, h;
  };
  std::vector<Label> labels(kTexts);
  for (int i = 0; i < kTexts; ++i) {
    Label& l = labels[size_t(i)];
    l.texture = textTexture(r, font, "Score " + std::to_string(1000 + i * 17), l.w, l.h);
  }
  const int changing = int(state.range(0));
  const kh::Color bg = kh::Camera().background;
  int frame = 0;
  std::vector<SDL_Texture*> tex;
  for (int i = 0; i < kPictures; ++i) {
    fs::path f = assetFolder() / ("Sprites/disc" + std::to_string(i) + ".png");
    SDL_Surface* loaded = IMG_Load(f.string().c_str());
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    tex.push_back(SDL_CreateTextureFromSurface(r, argb));
    SDL_FreeSurface(argb);
    SDL_FreeSurface(loaded);
    SDL_SetTextureBlendMode(tex.back(), SDL_BLENDMODE_BLEND);
  }
  for (auto _ : state) {
    for (int i = 0; i < changing; ++i) {
      Label& l = labels[size_t(i)];
      SDL_DestroyTexture(l.texture);
      l.texture = textTexture(r, font, std::to_string(++frame), l.w, l.h);
    }
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, Uint8(bg.r * 255), Uint8(bg.g * 255), Uint8(bg.b * 255), 255);
    SDL_FRect all{0, 0, 1280, 720};
    SDL_RenderFillRectF(r, &all);
    for (int i = 0; i < kSprites; ++i) {
      kh::Vec2 p = place(i);
      SDL_FRect d{640 + p.x * 48 - 32, 360 - p.y * 48 - 32, 64, 64};
      SDL_RenderCopyF(r, tex[size_t(i % kPictures)], nullptr, &d);
    }
    for (int i = 0; i < kTexts; ++i) {
      const Label& l = labels[size_t(i)];
      SDL_SetTextureColorMod(l.texture, 255, 255, 255);
      SDL_SetTextureAlphaMod(l.texture, 255);
      SDL_FRect d{float(20 + (i % 4) * 310 + (300 - l.w) / 2), float(20 + (i / 4) * 68), float(l.w),
                  float(l.h)};
      SDL_RenderCopyF(r, l.texture, nullptr, &d);
    }
    SDL_RenderPresent(r);
  }
  for (Label& l : labels) SDL_DestroyTexture(l.texture);
  TTF_CloseFont(font);
  TTF_Quit();
  for (SDL_Texture* t : tex) SDL_DestroyTexture(t);
  SDL_DestroyRenderer(r);
  SDL_DestroyWindow(w);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}
BENCHMARK(BM_BareSdlFrame)->Arg(0)->Arg(5)->Unit(benchmark::kMillisecond);

// From opening the window to the first frame shown: SDL, renderer, font, textures, texts.
// Argument 0: offscreen; 1: a real window on the display (skipped without one; run it under
// xvfb-run or on a desktop).
void BM_WindowStartToFirstFrame(benchmark::State& state) {
  kh::Engine engine;
  buildScene(engine);
  kh::DesktopOptions o = offscreen();
  if (state.range(0) == 1) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) {
      state.SkipWithError("no display");
      return;
    }
    unsetenv("SDL_VIDEODRIVER");
    SDL_SetHint(SDL_HINT_VIDEODRIVER, nullptr);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, nullptr);
    o.offscreen = false;
  }
  for (auto _ : state) {
    kh::DesktopBackend window;
    if (!window.open(o)) {
      state.SkipWithError(window.error().c_str());
      return;
    }
    window.render(engine);
    state.PauseTiming();
    window.close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_WindowStartToFirstFrame)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
