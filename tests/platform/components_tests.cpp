/*
 * Checks the built-in components from three sides: values set in code, values read from scene
 * text, and calls set off by clicks or input. The clamp table feeds one number to two widgets in
 * an engine of its own for each row. The other tests share a fixture with an engine and a headless
 * runner; where time matters, they change state or send input and then run frames. Probe is the
 * receiving end: it counts its pings and also notes them in a journal that outlives it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "Probe.h"
#include "platform/Components.h"
#include "platform/headless/Headless.h"

using test::journal;
using test::Probe;

namespace {

// One row of the table: the number given to both setters and the exact value both getters must
// return. One expected value serves both, so the image and the slider must clamp alike.
struct ClampCase {
  float in, out;
};

class WidgetClamp : public ::testing::TestWithParam<ClampCase> {};

TEST_P(WidgetClamp, FillAmountAndSliderValueStayInZeroToOne) {
  kh::Engine engine;
  kh::Object* o = engine.createObject("w");
  auto* image = o->addComponent<kh::Image>();
  auto* slider = o->addComponent<kh::Slider>();
  image->setFillAmount(GetParam().in);
  slider->setValue(GetParam().in);
  EXPECT_EQ(image->fillAmount(), GetParam().out);
  EXPECT_EQ(slider->value(), GetParam().out);
}

constexpr float kInf = std::numeric_limits<float>::infinity();
// The rows cover the inside, both ends, both sides beyond them and the infinities. NaN needs its
// own row: it compares false with 0 and with 1, so a plain pair of bound checks would let it
// through, while here it must become 0.
INSTANTIATE_TEST_SUITE_P(Table, WidgetClamp,
                         ::testing::Values(ClampCase{0.25f, 0.25f}, ClampCase{0, 0},
                                           ClampCase{1, 1}, ClampCase{-0.5f, 0}, ClampCase{1.5f, 1},
                                           ClampCase{kInf, 1}, ClampCase{-kInf, 0},
                                           ClampCase{std::nanf(""), 0}));

class Widgets : public ::testing::Test {
 protected:
  // The journal lives outside the fixture, so pings left by an earlier test would spoil a later
  // count of its entries.
  void SetUp() override { journal().clear(); }
  kh::Engine engine;
  // Initialised from the engine, so it has to stay declared after it.
  kh::HeadlessRunner run{engine};
};

TEST_F(Widgets, SceneFileSetsEveryBuiltInComponentByFieldName) {
  // Two numbers are out of range on purpose: fillAmount 1.5 must read back as 1 and the slider's
  // -2 as 0. The bound calls name the operation in one string, "Probe.Ping", where code gives
  // component and operation separately. They target the very object that holds them.
  std::string error = engine.loadSceneFromText(R"({"objects": [
    {"name": "Cam", "tag": "MainCamera", "components": [
      {"type": "Camera", "orthographicSize": 5, "background": [0, 0, 0]}]},
    {"name": "Ui", "components": [
      {"type": "Canvas", "referenceResolution": [1920, 1080], "sortingOrder": 2},
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Text", "text": "Hi", "fontSize": 20, "alignment": "left"},
      {"type": "Image", "fillMethod": "radial360", "fillAmount": 1.5, "fillOrigin": 1},
      {"type": "Slider", "value": -2},
      {"type": "Probe", "label": "ui"},
      {"type": "Button", "interactable": true, "onClick": [{"object": "Ui", "call": "Probe.Ping"}]},
      {"type": "InputBinding", "button": "Pause", "onDown": [{"object": "Ui", "call": "Probe.Ping"}]},
      {"type": "SpriteRenderer", "sortingOrder": 3, "flipX": true},
      {"type": "AudioSource", "volume": 0.5, "loop": true, "playOnAwake": false},
      {"type": "Animator", "controller": "", "unscaledTime": true}]}
  ]})",
                                               "widgets.json");
  // An empty string means the scene loaded. This and the null check below stop the test early,
  // because the lines after them dereference what the scene should have created.
  ASSERT_EQ(error, "");
  kh::Object* ui = engine.find("Ui");
  ASSERT_NE(ui, nullptr);
  EXPECT_EQ(ui->getComponent<kh::Text>()->alignment, kh::TextAlign::Left);
  auto* image = ui->getComponent<kh::Image>();
  EXPECT_EQ(image->fillMethod, kh::FillMethod::Radial360);
  EXPECT_EQ(image->fillAmount(), 1.0f);  // a scene value reads clamped too
  EXPECT_EQ(ui->getComponent<kh::Slider>()->value(), 0.0f);
  EXPECT_EQ(ui->getComponent<kh::Canvas>()->referenceResolution, (kh::Vec2{1920, 1080}));
  EXPECT_TRUE(ui->getComponent<kh::SpriteRenderer>()->flipX);
  EXPECT_TRUE(ui->getComponent<kh::AudioSource>()->loop);
  EXPECT_TRUE(ui->getComponent<kh::Animator>()->unscaledTime);
  ASSERT_NE(kh::Camera::main(), nullptr);
  EXPECT_EQ(kh::Camera::main()->orthographicSize, 5.0f);

  // An unknown enum word must fail the load, and the message must name both the word and the enum
  // type. Only that part is matched, so the text around it may change.
  std::string bad = engine.loadSceneFromText(
      R"({"objects": [{"name": "T", "components": [{"type": "Text", "alignment": "middle"}]}]})",
      "bad.json");
  EXPECT_NE(bad.find("'middle' is not a kh::TextAlign"), std::string::npos) << bad;
}

TEST_F(Widgets, ButtonCallsItsOperationsOnlyWhenInteractableAndActive) {
  kh::Object* target = engine.createObject("target");
  auto* probe = target->addComponent<Probe>();
  kh::Object* b = engine.createObject("button");
  auto* button = b->addComponent<kh::Button>();
  button->onClick.push_back({kh::Ref<kh::Object>(target), "Probe", "Ping"});
  // The same call is added twice on purpose: one click must give two pings, so equal entries are
  // not merged.
  button->onClick.push_back({kh::Ref<kh::Object>(target), "Probe", "Ping"});

  button->click();
  EXPECT_EQ(probe->pings, 2);
  // Each condition is tried alone: first not interactable but active, then interactable but
  // inactive. Either one must be enough to block the click, so the count stays at 2.
  button->interactable = false;
  button->click();
  button->interactable = true;
  b->setActive(false);
  button->click();
  EXPECT_EQ(probe->pings, 2);

  // The button is made usable again so that only the missing target can keep the click from
  // pinging.
  b->setActive(true);
  engine.destroy(*target);
  run.frame();
  button->click();  // a destroyed target is skipped
  // The probe went with its target and can no longer be asked, so the journal is counted instead:
  // two pings from the first click and none since.
  EXPECT_EQ(std::count(journal().begin(), journal().end(), "probe ping"), 2);
}

TEST_F(Widgets, InputBindingCallsOnceWhenItsButtonGoesDown) {
  kh::Object* o = engine.createObject("pause");
  auto* probe = o->addComponent<Probe>();
  auto* binding = o->addComponent<kh::InputBinding>();
  binding->onDown.push_back({kh::Ref<kh::Object>(o), "Probe", "Ping"});
  run.frame();
  engine.input().keyEvent(kh::Key::Escape, true);  // Escape drives "Pause"
  run.frames(3);                                   // held: one call only
  EXPECT_EQ(probe->pings, 1);
  engine.input().keyEvent(kh::Key::Escape, false);
  engine.input().buttonEvent("Jump", true);  // another button does nothing
  run.frame();
  EXPECT_EQ(probe->pings, 1);
  // Escape was let go and a frame has passed, so this is a new press of the same named button by
  // another route, and the count goes from 1 to 2.
  engine.input().buttonEvent("Pause", true);  // gamepad Start
  run.frame();
  EXPECT_EQ(probe->pings, 2);
}

// Camera::main() takes no engine, so the first check also relies on no camera remaining from
// earlier tests. The untagged camera serves as a fallback: it is chosen while alone, loses to the
// tagged one although it was created first, and returns once the tagged object is inactive.
TEST_F(Widgets, MainCameraPrefersTheTaggedActiveOne) {
  EXPECT_EQ(kh::Camera::main(), nullptr);
  auto* plain = engine.createObject("plain")->addComponent<kh::Camera>();
  EXPECT_EQ(kh::Camera::main(), plain);
  kh::Object* tagged = engine.createObject("tagged");
  tagged->setTag("MainCamera");
  auto* main = tagged->addComponent<kh::Camera>();
  EXPECT_EQ(kh::Camera::main(), main);
  tagged->setActive(false);
  EXPECT_EQ(kh::Camera::main(), plain);
  plain->object().setActive(false);
  EXPECT_EQ(kh::Camera::main(), nullptr);
}

}  // namespace
