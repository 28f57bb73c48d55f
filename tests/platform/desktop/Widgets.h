#pragma once

// Builders of small widget trees and pictures for the desktop backend's tests.

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>

#include "platform/Components.h"
#include "platform/Engine.h"

namespace test {

struct Place {
  kh::Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
  kh::Vec2 position, size{100, 100};
};

// A canvas with a 1280×720 reference resolution.
inline kh::Object* makeCanvas(kh::Engine& e, int sortingOrder = 0) {
  kh::Object* o = e.createObject("Canvas");
  o->addComponent<kh::Canvas>()->sortingOrder = sortingOrder;
  return o;
}

// A widget object with a RectTransform placed as asked.
inline kh::Object* makeWidget(kh::Engine& e, kh::Object* parent, const char* name, Place p) {
  kh::Object* o = e.createObject(name, parent);
  auto* rt = o->addComponent<kh::RectTransform>();
  rt->anchorMin = p.anchorMin;
  rt->anchorMax = p.anchorMax;
  rt->pivot = p.pivot;
  rt->anchoredPosition = p.position;
  rt->sizeDelta = p.size;
  return o;
}

// A centred widget of this size at this offset from the parent's centre.
inline kh::Object* makeBox(kh::Engine& e, kh::Object* parent, const char* name, kh::Vec2 at,
                           kh::Vec2 size) {
  return makeWidget(e, parent, name, {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, at, size});
}

// A behaviour that counts the clicks it is sent.
class ClickCounter : public kh::Behaviour {
 public:
  int clicks = 0;
  void Click() { ++clicks; }
};

// A button with an image and an onClick bound to a ClickCounter on the same object.
kh::Button* makeButton(kh::Engine& e, kh::Object* parent, const char* name, kh::Vec2 at,
                       kh::Vec2 size);

// Writes a 64×64 picture whose left and right halves have these colours (alpha 0 allowed).
inline void writePng(const std::filesystem::path& file, SDL_Color left, SDL_Color right) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Rect l{0, 0, 32, 64}, r{32, 0, 32, 64};
  SDL_FillRect(s, &l, SDL_MapRGBA(s->format, left.r, left.g, left.b, left.a));
  SDL_FillRect(s, &r, SDL_MapRGBA(s->format, right.r, right.g, right.b, right.a));
  std::filesystem::create_directories(file.parent_path());
  IMG_SavePNG(s, file.string().c_str());
  SDL_FreeSurface(s);
}

}  // namespace test
