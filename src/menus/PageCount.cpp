/*
 * Writes the position of the first active page into a label on each update.
 */
#include "menus/PageCount.h"

#include <string>

#include "platform/Registry.h"

void PageCount::update() {
  kh::Text* t = label.get();
  if (!t) return;
  // Stays empty when no page is active, which clears the label. With the second of three active it
  // becomes "2 / 3".
  std::string shown;
  for (size_t i = 0; i < pages.size(); ++i)
    if (const kh::Object* p = pages[i].get(); p && p->activeSelf()) {
      shown = std::to_string(i + 1) + " / " + std::to_string(pages.size());
      break;
    }
  t->text = shown;
}

namespace {
const kh::Registration<PageCount> kPageCount("PageCount", [](auto& c) {
  c.field("pages", &PageCount::pages).field("label", &PageCount::label);
});
}  // namespace
