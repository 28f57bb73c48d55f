#pragma once

// Null-safe steps through weak handles: a reference that a scene left unset, or whose object
// is gone, is skipped and the caller goes on with its next step.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Components.h"

namespace kh::refs {

inline void setActive(const Ref<Object>& o, bool active) {
  if (Object* p = o.get()) p->setActive(active);
}

inline void setText(const Ref<Text>& t, std::string s) {
  if (Text* p = t.get()) p->text = std::move(s);
}

inline void setSprite(const Ref<Image>& image, const SpriteRef& sprite) {
  if (Image* p = image.get()) p->sprite = sprite;
}

// Plays a state on an animator, if there is one.
inline void play(const Ref<Animator>& a, std::string_view state) {
  if (Animator* p = a.get()) p->play(state);
}

inline void play(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.get()) s->play();
}

inline void playDelayed(const Ref<AudioSource>& source, float seconds) {
  if (AudioSource* s = source.get()) s->playDelayed(seconds);
}

inline void stop(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.get()) s->stop();
}

inline void pause(const Ref<AudioSource>& source) {
  if (AudioSource* s = source.get()) s->pause();
}

// Entry i of a list of objects, or an empty reference when i lies outside it.
inline Ref<Object> entry(const std::vector<Ref<Object>>& list, int i) {
  if (i < 0 || size_t(i) >= list.size()) return {};
  return list[size_t(i)];
}

}  // namespace kh::refs
