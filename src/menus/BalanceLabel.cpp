/*
 * Shows the chosen balance with grouped thousands, checking it at each update but writing the text
 * only when it has changed.
 */
#include "menus/BalanceLabel.h"

#include "menus/CatalogueState.h"
#include "platform/Services.h"

void BalanceLabel::update() {
  if (kh::Text* t = text.get()) {
    std::string shown = kh::formatN0(balance(rubies));
    if (t->text != shown) t->text = std::move(shown);
  }
}

namespace {
const kh::Registration<BalanceLabel> kBalanceLabel("BalanceLabel", [](auto& c) {
  c.field("text", &BalanceLabel::text).field("rubies", &BalanceLabel::rubies);
});
}  // namespace
