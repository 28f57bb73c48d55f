#pragma once

#include <vector>

#include "platform/Components.h"

// The settings panel's accessibility page: hazard outlines, the colour palette, reduced motion,
// the text size, the sound cues, the game speed, larger weapon buttons and the language. Each
// row's button shows its value and steps to the next one; the change is kept in settings.json
// and drawn at once (the run's options take effect at the next run). It covers the settings
// page while open; Back returns to it.
class AccessibilityPage : public kh::Behaviour {
 public:
  static constexpr int kRows = 8;

  kh::Ref<kh::Object> page;
  kh::Ref<kh::Object> settingsPage;
  std::vector<kh::Ref<kh::Text>> values;  // one per row, in the page's order

  void start() override;

  void Open();
  void Close();
  void Outlines();
  void Palette();
  void Motion();
  void TextSize();
  void Cues();
  void Speed();
  void LargeButtons();
  void Language();

 private:
  void changed();
  void show();
};
