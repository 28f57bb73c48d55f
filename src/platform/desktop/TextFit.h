#pragma once

// How a widget text is drawn in its rectangle: the string the player sees (looked up in the
// string table), at the presentation's text size as far as the rectangle allows, on more lines
// where the rectangle is tall enough.
//
// A text keeps its own lines and size when they fit (so at 100 % an English text is drawn as it
// always was). Otherwise the largest size from the asked one down to the text's own size is
// taken at which its lines, each wrapped at spaces to the rectangle's width where needed, fit
// the rectangle (keeping a small margin at its sides when larger than its own size, and on a
// button within the button's face); a text that fits at none is drawn at its own size on its
// own lines and counts as overflowing.

#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/Components.h"

namespace kh::desktop {

struct FittedText {
  std::string text;  // what is drawn, lines separated by '\n'
  int size = 0;      // font size in canvas units
  int width = 0;     // its widest line and its height, in canvas units
  int height = 0;
  bool fits = true;                // inside its rectangle
  TextFont face = TextFont::Body;  // the text's face, or the body face where it lacks a glyph
};

// The code points of UTF-8 text (a malformed byte counts as U+FFFD).
std::vector<uint32_t> codePoints(const std::string& utf8);

class WidgetLayout;

class TextFitter {
 public:
  TextFitter();
  ~TextFitter();
  TextFitter(const TextFitter&) = delete;
  TextFitter& operator=(const TextFitter&) = delete;

  // A text in a rectangle of this size (canvas units) at the current language and text scale.
  const FittedText& fit(const Text& text, float boxWidth, float boxHeight);
  // The same for a string already looked up, at a given scale; onButton for a button's label.
  const FittedText& fit(const std::string& shown, int size, TextFont face, float scale,
                        float boxWidth, float boxHeight, bool onButton = false);
  // Fits every text of a layout. Texts that stand alike (the texts of one parent, or the
  // labels of sibling buttons, of one size in rectangles of one size: a column of labels, a row
  // of buttons) are drawn at one size, the smallest one among them.
  void fitLayout(const WidgetLayout& layout);
  // A text's fit in the last layout fitted, or null when it was not in it.
  const FittedText* fitted(const Object* text) const;
  // The height a text of these lines may take in a rectangle this high.
  static float heightLimit(float boxHeight) { return boxHeight * 1.1f + 2; }
  // The slack a line may run past its rectangle's sides (anti-aliased edges).
  static constexpr float kWidthSlack = 4;
  // The margin a text drawn larger than its own size keeps on each side, in box heights.
  static constexpr float kMargin = 0.1f;
  // The part of a button's height its face takes (the rest is its shadow): a label drawn
  // larger than its own size stays within it.
  static constexpr float kButtonFace = 0.84f;
  // The font a face is measured with at a size (null without one); the texts are drawn with the
  // same files.
  TTF_Font* font(int size, TextFont face);
  // Whether a font has a glyph for every character of a text.
  static bool hasGlyphs(TTF_Font* font, const std::string& text);

 private:
  // The widest line's width and the height of lines at a size; false without a font.
  bool measure(const std::vector<std::string>& lines, int size, TextFont face, int& w, int& h);
  // The lines wrapped at spaces to a width; false when a word alone is wider.
  bool wrap(const std::vector<std::string>& lines, int size, TextFont face, float width,
            std::vector<std::string>& out);

  std::filesystem::path bodyFile_, displayFile_;
  std::map<std::pair<int, int>, TTF_Font*> fonts_;
  using Key = std::tuple<std::string, int, int, int, int, int, bool>;
  std::map<Key, FittedText> fitted_;
  std::map<const Object*, const FittedText*> laidOut_;
};

}  // namespace kh::desktop
