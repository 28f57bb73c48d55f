#pragma once

#include <string>

#include "platform/Components.h"

// Shows a currency icon beside a button's label while the label is a price ("500", "1,250"),
// so no price stands without its currency.
class PriceTag : public kh::Behaviour {
 public:
  kh::Ref<kh::Text> label;
  kh::Ref<kh::Object> icon;

  void update() override;
  static bool isPrice(const std::string& text);
};
