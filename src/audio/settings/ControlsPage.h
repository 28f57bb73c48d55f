#pragma once

#include <string>
#include <vector>

#include "platform/Components.h"
#include "platform/Input.h"

// Moves a key to an action: the key leaves every other action and becomes the action's only
// key. Escape is not bound this way (it always pauses and cancels a rebinding).
void rebindKey(std::vector<kh::ActionBinding>& bindings, const std::string& action,
               const std::string& key);
// Moves a gamepad button to an action: an action that had it loses it.
void rebindPad(std::vector<kh::ActionBinding>& bindings, const std::string& action,
               const std::string& pad);

// The settings panel's controls page: each action ("Jump", "Pause", "Shuriken", "Offense",
// "Defense") shows its keys and its gamepad button. Selecting one waits for the next key or
// gamepad button, which is bound to the action (moved from another action that had it); Esc
// cancels. The bindings are kept in settings.json and take effect at once.
class ControlsPage : public kh::Behaviour {
 public:
  static inline kh::Ref<ControlsPage> instance;
  static constexpr const char* kActions[] = {"Jump", "Pause", "Shuriken", "Offense", "Defense"};
  static constexpr int kRows = 5;

  kh::Ref<kh::Object> page;
  kh::Ref<kh::Object> settingsPage;
  std::vector<kh::Ref<kh::Text>> keyTexts;  // one per action, in kActions order
  std::vector<kh::Ref<kh::Text>> padTexts;
  kh::Ref<kh::Text> hint;

  void awake() override { kh::registerOrStay(instance, this); }
  void start() override;
  void update() override;

  void Open();
  void Close();
  void Defaults();
  // Starts waiting for a new key (pad false) or gamepad button of a row.
  void select(int row, bool pad);
  template <int Row>
  void SelectKey() {
    select(Row, false);
  }
  template <int Row>
  void SelectPad() {
    select(Row, true);
  }

  // True while a key or button is awaited (Escape then cancels and does nothing else).
  static bool capturing();
  int waitingRow() const { return row_; }

 private:
  void show();
  void finish(const std::string& what);
  int row_ = -1;  // the row waiting for a key or button, or -1
  bool pad_ = false;
  uint64_t selectedFrame_ = 0;
};
