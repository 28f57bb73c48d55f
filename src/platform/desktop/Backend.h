#pragma once

// The desktop backend's state, shared by its window and event sources.

#include <SDL.h>

#include <map>
#include <memory>

#include "platform/desktop/Desktop.h"
#include "platform/desktop/Draw.h"
#include "platform/desktop/Focus.h"
#include "platform/desktop/Layout.h"

namespace kh {

struct DesktopBackend::Impl {
  DesktopOptions options;
  Uint32 subsystems = 0;  // SDL subsystems this backend started
  bool ttf = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  std::unique_ptr<desktop::FrameDrawer> drawer;
  desktop::WidgetLayout drawnLayout;  // the widgets of the last drawn frame
  desktop::WidgetLayout eventLayout;  // the widgets as they are when a pointer event comes
  desktop::PointerRouter pointers;
  desktop::KeyFocus focus;
  bool focusByPad = false;  // the d-pad moved the focus last (gamepad A clicks it then)
  struct Pad {
    SDL_GameController* controller;
    bool held[4] = {false, false, false, false};  // "Jump", "Pause", "Cancel", "Submit"
  };
  std::map<SDL_JoystickID, Pad> controllers;
  bool mouseInside = false;
  float mouseX = 0, mouseY = 0;  // in output pixels
  Uint64 lastPresent = 0;

  // A window point in output pixels (they differ on high-density displays).
  void toOutput(float& x, float& y) const;
  void closeControllers();
};

}  // namespace kh
