/*
 * Turns a scene name or a scene text into the running scene. A name is resolved to a file, the
 * file is read and parsed, and SceneBuilder makes a PreparedScene from it; only when all of that
 * has succeeded does replaceScene() swap it for the old world. A fault on the way therefore leaves
 * the current scene standing and its message in lastError_. The same steps run in one call
 * (loadSceneNow, loadSceneFromText) or spread over frames by advanceAsyncLoads(), while
 * loadScene() only records a request. SceneManager and Time at the end forward to the engine.
 */
#include <fstream>
#include <sstream>

#include "platform/Engine.h"
#include "platform/JsonText.h"
#include "platform/SceneBuilder.h"
#include "platform/Services.h"
#include "platform/physics/PhysicsWorld.h"

namespace kh {

using nlohmann::json;

namespace {

std::string parseJson(std::string_view text, const std::string& file, json& out) {
  return parseJsonText(text, file, JsonShape::Scene, out);
}

// The file of a scene name, or the one-line reason there is none.
std::string sceneFile(std::string_view name, std::filesystem::path& file) {
  const std::string quoted = "'" + std::string(name) + "'";
  // The check comes before the name is joined to "scenes/", so a name such as "menu/main" never
  // reaches findResource().
  if (name.empty() || name.find('/') != std::string_view::npos || !isSafeResourcePath(name))
    return "refused the scene name " + quoted + ": a scene is named without folders or '..'";
  std::string why;
  auto f = findResource("scenes/" + std::string(name), ".json", why);
  // The wording of why decides the message: a reason that begins with "refused" is passed on as a
  // refusal, and the others become "no scene".
  if (!f)
    return why.starts_with("refused") ? "scene " + quoted + ": " + why
                                      : "no scene " + quoted + " (" + why + ")";
  file = *f;
  return {};
}

// Carries one asynchronous load from stage to stage: stage 0 fills text, stage 1 doc, stage 2
// prepared.
struct AsyncState {
  std::filesystem::path file;
  std::string text;
  json doc;
  PreparedScene prepared;
};

}  // namespace

void Engine::replaceScene(PreparedScene& scene) {
  ++sceneSerial_;
  // The hook runs while the old scene's objects are still in place.
  if (sceneHook_) sceneHook_(scene.name);
  processDestroys();
  // The loop walks a copy, so a change to roots_ during destruction cannot upset the iteration.
  std::vector<Object*> old = roots_;
  for (Object* root : old)
    if (!root->persistent_) destroyNow(*root);
  physics_->contacts().clear();
  speed_ = 1;  // a scene's speed is its own
  // The new objects join the world only here, after the old roots that are not persistent have
  // gone.
  commit(scene.objects);
  sceneName_ = scene.name;
  for (System* s : systems_) s->sceneReplaced(*this);
}

std::string Engine::loadSceneFromText(std::string_view text, std::string_view fileName) {
  json doc;
  std::string file(fileName);
  std::string error = parseJson(text, file, doc);
  PreparedScene scene;
  // The scene is named after the file without folder and extension: "scenes/cave.json" gives
  // "cave".
  scene.name = std::filesystem::path(file).stem().string();
  if (error.empty()) error = SceneBuilder(*this, file).buildScene(doc, scene.objects);
  if (!error.empty()) {
    lastError_ = error;
    return error;
  }
  replaceScene(scene);
  return {};
}

std::string Engine::loadSceneNow(std::string_view name) {
  std::filesystem::path file;
  std::string error = sceneFile(name, file);
  std::string text;
  if (error.empty() && !readFile(file, text)) error = "cannot read " + file.string();
  if (error.empty()) {
    json doc;
    error = parseJson(text, file.string(), doc);
    PreparedScene scene;
    scene.name = std::string(name);
    if (error.empty()) error = SceneBuilder(*this, file.string()).buildScene(doc, scene.objects);
    if (error.empty()) replaceScene(scene);
  }
  // lastError_ is written only on failure, so a success leaves an earlier message in place.
  if (!error.empty()) lastError_ = error;
  return error;
}

// True means only that the name leads to a file, since reading, parsing and building have not been
// tried yet. A second request made while one is pending replaces it.
bool Engine::loadScene(std::string_view name) {
  std::filesystem::path file;
  std::string error = sceneFile(name, file);
  if (!error.empty()) {
    lastError_ = error;
    log(error);
    return false;
  }
  pendingScene_ = std::string(name);
  return true;
}

std::shared_ptr<SceneLoad> Engine::loadSceneAsync(std::string_view name) {
  auto load = std::make_shared<SceneLoad>();
  load->name_ = std::string(name);
  auto state = std::make_shared<AsyncState>();
  std::string error = sceneFile(name, state->file);
  if (!error.empty()) {
    lastError_ = error;
    log(error);
    // The caller gets a load object even for a bad name; it is marked failed and never enters
    // asyncLoads_.
    load->failed_ = true;
    return load;
  }
  state->prepared.name = std::string(name);
  load->state_ = state;
  asyncLoads_.push_back(load);
  return load;
}

// Clamps the gate's answer to 0..1; without a gate the files count as present. A NaN fails both
// comparisons and gives 0.
float Engine::filesArrived(const std::string& scene) const {
  if (!filesGate_) return 1;
  const float share = filesGate_(scene);
  return share >= 1 ? 1 : share > 0 ? share : 0;
}

void Engine::advanceAsyncLoads() {
  // One stage a frame: read, parse, build (progress 0.3, 0.6, 0.9), then the scene goes in.
  // Before the first, the scene's files arrive (a part of the first stage's progress).
  for (size_t i = 0; i < asyncLoads_.size();) {
    SceneLoad& load = *asyncLoads_[i];
    if (load.stage_ == 0) {
      if (const float arrived = filesArrived(load.name_); arrived < 1) {
        // The stage does not move on while files are missing: with half of them here, progress is
        // 0.15.
        load.progress_ = 0.3f * arrived;
        ++i;
        continue;
      }
    }
    auto& st = *std::static_pointer_cast<AsyncState>(load.state_);
    std::string error;
    switch (load.stage_) {
      case 0:
        if (!readFile(st.file, st.text)) error = "cannot read " + st.file.string();
        load.progress_ = 0.3f;
        break;
      case 1:
        error = parseJson(st.text, st.file.string(), st.doc);
        st.text.clear();
        load.progress_ = 0.6f;
        break;
      case 2:
        error = SceneBuilder(*this, st.file.string()).buildScene(st.doc, st.prepared.objects);
        load.progress_ = 0.9f;
        break;
      // Stage 3, reached on the call after the build, so a load whose files are present takes four
      // calls in all.
      default:
        replaceScene(st.prepared);
        load.progress_ = 1.0f;
        load.done_ = true;
        load.state_.reset();
        // Erasing comes last because it may release the last reference to load. The next entry
        // moves into slot i, so i is not advanced.
        asyncLoads_.erase(asyncLoads_.begin() + long(i));
        continue;
    }
    if (!error.empty()) {
      lastError_ = error;
      log(error);
      // Progress keeps the value its stage has just set: a parse fault shows 0.6 together with
      // failed_.
      load.failed_ = true;
      load.state_.reset();
      asyncLoads_.erase(asyncLoads_.begin() + long(i));
      continue;
    }
    ++load.stage_;
    ++i;
  }
}

void SceneManager::loadScene(std::string_view name) { engine().loadScene(name); }

std::shared_ptr<SceneLoad> SceneManager::loadSceneAsync(std::string_view name) {
  return engine().loadSceneAsync(name);
}

const std::string& SceneManager::activeSceneName() { return engine().sceneName(); }

float Time::deltaTime() { return engine().deltaTime(); }
float Time::unscaledDeltaTime() { return engine().unscaledDeltaTime(); }
float Time::fixedDeltaTime() { return engine().fixedDeltaTime(); }
double Time::time() { return engine().time(); }
float Time::timeScale() { return engine().timeScale(); }
void Time::setTimeScale(float scale) { engine().setTimeScale(scale); }

}  // namespace kh
