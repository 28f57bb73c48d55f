/*
 * Plays a recording in a window by feeding its frame times and events to the engine in batches and
 * drawing once per batch. The speed and the close flag live in a component on the overlay object,
 * found by name; presses taken from the window change them and the playback loop reads them back.
 * The loop looks the overlay up once, at its start, so the overlay has to be added before. Without
 * one, the replay runs at speed 1.
 */
#include "app/ReplayViewer.h"

#include <chrono>
#include <thread>

#include "app/ReplayFolder.h"
#include "app/ReplayRun.h"
#include "platform/Components.h"
#include "platform/Services.h"
#include "platform/desktop/Layout.h"
#include "run/GameplayController.h"
#include "run/StartPrompt.h"

namespace app {

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMostFramesAtOnce = 600;  // recorded frames run for one shown while skipping
constexpr double kResultsSeconds = 15;  // the results stay this long at most

// The overlay's controls: the speed of the replay (the chosen one's button lit) and Close.
class ReplayControls : public kh::Behaviour {
 public:
  // Same order as the speeds array in choose(), which pairs button and speed by index.
  std::vector<kh::Ref<kh::Image>> speedButtons;  // x1, x2, x4
  kh::SpriteRef chosenPicture, otherPicture;
  int speed = 1;
  bool closing = false;

  void Speed1() { choose(1); }
  void Speed2() { choose(2); }
  void Speed4() { choose(4); }
  // Only raises a flag; watchReplay tests it through closed() once the presses are handled.
  void Close() { closing = true; }

  void choose(int s) {
    speed = s;
    const int speeds[] = {1, 2, 4};
    for (size_t k = 0; k < speedButtons.size() && k < 3; ++k)
      if (kh::Image* b = speedButtons[k].get())
        b->sprite = speeds[k] == s ? chosenPicture : otherPicture;
  }
};

ReplayControls* controlsOf(kh::Engine& engine) {
  kh::Object* o = engine.find("ReplayOverlay");
  return o ? o->getComponent<ReplayControls>() : nullptr;
}

void handlePresses(kh::Engine& engine, kh::DesktopBackend& window, ReplayControls* controls) {
  if (!controls) {
    // Taken and dropped, so that they do not act later.
    window.takeViewerPresses();
    return;
  }
  kh::desktop::WidgetLayout layout;
  bool laidOut = false;
  const kh::Object* overlay = &controls->object();
  for (const auto& p : window.takeViewerPresses()) {
    if (p.key == "1" || p.key == "2" || p.key == "4") controls->choose(p.key[0] - '0');
    if (!p.click) continue;
    // Built at the first click of a call and reused for the rest; key presses alone never need it.
    if (!laidOut) {
      layout.build(engine, kh::desktop::letterbox(window.outputWidth(), window.outputHeight()));
      laidOut = true;
    }
    kh::desktop::Hit hit = kh::desktop::hitTest(layout, p.x, p.y);
    if (hit.kind != kh::desktop::Hit::Kind::Button) continue;
    // Climbs from the widget hit to its ancestors; a button outside the overlay runs out of
    // parents and is not clicked.
    for (const kh::Object* o = hit.widget; o; o = o->parent())
      if (o == overlay) {
        hit.button->click();  // only the overlay's own buttons: the recording plays the rest
        break;
      }
  }
}

bool closed(const kh::DesktopBackend& window, const ReplayControls* controls) {
  return window.quitRequested() || (controls && controls->closing) || ReplayFolder::stopRequested();
}

}  // namespace

void handleViewerPresses(kh::Engine& engine, kh::DesktopBackend& window) {
  handlePresses(engine, window, controlsOf(engine));
}

int viewerSpeed(kh::Engine& engine) {
  const ReplayControls* c = controlsOf(engine);
  return c ? c->speed : 1;
}

bool viewerClosing(kh::Engine& engine) {
  const ReplayControls* c = controlsOf(engine);
  return c && c->closing;
}

void addReplayOverlay(kh::Engine& engine) {
  kh::TemplateRef overlay = kh::loadTemplate("Templates/ReplayOverlay", "the replay window");
  if (!overlay) return;
  if (kh::Object* o = engine.instantiate(overlay, {})) {
    engine.keepAcrossLoads(*o);
    // Lights the x1 button from the start, to match the default speed.
    if (auto* c = o->getComponent<ReplayControls>()) c->choose(1);
  }
}

int watchReplay(kh::Engine& engine, kh::DesktopBackend& window, const Replay& replay,
                const Prepare& prepare, const ViewerShot& shot,
                const std::function<void()>& ended) {
  ReplayControls* controls = controlsOf(engine);
  // Checked again at each use, because a frame that runs may destroy the overlay.
  kh::Ref<ReplayControls> alive(controls);
  ReplayWaiting waiting;
  auto due = Clock::now();
  ReplayCursor cursor(replay);
  double dt = 0;
  const ReplayFrame* events = nullptr;
  // Reads one frame ahead: dt and events belong to the frame to run next, and an empty recording
  // skips the loop.
  bool more = cursor.next(dt, events);
  int shown = 0;
  while (more) {
    window.pumpEvents(engine);
    handlePresses(engine, window, alive.get());
    if (closed(window, alive.get())) return shown;
    const int speed = alive ? alive->speed : 1;
    // This shown frame's recorded ones: `speed` of them, and while the recording only waits,
    // the wait at once (up to a bound, so the window keeps answering).
    double paced = 0;
    // At speed 4 with no waiting, four frames of 1/60 s run, paced is 4/60 and the sleep below
    // 1/60 s. Skipped frames add nothing to paced and do not end the batch; the first frame after
    // them does, once n + 1 has reached the speed.
    for (int n = 0; more && n < kMostFramesAtOnce; ++n) {
      prepare(engine, events);
      engine.runFrame(dt);
      const bool skipping = waiting.skip(engine, dt);
      if (!skipping) paced += dt;
      more = cursor.next(dt, events);
      if (!skipping && n + 1 >= speed) break;
    }
    ++shown;
    if (!shot.file.empty() && shown >= shot.frames) {
      window.draw(engine);
      window.saveScreenshot(shot.file);
      return shown;
    }
    window.render(engine);
    if (!shot.file.empty()) continue;
    // Counted from the previous due time, not from now, so a late wake-up shortens the next sleep.
    due +=
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(paced / speed));
    const auto now = Clock::now();
    if (due < now - std::chrono::milliseconds(250)) due = now;  // fallen behind: no rush
    std::this_thread::sleep_until(due);
  }
  // Returns before ended is called, so the picture shows the last frame without what ended would
  // add.
  if (!shot.file.empty()) {  // the recording ended first: its last frame
    window.draw(engine);
    window.saveScreenshot(shot.file);
    return shown;
  }
  if (ended) ended();
  // The results stay on screen.
  const auto until = Clock::now() + std::chrono::duration<double>(kResultsSeconds);
  while (Clock::now() < until && !closed(window, alive.get())) {
    window.pumpEvents(engine);
    handlePresses(engine, window, alive.get());
    // No prepare here: the recording is used up, and plain frames keep the engine going.
    engine.runFrame(1.0 / 60);
    window.render(engine);
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
  }
  return shown;
}

namespace {
const kh::Registration<ReplayControls> kControls("ReplayControls", [](auto& c) {
  c.field("speedButtons", &ReplayControls::speedButtons)
      .field("chosenPicture", &ReplayControls::chosenPicture)
      .field("otherPicture", &ReplayControls::otherPicture)
      .op("Speed1", &ReplayControls::Speed1)
      .op("Speed2", &ReplayControls::Speed2)
      .op("Speed4", &ReplayControls::Speed4)
      .op("Close", &ReplayControls::Close);
});
}  // namespace

}  // namespace app
