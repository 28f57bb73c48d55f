#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kh {

class Engine;

// The rewarded video service: is-ready and show with a result callback, the result delivered
// on the frame loop's thread.
namespace ads {

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

struct ShowOptions {
  std::function<void(ShowResult)> resultCallback;
};

class Service {
 public:
  virtual ~Service() = default;
  virtual bool isReady(std::string_view placement) = 0;
  // Shows a video; exactly one result reaches options.resultCallback, from a later frame.
  virtual void show(std::string_view placement, ShowOptions options) = 0;
  // Called once a frame by the engine's frame loop.
  virtual void tick(Engine& engine) = 0;
  // The engine is going away: forget what was built in it and the results owed to its
  // behaviours (they are not delivered).
  virtual void engineClosing(Engine& /*engine*/) {}
};

// The service in use (a local service by default); never null.
Service& service();
// Replaces the service (null: back to a default local one). The old one is kept until the
// next replacement, so a result callback may call this.
void setService(std::unique_ptr<Service> service);

inline bool isReady(std::string_view placement) { return service().isReady(placement); }
inline void show(std::string_view placement, ShowOptions options) {
  service().show(placement, std::move(options));
}

}  // namespace ads
}  // namespace kh
