#include "platform/desktop/Draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "platform/Presentation.h"
#include "platform/Services.h"
#include "platform/Strings.h"

namespace kh::desktop {

namespace {

Uint8 byte(float v) { return Uint8(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

Color multiply(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

// Tint of a button that is neither pressed nor hovered, while it is not interactable.
constexpr Color kDisabledTint{0.6f, 0.6f, 0.6f, 1};
// How far a hovered button's colour moves towards white.
constexpr float kHoverLighten = 0.2f;
// The look of a slider that has no "Fill" child.
constexpr Color kSliderTrack{0.15f, 0.15f, 0.18f, 0.85f};
constexpr Color kSliderFill{0.35f, 0.8f, 0.4f, 1};
// The band behind a notice.
constexpr Color kNoticeBand{0.08f, 0.06f, 0.06f, 0.85f};

SDL_FRect toFRect(const Rect& r) { return {r.x, r.y, r.w, r.h}; }

// Screen pixels per 1x picture pixel of a picture drawn this large.
float enlargement(float screenWidth, float screenHeight, const TextureInfo& tex) {
  return std::max(screenWidth / float(std::max(1, tex.width)),
                  screenHeight / float(std::max(1, tex.height)));
}

void setMod(SDL_Texture* t, SDL_Color c) {
  SDL_SetTextureColorMod(t, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t, c.a);
  SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
}

// A picture's colour and alpha; an opaque one drawn unfaded is copied without blending, which
// the software renderer does several times faster (the same pixels either way).
// (A turned copy leaves corners outside the picture, which need blending.)
void setMod(const TextureInfo& t, SDL_Color c, bool turned) {
  SDL_SetTextureColorMod(t.texture, c.r, c.g, c.b);
  SDL_SetTextureAlphaMod(t.texture, c.a);
  SDL_SetTextureBlendMode(
      t.texture, t.opaque && c.a == 255 && !turned ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

// Sprite renderers and world texts of active objects in hierarchy order (parents before
// children).
void collectSprites(const Object& o, std::vector<const SpriteRenderer*>& out,
                    std::vector<const WorldText*>& labels) {
  if (!o.activeInHierarchy()) return;
  for (const auto& c : o.components()) {
    if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get()))
      out.push_back(s);
    else if (auto* t = dynamic_cast<const WorldText*>(c.get()))
      labels.push_back(t);
  }
  for (const Object* child : o.children()) collectSprites(*child, out, labels);
}

// "Canvas/Hud/XpFill": the object's names from its root.
std::string objectPath(const Object& o) {
  return o.parent() ? objectPath(*o.parent()) + "/" + o.name() : o.name();
}

// A screen flash: a see-through picture stretched over its whole canvas (plain white or no
// picture). Under reduced motion it is drawn as a frame round the screen instead.
bool isScreenFlash(const Object& o, const Image& image) {
  const RectTransform* rt = o.getComponent<RectTransform>();
  if (!rt || image.color.a <= 0 || image.color.a >= 1) return false;
  const bool stretched = rt->anchorMin == Vec2{0, 0} && rt->anchorMax == Vec2{1, 1} &&
                         rt->sizeDelta.x >= 0 && rt->sizeDelta.y >= 0;
  return stretched && (!image.sprite || image.sprite->path == "Sprites/UI/white") && o.parent() &&
         o.parent()->getComponent<Canvas>();
}

Color faded(Color c, float alpha) { return {c.r, c.g, c.b, c.a * alpha}; }

bool hasSliderFill(const Object& slider) {
  if (slider.findChild("Fill")) return true;
  const Object* area = slider.findChild("Fill Area");
  return area && area->findChild("Fill");
}

}  // namespace

SDL_Color toSdl(Color c) { return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}; }

void FrameDrawer::fillRect(const Rect& r, Color c) {
  SDL_Color s = toSdl(c);
  if (s.a == 0 || r.w <= 0 || r.h <= 0) return;
  SDL_SetRenderDrawBlendMode(renderer_, s.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  SDL_SetRenderDrawColor(renderer_, s.r, s.g, s.b, s.a);
  SDL_FRect f = toFRect(r);
  SDL_RenderFillRectF(renderer_, &f);
}

void FrameDrawer::draw(Engine& engine, int outputWidth, int outputHeight,
                       const PointerRouter& pointers, WidgetLayout& layout, const KeyFocus* focus) {
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  Rect vp = letterbox(outputWidth, outputHeight);
  view_ = vp;
  layout.build(engine, vp);
  if (vp.w <= 0 || vp.h <= 0) return;
  fitter_.fitLayout(layout);
  SDL_Rect clip{int(vp.x), int(vp.y), int(vp.w), int(vp.h)};
  SDL_RenderSetClipRect(renderer_, &clip);
  const Camera* cam = Camera::main();
  Color bg = cam ? cam->background : Camera().background;
  bg.a = 1;
  fillRect(vp, bg);
  drawWorld(engine, vp);
  for (const Widget& w : layout.widgets()) drawWidget(w, pointers);
  if (focus && focus->visible)
    if (const Widget* w = focus->widget(layout)) drawFocusRing(w->rect);
  drawNotice(vp);
  SDL_RenderSetClipRect(renderer_, nullptr);
  texts_.endFrame();
}

void FrameDrawer::drawFocusRing(const Rect& r) {
  constexpr Color kRing{0.55f, 0.95f, 1, 1};  // apart from the gold of a selection
  const float pad = std::max(4.0f, r.h * 0.08f);
  Rect ring{r.x - pad, r.y - pad, r.w + 2 * pad, r.h + 2 * pad};
  const TextureInfo& tex = textures_.get(loadSprite("Sprites/UI/focus_ring"));  // cached
  if (tex.texture) {
    setMod(tex.texture, toSdl(kRing));
    SDL_FRect d = toFRect(ring);
    SDL_RenderCopyF(renderer_, tex.texture, nullptr, &d);
    return;
  }
  const float t = std::max(3.0f, pad * 0.6f);  // a plain frame without the picture
  fillRect({ring.x, ring.y, ring.w, t}, kRing);
  fillRect({ring.x, ring.y + ring.h - t, ring.w, t}, kRing);
  fillRect({ring.x, ring.y, t, ring.h}, kRing);
  fillRect({ring.x + ring.w - t, ring.y, t, ring.h}, kRing);
}

void FrameDrawer::drawNotice(Rect vp) {
  std::string notice;
  {  // each line looked up in the string table
    std::istringstream lines(currentNotice());
    for (std::string line; std::getline(lines, line);)
      notice += (notice.empty() ? "" : "\n") + strings::lookup(line);
  }
  if (notice.empty()) return;
  // A size readable at any window size: 1/30 of the view's height, at least 12 pixels, at the
  // text size; narrower than the view.
  int px = std::max(12, int(vp.h / 30 * presentation::textScale()));
  const TextureInfo* shown = &texts_.get(notice, px, TextAlign::Center);
  if (shown->texture && float(shown->width) > vp.w * 0.95f)
    shown = &texts_.get(notice, std::max(8, int(float(px) * vp.w * 0.95f / float(shown->width))),
                        TextAlign::Center);
  const TextureInfo& tex = *shown;
  if (!tex.texture) return;
  float pad = float(px) * 0.6f;
  float w = std::min(vp.w, float(tex.width) + 2 * pad), h = float(tex.height) + pad;
  Rect band{vp.x + (vp.w - w) / 2, vp.y + pad, w, h};
  fillRect(band, kNoticeBand);
  SDL_FRect dst{std::round(band.x + (band.w - float(tex.width)) / 2),
                std::round(band.y + (band.h - float(tex.height)) / 2), float(tex.width),
                float(tex.height)};
  setMod(tex.texture, {255, 236, 160, 255});
  SDL_RenderCopyF(renderer_, tex.texture, nullptr, &dst);
}

void FrameDrawer::pinTexts(Engine& engine, Rect vp) {
  texts_.unpinAll();
  // Every text as it is drawn when shown: looked up, fitted to its rectangle.
  WidgetLayout layout;
  layout.build(engine, vp, true);
  fitter_.fitLayout(layout);
  for (const Widget& w : layout.widgets())
    if (const Text* t = w.object->getComponent<Text>(); t && fitter_.fitted(w.object)) {
      const FittedText& f = *fitter_.fitted(w.object);
      texts_.pin(f.text, int(std::lround(float(f.size) * w.canvasScale)), t->alignment, f.face);
    }
}

void FrameDrawer::drawWorld(Engine& engine, Rect vp) {
  // Between physics steps, what the steps move is drawn between its last two states.
  const float fraction = interpolate_ ? engine.stepFraction() : -1;
  WorldView view = worldView(vp, fraction);
  sprites_.clear();
  labels_.clear();
  for (const Object* root : engine.rootObjects()) collectSprites(*root, sprites_, labels_);
  // Higher orders on top; equal orders keep hierarchy order (creation order for roots), and a
  // world text comes after the sprites of its order.
  auto byOrder = [](auto* a, auto* b) { return a->sortingOrder < b->sortingOrder; };
  std::stable_sort(sprites_.begin(), sprites_.end(), byOrder);
  std::stable_sort(labels_.begin(), labels_.end(), byOrder);
  size_t next = 0;
  for (const SpriteRenderer* s : sprites_) {
    for (; next < labels_.size() && labels_[next]->sortingOrder < s->sortingOrder; ++next)
      drawLabel(*labels_[next], view, fraction);
    drawSprite(*s, view, fraction);
  }
  for (; next < labels_.size(); ++next) drawLabel(*labels_[next], view, fraction);
}

void FrameDrawer::drawLabel(const WorldText& label, const WorldView& view, float fraction) {
  SDL_Color c = toSdl(label.color);
  const int px = int(std::lround(label.height * view.pixelsPerUnit));
  if (c.a == 0 || label.text.empty() || px < 4 || px > 4096) return;
  const Transform& t = label.transform();
  Vec2 at = view.toScreen((fraction >= 0 ? t.drawnPosition(fraction) : t.position()).xy());
  const Rect& vp = view.viewport;
  // Cheap to leave out before its picture is made: far off screen by more than a screen.
  if (at.x < vp.x - vp.w || at.x > vp.x + 2 * vp.w || at.y < vp.y - vp.h || at.y > vp.y + 2 * vp.h)
    return;
  // Looked up in the string table as the canvas's texts are ("Best 153 m").
  const TextureInfo& tex =
      texts_.get(strings::lookup(label.text), px, TextAlign::Center, label.font);
  if (!tex.texture) return;
  const float w = float(tex.width), h = float(tex.height);
  if (at.x + w / 2 < vp.x || at.x - w / 2 > vp.x + vp.w) return;
  SDL_FRect dst{std::round(at.x - w / 2), std::round(at.y - h / 2), w, h};
  setMod(tex.texture, c);
  SDL_RenderCopyF(renderer_, tex.texture, nullptr, &dst);
}

void FrameDrawer::drawSprite(const SpriteRenderer& sr, const WorldView& view, float fraction) {
  const SpriteRenderer* s = &sr;
  const Rect& vp = view.viewport;
  const TextureInfo* tex = &textures_.get(s->sprite);
  SDL_Color c = toSdl(s->color);
  if (!tex->texture || c.a == 0 || s->pixelsPerUnit <= 0) return;
  const Transform& t = s->transform();
  Vec3 scale = t.lossyScale();
  float w = float(tex->width) / s->pixelsPerUnit * std::abs(scale.x) * view.pixelsPerUnit;
  float h = float(tex->height) / s->pixelsPerUnit * std::abs(scale.y) * view.pixelsPerUnit;
  tex = &textures_.get(s->sprite, enlargement(w, h, *tex));
  Vec2 at = view.toScreen((fraction >= 0 ? t.drawnPosition(fraction) : t.position()).xy());
  float reach = 0.5f * std::hypot(w, h);
  if (at.x + reach < vp.x || at.x - reach > vp.x + vp.w || at.y + reach < vp.y ||
      at.y - reach > vp.y + vp.h || w <= 0 || h <= 0)
    return;
  SDL_FRect dst{at.x - w / 2, at.y - h / 2, w, h};
  if (std::fmod(t.rotation(), 360.0f) == 0) {
    // Whole-pixel edges, so that tiles of a strip meet without a seam. A picture that comes
    // out a pixel short of its own size is drawn at its size (overlapping its neighbour by
    // that pixel): a copy at its own size needs no scaling, which the software renderer
    // would otherwise do over the whole picture every frame.
    float x0 = std::round(dst.x), y0 = std::round(dst.y);
    dst = {x0, y0, std::round(dst.x + w) - x0, std::round(dst.y + h) - y0};
    const float ownW = float(tex->width * tex->density), ownH = float(tex->height * tex->density);
    if (dst.w == ownW - 1) dst.w = ownW;
    if (dst.h == ownH - 1) dst.h = ownH;
  }
  // A look (a palette, rings round hazards) or a highlight draws a styled copy, widened by its
  // rings.
  const presentation::SpriteLook* look = presentation::lookOf(s->sprite->path);
  if (look || s->outline.a > 0) {
    const TextureInfo& styled = textures_.styled(*tex, look, s->outline);
    if (&styled != tex) {
      const float grow = styled.pad * dst.w / float(std::max(1, tex->width));
      dst = {dst.x - grow, dst.y - grow, dst.w + 2 * grow, dst.h + 2 * grow};
      tex = &styled;
    }
  }
  int flip = ((s->flipX != (scale.x < 0)) ? SDL_FLIP_HORIZONTAL : 0) |
             ((s->flipY != (scale.y < 0)) ? SDL_FLIP_VERTICAL : 0);
  float angle = -t.rotation();  // world angles turn anticlockwise; the screen's y points down
  const bool plain = flip == 0 && std::fmod(angle, 360.0f) == 0;
  if (const TextureInfo& t = textures_.tinted(*tex, c); &t != tex) {
    tex = &t;
    c = {255, 255, 255, 255};
  }
  setMod(*tex, c, !plain);
  if (plain)
    SDL_RenderCopyF(renderer_, tex->texture, nullptr, &dst);
  else
    SDL_RenderCopyExF(renderer_, tex->texture, nullptr, &dst, angle, nullptr,
                      SDL_RendererFlip(flip));
}

void FrameDrawer::drawWidget(const Widget& w, const PointerRouter& pointers) {
  const Object& o = *w.object;
  Color tint{1, 1, 1, 1};
  bool hover = false;
  if (const Button* b = o.getComponent<Button>()) {
    if (!b->interactable)
      tint = kDisabledTint;
    else if (pointers.isPressed(b))
      tint = b->pressedColor;
    else
      hover = pointers.hovered() == b;
  }
  const Image* image = o.getComponent<Image>();
  const Slider* slider = o.getComponent<Slider>();
  if (image) {
    Color c = faded(multiply(presentation::widgetColour(image->color), tint), w.alpha);
    if (hover) {
      c.r += (1 - c.r) * kHoverLighten;
      c.g += (1 - c.g) * kHoverLighten;
      c.b += (1 - c.b) * kHoverLighten;
    }
    if (presentation::reducedMotion() && isScreenFlash(o, *image))
      drawFlashFrame(w.rect, c);
    else
      drawImage(*image, w.rect, c, w.scale);
  }
  if (slider && !hasSliderFill(o)) {
    // A slider without a "Fill" child draws a plain track (unless it has an image) and fill.
    if (!image) fillRect(w.rect, faded(kSliderTrack, w.alpha));
    Rect fill = w.rect;
    fill.w *= slider->value();
    fillRect(fill, faded(presentation::widgetColour(kSliderFill), w.alpha));
  }
  if (const Text* text = o.getComponent<Text>()) drawText(*text, w);
}

// A flash as a frame along the edges of its rectangle, opaque enough to be seen.
void FrameDrawer::drawFlashFrame(const Rect& r, Color c) {
  const float t = std::max(4.0f, std::min(r.w, r.h) / 40);
  c.a = std::min(1.0f, c.a * 2);
  fillRect({r.x, r.y, r.w, t}, c);
  fillRect({r.x, r.y + r.h - t, r.w, t}, c);
  fillRect({r.x, r.y + t, t, r.h - 2 * t}, c);
  fillRect({r.x + r.w - t, r.y + t, t, r.h - 2 * t}, c);
}

void FrameDrawer::drawImage(const Image& image, const Rect& r, Color color, float scale) {
  SDL_Color c = toSdl(color);
  float f = image.fillAmount();
  if (c.a == 0 || r.w <= 0 || r.h <= 0 || f <= 0) return;
  const TextureInfo* tex = &textures_.get(image.sprite);
  if (image.sprite && !tex->texture) return;  // a sprite that failed to load draws nothing
  if (tex->texture) {
    tex =
        &textures_.get(image.sprite, image.sprite->sliced() ? scale : enlargement(r.w, r.h, *tex));
    // A palette recolours the picture (widgets take no rings).
    if (const presentation::SpriteLook* look = presentation::lookOf(image.sprite->path))
      tex = &textures_.styled(*tex, look, {0, 0, 0, 0}, false);
  }
  if (image.fillMethod == FillMethod::None && f < 1) reportUnfilledImage(image);
  if (image.fillMethod == FillMethod::Radial360 && f < 1) {
    drawRadial(image, r, *tex, c);
    return;
  }
  Rect dst = r;
  // The source part in 0..1 of the picture, from its top-left corner.
  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  if (image.fillMethod == FillMethod::Horizontal && f < 1) {
    dst.w = r.w * f;
    if (image.fillOrigin == 1) {
      dst.x = r.x + r.w - dst.w;
      u0 = 1 - f;
    } else {
      u1 = f;
    }
  } else if (image.fillMethod == FillMethod::Vertical && f < 1) {
    dst.h = r.h * f;
    if (image.fillOrigin == 1) {  // from the top down
      v1 = f;
    } else {
      dst.y = r.y + r.h - dst.h;
      v0 = 1 - f;
    }
  }
  if (!tex->texture) {
    fillRect(dst, color);
    return;
  }
  setMod(*tex, c, false);
  if (image.sprite->sliced()) {
    // A sliced picture fills the filled part whole, its edges kept at their size.
    drawSliced(*tex, image.sprite->border, dst, scale);
    return;
  }
  // A picture many times the view's size (a screen-covering backdrop) is cut to the view first:
  // the software renderer would otherwise scale the whole of it, every frame.
  if (dst.w > 2 * view_.w || dst.h > 2 * view_.h) {
    const float x0 = std::max(dst.x, view_.x), y0 = std::max(dst.y, view_.y);
    const float x1 = std::min(dst.x + dst.w, view_.x + view_.w);
    const float y1 = std::min(dst.y + dst.h, view_.y + view_.h);
    if (x1 <= x0 || y1 <= y0) return;
    const float du = (u1 - u0) / dst.w, dv = (v1 - v0) / dst.h;
    const float cu0 = u0 + (x0 - dst.x) * du, cv0 = v0 + (y0 - dst.y) * dv;
    u1 = u0 + (x1 - dst.x) * du;
    v1 = v0 + (y1 - dst.y) * dv;
    u0 = cu0;
    v0 = cv0;
    dst = {x0, y0, x1 - x0, y1 - y0};
  }
  float tw = float(tex->width * tex->density), th = float(tex->height * tex->density);
  SDL_Rect src{int(std::lround(u0 * tw)), int(std::lround(v0 * th)), 0, 0};
  src.w = std::max(1, int(std::lround(u1 * tw)) - src.x);
  src.h = std::max(1, int(std::lround(v1 * th)) - src.y);
  SDL_FRect d = toFRect(dst);
  SDL_RenderCopyF(renderer_, tex->texture, &src, &d);
}

void FrameDrawer::drawSliced(const TextureInfo& tex, const float border[4], const Rect& dst,
                             float scale) {
  // Columns and rows of the source (texture pixels) and of the destination (screen pixels);
  // edges wider than the rectangle shrink together so they still meet.
  float d = float(tex.density);
  float sx[4] = {0, border[0] * d, float(tex.width) * d - border[2] * d, float(tex.width) * d};
  float sy[4] = {0, border[1] * d, float(tex.height) * d - border[3] * d, float(tex.height) * d};
  float left = border[0] * scale, right = border[2] * scale;
  float top = border[1] * scale, bottom = border[3] * scale;
  if (left + right > dst.w) {
    float k = dst.w / (left + right);
    left *= k;
    right *= k;
  }
  if (top + bottom > dst.h) {
    float k = dst.h / (top + bottom);
    top *= k;
    bottom *= k;
  }
  float dx[4] = {dst.x, dst.x + left, dst.x + dst.w - right, dst.x + dst.w};
  float dy[4] = {dst.y, dst.y + top, dst.y + dst.h - bottom, dst.y + dst.h};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      SDL_Rect src{int(std::lround(sx[col])), int(std::lround(sy[row])), 0, 0};
      src.w = int(std::lround(sx[col + 1])) - src.x;
      src.h = int(std::lround(sy[row + 1])) - src.y;
      SDL_FRect out{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
      if (src.w <= 0 || src.h <= 0 || out.w <= 0 || out.h <= 0) continue;
      SDL_RenderCopyF(renderer_, tex.texture, &src, &out);
    }
}

// A part filled with no fill method to cut it by: a scene error, logged once per image (the
// image is drawn whole, as a plain image is).
void FrameDrawer::reportUnfilledImage(const Image& image) {
  ObjectId id = image.object().id();
  if (!reported_.insert({id.index, id.generation}).second) return;
  char amount[16];
  std::snprintf(amount, sizeof amount, "%g", double(image.fillAmount()));
  log("Scene error: image '" + objectPath(image.object()) + "' has a fill amount of " + amount +
      " but no fill method; it is drawn whole");
}

void FrameDrawer::drawRadial(const Image& image, const Rect& r, const TextureInfo& tex,
                             SDL_Color c) {
  constexpr float kPi = 3.14159265358979f;
  // Angles on screen from straight up, clockwise; origin 0 top, 1 right, 2 bottom, 3 left.
  float start = float(std::clamp(image.fillOrigin, 0, 3)) * 90.0f;
  float dir = image.fillClockwise ? 1.0f : -1.0f;
  float sweep = image.fillAmount() * 360.0f;
  float hw = r.w / 2, hh = r.h / 2;
  Vec2 center{r.x + hw, r.y + hh};
  // The fan's edge points: start, end, and each corner in between, so every edge is straight.
  std::vector<float> steps{0, sweep};
  for (Vec2 corner : {Vec2{hw, -hh}, Vec2{hw, hh}, Vec2{-hw, hh}, Vec2{-hw, -hh}}) {
    float a = std::atan2(corner.x, -corner.y) * 180.0f / kPi;
    float s = std::fmod((a - start) * dir + 720.0f, 360.0f);
    if (s > 0 && s < sweep) steps.push_back(s);
  }
  std::sort(steps.begin(), steps.end());
  auto vertex = [&](Vec2 p) {
    return SDL_Vertex{{p.x, p.y}, c, {(p.x - r.x) / r.w, (p.y - r.y) / r.h}};
  };
  std::vector<SDL_Vertex> verts{vertex(center)};
  for (float s : steps) {
    float a = (start + dir * s) * kPi / 180.0f;
    Vec2 d{std::sin(a), -std::cos(a)};
    float t = std::min(std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f,
                       std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f);
    verts.push_back(vertex({center.x + d.x * t, center.y + d.y * t}));
  }
  std::vector<int> indices;
  for (int i = 1; i + 1 < int(verts.size()); ++i) indices.insert(indices.end(), {0, i, i + 1});
  if (tex.texture) setMod(tex.texture, {255, 255, 255, 255});
  SDL_RenderGeometry(renderer_, tex.texture, verts.data(), int(verts.size()), indices.data(),
                     int(indices.size()));
}

void FrameDrawer::drawText(const Text& text, const Widget& w) {
  SDL_Color c = toSdl(faded(presentation::widgetColour(text.color), w.alpha));
  if (c.a == 0 || text.text.empty()) return;
  // Looked up in the string table and fitted to the rectangle (in canvas units), then rendered
  // at that size on the canvas; a widget's own scale (a panel growing in) scales that texture,
  // so an animation renders no text at every in-between size.
  const FittedText* laid = fitter_.fitted(w.object);
  const FittedText& f = laid ? *laid : fitter_.fit(text, w.boxWidth(), w.boxHeight());
  const float ratio = w.canvasScale > 0 ? w.scale / w.canvasScale : 1;
  int px = int(std::lround(float(f.size) * (w.canvasScale > 0 ? w.canvasScale : w.scale)));
  const TextureInfo& tex = texts_.get(f.text, px, text.alignment, f.face);
  if (!tex.texture) return;
  const float tw = float(tex.width) * ratio, th = float(tex.height) * ratio;
  float x = w.rect.x + (w.rect.w - tw) / 2;
  if (text.alignment == TextAlign::Left) x = w.rect.x;
  if (text.alignment == TextAlign::Right) x = w.rect.x + w.rect.w - tw;
  SDL_FRect dst{std::round(x), std::round(w.rect.y + (w.rect.h - th) / 2), tw, th};
  setMod(tex.texture, c);
  SDL_RenderCopyF(renderer_, tex.texture, nullptr, &dst);
}

}  // namespace kh::desktop
