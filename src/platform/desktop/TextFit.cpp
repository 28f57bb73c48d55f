/*
 * Chooses the size, face and line breaks with which a string is put into its rectangle, and
 * remembers the result. A fit tries sizes from the asked one down to the text's own, measuring
 * with SDL_ttf fonts that are opened on first use and kept by size and face. fitLayout fits each
 * text of a layout alone, then again those that came out larger than the smallest of their group.
 * fitted only reads the table that fitLayout fills, so the layout has to be fitted first.
 */
#include "platform/desktop/TextFit.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "platform/Presentation.h"
#include "platform/Strings.h"
#include "platform/desktop/Caches.h"
#include "platform/desktop/Layout.h"

namespace kh::desktop {

namespace {

// The result has at least one line, which measure relies on when it counts the gaps between lines.
// An empty line in the middle is kept, but a final newline adds none: "a\n" is one line.
std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  if (lines.empty()) lines.emplace_back();
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (size_t i = 0; i < lines.size(); ++i) out += (i ? "\n" : "") + lines[i];
  return out;
}

}  // namespace

std::vector<uint32_t> codePoints(const std::string& utf8) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < utf8.size();) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    // The lead byte gives the sequence's length, with 0 for a byte that cannot start one. C3 A9
    // has length 2 and yields 3 << 6 | 0x29 = 0xE9. After a malformed sequence only one byte is
    // skipped, so the next character is still found.
    const int n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    uint32_t cp = n == 1 ? c : n == 2 ? c & 0x1f : n == 3 ? c & 0x0f : c & 0x07;
    bool ok = n > 0 && i + size_t(n) <= utf8.size();
    for (int k = 1; ok && k < n; ++k) {
      const auto next = static_cast<unsigned char>(utf8[i + size_t(k)]);
      ok = (next >> 6) == 2;
      cp = cp << 6 | (next & 0x3f);
    }
    out.push_back(ok ? cp : 0xfffd);
    i += ok ? size_t(n) : 1;
  }
  return out;
}

bool TextFitter::hasGlyphs(TTF_Font* font, const std::string& text) {
  if (!font) return false;
  for (uint32_t cp : codePoints(text))
    if (cp != '\n' && !TTF_GlyphIsProvided32(font, cp)) return false;
  return true;
}

TextFitter::TextFitter() : bodyFile_(findFontFile()), displayFile_(findDisplayFontFile()) {}

TextFitter::~TextFitter() {
  if (!TTF_WasInit()) return;  // closed with the library already
  for (auto& [key, f] : fonts_) TTF_CloseFont(f);
}

TTF_Font* TextFitter::font(int size, TextFont face) {
  // A font that could not be opened is stored as null and not tried again.
  auto [it, fresh] = fonts_.try_emplace({size, int(face)}, nullptr);
  if (fresh && TTF_WasInit()) {
    const std::filesystem::path& file =
        face == TextFont::Display && !displayFile_.empty() ? displayFile_ : bodyFile_;
    if (!file.empty()) it->second = TTF_OpenFont(file.string().c_str(), size);
  }
  return it->second;
}

bool TextFitter::measure(const std::vector<std::string>& lines, int size, TextFont face, int& w,
                         int& h) {
  TTF_Font* f = font(size, face);
  if (!f) return false;
  w = 0;
  for (const std::string& line : lines) {
    int lw = 0, lh = 0;
    if (!line.empty() && TTF_SizeUTF8(f, line.c_str(), &lw, &lh) == 0) w = std::max(w, lw);
  }
  // The first line takes the font's height and each further one a line skip: height 20 and skip 24
  // make 68 for three lines.
  h = TTF_FontHeight(f) + int(lines.size() - 1) * TTF_FontLineSkip(f);
  return true;
}

bool TextFitter::wrap(const std::vector<std::string>& lines, int size, TextFont face, float width,
                      std::vector<std::string>& out) {
  TTF_Font* f = font(size, face);
  if (!f) return false;
  auto wide = [&](const std::string& s) {
    int w = 0, h = 0;
    return !s.empty() && TTF_SizeUTF8(f, s.c_str(), &w, &h) == 0 && float(w) > width;
  };
  out.clear();
  for (const std::string& line : lines) {
    // A line that fits is kept untouched, while a broken one is rebuilt from its words with single
    // spaces between them.
    if (!wide(line)) {
      out.push_back(line);
      continue;
    }
    std::string current;
    std::istringstream words(line);
    for (std::string word; words >> word;) {
      // Words are added until the next would run over: where "one two" fits but "one two three"
      // does not, "three" starts a new line.
      std::string tried = current.empty() ? word : current + " " + word;
      if (!wide(tried)) {
        current = std::move(tried);
        continue;
      }
      if (current.empty() || wide(word)) return false;  // a word alone is too wide
      out.push_back(std::move(current));
      current = word;
    }
    out.push_back(std::move(current));
  }
  return true;
}

const FittedText& TextFitter::fit(const Text& text, float boxWidth, float boxHeight) {
  return fit(strings::lookup(text.text), text.fontSize, text.font, presentation::textScale(),
             boxWidth, boxHeight);
}

const FittedText& TextFitter::fit(const std::string& shown, int size, TextFont face, float scale,
                                  float boxWidth, float boxHeight, bool onButton) {
  // The key holds the string already looked up, so a change of language finds other entries. It is
  // built before the face may fall back, so the result is found again under the face asked for.
  // Scale is rounded to a percent and the box to whole units.
  Key key{shown,
          size,
          int(face),
          int(std::lround(scale * 100)),
          int(std::lround(boxWidth)),
          int(std::lround(boxHeight)),
          onButton};
  if (auto it = fitted_.find(key); it != fitted_.end()) return it->second;
  if (fitted_.size() > 4096) fitted_.clear();  // texts that keep changing (counters)
  // Titles and numbers in the display face, unless it lacks one of the text's glyphs.
  if (face == TextFont::Display && !hasGlyphs(font(std::max(1, size), face), shown))
    face = TextFont::Body;
  const std::vector<std::string> own = splitLines(shown);
  // At its own size a text may fill its rectangle; larger, it keeps a margin on each side.
  // A button's label stays on its face (its shadow below takes the rest of its height).
  const float faceHeight = onButton ? boxHeight * kButtonFace : boxHeight;
  const float ownWidth = boxWidth + kWidthSlack, maxHeight = heightLimit(faceHeight);
  // The margin is taken from the height: a box of 200 by 40 keeps 4 on each side, leaving 192.
  const float largerWidth = std::max(1.0f, boxWidth - 2 * kMargin * boxHeight);
  // For a button 50 high the face is 42: at its own size a label may take 42 * 1.1 + 2 = 48.2,
  // larger only 42.
  const float largerHeight = onButton ? std::min(maxHeight, faceHeight) : maxHeight;
  FittedText result{shown, std::max(1, size), 0, 0, false, face};
  const int asked = std::max(result.size, int(std::lround(float(size) * std::max(scale, 1.0f))));
  std::vector<int> sizes;
  // Steps are about 4 % for large sizes and 1 for small ones: 60, 58, 56 and so on. The text's own
  // size is added after the loop, so no step can miss it.
  for (int s = asked; s > result.size; s -= std::max(1, s / 25)) sizes.push_back(s);
  sizes.push_back(result.size);
  std::vector<std::string> lines;
  for (int s : sizes) {
    const float maxWidth = s > result.size ? largerWidth : ownWidth;
    const float maxH = s > result.size ? largerHeight : maxHeight;
    int w = 0, h = 0;
    // Without a font nothing can be measured, and the result stays at its own size, not fitting,
    // with no width or height.
    if (!measure(own, s, face, w, h)) break;
    // Its own lines first; wrapped ones only at its own size, where the rectangle holds them
    // (drawn larger, a line broken in two would leave a word or two on a line of their own).
    if (float(w) <= maxWidth && float(h) <= maxH) {
      result = {shown, s, w, h, true, face};
      break;
    }
    // Only the height is checked here, since wrap has already kept each line within the width.
    if (s == result.size && wrap(own, s, face, maxWidth, lines) && lines.size() > own.size() &&
        measure(lines, s, face, w, h) && float(h) <= maxHeight) {
      result = {joined(lines), s, w, h, true, face};
      break;
    }
  }
  if (!result.fits) {  // drawn as written, running over its rectangle
    int w = 0, h = 0;
    measure(own, result.size, face, w, h);
    result.width = w;
    result.height = h;
  }
  return fitted_.emplace(std::move(key), std::move(result)).first->second;
}

namespace {

// What a text stands beside: its parent's other texts, or (for a label filling its button)
// the labels of the parent's other buttons.
bool fillsParent(const Object& text) {
  const RectTransform* r = text.getComponent<RectTransform>();
  return !r || (r->anchorMin == Vec2{0, 0} && r->anchorMax == Vec2{1, 1});
}

// For a row of buttons with a filling label each, the group is the row, not the single button.
const Object* groupOf(const Object& text) {
  const Object* parent = text.parent();
  return fillsParent(text) && parent ? parent->parent() : parent;
}

// Whether a text is the label filling a button.
bool labelOfButton(const Object& text) {
  return fillsParent(text) && text.parent() && text.parent()->getComponent<Button>();
}

}  // namespace

void TextFitter::fitLayout(const WidgetLayout& layout) {
  laidOut_.clear();
  using Group = std::tuple<const Object*, int, int, int, int>;
  std::map<Group, int> smallest;
  struct Entry {
    const Object* object;
    const Text* text;
    float w, h;
    Group group;
    const FittedText* fit;
    bool label;
  };
  std::vector<Entry> entries;
  for (const Widget& w : layout.widgets()) {
    const Text* t = w.object->getComponent<Text>();
    if (!t || t->text.empty()) continue;
    const float bw = w.boxWidth(), bh = w.boxHeight();
    Group g{groupOf(*w.object), t->fontSize, int(t->font), int(std::lround(bw)),
            int(std::lround(bh))};
    const bool label = labelOfButton(*w.object);
    const FittedText& f = fit(strings::lookup(t->text), t->fontSize, t->font,
                              presentation::textScale(), bw, bh, label);
    entries.push_back({w.object, t, bw, bh, g, &f, label});
    // A text that overflows counts with its own size, which brings its whole group down to that
    // size.
    auto [it, fresh] = smallest.try_emplace(g, f.size);
    if (!fresh) it->second = std::min(it->second, f.size);
  }
  for (Entry& e : entries) {
    const int size = smallest[e.group];
    // The smallest size is passed on as a scale: with font size 20 and smallest 26 it is 1.3,
    // which fit turns back into 26 as the size to start from.
    if (size < e.fit->size)
      e.fit = &fit(strings::lookup(e.text->text), e.text->fontSize, e.text->font,
                   float(size) / float(std::max(1, e.text->fontSize)), e.w, e.h, e.label);
    laidOut_[e.object] = e.fit;
  }
}

const FittedText* TextFitter::fitted(const Object* text) const {
  auto it = laidOut_.find(text);
  return it == laidOut_.end() ? nullptr : it->second;
}

}  // namespace kh::desktop
