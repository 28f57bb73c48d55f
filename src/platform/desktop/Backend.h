#pragma once

// The desktop backend's state, shared by its window and event sources.

#include <SDL.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "platform/desktop/Desktop.h"
#include "platform/desktop/Draw.h"
#include "platform/desktop/Focus.h"
#include "platform/desktop/Layout.h"
#include "platform/desktop/Prefetch.h"

namespace kh {

struct DesktopBackend::Impl {
  DesktopOptions options;
  Uint32 subsystems = 0;  // SDL subsystems this backend started
  bool ttf = false;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  // The first scene's pictures, decoded while the window opens; done after the first frame.
  std::unique_ptr<desktop::PictureDecoder> decoder;
  std::unique_ptr<desktop::FrameDrawer> drawer;
  desktop::WidgetLayout drawnLayout;  // the widgets of the last drawn frame
  desktop::WidgetLayout eventLayout;  // the widgets as they are when a pointer event comes
  desktop::PointerRouter pointers;
  desktop::KeyFocus focus;
  bool focusByPad = false;  // the d-pad moved the focus last (gamepad A clicks it then)
  struct Pad {
    SDL_GameController* controller;
    std::set<std::string> held;  // pad buttons held, by name
  };
  std::map<SDL_JoystickID, Pad> controllers;
  SDL_JoystickID padInUse = -1;  // the pad that gave the last button press
  std::set<std::string> heldKeys;
  bool minimised = false;
  uint64_t preloadedScene = 0;
  bool mouseInside = false;
  float mouseX = 0, mouseY = 0;  // in output pixels
  Uint64 lastPresent = 0;
  bool vsync = false;  // the renderer waits for the display's refresh
  int cap = 0;         // frames per second at most (0: none)

  // A window point in output pixels (they differ on high-density displays).
  void toOutput(float& x, float& y) const;
  void closeControllers();
  void startPads();  // the gamepad subsystem, after the first frame
  bool padsStarted = false;
  // Lets go of every held key (the focus went to another window).
  void releaseHeldKeys(Engine& engine);
};

}  // namespace kh
