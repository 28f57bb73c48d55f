// kagehop-shots OUTDIR [WxH] [--lang CODE] [--text PERCENT] [--palette NAME] [--outlines]
//               [--reduced-motion] [--cues] [--large-buttons] [--speed PERCENT]
//               [--only NAME,NAME...]:
// plays a fixed tour of the game offscreen and writes a screenshot of each screen into OUTDIR:
// the help pages, the menu, each catalogue page, the shop, the settings with their
// accessibility, statistics and progress pages, a run
// with coins, kunai, a demon and both abilities in flight, the pause panel, the continue offer
// and the results. It drives the game by clicking its buttons; for looking at the art at a
// size, in a language, at a text size, in a palette ("standard", "redGreen", "blueYellow") and
// with the other accessibility options (the tour's own settings; its data folder is
// OUTDIR/data). --only keeps the named shots.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "access/Accessibility.h"
#include "audio/settings/Settings.h"
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Services.h"
#include "platform/desktop/Desktop.h"
#include "profile/GameController.h"
#include "run/GameplayController.h"
#include "run/PlayerScript.h"
#include "run/StartPrompt.h"
#include "run/WatchReplayButton.h"

namespace {

struct Tour {
  kh::Engine& engine;
  kh::DesktopBackend& window;
  std::filesystem::path out;
  std::set<std::string> only;  // empty: every shot
  bool guard = true;           // keeps the ninja alive; off, it falls to the lower edge

  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      engine.runFrame(1.0 / 60.0);
      // Keep the ninja in the middle band by bouncing when it sinks, and clear what would hit
      // it (the tour shows the screens, not the bot's skill).
      if (PlayerScript* p = PlayerScript::instance.get(); p && guard) {
        kh::Vec3 at = p->transform().position();
        if (at.y < -1.5f) p->PlayerMoveUp();
        for (const char* tag : {"Kunai", "DemonShot"})
          for (kh::Object* o : engine.findAllWithTag(tag)) {
            kh::Vec3 q = o->transform().position();
            if (std::abs(q.x - at.x) < 1.5f && std::abs(q.y - at.y) < 1.5f) o->setActive(false);
          }
      }
    }
  }
  // Lets the ninja fall until a fatal contact freezes the run.
  void fall() {
    guard = false;
    for (int k = 0; k < 600; ++k) {
      const GameplayController* g = GameplayController::instance.get();
      if (!g || g->offerOpen() || g->isOver()) break;
      frames(1);
    }
    guard = true;
  }
  void click(const char* name) {
    kh::Object* o = engine.find(name);
    kh::Button* b = o ? o->getComponent<kh::Button>() : nullptr;
    if (b)
      b->click();
    else
      std::fprintf(stderr, "kagehop-shots: no button '%s'\n", name);
  }
  void shot(const char* name) {
    if (!only.empty() && !only.count(name)) return;
    window.draw(engine);
    std::filesystem::path file = out / (std::string(name) + ".png");
    if (window.saveScreenshot(file)) std::printf("%s\n", file.string().c_str());
  }
};

}  // namespace

// Reads the options after OUTDIR into the settings of the tour; false on a bad one.
bool readOptions(int argc, char** argv, kh::DesktopOptions& d, Settings& s,
                 std::set<std::string>& only) {
  for (int i = 2; i < argc; ++i) {
    const std::string a = argv[i];
    const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
    if (a == "--outlines") {
      s.hazardOutlines = true;
    } else if (a == "--reduced-motion") {
      s.reducedMotion = true;
    } else if (a == "--cues") {
      s.soundCues = true;
    } else if (a == "--large-buttons") {
      s.largeButtons = true;
    } else if (a == "--lang" && next) {
      s.language = next;
      ++i;
    } else if (a == "--text" && next) {
      s.textSize = std::atoi(next);
      ++i;
    } else if (a == "--speed" && next) {
      s.gameSpeed = std::atoi(next);
      ++i;
    } else if (a == "--palette" && next) {
      s.palette = next;
      ++i;
    } else if (a == "--only" && next) {
      std::istringstream names(next);
      for (std::string n; std::getline(names, n, ',');) only.insert(n);
      ++i;
    } else if (std::sscanf(a.c_str(), "%dx%d", &d.width, &d.height) != 2) {
      return false;
    }
  }
  return true;
}

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: kagehop-shots OUTDIR [WxH] [--lang CODE] [--text PERCENT] "
                 "[--palette NAME] [--outlines] [--reduced-motion] [--cues] [--large-buttons] "
                 "[--speed PERCENT] [--only NAME,...]\n");
    return 2;
  }
  kh::DesktopOptions d;
  d.offscreen = true;
  d.vsync = false;
  d.maxFps = 0;
  std::filesystem::path out = argv[1];
  std::filesystem::create_directories(out);
  kh::setAssetRoot(KAGEHOP_ASSET_DIR);
  kh::setPersistentDataPath(out / "data");
  kh::setLogSink([](std::string_view) {});
  std::set<std::string> only;
  Settings tour;  // the defaults, with what the options change
  if (!readOptions(argc, argv, d, tour, only)) return 2;
  tour.bindings = settings::current().bindings;
  settings::current() = tour;
  accessibility::apply();
  // The results show "Watch replay" as the game's window does (nothing opens here).
  WatchReplayButton::viewer = [] {};
  int status = 0;
  {
    kh::Engine engine;
    kh::DesktopBackend window;
    if (!window.open(d)) {
      std::fprintf(stderr, "kagehop-shots: %s\n", window.error().c_str());
      return 1;
    }
    Tour t{engine, window, out, only};
    engine.loadSceneNow("Loading");
    t.frames(20);
    t.shot("loading");
    if (std::string e = engine.loadSceneNow("MainMenu"); !e.empty()) {
      std::fprintf(stderr, "kagehop-shots: %s\n", e.c_str());
      return 1;
    }
    t.frames(30);
    t.shot("help");
    for (const char* page : {"help2", "help3"}) {
      t.click("NextHelp");
      t.frames(10);
      t.shot(page);
    }
    t.click("CloseHelp");
    t.frames(60);
    t.shot("menu");
    const char* pages[][3] = {{"NinjasButton", "NinjaMenuClose", "ninjas"},
                              {"ShurikensButton", "ShurikenMenuClose", "shurikens"},
                              {"ShopButton", "ShopMenuClose", "shop"},
                              {"HomeSettings", "SettingsClose", "settings"}};
    for (auto& p : pages) {
      t.click(p[0]);
      t.frames(60);
      t.shot(p[2]);
      t.click(p[1]);
      t.frames(40);
    }
    t.click("HomeSettings");
    t.frames(60);
    t.click("SettingsAccessButton");
    t.frames(10);
    t.shot("accessibility");
    t.click("SettingsAccessBack");
    t.click("SettingsStatsButton");
    t.frames(10);
    t.shot("statistics");
    t.click("SettingsStatsBack");
    t.click("SettingsProgressButton");
    t.frames(10);
    t.shot("progress");
    t.click("SettingsProgressBack");
    t.click("SettingsClose");
    t.frames(40);
    // The buy button's states: short of rubies after "Next", affordable, meant for a level above.
    t.click("NinjasButton");
    t.frames(40);
    t.click("NinjaNext");
    t.frames(5);
    t.shot("ninjas_next");
    t.click("NinjaMenuClose");
    t.frames(40);
    if (GameController* g = GameController::instance.get()) g->coinScore = 1000;
    t.click("ShurikensButton");
    t.frames(40);
    t.click("ShurikenTile2");
    t.frames(5);
    t.shot("shurikens_buy");
    t.click("ShurikenMenuClose");
    t.frames(40);
    t.click("HomeAbilities");
    t.frames(60);
    t.click("OffenseBtn2");
    t.frames(5);
    t.shot("offense_level");
    t.click("OffenseBtn0");
    t.frames(5);
    t.shot("offense");
    t.click("DefenseTab");
    t.frames(40);
    t.shot("defense");
    if (std::string e = engine.loadSceneNow("gameplay"); !e.empty()) {
      std::fprintf(stderr, "kagehop-shots: %s\n", e.c_str());
      return 1;
    }
    t.frames(200);
    t.shot("run_start");
    if (StartPrompt* s = StartPrompt::instance.get()) s->Begin();
    // Until the first demon is on screen, then both abilities and a shuriken.
    for (int k = 0; k < 1800 && !engine.findWithTag("Demon"); ++k) t.frames(1);
    t.frames(20);
    t.shot("demon_cue");  // with --cues, the demon's cue at the edge it comes from
    t.frames(130);
    t.click("OffenseButton");
    t.frames(12);
    t.click("DefenseButton");
    t.click("ShurikenButton");
    t.frames(20);
    t.shot("run");
    t.click("PauseButton");
    t.frames(40);
    t.shot("pause");
    t.click("Resume");
    t.frames(40);
    // A real fatal hit: the ninja falls onto the lower edge. The frame of the hit, then the offer.
    t.fall();
    t.frames(2);
    t.shot("hit");
    t.frames(40);
    t.shot("continue");
    t.click("Watch");
    for (int k = 0;
         k < 1200 && !(StartPrompt::instance.get() && StartPrompt::instance->gettingReady()); ++k)
      t.frames(1);
    t.frames(10);
    t.shot("get_ready");
    t.frames(120);
    // The offer is used: the next hit ends the run at once.
    t.fall();
    t.frames(180);
    t.shot("results");
    // A second run whose offer is declined: the results open clean.
    t.click("OverRestart");
    t.frames(60);
    if (StartPrompt* s = StartPrompt::instance.get()) s->Begin();
    t.frames(400);
    if (GameplayController* g = GameplayController::instance.get()) g->AdPanel();
    t.frames(40);
    t.click("NoThanks");
    t.frames(20);
    t.shot("declining");
    t.frames(160);
    t.shot("results_declined");
  }
  kh::DesktopBackend::shutdownSdl();
  return status;
}
