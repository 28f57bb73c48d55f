/*
 * Drives scene changes: a button handler or the Space key starts one shared routine, which fires
 * the "end" trigger, waits and loads the scene in sceneNames. The concrete transitions differ in
 * the wait they pass to the base and in whether they reset the time scale. The pause panel's
 * closing event also lives here.
 */
#include "scenes/SceneTransitions.h"

#include "platform/Engine.h"

void TransitionBase::update() {
  if (kh::Input::getKeyDown(kh::Key::Space)) {
    begin();
    spacePressed();
  }
}

// The animator is optional: without one, the wait and the load still take place. The wait comes
// from the constructor, 0 for the home transition and 1 for the others.
kh::Routine TransitionBase::LoadScene() {
  if (kh::Animator* a = transitionAnim.get()) a->setTrigger("end");
  co_await kh::waitSeconds(wait_);
  kh::SceneManager::loadScene(sceneNames);
}

void SceneTransitionsHome::HomeButton() {
  begin();
  kh::Time::setTimeScale(1);
}

// Leaving with Space restores the time scale as the button does, so the menu is not frozen.
void SceneTransitionsHome::spacePressed() { kh::Time::setTimeScale(1); }

// Hides the very object this behaviour sits on, so it belongs on the panel itself.
void animationEvents::PausePanelClose() {
  kh::Time::setTimeScale(1);
  object().setActive(false);
}

namespace {
// Registers the members inherited from TransitionBase; each registration below adds only its own
// button handler.
template <class C>
void transitionFields(kh::ClassBuilder<C>& c) {
  c.field("transitionAnim", &C::transitionAnim).field("sceneNames", &C::sceneNames);
  c.routine("LoadScene", &C::LoadScene);
}

const kh::Registration<SceneTransitions> kT("SceneTransitions", [](auto& c) {
  transitionFields(c);
  c.op("scencjange", &SceneTransitions::scencjange);
});
const kh::Registration<SceneTransitionsHome> kHome("SceneTransitionsHome", [](auto& c) {
  transitionFields(c);
  c.op("HomeButton", &SceneTransitionsHome::HomeButton);
});
const kh::Registration<SceneTransitionsRestart> kRestart("SceneTransitionsRestart", [](auto& c) {
  transitionFields(c);
  c.op("RestartGame", &SceneTransitionsRestart::RestartGame);
});
const kh::Registration<SceneTransitionsShop> kShop("SceneTransitionsShop", [](auto& c) {
  transitionFields(c);
  c.op("ShopButton", &SceneTransitionsShop::ShopButton);
});
const kh::Registration<SceneTransitionsUpgrades> kUp("SceneTransitionsUpgrades", [](auto& c) {
  transitionFields(c);
  c.op("UpgradeButton", &SceneTransitionsUpgrades::UpgradeButton);
});
const kh::Registration<animationEvents> kEvents("animationEvents", [](auto& c) {
  c.op("PausePanelClose", &animationEvents::PausePanelClose);
});
const kh::Registration<animationevents> kStateEvents("animationevents", [](auto&) {});
}  // namespace
