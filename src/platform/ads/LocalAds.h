#pragma once

// The local advertising service: no network, no account. A "video" is a full-screen
// placeholder screen built from ordinary widgets that runs for a few seconds of real time
// and can be skipped.

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/Ads.h"
#include "platform/Components.h"

namespace kh::ads {

class LocalAdService : public Service {
 public:
  struct Options {
    bool ready = true;   // false: never ready (show fails)
    bool fail = false;   // ready, but every show fails without a video
    bool skip = false;   // the video closes as skipped on its first frame
    double seconds = 5;  // length of the video, real time
  };

  LocalAdService() = default;
  explicit LocalAdService(Options options) : options_(options) {}
  ~LocalAdService() override;

  // Ready unless set not ready or a video is showing.
  bool isReady(std::string_view placement) override;
  // Opens the video screen; a show that cannot run fails, from the next frame.
  void show(std::string_view placement, ShowOptions options) override;
  // Runs the video's clock and delivers the result.
  void tick(Engine& engine) override;
  void engineClosing(Engine& engine) override;

  const Options& options() const { return options_; }
  bool showing() const { return videoOn_; }
  // The video screen's root object while a video shows (tests press its "Skip" button).
  Object* screen() const { return screen_.get(); }

 private:
  struct Pending {
    ShowOptions options;
    ShowResult result;
    uint64_t frame;  // delivered in a later frame than this one
    Engine* engine;
  };
  void openScreen(Engine& engine);
  void finish(ShowResult result);

  Options options_;
  std::vector<Pending> pending_;
  // The video showing: its callback, screen and clock.
  ShowOptions video_;
  Engine* videoEngine_ = nullptr;
  Ref<Object> screen_;
  Ref<Slider> bar_;
  Ref<Image> fill_;
  uint64_t videoFrame_ = 0;
  double elapsed_ = 0;
  bool videoOn_ = false;
};

// Options from KAGEHOP_ADS: "unready", "fail", "skip" (anything else: the defaults, logged).
LocalAdService::Options optionsFromEnvironment();
// Installs a local service with the options from the environment.
void configureFromEnvironment();

}  // namespace kh::ads
