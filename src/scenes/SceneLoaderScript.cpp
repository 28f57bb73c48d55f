#include "scenes/SceneLoaderScript.h"

#include <algorithm>
#include <cstdio>

#include "platform/Engine.h"

std::string progressPercent(float p) {
  float value = p * p * 100.0f;
  // A general number: up to 7 significant digits, no grouping, as short as it can be.
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.7g", double(value));
  std::string text = buf;
  if (size_t e = text.find('e'); e != std::string::npos) text[e] = 'E';
  return text + "%";
}

void SceneLoaderScript::show(float p) {
  // The bar only rises, also while a load started by LoadLevel runs beside the wait.
  if (kh::Slider* s = slider.get()) {
    s->setValue(std::max(p, s->value()));
    p = s->value();
  }
  if (kh::Text* t = progressText.get()) t->text = progressPercent(p);
}

kh::Routine SceneLoaderScript::DelayedStart(float timer) {
  // The wait fills the first part of the bar, so the player sees the game getting ready.
  for (float waited = 0; waited < timer; waited += kh::Time::deltaTime()) {
    show(kWaitShare * waited / timer);
    co_await kh::nextFrame();
  }
  startCoroutine(LoadAsynchronously(), "LoadAsynchronously");
}

kh::Routine SceneLoaderScript::LoadAsynchronously() {
  // A second load would replace the menu that the first one brings.
  if (loading_) co_return;
  loading_ = true;
  // The load fills the rest of the bar from where it stands: the bar never goes back.
  const kh::Slider* bar = slider.get();
  const float from = bar ? bar->value() : 0.0f;
  std::shared_ptr<kh::SceneLoad> load = kh::SceneManager::loadSceneAsync("MainMenu");
  while (!load->isDone() && !load->failed()) {
    float p = std::clamp(load->progress() / 0.9f, 0.0f, 1.0f);
    show(from + (1 - from) * p);
    co_await kh::nextFrame();
  }
  loading_ = false;  // a failed load may be asked for again
}

namespace {
const kh::Registration<SceneLoaderScript> kLoader("SceneLoaderScript", [](auto& c) {
  c.field("slider", &SceneLoaderScript::slider)
      .field("progressText", &SceneLoaderScript::progressText)
      .op("LoadLevel", &SceneLoaderScript::LoadLevel)
      .routine("LoadAsynchronously", &SceneLoaderScript::LoadAsynchronously);
});
}  // namespace
