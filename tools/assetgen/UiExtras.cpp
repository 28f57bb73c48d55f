// Placeholder pictures of the menus' and HUD's icons, switches, focus ring, logo and loading
// backdrop, and of the level-up burst. A picture already drawn under the same path wins.
#include <algorithm>
#include <cmath>

#include "Assets.h"

namespace assetgen {

namespace {

// Slightly darker than the ink in the sprite sheet code; the unnamed namespace keeps the two
// constants apart.
const Rgba kInk{0.08f, 0.08f, 0.12f, 1};
const Rgba kWhite{1, 1, 1, 1};
const Rgba kGold{1, 0.85f, 0.3f, 1};

// The music icons differ only by the red slash, while the sound icon also gains a wave when on.
Picture speaker(bool on, bool note) {
  Picture p(64, 64);
  p.fill(circle({32, 32}, 30), Rgba{0, 0, 0, 0.55f});
  if (note) {
    p.fill(circle({24, 44}, 7), kWhite);
    p.fill(box(28, 16, 32, 44), kWhite);
    p.fill(polygon({{28, 14}, {46, 20}, {46, 27}, {28, 22}}), kWhite);
  } else {
    p.fill(box(14, 25, 24, 39), kWhite);
    p.fill(polygon({{22, 25}, {34, 14}, {34, 50}, {22, 39}}), kWhite);
    if (on) {
      p.fill(ring({34, 32}, 10, 13), kWhite);
      // Leaves only the right-hand arc of the ring as a sound wave. The erase also removes the
      // speaker painted above, so the next two fills draw it again.
      p.erase(box(0, 0, 38, 64));
      p.fill(box(14, 25, 24, 39), kWhite);
      p.fill(polygon({{22, 25}, {34, 14}, {34, 50}, {22, 39}}), kWhite);
    }
  }
  // Painted last so that the slash crosses the whole symbol.
  if (!on) p.fill(capsule({14, 14}, {50, 50}, 3), Rgba{1, 0.35f, 0.35f, 1});
  return p;
}

// Play and next share one triangle; only kind 2 takes the mirrored one.
Picture arrow(int kind) {  // 0 play, 1 next, 2 previous
  Picture p(64, 64);
  if (kind == 2)
    p.fill(polygon({{44, 14}, {44, 50}, {16, 32}}), kWhite);
  else
    p.fill(polygon({{20, 14}, {20, 50}, {48, 32}}), kWhite);
  return p;
}

Picture cross() {
  Picture p(64, 64);
  p.fill(capsule({18, 18}, {46, 46}, 5), kWhite);
  p.fill(capsule({46, 18}, {18, 46}, 5), kWhite);
  return p;
}

Picture toggle(bool on) {
  Picture p(128, 64);
  Rgba track = on ? Rgba{0.2f, 0.62f, 0.32f, 1} : Rgba{0.3f, 0.3f, 0.36f, 1};
  p.fill(roundBox(2, 8, 126, 56, 24), track);
  // The knob sits 30 pixels from either end (128 - 98 = 30). The values are float literals because
  // an int chosen at run time would not compile inside the braces.
  p.fill(circle({on ? 98.0f : 30.0f, 32}, 20), kWhite);
  return p;
}

Picture focusRing() {
  Picture p(96, 96);
  p.fill(roundBox(0, 0, 96, 96, 18), kWhite);
  // Removes all but a 6-pixel frame, so whatever lies under the ring stays visible.
  p.erase(roundBox(6, 6, 90, 90, 13));
  return p;
}

Picture logo() {
  Picture p(360, 120);
  p.fill(roundBox(0, 20, 360, 100, 30), Rgba{0.1f, 0.08f, 0.16f, 0.0f});
  for (int k = 0; k < 5; ++k) {
    float x = 40 + float(k) * 70;
    // A four-pointed star looks the same after a quarter turn, so steps of an eighth give just two
    // poses, upright and diagonal. The paler gold falls on the diagonal ones.
    p.fill(star({x, 60}, 30, 11, 4, 0.125f * float(k)), mix(kGold, kWhite, 0.15f * float(k % 2)));
    p.fill(circle({x, 60}, 6), kInk);
  }
  return p;
}

Picture loadingBackdrop() {
  Picture p(320, 180);
  p.fill(box(0, 0, 320, 180), [](float, float y) {
    return mix(Rgba{0.1f, 0.08f, 0.22f, 1}, Rgba{0.55f, 0.3f, 0.35f, 1}, y / 180);
  });
  p.fill(circle({250, 50}, 26), Rgba{1, 0.95f, 0.8f, 1});
  // The two bottom corners close the outline, so the hills fill everything below the ridge.
  p.fill(polygon({{0, 180},
                  {0, 130},
                  {60, 90},
                  {120, 135},
                  {190, 80},
                  {260, 130},
                  {320, 100},
                  {320, 180}}),
         Rgba{0.12f, 0.1f, 0.2f, 1});
  return p;
}

Picture levelUpBurst() {
  Picture p(128, 128);
  p.fill(star({64, 64}, 62, 26, 12), Rgba{1, 0.9f, 0.4f, 0.85f});
  // Its radius of 24 stays within the star's inner radius of 26, so a band of the star shows all
  // round it.
  p.fill(circle({64, 64}, 24), Rgba{1, 1, 0.9f, 1});
  return p;
}

}  // namespace

// Call this after the other pictures are in the list: only paths already present are kept from
// being added again. The check compares whole paths, and each picture is drawn before it, even if
// then dropped.
void addUiExtras(std::vector<Sprite>& out) {
  auto add = [&](const std::string& path, Picture picture) {
    bool drawn =
        std::any_of(out.begin(), out.end(), [&](const Sprite& s) { return s.path == path; });
    if (!drawn) out.push_back({path, std::move(picture)});
  };
  add("Sprites/UI/logo", logo());
  add("Sprites/UI/loading_bg", loadingBackdrop());
  add("Sprites/UI/icon_sound_on", speaker(true, false));
  add("Sprites/UI/icon_sound_off", speaker(false, false));
  add("Sprites/UI/icon_music_on", speaker(true, true));
  add("Sprites/UI/icon_music_off", speaker(false, true));
  add("Sprites/UI/icon_play", arrow(0));
  add("Sprites/UI/icon_next", arrow(1));
  add("Sprites/UI/icon_prev", arrow(2));
  add("Sprites/UI/icon_close", cross());
  add("Sprites/UI/switch_on", toggle(true));
  add("Sprites/UI/switch_off", toggle(false));
  add("Sprites/UI/focus_ring", focusRing());
  add("Sprites/Effects/levelup", levelUpBurst());
}

}  // namespace assetgen
