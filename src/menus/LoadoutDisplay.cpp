/*
 * Draws the profile's chosen ninja, shuriken, power button and abilities. On every update a
 * display reads its index from GameController, looks the sprite up again if that index differs
 * from the one last shown, and hands it to a LoadoutPicture. Ninja, shuriken and button sprites
 * are loaded straight from a path, while an ability's sprite is taken from its shot template. A
 * display's awake must run first, because it finds the renderer or image to draw into.
 */
#include "menus/LoadoutDisplay.h"

#include "combat/PlayerShoot.h"
#include "combat/Projectiles.h"
#include "profile/GameController.h"
#include "run/PlayerScript.h"

// The sprite renderer wins and the image is looked up only when there is none, so at most one of
// the two pointers is set. An empty reference, or an object with neither component, leaves both
// null.
LoadoutPicture LoadoutPicture::of(const kh::Ref<kh::Object>& object) {
  LoadoutPicture picture;
  if (kh::Object* o = object.get()) {
    picture.renderer = o->getComponent<kh::SpriteRenderer>();
    if (!picture.renderer) picture.image = o->getComponent<kh::Image>();
  }
  return picture;
}

// With both pointers null this does nothing, so a display without a target still runs.
void LoadoutPicture::show(const kh::SpriteRef& sprite) const {
  if (renderer) renderer->sprite = sprite;
  if (image) image->sprite = sprite;
}

// The number goes into the path as it is, with no offset: button 3 gives
// "Sprites/PowerBtns/btn3_lg".
std::string powerButtonSpritePath(int button) {
  return "Sprites/PowerBtns/btn" + std::to_string(button) + "_lg";
}

namespace {

// Shows the picture of an ability's shot template; the template and its sprite are looked up
// again only when the ability changes.
void showShot(int index, std::string (*path)(int), ShownIndex& shown, kh::TemplateRef& tmpl,
              kh::SpriteRef& sprite, const LoadoutPicture& picture) {
  // ShownIndex starts at -1, so the first call with index 0 or above always loads. The template
  // comes before the sprite, which is taken from it; both are references to the display's own
  // fields and stay there for the next frames.
  if (shown.index != index) {
    tmpl = kh::loadTemplate(path(index));
    sprite = kh::templateSprite(tmpl, "the loadout display");
    // The index is recorded whatever the two lookups returned, so a missing template is not asked
    // for again on every frame, only after the index changes.
    shown.index = index;
  }
  // The picture is set on each call, changed or not, so a sprite put there by other code lasts
  // only until the next update.
  picture.show(sprite);
}

// Loads the sprite for an index into a picture, as the profile holds it now; the sprite is looked
// up again only when the index changes.
void showIndexed(int index, std::string (*path)(int), ShownIndex& shown, kh::SpriteRef& sprite,
                 const LoadoutPicture& picture) {
  // For an index that reads 2, 2, 5 over three frames, the sprite is loaded on the first and third
  // and reused on the second.
  if (shown.index != index) {
    sprite = kh::loadSprite(path(index), "the loadout display");
    shown.index = index;
  }
  picture.show(sprite);
}

}  // namespace

// Without a profile the method returns early and the picture keeps what it last showed; the other
// Show methods here do the same.
void ShowCurrentNinjaScript::ShowPlayer() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  showIndexed(profile->selected_Index, PlayerScript::spritePath, shownPlayer_, currentPlayerSprite,
              currentPlayer_Renderer);
}

// The shuriken's choice is held in selected_Index2, next to the ninja's selected_Index; swapping
// the two would still compile.
void ShowCurrentShurikenScript::ShowShuriken() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  showIndexed(profile->selected_Index2, shurikenSpritePath, shownShuriken_, currentShurikenSprite,
              currentShuriken_Renderer);
}

void ShowCurrentPowerShot::ShowBtn() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  showIndexed(profile->btn_Index, powerButtonSpritePath, shownBtn_, currentBtnSprite,
              currentBtn_Renderer);
}

// Besides the sprite, this leaves the chosen ability's shot template in getAbility.
void ShowCurrentAbilityScript::ShowAbility() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  showShot(profile->offense_Index, PlayerShoot::offensePath, shown_, getAbility,
           currentAbilitySprite, currentAbility_Renderer);
}

void ShowCurrentDefenseScript::ShowDefense() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  showShot(profile->defense_Index, PlayerShoot::defensePath, shown_, getDefense,
           currentDefenseSprite, currentDefense_Renderer);
}

// The targets are found once, so assigning another object to currentPlayer or currentShuriken
// later does not move the pictures.
void ShowCurrentlySelectedScript::awake() {
  currentPlayer_Renderer = LoadoutPicture::of(currentPlayer);
  currentShuriken_Renderer = LoadoutPicture::of(currentShuriken);
}

// Ninja and shuriken have a ShownIndex each, so a change of one does not reload the other's
// sprite.
void ShowCurrentlySelectedScript::ShowPlayer() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  showIndexed(profile->selected_Index, PlayerScript::spritePath, shownPlayer_, currentPlayerSprite,
              currentPlayer_Renderer);
}

void ShowCurrentlySelectedScript::ShowShuriken() {
  GameController* profile = GameController::instance.get();
  if (!profile) return;
  showIndexed(profile->selected_Index2, shurikenSpritePath, shownShuriken_, currentShurikenSprite,
              currentShuriken_Renderer);
}

namespace {
// The strings are independent of the C++ identifiers: renaming a member does not rename the field
// or operation registered for it. The drawing target and the shown index are left out, as awake
// and update work them out.
const kh::Registration<ShowCurrentNinjaScript> kNinja("ShowCurrentNinjaScript", [](auto& c) {
  c.field("currentPlayer", &ShowCurrentNinjaScript::currentPlayer)
      .field("currentPlayerSprite", &ShowCurrentNinjaScript::currentPlayerSprite)
      .op("ShowPlayer", &ShowCurrentNinjaScript::ShowPlayer);
});
const kh::Registration<ShowCurrentShurikenScript> kShuriken(
    "ShowCurrentShurikenScript", [](auto& c) {
      c.field("currentShuriken", &ShowCurrentShurikenScript::currentShuriken)
          .field("currentShurikenSprite", &ShowCurrentShurikenScript::currentShurikenSprite)
          .op("ShowShuriken", &ShowCurrentShurikenScript::ShowShuriken);
    });
const kh::Registration<ShowCurrentPowerShot> kPower("ShowCurrentPowerShot", [](auto& c) {
  c.field("currentBtn", &ShowCurrentPowerShot::currentBtn)
      .field("currentBtnSprite", &ShowCurrentPowerShot::currentBtnSprite)
      .op("ShowBtn", &ShowCurrentPowerShot::ShowBtn);
});
// getAbility is a registered field too, but a template set there is replaced once the first index
// from 0 up is shown.
const kh::Registration<ShowCurrentAbilityScript> kAbility("ShowCurrentAbilityScript", [](auto& c) {
  c.field("currentAbility", &ShowCurrentAbilityScript::currentAbility)
      .field("getAbility", &ShowCurrentAbilityScript::getAbility)
      .field("currentAbilitySprite", &ShowCurrentAbilityScript::currentAbilitySprite)
      .op("ShowAbility", &ShowCurrentAbilityScript::ShowAbility);
});
const kh::Registration<ShowCurrentDefenseScript> kDefense("ShowCurrentDefenseScript", [](auto& c) {
  c.field("currentDefense", &ShowCurrentDefenseScript::currentDefense)
      .field("getDefense", &ShowCurrentDefenseScript::getDefense)
      .field("currentDefenseSprite", &ShowCurrentDefenseScript::currentDefenseSprite)
      .op("ShowDefense", &ShowCurrentDefenseScript::ShowDefense);
});
// This display registers an operation for each half, so the ninja or the shuriken can be refreshed
// alone.
const kh::Registration<ShowCurrentlySelectedScript> kBoth(
    "ShowCurrentlySelectedScript", [](auto& c) {
      c.field("currentPlayer", &ShowCurrentlySelectedScript::currentPlayer)
          .field("currentPlayerSprite", &ShowCurrentlySelectedScript::currentPlayerSprite)
          .field("currentShuriken", &ShowCurrentlySelectedScript::currentShuriken)
          .field("currentShurikenSprite", &ShowCurrentlySelectedScript::currentShurikenSprite)
          .op("ShowPlayer", &ShowCurrentlySelectedScript::ShowPlayer)
          .op("ShowShuriken", &ShowCurrentlySelectedScript::ShowShuriken);
    });
}  // namespace
