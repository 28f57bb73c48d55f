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

void DesktopBackend::pumpEvents(Engine& engine) {
  Impl& m = *impl_;
  if (!m.renderer) return;
  auto layout = [&]() -> const desktop::WidgetLayout& {
    // Built at each press and release: a click may have opened or closed a panel.
    m.eventLayout.build(engine, desktop::letterbox(outputWidth(), outputHeight()));
    return m.eventLayout;
  };
  auto finger = [&](const SDL_TouchFingerEvent& f, float& x, float& y) {
    x = f.x * float(outputWidth());
    y = f.y * float(outputHeight());
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    float x = 0, y = 0;
    if (!inputEnabled_ && e.type >= SDL_KEYDOWN && e.type < SDL_CLIPBOARDUPDATE) {
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_ESCAPE) quit_ = true;  // Esc closes
      continue;
    }
    switch (e.type) {
      case SDL_QUIT:
        quit_ = true;
        break;
      case SDL_DROPFILE:
        if (e.drop.file) {
          dropped_.emplace_back(e.drop.file);
          SDL_free(e.drop.file);
        }
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) quit_ = true;
        if (e.window.event == SDL_WINDOWEVENT_LEAVE) m.mouseInside = false;
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
            e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
          m.pointers.cancelAll(engine);
          m.releaseHeldKeys(engine);
          // A viewer (input off) plays a recording: only the recorded pauses count there.
          if (inputEnabled_) engine.notifyApplicationPause(true);
        }
        if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) m.minimised = true;
        if (e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SHOWN)
          m.minimised = false;
        // Time spent away does not count: the next frame starts the clock anew.
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
            e.window.event == SDL_WINDOWEVENT_RESTORED)
          timeJump_ = true;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        Key k = keyOf(e.key.keysym.sym);
        const bool down = e.type == SDL_KEYDOWN;
        int dx = 0, dy = 0;
        if (down && stepOf(k, dx, dy) && desktop::keyNavigation(engine)) {
          m.focus.move(layout(), dx, dy);
          m.focusByPad = false;
        }
        if (e.key.repeat) break;
        if (k == Key::F11 && down) toggleFullscreen();
        // Enter clicks the focused button instead of reaching the game.
        if (k == Key::Return && down && m.focus.visible && desktop::keyNavigation(engine))
          if (Button* b = m.focus.current(layout())) {
            b->click();
            break;
          }
        const char* name = SDL_GetKeyName(e.key.keysym.sym);
        if (!name || !*name) break;
        if (down)
          m.heldKeys.insert(name);
        else
          m.heldKeys.erase(name);
        engine.input().keyNameEvent(name, down, k);
        break;
      }
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;  // fingers come as finger events
        x = float(e.motion.x);
        y = float(e.motion.y);
        m.toOutput(x, y);
        m.mouseInside = true;
        m.mouseX = x;
        m.mouseY = y;
        m.focus.visible = false;
        if (e.motion.state & SDL_BUTTON_LMASK) m.pointers.move(layout(), kMousePointer, x, y);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
        x = float(e.button.x);
        y = float(e.button.y);
        m.toOutput(x, y);
        m.focus.visible = false;
        if (e.type == SDL_MOUSEBUTTONDOWN)
          m.pointers.down(engine, layout(), kMousePointer, x, y);
        else
          m.pointers.up(engine, layout(), kMousePointer, x, y);
        break;
      case SDL_FINGERDOWN:
        m.focus.visible = false;
        finger(e.tfinger, x, y);
        m.pointers.down(engine, layout(), e.tfinger.fingerId, x, y);
        break;
      case SDL_FINGERMOTION:
        finger(e.tfinger, x, y);
        m.pointers.move(layout(), e.tfinger.fingerId, x, y);
        break;
      case SDL_FINGERUP:
        finger(e.tfinger, x, y);
        m.pointers.up(engine, layout(), e.tfinger.fingerId, x, y);
        break;
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which)) {
          SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
          if (!m.controllers.emplace(id, Impl::Pad{pad, {}}).second) {
            SDL_GameControllerClose(pad);  // already open (added at start and again)
          } else {
            const char* name = SDL_GameControllerName(pad);
            log(std::string("Gamepad connected: ") + (name ? name : "unnamed"));
          }
        }
        break;
      case SDL_CONTROLLERDEVICEREMOVED:
        if (auto it = m.controllers.find(e.cdevice.which); it != m.controllers.end()) {
          // Buttons held on a pad that went away are let go.
          for (const std::string& b : it->second.held) {
            engine.input().padEvent(b, false);
            if (const char* menu = menuButtonOf(b)) engine.input().buttonEvent(menu, false);
          }
          SDL_GameControllerClose(it->second.controller);
          m.controllers.erase(it);
          log("Gamepad disconnected");
          // The pad the player was using went away: the run pauses as on focus loss.
          if (m.padInUse == e.cdevice.which) {
            m.padInUse = -1;
            if (inputEnabled_) engine.notifyApplicationPause(true);
          }
        }
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP: {
        const bool down = e.type == SDL_CONTROLLERBUTTONDOWN;
        int dx = 0, dy = 0;
        if (stepOf(padArrowOf(e.cbutton.button), dx, dy) && desktop::keyNavigation(engine)) {
          if (down) {
            m.focus.move(layout(), dx, dy);
            m.focusByPad = true;
          }
          break;
        }
        const char* name =
            SDL_GameControllerGetStringForButton(SDL_GameControllerButton(e.cbutton.button));
        if (!name) break;
        auto it = m.controllers.find(e.cbutton.which);
        if (down && std::string_view(name) == "a" && m.focus.visible && m.focusByPad &&
            desktop::keyNavigation(engine)) {
          if (Button* button = m.focus.current(layout())) {
            button->click();  // A clicks the focused button and does not bounce
            break;
          }
        }
        if (it != m.controllers.end()) {
          if (!down && !it->second.held.contains(name)) break;  // an up whose down was a click
          if (down)
            it->second.held.insert(name);
          else
            it->second.held.erase(name);
        }
        if (down) m.padInUse = e.cbutton.which;
        engine.input().padEvent(name, down);
        if (const char* menu = menuButtonOf(name)) engine.input().buttonEvent(menu, down);
        break;
      }
      default:
        break;
    }
  }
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
