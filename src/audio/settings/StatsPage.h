#pragma once

#include <vector>

#include "platform/Components.h"

// The settings panel's statistics page: runs played, total distance, coins and rubies
// earned, demons defeated, shots fired, best level, time played and daily runs, from
// stats.json. It covers the settings page while open; Back returns to it.
class StatsPage : public kh::Behaviour {
 public:
  static constexpr int kRows = 9;

  kh::Ref<kh::Object> page;
  kh::Ref<kh::Object> settingsPage;
  std::vector<kh::Ref<kh::Text>> values;  // one per row, in the page's order

  void start() override;

  void Open();
  void Close();

 private:
  void show();
};
