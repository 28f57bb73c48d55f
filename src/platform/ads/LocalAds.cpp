/*
 * Shows a simulated rewarded video built from widgets and hands its result to the callback given
 * to show. show either opens the screen or queues a failure. tick delivers queued failures in a
 * later frame, runs the clock and closes the video through finish. The Skip button only sets a
 * flag on the root object, which tick reads. engineClosing forgets whatever belongs to the closing
 * engine without calling back.
 */
#include "platform/ads/LocalAds.h"

#include <cstdlib>
#include <string>

#include "platform/Engine.h"
#include "platform/Services.h"

namespace kh::ads {

namespace {

// The video screen's own behaviour: its Skip button calls Skip.
class AdVideoScreen : public Behaviour {
 public:
  bool skipped = false;
  void Skip() { skipped = true; }
};

const Registration<AdVideoScreen> kScreen("AdVideoScreen",
                                          [](auto& c) { c.op("Skip", &AdVideoScreen::Skip); });

// A widget object filling its parent, or a fixed-size one at an anchor.
Object* widget(Engine& e, const char* name, Object* parent, Vec2 anchor, Vec2 position, Vec2 size) {
  Object* o = e.createObject(name, parent);
  auto* r = o->addComponent<RectTransform>();
  // Anchors and pivot share one point, so sizeDelta is the plain size: with anchor {1, 0} and
  // position {-40, 40}, Skip sits 40 units in from its corner on both axes.
  r->anchorMin = r->anchorMax = r->pivot = anchor;
  r->anchoredPosition = position;
  r->sizeDelta = size;
  return o;
}

Object* filling(Engine& e, const char* name, Object* parent) {
  Object* o = e.createObject(name, parent);
  auto* r = o->addComponent<RectTransform>();
  r->anchorMin = {0, 0};
  r->anchorMax = {1, 1};
  r->sizeDelta = {0, 0};
  return o;
}

}  // namespace

LocalAdService::~LocalAdService() = default;

bool LocalAdService::isReady(std::string_view /*placement*/) { return options_.ready && !videoOn_; }

void LocalAdService::show(std::string_view placement, ShowOptions options) {
  Engine* e = Engine::current();
  uint64_t frame = e ? e->frameCount() : 0;
  // A second show during a video also fails here, because isReady is then false. Without an engine
  // the frame is 0 and the first engine to tick past frame 0 delivers the failure.
  if (!e || !isReady(placement) || options_.fail) {
    pending_.push_back({std::move(options), ShowResult::Failed, frame, e});
    return;
  }
  video_ = std::move(options);
  videoOn_ = true;
  videoEngine_ = e;
  videoFrame_ = frame;
  elapsed_ = 0;
  openScreen(*e);
}

void LocalAdService::openScreen(Engine& e) {
  Object* root = filling(e, "AdVideo", nullptr);
  // A scene load must not take the screen away, or tick would report the video as failed.
  e.keepAcrossLoads(*root);
  root->addComponent<Canvas>()->sortingOrder = 1000;  // above every scene canvas
  root->addComponent<AdVideoScreen>();

  auto* backdrop = filling(e, "Backdrop", root)->addComponent<Image>();
  backdrop->color = {0.04f, 0.04f, 0.06f, 1};  // opaque, and it takes every tap
  auto* title = widget(e, "Title", root, {0.5f, 0.5f}, {0, 120}, {900, 80})->addComponent<Text>();
  title->text = "Rewarded video";
  title->fontSize = 48;

  Object* bar = widget(e, "Progress", root, {0.5f, 0.5f}, {0, 0}, {640, 24});
  auto* track = bar->addComponent<Image>();
  track->color = {0.25f, 0.25f, 0.3f, 1};
  track->raycastTarget = false;
  bar_ = bar->addComponent<Slider>();
  auto* fill = filling(e, "Fill", bar)->addComponent<Image>();
  fill->color = {0.95f, 0.75f, 0.2f, 1};
  fill->fillMethod = FillMethod::Horizontal;
  fill->setFillAmount(0);
  fill->raycastTarget = false;
  fill_ = fill;

  Object* skip = widget(e, "Skip", root, {1, 0}, {-40, 40}, {200, 72});
  skip->addComponent<Image>()->color = {0.2f, 0.2f, 0.25f, 1};
  // Both strings must match the names registered in kScreen.
  skip->addComponent<Button>()->onClick.push_back({Ref<Object>(root), "AdVideoScreen", "Skip"});
  auto* label = filling(e, "Label", skip)->addComponent<Text>();
  label->text = "Skip";
  label->fontSize = 36;
  screen_ = root;
}

void LocalAdService::finish(ShowResult result) {
  // The callback is moved out and the state cleared before it runs, so a callback that calls show
  // again can open a new video without finish wiping it.
  ShowOptions options = std::move(video_);
  video_ = {};
  if (Object* root = screen_.get()) videoEngine_->destroy(*root);
  screen_.reset();
  bar_.reset();
  fill_.reset();
  videoOn_ = false;
  videoEngine_ = nullptr;
  if (options.resultCallback) options.resultCallback(result);
}

void LocalAdService::tick(Engine& engine) {
  const uint64_t frame = engine.frameCount();
  for (size_t i = 0; i < pending_.size();) {
    Pending& p = pending_[i];
    if ((p.engine && p.engine != &engine) || frame <= p.frame) {
      ++i;
      continue;
    }
    // Taken out of the list before the call, since the callback may grow pending_ and invalidate
    // p. A new failure for this engine carries the current frame, so the loop passes over it.
    Pending due = std::move(p);
    pending_.erase(pending_.begin() + long(i));
    if (due.options.resultCallback) due.options.resultCallback(due.result);  // may show again
  }
  // The opening frame is not counted, nor is a video opened by a callback just above.
  if (!videoOn_ || videoEngine_ != &engine || frame <= videoFrame_) return;
  Object* root = screen_.get();
  if (!root) {
    finish(ShowResult::Failed);  // the screen was destroyed under the video
    return;
  }
  elapsed_ += engine.unscaledDeltaTime();
  // With a length of zero or less the bar shows full and the video ends on its first counted
  // frame.
  float progress = options_.seconds > 0 ? float(elapsed_ / options_.seconds) : 1.0f;
  if (Slider* s = bar_.get()) s->setValue(progress);
  if (Image* f = fill_.get()) f->setFillAmount(progress);
  auto* control = root->getComponent<AdVideoScreen>();
  // Skip is tested first, so a press in the last frame counts as skipped. The tolerance absorbs
  // rounding in the summed deltas: 4.9999995 passes for 5.
  if (options_.skip || (control && control->skipped))
    finish(ShowResult::Skipped);
  else if (elapsed_ >= options_.seconds - 1e-6)
    finish(ShowResult::Finished);
}

void LocalAdService::engineClosing(Engine& engine) {
  // Failures queued without an engine stay for another one to deliver.
  std::erase_if(pending_, [&](const Pending& p) { return p.engine == &engine; });
  if (videoOn_ && videoEngine_ == &engine) {
    video_ = {};
    screen_ = Ref<Object>();
    bar_.reset();
    fill_.reset();
    videoOn_ = false;
    videoEngine_ = nullptr;
  }
}

LocalAdService::Options optionsFromEnvironment() {
  LocalAdService::Options o;
  const char* env = std::getenv("KAGEHOP_ADS");
  if (!env || !*env) return o;
  std::string v = env;
  if (v == "unready")
    o.ready = false;
  else if (v == "fail")
    o.fail = true;
  else if (v == "skip")
    o.skip = true;
  else {
    log("Ads: unknown KAGEHOP_ADS value '" + v + "' (unready, fail or skip); ignored");
    return o;
  }
  log("Ads: local service set to '" + v + "' by KAGEHOP_ADS");
  return o;
}

void configureFromEnvironment() {
  setService(std::make_unique<LocalAdService>(optionsFromEnvironment()));
}

}  // namespace kh::ads
