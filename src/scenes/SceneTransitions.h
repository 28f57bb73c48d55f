#pragma once

#include <string>

#include "platform/Components.h"

// What the five transitions share: a button or the Space key fires "end" on the transition
// animation, waits, then loads the scene named by sceneNames.
class TransitionBase : public kh::Behaviour {
 public:
  kh::Ref<kh::Animator> transitionAnim;
  std::string sceneNames;

  void update() override;
  kh::Routine LoadScene();

 protected:
  explicit TransitionBase(float wait) : wait_(wait) {}
  void begin() { startCoroutine(LoadScene(), "LoadScene"); }
  // Called after the Space key started the routine.
  virtual void spacePressed() {}

 private:
  float wait_;
};

class SceneTransitions : public TransitionBase {
 public:
  SceneTransitions() : TransitionBase(1) {}
  void scencjange() { begin(); }
};

class SceneTransitionsHome : public TransitionBase {
 public:
  static inline kh::Ref<SceneTransitionsHome> instance;
  SceneTransitionsHome() : TransitionBase(0) {}
  void awake() override { MakeInstance(); }
  void MakeInstance() { kh::registerOrStay(instance, this); }
  void HomeButton();

 protected:
  void spacePressed() override;
};

class SceneTransitionsRestart : public TransitionBase {
 public:
  static inline kh::Ref<SceneTransitionsRestart> instance;
  SceneTransitionsRestart() : TransitionBase(1) {}
  void awake() override { MakeInstance(); }
  void MakeInstance() { kh::registerOrStay(instance, this); }
  void RestartGame() { begin(); }
};

class SceneTransitionsShop : public TransitionBase {
 public:
  static inline kh::Ref<SceneTransitionsShop> instance;
  SceneTransitionsShop() : TransitionBase(1) {}
  void awake() override { MakeInstance(); }
  void MakeInstance() { kh::registerOrStay(instance, this); }
  void ShopButton() { begin(); }
};

class SceneTransitionsUpgrades : public TransitionBase {
 public:
  static inline kh::Ref<SceneTransitionsUpgrades> instance;
  SceneTransitionsUpgrades() : TransitionBase(1) {}
  void awake() override { MakeInstance(); }
  void MakeInstance() { kh::registerOrStay(instance, this); }
  void UpgradeButton() { begin(); }
};

// Closes the pause panel at the end of its slide-out animation and lets the game run.
class animationEvents : public kh::Behaviour {
 public:
  void awake() override { anim = object().getComponent<kh::Animator>(); }
  void PausePanelClose();

 private:
  kh::Animator* anim = nullptr;
};

// An animation-state behaviour with nothing to do.
class animationevents : public kh::Behaviour {};
