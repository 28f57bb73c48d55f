/*
 * Records each call and keeps the result of a show, chosen when it is made, until tick sees a
 * later frame of the same engine; closing that engine drops what it was still owed.
 */
#include "platform/headless/FakeAds.h"

#include "platform/Engine.h"

namespace kh::ads {

bool FakeAdService::isReady(std::string_view placement) {
  calls_.push_back("isReady " + std::string(placement));
  return ready_;
}

void FakeAdService::show(std::string_view placement, ShowOptions options) {
  calls_.push_back("show " + std::string(placement));
  ++shows_;
  ShowResult result = ShowResult::Failed;
  if (ready_) {
    result = queued_.empty() ? result_ : queued_.front();
    if (!queued_.empty()) queued_.pop_front();
  }
  Engine* e = Engine::current();
  pending_.push_back({std::move(options), result, e ? e->frameCount() : 0, e});
}

void FakeAdService::tick(Engine& engine) {
  for (size_t i = 0; i < pending_.size();) {
    Pending& p = pending_[i];
    if ((p.engine && p.engine != &engine) || engine.frameCount() <= p.frame) {
      ++i;
      continue;
    }
    // Taken out of the list before the callback runs, as a callback that calls show again would
    // grow the vector and leave p dangling.
    Pending due = std::move(p);
    pending_.erase(pending_.begin() + long(i));
    if (due.options.resultCallback) due.options.resultCallback(due.result);
  }
}

void FakeAdService::engineClosing(Engine& engine) {
  std::erase_if(pending_, [&](const Pending& p) { return p.engine == &engine; });
}

}  // namespace kh::ads
