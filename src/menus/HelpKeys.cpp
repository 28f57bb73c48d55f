/*
 * Fills the help texts with the keys and pad buttons now bound to their actions. The texts' first
 * contents are kept as patterns, so they can be filled again whenever the bindings change.
 */
#include "menus/HelpKeys.h"

#include "audio/settings/Settings.h"

namespace {

void replaceAll(std::string& s, std::string_view what, const std::string& with) {
  // The search resumes after the inserted text, so a replacement that itself contains the token
  // cannot loop forever.
  for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + with.size()))
    s.replace(at, what.size(), with);
}

bool sameBindings(const std::vector<kh::ActionBinding>& a,
                  const std::vector<kh::ActionBinding>& b) {
  if (a.size() != b.size()) return false;
  // Order counts too: the same bindings in another order are treated as a change and only cause a
  // refill.
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i].action != b[i].action || a[i].keys != b[i].keys || a[i].pad != b[i].pad) return false;
  return true;
}

}  // namespace

std::string HelpKeys::fill(std::string_view pattern, const std::vector<kh::ActionBinding>& bindings,
                           std::string_view action) {
  std::string out(pattern);
  const kh::ActionBinding* b = kh::findBinding(bindings, action);
  replaceAll(out, "{keys}", kh::displayKeys(bindings, action));
  replaceAll(out, "{pad}", kh::displayPad(b ? b->pad : ""));
  return out;
}

void HelpKeys::start() {
  patterns_.clear();
  // An unset text still adds an empty pattern, which keeps patterns_ in step with texts. This must
  // run before show, which overwrites the tokens.
  for (const kh::Ref<kh::Text>& t : texts) patterns_.push_back(t ? t->text : std::string());
  show(settings::current().bindings);
}

void HelpKeys::update() {
  const auto& bindings = settings::current().bindings;
  if (!sameBindings(bindings, shown_)) show(bindings);
}

void HelpKeys::show(const std::vector<kh::ActionBinding>& bindings) {
  shown_ = bindings;
  // Stops at the shortest of the three lists, so a text without an action keeps its contents.
  for (size_t i = 0; i < texts.size() && i < patterns_.size() && i < actions.size(); ++i)
    if (kh::Text* t = texts[i].get()) t->text = fill(patterns_[i], bindings, actions[i]);
}

namespace {
const kh::Registration<HelpKeys> kHelpKeys("HelpKeys", [](auto& c) {
  c.field("texts", &HelpKeys::texts).field("actions", &HelpKeys::actions);
});
}  // namespace
