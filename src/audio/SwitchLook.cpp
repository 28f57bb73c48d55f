/*
 * Maps a setting's name to its current state and redraws a picture and a label from it, keeping no
 * copy of the state.
 */
#include "audio/SwitchLook.h"

#include "profile/GameController.h"
#include "audio/settings/Settings.h"

bool SwitchLook::isOn() const {
  const GameController* p = GameController::instance.get();
  // Comes before the ghost case too, so without a profile even that switch reads on. An unknown
  // name also reads on.
  if (!p) return true;
  if (setting == "menuMusic") return p->playSound;
  if (setting == "effects") return p->PlayMenuSfx;
  if (setting == "runMusic") return p->PlayGameplayMusic;
  if (setting == "ghost") return settings::current().ghost;
  return true;
}

void SwitchLook::update() {
  const bool on = isOn();
  if (kh::Image* i = image.get()) {
    const kh::SpriteRef& s = on ? onSprite : offSprite;
    // Without a sprite for this state the old picture stays; the label still changes.
    if (s) i->sprite = s;
  }
  if (kh::Text* t = label.get()) t->text = on ? "On" : "Off";
}

namespace {
const kh::Registration<SwitchLook> kSwitch("SwitchLook", [](auto& c) {
  c.field("setting", &SwitchLook::setting)
      .field("image", &SwitchLook::image)
      .field("label", &SwitchLook::label)
      .field("onSprite", &SwitchLook::onSprite)
      .field("offSprite", &SwitchLook::offSprite);
});
}  // namespace
