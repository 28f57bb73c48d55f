/*
 * Shows or hides an icon on each update, depending on whether a label's text reads as a number.
 */
#include "menus/PriceTag.h"

#include <algorithm>
#include <cctype>

// A leading digit is required, so ",500" fails while "1,250" passes. The casts keep isdigit
// defined for negative char values.
bool PriceTag::isPrice(const std::string& text) {
  return !text.empty() && std::isdigit(static_cast<unsigned char>(text.front())) &&
         std::all_of(text.begin(), text.end(), [](char c) {
           return std::isdigit(static_cast<unsigned char>(c)) || c == ',' || c == '.';
         });
}

void PriceTag::update() {
  const kh::Text* t = label.get();
  if (kh::Object* i = icon.get(); i && t) i->setActive(isPrice(t->text));
}

namespace {
const kh::Registration<PriceTag> kPriceTag("PriceTag", [](auto& c) {
  c.field("label", &PriceTag::label).field("icon", &PriceTag::icon);
});
}  // namespace
