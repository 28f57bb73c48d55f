#pragma once

// Draws one frame of the engine with an SDL renderer: black bars, the camera's background, the
// sprites of the world, then the widget trees of the canvases, then the current notice (a
// short message of the game's own, such as a failed save) in a dark band at the top.

#include <SDL.h>

#include <set>
#include <utility>

#include "platform/Engine.h"
#include "platform/desktop/Caches.h"
#include "platform/desktop/Focus.h"
#include "platform/desktop/Layout.h"
#include "platform/desktop/TextFit.h"

namespace kh::desktop {

class FrameDrawer {
 public:
  explicit FrameDrawer(SDL_Renderer* renderer)
      : renderer_(renderer), textures_(renderer), texts_(renderer) {}

  // Draws the engine's world and widgets into the renderer's whole output; fills layout. A
  // visible key focus gets its ring over the focused button.
  void draw(Engine& engine, int outputWidth, int outputHeight, const PointerRouter& pointers,
            WidgetLayout& layout, const KeyFocus* focus = nullptr);

  TextureCache& textures() { return textures_; }
  // Renders every text of the canvases, shown or not, at its size on the canvas, and keeps
  // them until the next call (at each scene load).
  void pinTexts(Engine& engine, Rect viewport);
  // Draws moving things between their last two physics states (off: where they stand).
  void setInterpolation(bool on) { interpolate_ = on; }
  TextCache& texts() { return texts_; }
  TextFitter& fitter() { return fitter_; }

 private:
  void drawWorld(Engine& engine, Rect viewport);
  void drawSprite(const SpriteRenderer& s, const WorldView& view, float fraction);
  void drawLabel(const WorldText& label, const WorldView& view, float fraction);
  void drawWidget(const Widget& w, const PointerRouter& pointers);
  void drawImage(const Image& image, const Rect& r, Color tint, float scale);
  void drawFlashFrame(const Rect& r, Color c);
  void drawSliced(const TextureInfo& tex, const float border[4], const Rect& dst, float scale);
  void drawRadial(const Image& image, const Rect& r, const TextureInfo& tex, SDL_Color c);
  void drawText(const Text& text, const Widget& w);
  void fillRect(const Rect& r, Color c);
  void reportUnfilledImage(const Image& image);
  void drawFocusRing(const Rect& r);
  void drawNotice(Rect viewport);

  SDL_Renderer* renderer_;
  TextureCache textures_;
  TextCache texts_;
  TextFitter fitter_;
  std::vector<const SpriteRenderer*> sprites_;        // reused each frame
  std::vector<const WorldText*> labels_;              // likewise
  std::set<std::pair<uint32_t, uint32_t>> reported_;  // images logged as scene errors
  bool interpolate_ = false;
  Rect view_;  // the frame's 16:9 view
};

// A colour from 0..1 channels to bytes.
SDL_Color toSdl(Color c);

}  // namespace kh::desktop
