#pragma once

#include <string>

#include "platform/Components.h"

// Where a loadout picture is drawn: the sprite renderer of its object or, for a picture on a
// menu canvas, its image widget.
struct LoadoutPicture {
  kh::SpriteRenderer* renderer = nullptr;
  kh::Image* image = nullptr;

  static LoadoutPicture of(const kh::Ref<kh::Object>& object);
  void show(const kh::SpriteRef& sprite) const;
};

// The profile's index whose picture a display shows (-1: none yet).
struct ShownIndex {
  int index = -1;
};

// The resource path of a power button's picture.
std::string powerButtonSpritePath(int button);

// Shows the selected ninja, following the profile every frame.
class ShowCurrentNinjaScript : public kh::Behaviour {
 public:
  kh::Ref<kh::Object> currentPlayer;
  kh::SpriteRef currentPlayerSprite;

  void awake() override { currentPlayer_Renderer = LoadoutPicture::of(currentPlayer); }
  void update() override { ShowPlayer(); }
  void ShowPlayer();

 private:
  LoadoutPicture currentPlayer_Renderer;
  ShownIndex shownPlayer_;
};

// Shows the selected shuriken, following the profile every frame.
class ShowCurrentShurikenScript : public kh::Behaviour {
 public:
  kh::Ref<kh::Object> currentShuriken;
  kh::SpriteRef currentShurikenSprite;

  void awake() override { currentShuriken_Renderer = LoadoutPicture::of(currentShuriken); }
  void update() override { ShowShuriken(); }
  void ShowShuriken();

 private:
  LoadoutPicture currentShuriken_Renderer;
  ShownIndex shownShuriken_;
};

// Shows the profile's power button, following the profile every frame.
class ShowCurrentPowerShot : public kh::Behaviour {
 public:
  kh::Ref<kh::Object> currentBtn;
  kh::SpriteRef currentBtnSprite;

  void awake() override { currentBtn_Renderer = LoadoutPicture::of(currentBtn); }
  void update() override { ShowBtn(); }
  void ShowBtn();

 private:
  LoadoutPicture currentBtn_Renderer;
  ShownIndex shownBtn_;
};

// Shows the selected offense ability with the picture of the shot the run fires.
class ShowCurrentAbilityScript : public kh::Behaviour {
 public:
  kh::Ref<kh::Object> currentAbility;
  kh::TemplateRef getAbility;
  kh::SpriteRef currentAbilitySprite;

  void awake() override { currentAbility_Renderer = LoadoutPicture::of(currentAbility); }
  void update() override { ShowAbility(); }
  void ShowAbility();

 private:
  LoadoutPicture currentAbility_Renderer;
  ShownIndex shown_;  // the ability currentAbilitySprite was taken for
};

// Shows the selected defense ability with the picture of the shot the run fires.
class ShowCurrentDefenseScript : public kh::Behaviour {
 public:
  kh::Ref<kh::Object> currentDefense;
  kh::TemplateRef getDefense;
  kh::SpriteRef currentDefenseSprite;

  void awake() override { currentDefense_Renderer = LoadoutPicture::of(currentDefense); }
  void update() override { ShowDefense(); }
  void ShowDefense();

 private:
  LoadoutPicture currentDefense_Renderer;
  ShownIndex shown_;  // the ability currentDefenseSprite was taken for
};

// Shows the selected ninja and then the selected shuriken, every frame.
class ShowCurrentlySelectedScript : public kh::Behaviour {
 public:
  kh::Ref<kh::Object> currentPlayer;
  kh::SpriteRef currentPlayerSprite;
  kh::Ref<kh::Object> currentShuriken;
  kh::SpriteRef currentShurikenSprite;

  void awake() override;
  void update() override {
    ShowPlayer();
    ShowShuriken();
  }
  void ShowPlayer();
  void ShowShuriken();

 private:
  LoadoutPicture currentPlayer_Renderer;
  LoadoutPicture currentShuriken_Renderer;
  ShownIndex shownPlayer_, shownShuriken_;
};
