#include "platform/desktop/Desktop.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <fstream>

#include "platform/QuietStderr.h"
#include "platform/Services.h"
#include "platform/desktop/Backend.h"

namespace kh {

namespace {

// The size a PNG file's header gives, or 0 x 0.
std::pair<int, int> pngSize(const std::filesystem::path& file) {
  unsigned char head[24] = {};
  std::ifstream in(file, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head), sizeof head) || std::memcmp(head + 12, "IHDR", 4))
    return {0, 0};
  auto at = [&](int i) {
    return int(head[i]) << 24 | head[i + 1] << 16 | head[i + 2] << 8 | head[i + 3];
  };
  return {at(16), at(20)};
}

// The files of the pictures loaded so far: every 1x one (the frame reads their sizes), then
// the denser ones, smallest file first, of the pictures that a window of this size may show
// enlarged (one at least as large as the window is drawn at its 1x density).
std::vector<std::filesystem::path> picturesAhead(const DesktopOptions& options) {
  std::vector<std::filesystem::path> files;
  std::vector<std::pair<uintmax_t, std::filesystem::path>> denser;
  for (const SpriteRef& s : loadedSprites()) {
    files.push_back(s->file);
    if (s->file2x.empty()) continue;
    auto [w, h] = pngSize(s->file);
    constexpr float kSlack = 1.05f;  // as the texture cache's
    bool covers = !options.fullscreen && w * kSlack >= float(options.width) &&
                  h * kSlack >= float(options.height);
    std::error_code ec;
    if (!covers) denser.emplace_back(std::filesystem::file_size(s->file2x, ec), s->file2x);
  }
  std::sort(denser.begin(), denser.end());
  for (auto& [size, file] : denser) files.push_back(std::move(file));
  return files;
}

}  // namespace

DesktopBackend::DesktopBackend() : impl_(std::make_unique<Impl>()) {}

DesktopBackend::~DesktopBackend() { close(); }

bool DesktopBackend::isOpen() const { return impl_->renderer != nullptr; }

bool DesktopBackend::minimised() const { return impl_->minimised; }

bool DesktopBackend::open(const DesktopOptions& options) {
  close();
  Impl& m = *impl_;
  m.options = options;
  quit_ = false;
  noDisplay_ = false;
  auto fail = [&](const std::string& what) {
    error_ = what + ": " + SDL_GetError();
    close();
    return false;
  };
  // Decoding goes on beside SDL's start, the window and the renderer, which take longer.
  m.decoder = std::make_unique<desktop::PictureDecoder>();
  m.decoder->start(picturesAhead(options));
  if (options.offscreen) {
    // Takes effect when this starts SDL's video; a video already running keeps its driver.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
  }
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    QuietStderr quiet;  // the display probing's own messages
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("Cannot start SDL video");
    m.subsystems |= SDL_INIT_VIDEO;
  }
  // Without a display SDL falls back to a driver that shows nothing: a window that nobody sees
  // is refused unless those drivers were asked for.
  if (!options.offscreen && !hasDisplay()) {
    noDisplay_ = true;
    error_ = "no display found";
    close();
    return false;
  }
  if (TTF_Init() != 0) return fail("Cannot start SDL_ttf");
  m.ttf = true;
  IMG_Init(IMG_INIT_PNG);

  Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
  if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
  bool dummy = std::strcmp(SDL_GetCurrentVideoDriver(), "dummy") == 0;
  if (options.offscreen && !dummy) flags |= SDL_WINDOW_HIDDEN;
  m.window = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                              options.width, options.height, flags);
  if (!m.window) return fail("Cannot open a window");
  SDL_SetWindowMinimumSize(m.window, 320, 180);

  if (!options.offscreen)
    m.renderer = SDL_CreateRenderer(
        m.window, -1, SDL_RENDERER_ACCELERATED | (options.vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
  if (!m.renderer) m.renderer = SDL_CreateRenderer(m.window, -1, SDL_RENDERER_SOFTWARE);
  if (!m.renderer) return fail("Cannot create a renderer");
  SDL_RendererInfo info;
  bool software =
      SDL_GetRendererInfo(m.renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
  m.vsync = !options.offscreen && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  // With vsync the cap only guards against a driver that does not wait (a high-refresh
  // display still gets every frame).
  m.cap = options.maxFps > 0 ? std::max(options.maxFps, refreshRate() * 3 / 2) : 0;
  if (!m.vsync && !options.offscreen && options.maxFps > 0) {
    int noVsync = options.noVsyncFps > 0 ? options.noVsyncFps : refreshRate();
    m.cap = std::min(options.maxFps, noVsync);
  }
  if (!options.offscreen)
    log(std::string("Renderer: ") + info.name + (software ? "" : " (accelerated)") +
        (m.vsync ? ", vsync" : ", no vsync") + ", " + std::to_string(refreshRate()) +
        " Hz display" + (m.cap > 0 ? ", at most " + std::to_string(m.cap) + " frames/s" : ""));
  // Smooth scaling where it is cheap; the software renderer keeps nearest-pixel copies.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, software ? "nearest" : "linear");
  m.drawer = std::make_unique<desktop::FrameDrawer>(m.renderer);
  m.drawer->textures().setDecoder(m.decoder.get());
  // Offscreen frames (screenshots, tests) show the state exactly as the steps left it.
  m.drawer->setInterpolation(options.interpolate && !options.offscreen);
  m.lastPresent = SDL_GetPerformanceCounter();
  m.padsStarted = false;
  error_.clear();
  return true;
}

void DesktopBackend::close() {
  Impl& m = *impl_;
  m.closeControllers();
  m.drawer.reset();
  m.decoder.reset();
  if (m.renderer) SDL_DestroyRenderer(m.renderer);
  if (m.window) SDL_DestroyWindow(m.window);
  m.renderer = nullptr;
  m.window = nullptr;
  if (m.ttf) TTF_Quit();
  m.ttf = false;
  if (m.subsystems) SDL_QuitSubSystem(m.subsystems);
  m.subsystems = 0;
}

void DesktopBackend::Impl::startPads() {
  padsStarted = true;
  if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return;
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0)
    subsystems |= SDL_INIT_GAMECONTROLLER;
  else
    log(std::string("No gamepad support: ") + SDL_GetError());
}

void DesktopBackend::Impl::closeControllers() {
  for (auto& [id, pad] : controllers) SDL_GameControllerClose(pad.controller);
  controllers.clear();
}

void DesktopBackend::Impl::toOutput(float& x, float& y) const {
  int ww = 0, wh = 0, ow = 0, oh = 0;
  SDL_GetWindowSize(window, &ww, &wh);
  SDL_GetRendererOutputSize(renderer, &ow, &oh);
  if (ww > 0 && wh > 0) {
    x *= float(ow) / float(ww);
    y *= float(oh) / float(wh);
  }
}

int DesktopBackend::outputWidth() const {
  int w = 0, h = 0;
  if (impl_->renderer) SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return w;
}

int DesktopBackend::outputHeight() const {
  int w = 0, h = 0;
  if (impl_->renderer) SDL_GetRendererOutputSize(impl_->renderer, &w, &h);
  return h;
}

void DesktopBackend::toggleFullscreen() {
  if (!impl_->window) return;
  bool full = (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  if (SDL_SetWindowFullscreen(impl_->window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
    log(std::string("Cannot switch full screen: ") + SDL_GetError());
}

bool DesktopBackend::isFullscreen() const {
  return impl_->window && (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

int DesktopBackend::refreshRate() const {
  SDL_DisplayMode mode;
  if (impl_->window && SDL_GetWindowDisplayMode(impl_->window, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  int display = impl_->window ? SDL_GetWindowDisplayIndex(impl_->window) : 0;
  if (SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &mode) == 0 && mode.refresh_rate > 0)
    return mode.refresh_rate;
  return 60;
}

bool DesktopBackend::hasVsync() const { return impl_->vsync; }

int DesktopBackend::frameCap() const { return impl_->cap; }

void DesktopBackend::draw(Engine& engine) {
  Impl& m = *impl_;
  if (!m.renderer) return;
  int w = outputWidth(), h = outputHeight();
  // The pictures of a new scene (and of its templates) are decoded now, not at first sight.
  if (m.preloadedScene != engine.sceneSerial()) {
    m.preloadedScene = engine.sceneSerial();
    for (const SpriteRef& s : loadedSprites()) m.drawer->textures().get(s);
    m.drawer->pinTexts(engine, desktop::letterbox(w, h));
    m.drawer->textures().warm();
    m.drawer->texts().warm();
  }
  // Hover follows the widgets as they are now, even when the mouse stands still.
  if (m.mouseInside) {
    m.eventLayout.build(engine, desktop::letterbox(w, h));
    m.pointers.setHover(m.eventLayout, m.mouseX, m.mouseY);
  } else {
    // Off the window, or no mouse at all (a phone): nothing is hovered. The layout of the last
    // pointer event is not read here: a scene may have replaced its widgets since.
    m.pointers.clearHover();
  }
  m.drawer->draw(engine, w, h, m.pointers, m.drawnLayout,
                 desktop::keyNavigation(engine) ? &m.focus : nullptr);
  if (m.decoder && m.decoder->active()) {
    m.decoder->finish();  // later pictures are decoded when they are first needed
    m.drawer->textures().setDecoder(nullptr);
  }
}

void DesktopBackend::present() {
  Impl& m = *impl_;
  if (!m.renderer) return;
  SDL_RenderPresent(m.renderer);
  // Gamepads are looked for once the first frame is up: the pads found then arrive as
  // connections with the next events.
  if (!m.padsStarted) m.startPads();
  if (m.cap > 0) {
    Uint64 freq = SDL_GetPerformanceFrequency();
    Uint64 minFrame = freq / Uint64(m.cap);
    Uint64 now = SDL_GetPerformanceCounter();
    if (now - m.lastPresent < minFrame) {
      Uint32 ms = Uint32((minFrame - (now - m.lastPresent)) * 1000 / freq);
      if (ms > 0) SDL_Delay(ms);
      while (SDL_GetPerformanceCounter() - m.lastPresent < minFrame) {
      }
    }
  }
  m.lastPresent = SDL_GetPerformanceCounter();
}

std::vector<uint8_t> DesktopBackend::readPixels(int& width, int& height) {
  width = outputWidth();
  height = outputHeight();
  std::vector<uint8_t> pixels;
  if (!impl_->renderer || width <= 0 || height <= 0) return pixels;
  pixels.resize(size_t(width) * size_t(height) * 4);
  if (SDL_RenderReadPixels(impl_->renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.data(),
                           width * 4) != 0) {
    log(std::string("Cannot read the frame: ") + SDL_GetError());
    pixels.clear();
    return pixels;
  }
  for (size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the frame is opaque
  return pixels;
}

bool DesktopBackend::saveScreenshot(const std::filesystem::path& file) {
  int w = 0, h = 0;
  std::vector<uint8_t> pixels = readPixels(w, h);
  if (pixels.empty()) return false;
  SDL_Surface* s =
      SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
  bool ok = s && IMG_SavePNG(s, file.string().c_str()) == 0;
  if (!ok) log("Cannot write the screenshot " + file.string() + ": " + SDL_GetError());
  if (s) SDL_FreeSurface(s);
  return ok;
}

bool DesktopBackend::hasDisplay() {
  if (const char* asked = SDL_getenv("SDL_VIDEODRIVER"); asked && *asked) return true;
  if (!SDL_WasInit(SDL_INIT_VIDEO)) {
    QuietStderr quiet;                                        // the display probing's own messages
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return true;  // open() tells why
  }
  const char* driver = SDL_GetCurrentVideoDriver();
  return !driver || (std::strcmp(driver, "offscreen") != 0 && std::strcmp(driver, "dummy") != 0);
}

double DesktopBackend::seconds() {
  return double(SDL_GetPerformanceCounter()) / double(SDL_GetPerformanceFrequency());
}

void DesktopBackend::shutdownSdl() { SDL_Quit(); }

DesktopStats DesktopBackend::stats() const {
  DesktopStats s;
  if (const auto& d = impl_->drawer) {
    s.textBuilds = d->texts().builds();
    s.textEntries = d->texts().size();
    s.textureLoads = d->textures().loads();
  }
  return s;
}

}  // namespace kh
