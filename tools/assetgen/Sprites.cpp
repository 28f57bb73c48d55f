// The placeholder pictures: simple shapes, one look per index (colour, shape and a number).
#include <cmath>

#include "Assets.h"
#include "Paint.h"

namespace assetgen {

namespace {

constexpr float kPi = 3.14159265358979f;
const Rgba kInk{0.1f, 0.1f, 0.14f, 1};
const Rgba kWhite{1, 1, 1, 1};

// Painted back to front, since each fill covers the ones before it: headband tails, limbs, torso,
// head, band, belt, and the number last so nothing hides it.
Picture ninja(int i) {
  Picture p(96, 96);
  // Dividing by 20 spreads the 20 ninjas over one turn of the hue wheel; index 20 would wrap to
  // the red of index 0.
  Rgba band = hsv(float(i) / 20, 0.85f, 0.95f);
  Rgba body = (i % 2) ? Rgba{0.16f, 0.16f, 0.2f, 1} : Rgba{0.1f, 0.12f, 0.22f, 1};
  // Headband tails flow back, longer for higher indices.
  float tail = 14 + float(i % 5) * 2;
  // The tail length cycles every five indices from 14 to 22 pixels. Index 7 gives 14 + 2 * 2 = 18,
  // so this tip is at x = 22 and the lower one, 4 pixels shorter, at x = 26.
  p.fill(capsule({40, 26}, {40 - tail, 18}, 2.5f), band);
  p.fill(capsule({40, 28}, {40 - tail + 4, 36}, 2.5f), band);
  p.fill(capsule({44, 66}, {36, 86}, 5), body);  // legs
  p.fill(capsule({58, 66}, {68, 86}, 5), body);
  p.fill(capsule({44, 46}, {30, 60}, 4), body);  // arms
  p.fill(capsule({58, 46}, {76, 52}, 4), body);
  // Covers the inner ends of the arms and legs, so the limbs need no exact joint with the torso.
  p.fill(roundBox(38, 40, 64, 70, 6), body);
  p.fill(circle({52, 26}, 14), body);
  // Spans x 38 to 66, the full width of the head circle (52 ± 14).
  p.fill(box(38, 21, 66, 28), band);
  p.fill(roundBox(54, 29, 65, 33, 1.5f), Rgba{0.95f, 0.9f, 0.8f, 1});  // eye slit
  p.fill(box(38, 58, 64, 62), band);                                   // belt
  // Separates the upper ten indices from the lower ten by shape as well as hue. The star reaches
  // down to y = 56, just above the belt.
  if (i >= 10) p.fill(star({51, 50}, 6, 2.5f, 4), band);               // a crest on the chest
  p.mark(i, kWhite);
  return p;
}

// The point count runs through 3 to 8 and the inner radius grows by 2.5 after every six, so no two
// of the 22 share both. Index 21 has 6 points and an inner radius of 8 + 3 * 2.5 = 15.5.
Picture shuriken(int i) {
  Picture p(64, 64);
  int points = 3 + i % 6;
  float inner = 8 + float(i / 6) * 2.5f;
  Rgba steel = hsv(float(i) / 22, 0.45f, 0.9f);
  // The darker star is 3 pixels larger than the one painted over it, and what stays visible
  // becomes the rim. Both need the same point count and turn, or the rim would be uneven.
  p.fill(star({32, 32}, 29, inner, points, float(i) / 44), mix(steel, kInk, 0.35f));
  p.fill(star({32, 32}, 26, inner - 2, points, float(i) / 44), steel);
  p.fill(circle({32, 32}, 7), mix(steel, kWhite, 0.4f));
  // The hole has to follow the hub, which would otherwise fill it again.
  p.erase(circle({32, 32}, 3.5f));
  p.mark(i, kWhite);
  return p;
}

// A round power button with a glyph that changes with the index.
Picture powerButton(int i) {
  Picture p(64, 64);
  Rgba c = hsv(float(i) / 15, 0.7f, 0.9f);
  p.fill(roundBox(2, 2, 62, 62, 12), mix(c, kInk, 0.5f));
  // The highlight fades downwards: the weight of white is about 0.32 at the top edge (y = 5) and
  // 0.03 at the bottom (y = 59).
  p.fill(roundBox(5, 5, 59, 59, 10),
         [c](float, float y) { return mix(c, kWhite, 0.35f * (1 - y / 64)); });
  // The glyph repeats every three indices (bolt, ring, star), so neighbours differ in shape and
  // equal glyphs differ in hue.
  switch (i % 3) {
    case 0:
      p.fill(polygon({{36, 10}, {20, 34}, {31, 34}, {26, 54}, {44, 28}, {33, 28}}), kWhite);
      break;
    case 1:
      p.fill(ring({32, 32}, 9, 15), kWhite);
      break;
    default:
      p.fill(star({32, 32}, 17, 7, 5), kWhite);
      break;
  }
  p.mark(i, kWhite);
  return p;
}

// An offense shot: a glowing ball with a tail, flying right.
Picture energyShot(int i) {
  Picture p(64, 64);
  Rgba c = hsv(float(i) / 15, 0.8f, 1);
  // The radius is 11, 14 or 17. At 17 the halo of r + 3 ends at x = 44 + 20 = 64, exactly the
  // right edge, so a larger step would be cut off.
  float r = 11 + float(i % 3) * 3;
  // The tail widens from half the radius at x = 6 to the full radius at the ball's centre. It
  // comes before the ball, which hides its blunt end.
  p.fill(polygon({{6, 32 - r * 0.5f}, {44, 32 - r}, {44, 32 + r}, {6, 32 + r * 0.5f}}),
         [c](float x, float) {
           // Opacity rises along the tail from about 0.18 at x = 6 to 0.7 at x = 44, so it fades
           // out behind the shot.
           return Rgba{c.r, c.g, c.b, 0.1f + 0.6f * x / 44};
         });
  p.fill(circle({44, 32}, r + 3), Rgba{c.r, c.g, c.b, 0.4f});
  p.fill(circle({44, 32}, r), c);
  p.fill(circle({44, 32}, r * 0.5f), mix(c, kWhite, 0.7f));
  p.mark(i, kWhite);
  return p;
}

// A defense shot: a shield with as many sides as its index gives.
Picture barrierShot(int i) {
  Picture p(64, 64);
  // Starts half-way round the hue wheel and moves on by 1/18 per index; the nine shots end at
  // 0.94, short of wrapping.
  Rgba c = hsv(0.5f + float(i) / 18, 0.7f, 1);
  // Gives 3 to 7 sides and then starts again: index 5 is a triangle like index 0, told apart by
  // its hue and number.
  int sides = 3 + i % 5;
  std::vector<P> outer, inner;
  for (int k = 0; k < sides; ++k) {
    float a = 2 * kPi * float(k) / float(sides);
    // Sine for x and minus cosine for y put corner 0 straight up, at (32, 4), and go clockwise
    // because y points down.
    outer.push_back({32 + 28 * std::sin(a), 32 - 28 * std::cos(a)});
    inner.push_back({32 + 20 * std::sin(a), 32 - 20 * std::cos(a)});
  }
  p.fill(polygon(outer), Rgba{c.r, c.g, c.b, 0.9f});
  p.fill(polygon(inner), Rgba{c.r, c.g, c.b, 0.35f});
  p.fill(circle({32, 32}, 5), mix(c, kWhite, 0.6f));
  p.mark(i, kWhite);
  return p;
}

// Left and right parts mirror each other about x = 48, so paired x values add up to 96; move both
// when changing one.
Picture demon() {
  Picture p(96, 96);
  Rgba red{0.75f, 0.12f, 0.15f, 1};
  // The horns come first so that the head covers their bases.
  p.fill(polygon({{26, 30}, {18, 4}, {40, 24}}), Rgba{0.9f, 0.85f, 0.7f, 1});  // horns
  p.fill(polygon({{70, 30}, {78, 4}, {56, 24}}), Rgba{0.9f, 0.85f, 0.7f, 1});
  p.fill(ellipse({48, 54}, 34, 32), mix(red, kInk, 0.3f));
  p.fill(ellipse({48, 52}, 31, 29), red);
  p.fill(polygon({{30, 42}, {44, 46}, {30, 50}}), Rgba{1, 0.9f, 0.2f, 1});  // eyes
  p.fill(polygon({{66, 42}, {52, 46}, {66, 50}}), Rgba{1, 0.9f, 0.2f, 1});
  p.fill(roundBox(32, 62, 64, 72, 4), kInk);  // mouth and fangs
  p.fill(polygon({{36, 62}, {40, 62}, {38, 69}}), kWhite);
  p.fill(polygon({{56, 62}, {60, 62}, {58, 69}}), kWhite);
  return p;
}

// The tail trails to the right of the ball, the opposite of energyShot, so the shot reads as
// flying left.
Picture demonShot() {
  Picture p(64, 64);
  Rgba c{0.6f, 0.2f, 0.9f, 1};
  p.fill(polygon({{58, 24}, {30, 18}, {30, 46}, {58, 40}}), Rgba{c.r, c.g, c.b, 0.35f});
  p.fill(circle({28, 32}, 16), Rgba{c.r, c.g, c.b, 0.5f});
  p.fill(circle({28, 32}, 12), c);
  p.fill(circle({26, 30}, 5), Rgba{0.95f, 0.8f, 1, 1});
  return p;
}

// A kunai pointing left: blade, handle and ring.
Picture kunai(int i) {
  Picture p(64, 64);
  // Indexed directly by i with no range check, so i must be 0 to 3. Another kunai needs another
  // colour here as well as a higher loop bound in addSprites.
  const Rgba handles[4] = {{0.3f, 0.2f, 0.15f, 1},
                           {0.8f, 0.65f, 0.15f, 1},
                           {0.7f, 0.1f, 0.1f, 1},
                           {0.15f, 0.5f, 0.25f, 1}};
  Rgba blade = mix(Rgba{0.75f, 0.78f, 0.82f, 1}, handles[i], 0.15f);
  p.fill(polygon({{4, 32}, {26, 22}, {36, 32}, {26, 42}}), blade);
  // Repaints only the upper half of the blade lighter, which leaves a ridge along y = 32.
  p.fill(polygon({{4, 32}, {26, 22}, {36, 32}}), mix(blade, kWhite, 0.4f));
  // Starts 2 pixels inside the blade's end at x = 36, and the ring likewise overlaps the handle,
  // so no gap shows between the parts.
  p.fill(roundBox(34, 28, 52, 36, 2), handles[i]);
  p.fill(ring({56, 32}, 3, 6.5f), handles[i]);
  p.mark(i, kWhite);
  return p;
}

// The size is the radius of the coin in a fixed 64-pixel picture: 24 for the pickup, 28 for the
// icon in ui. Beyond 32 the rim would be cut off, and the face needs more than 3.
Picture coin(float size) {
  Picture p(64, 64);
  Rgba gold{1, 0.8f, 0.15f, 1};
  p.fill(circle({32, 32}, size), mix(gold, kInk, 0.3f));
  p.fill(circle({32, 32}, size - 3), gold);
  p.fill(ring({32, 32}, size * 0.5f, size * 0.5f + 3), mix(gold, kInk, 0.2f));
  p.fill(ellipse({26, 24}, size * 0.2f, size * 0.12f), Rgba{1, 1, 0.85f, 0.9f});
  return p;
}

Picture ammo() {
  Picture p(64, 64);
  p.fill(roundBox(8, 14, 56, 56, 6), Rgba{0.35f, 0.25f, 0.15f, 1});
  p.fill(roundBox(11, 17, 53, 53, 4), Rgba{0.55f, 0.4f, 0.22f, 1});
  p.fill(star({32, 35}, 14, 5, 4), Rgba{0.8f, 0.85f, 0.9f, 1});
  // The lid ends at y = 14, where the crate begins.
  p.fill(box(8, 8, 56, 14), Rgba{0.25f, 0.5f, 0.9f, 1});
  return p;
}

// Effects: bursts of one colour, with a varied shape each.
Picture effect(int kind) {
  // The case numbers are positions in the effects list of addSprites.
  Picture p(64, 64);
  switch (kind) {
    case 0:  // sparks
      for (int k = 0; k < 8; ++k) {
        float a = 2 * kPi * float(k) / 8;
        // Eight rays, 45 degrees apart, from 8 to 28 pixels off the centre; the first goes
        // straight up from (32, 24) to (32, 4).
        p.fill(capsule({32 + 8 * std::sin(a), 32 - 8 * std::cos(a)},
                       {32 + 28 * std::sin(a), 32 - 28 * std::cos(a)}, 2),
               Rgba{1, 0.9f, 0.3f, 1});
      }
      break;
    case 1:  // explosion
      p.fill(star({32, 32}, 30, 18, 10), Rgba{1, 0.45f, 0.1f, 0.9f});
      p.fill(circle({32, 32}, 16), Rgba{1, 0.8f, 0.2f, 1});
      p.fill(circle({32, 32}, 8), Rgba{1, 1, 0.8f, 1});
      break;
    case 2:  // death
      // The puffs are translucent, so the places where they overlap come out denser than their
      // edges.
      for (P c : {P{22, 36}, P{40, 38}, P{32, 24}, P{30, 44}})
        p.fill(circle(c, 13), Rgba{0.5f, 0.15f, 0.6f, 0.55f});
      break;
    case 3:  // coin sparkle
      p.fill(star({32, 32}, 28, 5, 4), Rgba{1, 0.85f, 0.2f, 1});
      p.fill(star({46, 18}, 10, 2, 4), Rgba{1, 0.95f, 0.6f, 1});
      break;
    case 4:  // ammo sparkle
      // An eighth of a turn puts the four points on the diagonals, while the coin sparkle has them
      // upright.
      p.fill(star({32, 32}, 28, 5, 4, 0.125f), Rgba{0.3f, 0.6f, 1, 1});
      p.fill(star({18, 46}, 10, 2, 4), Rgba{0.7f, 0.85f, 1, 1});
      break;
    default:  // smoke
      for (P c : {P{24, 38}, P{40, 36}, P{32, 26}})
        p.fill(circle(c, 14), Rgba{0.6f, 0.6f, 0.6f, 0.5f});
      break;
  }
  return p;
}

// The case numbers follow the scenery list in addSprites. Each layer picks its own picture size,
// and whatever it leaves unpainted stays transparent.
Picture background(int kind) {
  switch (kind) {
    case 0: {  // sky
      Picture p(256, 144);
      p.fill(box(0, 0, 256, 144), [](float, float y) {
        return mix(Rgba{0.25f, 0.35f, 0.7f, 1}, Rgba{0.95f, 0.7f, 0.55f, 1}, y / 144);
      });
      p.fill(circle({190, 50}, 18), Rgba{1, 0.95f, 0.8f, 0.9f});
      return p;
    }
    case 1: {  // mountains, open above
      Picture p(256, 128);
      // Both side edges stand at y = 80, so copies placed side by side join without a step.
      p.fill(polygon({{0, 128},
                      {0, 80},
                      {40, 40},
                      {80, 85},
                      {130, 30},
                      {180, 90},
                      {220, 55},
                      {256, 80},
                      {256, 128}}),
             Rgba{0.3f, 0.3f, 0.45f, 1});
      // The snow cap shares the peak at (130, 30), and its lower corners lie close to the two
      // slopes at y = 44.
      p.fill(polygon({{130, 30}, {118, 44}, {142, 44}}), Rgba{0.9f, 0.9f, 0.95f, 1});
      return p;
    }
    case 2: {  // trees
      Picture p(256, 128);
      for (int k = 0; k < 6; ++k) {
        // The multiplication scatters the tree tops without a random source: 30, 37, 44, 51, 58,
        // 35. The spacing of 44 equals the width of a crown, so neighbouring crowns just touch.
        float x = 20 + float(k) * 44, top = 30 + float((k * 37) % 30);
        p.fill(box(x - 3, 100, x + 3, 128), Rgba{0.3f, 0.2f, 0.1f, 1});
        p.fill(polygon({{x, top}, {x - 22, 110}, {x + 22, 110}}), Rgba{0.1f, 0.35f, 0.2f, 1});
      }
      return p;
    }
    case 3: {  // ground
      Picture p(256, 64);
      p.fill(box(0, 0, 256, 64), Rgba{0.4f, 0.28f, 0.16f, 1});
      p.fill(box(0, 0, 256, 10), Rgba{0.25f, 0.6f, 0.25f, 1});
      // The stones sit at y 24 to 53 in a scattered but fixed order, clear of the grass, and none
      // crosses a side edge.
      for (int k = 0; k < 16; ++k)
        p.fill(circle({float(k) * 16 + 8, float(24 + (k * 13) % 30)}, 3),
               Rgba{0.3f, 0.2f, 0.12f, 1});
      return p;
    }
    default: {  // slide: a stone strip
      Picture p(256, 64);
      p.fill(box(0, 0, 256, 64), Rgba{0.45f, 0.45f, 0.5f, 1});
      // A joint opens each 32-pixel block and none closes the last, so repeated strips keep an
      // even spacing.
      for (int k = 0; k < 8; ++k) p.fill(box(float(k) * 32, 0, float(k) * 32 + 2, 64), kInk);
      p.fill(box(0, 30, 256, 33), kInk);
      return p;
    }
  }
}

Picture ui(int kind) {
  switch (kind) {
    case 0:    // button_Light
    case 1: {  // button_Dark
      Picture p(128, 64);
      Rgba face = kind == 0 ? Rgba{0.92f, 0.9f, 0.85f, 1} : Rgba{0.22f, 0.22f, 0.28f, 1};
      p.fill(roundBox(1, 1, 127, 63, 14), mix(face, kInk, 0.5f));
      p.fill(roundBox(4, 4, 124, 60, 11), face);
      p.fill(roundBox(8, 6, 120, 24, 8), mix(face, kWhite, 0.3f));
      return p;
    }
    case 2: {  // lock
      Picture p(64, 64);
      p.fill(ring({32, 26}, 9, 15), Rgba{0.7f, 0.7f, 0.75f, 1});
      // Cuts the shackle before the body is painted; done afterwards, it would also take the top
      // row off the body.
      p.erase(box(10, 26, 54, 29));
      p.fill(roundBox(12, 28, 52, 58, 5), Rgba{0.85f, 0.65f, 0.15f, 1});
      p.fill(circle({32, 40}, 4), kInk);
      p.fill(box(30, 40, 34, 50), kInk);
      return p;
    }
    case 3:  // coin_icon
      return coin(28);
    case 4: {  // ruby_icon
      Picture p(64, 64);
      Rgba red{0.85f, 0.1f, 0.25f, 1};
      p.fill(polygon({{14, 22}, {24, 10}, {40, 10}, {50, 22}, {32, 56}}), red);
      p.fill(polygon({{14, 22}, {24, 10}, {40, 10}, {50, 22}}), mix(red, kWhite, 0.35f));
      p.fill(polygon({{24, 22}, {40, 22}, {32, 48}}), mix(red, kWhite, 0.15f));
      return p;
    }
    case 5: {  // panel
      Picture p(128, 128);
      p.fill(roundBox(0, 0, 128, 128, 16), Rgba{0.9f, 0.85f, 0.7f, 1});
      p.fill(roundBox(5, 5, 123, 123, 12), Rgba{0.12f, 0.12f, 0.18f, 0.92f});
      return p;
    }
    case 6:    // bar_bg
    case 7: {  // bar_fill (white, so the widget's colour shows)
      Picture p(64, 64);
      // Background and fill share one outline, so the fill lies exactly over the background.
      if (kind == 6) {
        p.fill(roundBox(0, 16, 64, 48, 10), Rgba{0.05f, 0.05f, 0.08f, 0.9f});
      } else {
        p.fill(roundBox(0, 16, 64, 48, 10), kWhite);
        p.fill(roundBox(4, 20, 60, 30, 4), Rgba{1, 1, 1, 0.6f});
      }
      return p;
    }
    case 8: {  // pause
      Picture p(64, 64);
      p.fill(circle({32, 32}, 30), Rgba{0, 0, 0, 0.5f});
      p.fill(roundBox(20, 16, 28, 48, 2), kWhite);
      p.fill(roundBox(36, 16, 44, 48, 2), kWhite);
      return p;
    }
    default: {  // white
      Picture p(64, 64);
      p.fill(box(0, 0, 64, 64), kWhite);
      return p;
    }
  }
}

Picture boundary() {
  Picture p(64, 64);
  p.fill(box(0, 0, 64, 64), kInk);
  // The stripes lean right by the full height, so they start left of the picture: the one at x =
  // -48 crosses the top edge at 16 to 28. A step of 24 with stripes 12 wide leaves equal dark
  // gaps.
  for (int k = -2; k < 4; ++k) {
    float x = float(k) * 24;
    p.fill(polygon({{x, 64}, {x + 12, 64}, {x + 76, 0}, {x + 64, 0}}), Rgba{0.9f, 0.15f, 0.1f, 1});
  }
  return p;
}

}  // namespace

// The loop bounds match the hue divisors in the drawing functions (20, 22, 15); raising one alone
// would make hues repeat.
void addSprites(std::vector<Sprite>& out) {
  auto add = [&](std::string path, Picture p) { out.push_back({std::move(path), std::move(p)}); };
  for (int i = 0; i < 20; ++i) add("Sprites/Player/ninja" + std::to_string(i) + "_lg", ninja(i));
  for (int i = 0; i < 22; ++i)
    add("Sprites/Shuriken/shuriken" + std::to_string(i) + "_lg", shuriken(i));
  for (int i = 0; i < 15; ++i)
    add("Sprites/PowerBtns/btn" + std::to_string(i) + "_lg", powerButton(i));
  for (int i = 0; i < 15; ++i) add("Sprites/Abilities/eShot" + std::to_string(i), energyShot(i));
  for (int i = 0; i < 9; ++i) add("Sprites/Abilities/bShot" + std::to_string(i), barrierShot(i));
  add("Sprites/Enemies/demon", demon());
  add("Sprites/Enemies/demonShot", demonShot());
  for (int i = 0; i < 4; ++i) add("Sprites/Hazards/kunai" + std::to_string(i), kunai(i));
  add("Sprites/Pickups/coin", coin(24));
  add("Sprites/Pickups/ammo", ammo());
  // The order must match the case numbers in effect, as the next two lists must match background
  // and ui. A swapped name would store a picture under the wrong path.
  const char* effects[] = {"sparks", "explosion", "death", "coin", "ammo", "smoke"};
  for (int k = 0; k < 6; ++k) add(std::string("Sprites/Effects/") + effects[k], effect(k));
  const char* scenery[] = {"sky", "mountains", "trees", "ground", "slide"};
  for (int k = 0; k < 5; ++k) add(std::string("Sprites/Background/") + scenery[k], background(k));
  const char* widgets[] = {"button_Light", "button_Dark", "lock",     "coin_icon", "ruby_icon",
                           "panel",        "bar_bg",      "bar_fill", "pause",     "white"};
  for (int k = 0; k < 10; ++k) add(std::string("Sprites/UI/") + widgets[k], ui(k));
  add("Sprites/Boundary/boundary", boundary());
}

}  // namespace assetgen
