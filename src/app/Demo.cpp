// A small demo scene's behaviour: a ball that hops when "Jump" goes down or when it lands.
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Services.h"

namespace {

class DemoBouncer : public kh::Behaviour {
 public:
  float hopSpeed = 6;
  int hops = 0;

  void awake() override { body_ = object().getComponent<kh::Rigidbody2D>(); }
  void update() override {
    if (kh::Input::getButtonDown("Jump")) Hop();
  }
  void onCollisionEnter2D(const kh::Collision2D& c) override {
    if (c.object->compareTag("Ground")) Hop();
  }
  void Hop() {
    if (!body_) return;
    body_->setVelocity({body_->velocity().x, hopSpeed});
    if (++hops % 10 == 0) kh::log("Demo: " + std::to_string(hops) + " hops");
  }

 private:
  kh::Rigidbody2D* body_ = nullptr;
};

const kh::Registration<DemoBouncer> kDemoBouncer("DemoBouncer", [](auto& c) {
  c.field("hopSpeed", &DemoBouncer::hopSpeed).op("Hop", &DemoBouncer::Hop);
});

}  // namespace
