// Window, keyboard, mouse, touch and gamepad events of the desktop backend.
#include <iterator>

#include "platform/Services.h"
#include "platform/desktop/Backend.h"

namespace kh {

namespace {

// The engine's key for an SDL key, or Key::Count for keys the game does not use.
Key keyOf(SDL_Keycode k) {
  switch (k) {
    case SDLK_UP:
      return Key::Up;
    case SDLK_DOWN:
      return Key::Down;
    case SDLK_LEFT:
      return Key::Left;
    case SDLK_RIGHT:
      return Key::Right;
    case SDLK_w:
      return Key::W;
    case SDLK_a:
      return Key::A;
    case SDLK_s:
      return Key::S;
    case SDLK_d:
      return Key::D;
    case SDLK_x:
      return Key::X;
    case SDLK_p:
      return Key::P;
    case SDLK_SPACE:
      return Key::Space;
    case SDLK_ESCAPE:
      return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
      return Key::Return;
    case SDLK_F11:
      return Key::F11;
    default:
      return Key::Count;
  }
}

constexpr SDL_Keycode kKeycodes[] = {SDLK_UP,    SDLK_DOWN,   SDLK_LEFT,   SDLK_RIGHT, SDLK_w,
                                     SDLK_a,     SDLK_s,      SDLK_d,      SDLK_x,     SDLK_p,
                                     SDLK_SPACE, SDLK_ESCAPE, SDLK_RETURN, SDLK_F11};
static_assert(std::size(kKeycodes) == size_t(Key::Count));

// Pad buttons that also drive a fixed menu button, whatever the bindings: B goes back
// ("Cancel"), A without a focused button stands for Enter ("Submit": start from the menu).
const char* menuButtonOf(std::string_view pad) {
  if (pad == "b") return "Cancel";
  if (pad == "a") return "Submit";
  return nullptr;
}

// The focus step of an arrow key or d-pad button, or false for other ones.
bool stepOf(Key k, int& dx, int& dy) {
  dx = k == Key::Left ? -1 : k == Key::Right ? 1 : 0;
  dy = k == Key::Up ? -1 : k == Key::Down ? 1 : 0;
  return dx != 0 || dy != 0;
}

Key padArrowOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
      return Key::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return Key::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return Key::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return Key::Right;
    default:
      return Key::Count;
  }
}

constexpr int64_t kMousePointer = -1;

}  // namespace

void DesktopBackend::pushKey(Key key, bool down) {
  if (key == Key::Count) return;
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = kKeycodes[size_t(key)];
  SDL_PushEvent(&e);
}

// One pass over SDL's event queue, an event at a time.
struct DesktopBackend::EventPump {
  DesktopBackend& backend;
  Impl& m;
  Engine& engine;

  // Built at each press and release: a click may have opened or closed a panel.
  const desktop::WidgetLayout& layout() {
    m.eventLayout.build(engine, desktop::letterbox(backend.outputWidth(), backend.outputHeight()));
    return m.eventLayout;
  }
  void handle(const SDL_Event& e);
  void window(const SDL_WindowEvent& w);
  void key(const SDL_KeyboardEvent& k, bool down);
  void mouseMotion(const SDL_MouseMotionEvent& motion);
  void mouseButton(const SDL_MouseButtonEvent& button, bool down);
  void finger(const SDL_TouchFingerEvent& f, Uint32 type);
  void padAdded(int device);
  void padRemoved(SDL_JoystickID id);
  void padButton(const SDL_ControllerButtonEvent& button, bool down);
};

void DesktopBackend::takeViewerPress(const SDL_Event& e) {
  if (e.type == SDL_KEYDOWN && !e.key.repeat) {
    if (e.key.keysym.sym == SDLK_ESCAPE) quit_ = true;  // Esc closes
    if (const char* name = SDL_GetKeyName(e.key.keysym.sym); name && *name)
      viewerPresses_.push_back({name, false, 0, 0});
  } else if (e.type == SDL_MOUSEBUTTONDOWN && e.button.which != SDL_TOUCH_MOUSEID &&
             e.button.button == SDL_BUTTON_LEFT) {
    float x = float(e.button.x), y = float(e.button.y);
    impl_->toOutput(x, y);
    viewerPresses_.push_back({{}, true, x, y});
  } else if (e.type == SDL_FINGERDOWN) {
    viewerPresses_.push_back(
        {{}, true, e.tfinger.x * float(outputWidth()), e.tfinger.y * float(outputHeight())});
  }
}

void DesktopBackend::pumpEvents(Engine& engine) {
  if (!impl_->renderer) return;
  EventPump pump{*this, *impl_, engine};
  SDL_Event e;
  while (SDL_PollEvent(&e)) pump.handle(e);
}

void DesktopBackend::EventPump::handle(const SDL_Event& e) {
  if (!backend.inputEnabled_ && e.type >= SDL_KEYDOWN && e.type < SDL_CLIPBOARDUPDATE) {
    backend.takeViewerPress(e);
    return;
  }
  switch (e.type) {
    case SDL_QUIT:
      backend.quit_ = true;
      break;
    case SDL_DROPFILE:
      if (e.drop.file) {
        backend.dropped_.emplace_back(e.drop.file);
        SDL_free(e.drop.file);
      }
      break;
    case SDL_WINDOWEVENT:
      window(e.window);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      key(e.key, e.type == SDL_KEYDOWN);
      break;
    case SDL_MOUSEMOTION:
      mouseMotion(e.motion);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      mouseButton(e.button, e.type == SDL_MOUSEBUTTONDOWN);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      finger(e.tfinger, e.type);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      padAdded(e.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      padRemoved(e.cdevice.which);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      padButton(e.cbutton, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    default:
      break;
  }
}

void DesktopBackend::EventPump::window(const SDL_WindowEvent& w) {
  if (w.event == SDL_WINDOWEVENT_CLOSE) backend.quit_ = true;
  if (w.event == SDL_WINDOWEVENT_LEAVE) m.mouseInside = false;
  if (w.event == SDL_WINDOWEVENT_FOCUS_LOST || w.event == SDL_WINDOWEVENT_MINIMIZED)
    backend.setAway(engine, true);
  if (w.event == SDL_WINDOWEVENT_MINIMIZED) m.minimised = true;
  if (w.event == SDL_WINDOWEVENT_RESTORED || w.event == SDL_WINDOWEVENT_SHOWN) m.minimised = false;
  // Time spent away does not count: the next frame starts the clock anew.
  if (w.event == SDL_WINDOWEVENT_FOCUS_GAINED || w.event == SDL_WINDOWEVENT_RESTORED)
    backend.timeJump_ = true;
}

void DesktopBackend::EventPump::key(const SDL_KeyboardEvent& event, bool down) {
  Key k = keyOf(event.keysym.sym);
  int dx = 0, dy = 0;
  const char* name = SDL_GetKeyName(event.keysym.sym);
  if (down && stepOf(k, dx, dy) && desktop::keyNavigation(engine) &&
      !engine.input().quietKey(name ? name : "")) {
    m.focus.move(layout(), dx, dy);
    m.focusByPad = false;
  }
  if (event.repeat) return;
  if (k == Key::F11 && down) backend.toggleFullscreen();
  // Enter clicks the focused button instead of reaching the game.
  if (k == Key::Return && down && m.focus.visible && desktop::keyNavigation(engine))
    if (Button* b = m.focus.current(layout())) {
      b->click();
      return;
    }
  if (!name || !*name) return;
  if (down)
    m.heldKeys.insert(name);
  else
    m.heldKeys.erase(name);
  engine.input().keyNameEvent(name, down, k);
}

void DesktopBackend::EventPump::mouseMotion(const SDL_MouseMotionEvent& motion) {
  if (motion.which == SDL_TOUCH_MOUSEID) return;  // fingers come as finger events
  float x = float(motion.x), y = float(motion.y);
  m.toOutput(x, y);
  m.mouseInside = true;
  m.mouseX = x;
  m.mouseY = y;
  m.focus.visible = false;
  if (motion.state & SDL_BUTTON_LMASK) m.pointers.move(layout(), kMousePointer, x, y);
}

void DesktopBackend::EventPump::mouseButton(const SDL_MouseButtonEvent& button, bool down) {
  if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT) return;
  float x = float(button.x), y = float(button.y);
  m.toOutput(x, y);
  m.focus.visible = false;
  if (down)
    m.pointers.down(engine, layout(), kMousePointer, x, y);
  else
    m.pointers.up(engine, layout(), kMousePointer, x, y);
}

void DesktopBackend::EventPump::finger(const SDL_TouchFingerEvent& f, Uint32 type) {
  const float x = f.x * float(backend.outputWidth());
  const float y = f.y * float(backend.outputHeight());
  if (type == SDL_FINGERDOWN) {
    m.focus.visible = false;
    m.pointers.down(engine, layout(), f.fingerId, x, y);
  } else if (type == SDL_FINGERMOTION) {
    m.pointers.move(layout(), f.fingerId, x, y);
  } else {
    m.pointers.up(engine, layout(), f.fingerId, x, y);
  }
}

void DesktopBackend::EventPump::padAdded(int device) {
  SDL_GameController* pad = SDL_GameControllerOpen(device);
  if (!pad) return;
  SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
  if (!m.controllers.emplace(id, Impl::Pad{pad, {}}).second) {
    SDL_GameControllerClose(pad);  // already open (added at start and again)
  } else {
    const char* name = SDL_GameControllerName(pad);
    log(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
  }
}

void DesktopBackend::EventPump::padRemoved(SDL_JoystickID id) {
  auto it = m.controllers.find(id);
  if (it == m.controllers.end()) return;
  // Buttons held on a pad that went away are let go.
  for (const std::string& b : it->second.held) {
    engine.input().padEvent(b, false);
    if (const char* menu = menuButtonOf(b)) engine.input().buttonEvent(menu, false);
  }
  SDL_GameControllerClose(it->second.controller);
  m.controllers.erase(it);
  log("Gamepad disconnected");
  // The pad the player was using went away: the run pauses as on focus loss.
  if (m.padInUse == id) {
    m.padInUse = -1;
    if (backend.inputEnabled_) engine.notifyApplicationPause(true);
  }
}

void DesktopBackend::EventPump::padButton(const SDL_ControllerButtonEvent& button, bool down) {
  int dx = 0, dy = 0;
  if (stepOf(padArrowOf(button.button), dx, dy) && desktop::keyNavigation(engine)) {
    if (down) {
      m.focus.move(layout(), dx, dy);
      m.focusByPad = true;
    }
    return;
  }
  const char* name = SDL_GameControllerGetStringForButton(SDL_GameControllerButton(button.button));
  if (!name) return;
  auto it = m.controllers.find(button.which);
  if (down && std::string_view(name) == "a" && m.focus.visible && m.focusByPad &&
      desktop::keyNavigation(engine)) {
    if (Button* b = m.focus.current(layout())) {
      b->click();  // A clicks the focused button and does not bounce
      return;
    }
  }
  if (it != m.controllers.end()) {
    if (!down && !it->second.held.contains(name)) return;  // an up whose down was a click
    if (down)
      it->second.held.insert(name);
    else
      it->second.held.erase(name);
  }
  if (down) m.padInUse = button.which;
  engine.input().padEvent(name, down);
  if (const char* menu = menuButtonOf(name)) engine.input().buttonEvent(menu, down);
}

void DesktopBackend::setAway(Engine& engine, bool away) {
  if (!away) {
    timeJump_ = true;  // time spent away does not count
    return;
  }
  impl_->pointers.cancelAll(engine);
  impl_->releaseHeldKeys(engine);
  // A viewer (input off) plays a recording: only the recorded pauses count there.
  if (inputEnabled_) engine.notifyApplicationPause(true);
}

void DesktopBackend::Impl::releaseHeldKeys(Engine& engine) {
  // Keys let go while another window has the focus never send their release here.
  for (const std::string& k : std::set<std::string>(heldKeys)) {
    Key key = keyOf(SDL_GetKeyFromName(k.c_str()));
    engine.input().keyNameEvent(k, false, key);
  }
  heldKeys.clear();
}

}  // namespace kh
