#pragma once

#include <string>
#include <vector>

#include "platform/Components.h"
#include "platform/Input.h"

// The help pages' key lines: each text names the keys and the gamepad button of its action as
// the player has bound them. The scene's text is the line's pattern, in which "{keys}" and
// "{pad}" stand for the two ("Keys: {keys}   Gamepad: {pad}"); it is filled again whenever the
// bindings change.
class HelpKeys : public kh::Behaviour {
 public:
  std::vector<kh::Ref<kh::Text>> texts;
  std::vector<std::string> actions;  // one per text: "Jump", "Pause", "Shuriken", ...

  void start() override;
  void update() override;

  // A pattern with the action's keys and pad button put in.
  static std::string fill(std::string_view pattern, const std::vector<kh::ActionBinding>& bindings,
                          std::string_view action);

 private:
  void show(const std::vector<kh::ActionBinding>& bindings);
  std::vector<std::string> patterns_;
  std::vector<kh::ActionBinding> shown_;
};
