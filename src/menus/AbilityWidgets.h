#pragma once

// Small null-safe widget steps shared by the abilities and settings panels: a reference that
// the scene left unset is skipped.

#include <string>
#include <utility>
#include <vector>

#include "platform/Components.h"

namespace abilities_ui {

inline void setActive(const kh::Ref<kh::Object>& o, bool active) {
  if (kh::Object* p = o.get()) p->setActive(active);
}

inline void setText(const kh::Ref<kh::Text>& t, std::string s) {
  if (kh::Text* p = t.get()) p->text = std::move(s);
}

inline void setSprite(const kh::Ref<kh::Image>& image, const kh::SpriteRef& sprite) {
  if (kh::Image* p = image.get()) p->sprite = sprite;
}

// Entry i of a list of objects, or an empty reference when i lies outside it.
inline kh::Ref<kh::Object> entry(const std::vector<kh::Ref<kh::Object>>& list, int i) {
  if (i < 0 || size_t(i) >= list.size()) return {};
  return list[size_t(i)];
}

}  // namespace abilities_ui
