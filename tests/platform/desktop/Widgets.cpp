/*
 * Registers ClickCounter with its Click operation and builds buttons that count their own clicks
 * by calling that operation by name.
 */
#include "Widgets.h"

#include "platform/Registry.h"

namespace test {

namespace {
const kh::Registration<ClickCounter> kClickCounter("ClickCounter", [](auto& c) {
  c.op("Click", &ClickCounter::Click);
});
}

kh::Button* makeButton(kh::Engine& e, kh::Object* parent, const char* name, kh::Vec2 at,
                       kh::Vec2 size) {
  kh::Object* o = makeBox(e, parent, name, at, size);
  o->addComponent<kh::Image>();
  o->addComponent<ClickCounter>();
  auto* b = o->addComponent<kh::Button>();
  // Both strings repeat the names registered above, so a rename must change them too.
  b->onClick.push_back(kh::OperationCall{kh::Ref<kh::Object>(o), "ClickCounter", "Click"});
  return b;
}

}  // namespace test
