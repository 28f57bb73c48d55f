#pragma once

#include <vector>

#include "platform/Components.h"

// Shows where a carousel of pages stands ("2 / 3"): the first shown page among pages, counted
// from 1, every frame, whatever turned the pages.
class PageCount : public kh::Behaviour {
 public:
  std::vector<kh::Ref<kh::Object>> pages;
  kh::Ref<kh::Text> label;

  void start() override { update(); }
  void update() override;
};
