#pragma once

// A scriptable advertising service for tests: readiness and results are set by the test, each
// show is answered at the first frame after it, and every call is recorded.

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "platform/Ads.h"

namespace kh::ads {

class FakeAdService : public Service {
 public:
  // Readiness for every placement (true unless set).
  void setReady(bool ready) { ready_ = ready; }
  // Queues the result of a later show; shows take them in order, then the standing result.
  void queueResult(ShowResult result) { queued_.push_back(result); }
  // The result of a show when none is queued (Finished unless set).
  void setResult(ShowResult result) { result_ = result; }
  // Every call so far, as "isReady <placement>" and "show <placement>".
  const std::vector<std::string>& calls() const { return calls_; }
  int shows() const { return shows_; }
  // Results owed and not yet delivered.
  size_t pending() const { return pending_.size(); }

  bool isReady(std::string_view placement) override;
  // A show while not ready fails; otherwise it takes the next queued result.
  void show(std::string_view placement, ShowOptions options) override;
  void tick(Engine& engine) override;
  void engineClosing(Engine& engine) override;

 private:
  struct Pending {
    ShowOptions options;
    ShowResult result;
    uint64_t frame;
    Engine* engine;
  };
  bool ready_ = true;
  ShowResult result_ = ShowResult::Finished;
  std::deque<ShowResult> queued_;
  std::vector<Pending> pending_;
  std::vector<std::string> calls_;
  int shows_ = 0;
};

}  // namespace kh::ads
