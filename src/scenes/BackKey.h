#pragma once

#include <string>
#include <vector>

#include "platform/Components.h"

// Keys that close what is open: when one of `buttons` goes down (Esc, P and gamepad Start are
// "Pause", gamepad B is "Cancel"), the first active object of `panels` gets its entry of
// `closes` called; with none open, `otherwise` runs on `otherwiseButton`. Enter (and gamepad A
// without a focused button, which the backend turns into "Submit") runs `submit` while no
// panel is open.
class BackKey : public kh::Behaviour {
 public:
  std::vector<std::string> buttons{"Pause", "Cancel"};
  std::vector<kh::Ref<kh::Object>> panels;
  std::vector<kh::OperationCall> closes;
  std::vector<kh::OperationCall> otherwise;
  std::string otherwiseButton = "Pause";
  std::vector<kh::OperationCall> submit;

  void update() override;
  // The index of the open panel that a back key would close, or -1.
  int openPanel() const;
};
