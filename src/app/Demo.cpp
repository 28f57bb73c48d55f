// The demo scene's behaviours: a ball that hops when "Jump" goes down or when it lands, a
// spinning sprite, and a button that counts its presses in a text.
#include "platform/Components.h"
#include "platform/Engine.h"
#include "platform/Physics.h"
#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/Strings.h"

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

// Turns its object about z.
class DemoSpinner : public kh::Behaviour {
 public:
  float degreesPerSecond = 90;
  void update() override {
    transform().setLocalRotation(transform().localRotation() +
                                 degreesPerSecond * kh::Time::deltaTime());
  }
};

// Counts the presses of a button in a text.
class DemoButton : public kh::Behaviour {
 public:
  kh::Ref<kh::Text> label;
  int presses = 0;

  void Press() {
    ++presses;
    if (label)
      label->text = kh::fillIn(
          presses == 1 ? kh::textKey("Pressed {n} time") : kh::textKey("Pressed {n} times"),
          {{"n", std::to_string(presses)}});
  }
};

const kh::Registration<DemoBouncer> kDemoBouncer("DemoBouncer", [](auto& c) {
  c.field("hopSpeed", &DemoBouncer::hopSpeed).op("Hop", &DemoBouncer::Hop);
});
const kh::Registration<DemoSpinner> kDemoSpinner("DemoSpinner", [](auto& c) {
  c.field("degreesPerSecond", &DemoSpinner::degreesPerSecond);
});
const kh::Registration<DemoButton> kDemoButton("DemoButton", [](auto& c) {
  c.field("label", &DemoButton::label).op("Press", &DemoButton::Press);
});

}  // namespace
