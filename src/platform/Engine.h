#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Input.h"
#include "platform/Resources.h"

namespace kh {

class PhysicsWorld;
class Collider2D;
class AudioSystem;
class AnimationSystem;

struct EngineOptions {
  float fixedDeltaTime = 0.02f;          // physics step length, scaled seconds
  int maxStepsPerFrame = 8;              // physics steps per frame at most (no spiral of death)
  float maxRealFrameTime = 1.0f / 3.0f;  // a longer stall counts as this long
  Vec2 gravity{0, -9.81f};
};

// A background scene load: progress 0 to 0.9 while loading, done once the scene is in.
class SceneLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool failed() const { return failed_; }
  const std::string& sceneName() const { return name_; }

 private:
  friend class Engine;
  std::string name_;
  int stage_ = 0;
  float progress_ = 0;
  bool done_ = false;
  bool failed_ = false;
  std::shared_ptr<void> state_;
};

// The world: objects, the frame loop, clocks, physics, routines and scene loading.
// One engine is current at a time; behaviours reach it through the free functions below.
class Engine {
 public:
  explicit Engine(EngineOptions options = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine behaviours run in (the last one constructed that still exists).
  static Engine* current();

  // Runs one frame: input, clocks, physics steps, updates, routines, repeating calls,
  // animation, destroys and a pending scene load.
  void runFrame(double realElapsedSeconds);

  // The clocks as they stand between two frames (a replay starts from the same).
  struct ClockState {
    double time = 0, realTime = 0, accumulator = 0;
    float timeScale = 1;
  };
  ClockState clockState() const { return {time_, realTime_, accumulator_, timeScale_}; }
  void restoreClock(const ClockState& c);
  // The real elapsed time the last frame ran with (after the cap).
  double lastRealElapsed() const { return lastReal_; }
  // True while runFrame runs.
  bool inFrame() const { return inFrame_; }
  // Called with the scene's name as a scene is about to replace the world (before its objects
  // wake up), so that a recorder can note where a run starts.
  void setSceneReplaceHook(std::function<void(const std::string&)> hook) {
    sceneHook_ = std::move(hook);
  }

  // Where a scene's files may still be on their way (a browser downloads them after the first
  // frame): the gate tells how much of a scene's files has arrived, 0 to 1. A load of a scene
  // waits until its gate says 1; a background load shows the share as its first stage.
  void setSceneFilesGate(std::function<float(const std::string&)> gate) {
    filesGate_ = std::move(gate);
  }

  // Tells every active behaviour that the application went to the background (or came back).
  void notifyApplicationPause(bool paused);

  // Clocks.
  float deltaTime() const;  // scaled frame time; the step length inside a physics step
  float unscaledDeltaTime() const { return unscaledDelta_; }
  float fixedDeltaTime() const { return options_.fixedDeltaTime; }
  void setFixedDeltaTime(float seconds);
  double time() const { return time_; }  // scaled seconds since start
  double realTime() const { return realTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float scale);
  // A factor on the time scale for the scene in play (1 unless set; a scene load restores 1):
  // the game's speed assist slows a run with it while the time scale, as behaviours set and read
  // it, stays theirs.
  float speed() const { return speed_; }
  void setSpeed(float factor);
  uint64_t frameCount() const { return frame_; }
  // Physics steps run in the last frame.
  int lastFrameSteps() const { return lastSteps_; }
  // How far the clock stands between the last physics step and the next one, 0..1: drawing
  // places bodies that far from their previous step's state to their last one.
  float stepFraction() const;
  // Physics steps run since the engine started (the number of the last one).
  uint64_t stepSerial() const { return stepSerial_; }
  bool inPhysicsStep() const { return inStep_; }

  // Objects.
  Object* createObject(std::string name = "Object", Object* parent = nullptr);
  // Creates the template's objects at a world position (rotation in degrees about z).
  Object* instantiate(const TemplateRef& tmpl, Vec3 position, float rotation = 0,
                      Object* parent = nullptr);
  // Schedules the object and its children for removal at the end of the current step.
  void destroy(Object& object);
  // Keeps the object's root across scene loads.
  void keepAcrossLoads(Object& object);
  // The first active object with this tag, or null.
  Object* findWithTag(std::string_view tag) const;
  std::vector<Object*> findAllWithTag(std::string_view tag) const;
  // The first active object with this name, or null.
  Object* find(std::string_view name) const;
  template <class T>
  T* findObjectOfType() const;
  std::vector<Object*> rootObjects() const;
  // The root objects in creation order, without a copy (creating a root invalidates it).
  const std::vector<Object*>& roots() const { return roots_; }
  size_t objectCount() const { return liveObjects_; }
  bool isAlive(ObjectId id) const;

  // Scenes. Loads happen at the end of the frame; the name is refused (false) when it is not
  // a safe resource name or names no scene file.
  bool loadScene(std::string_view name);
  std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
  // Builds a scene from file text at once, replacing the current scene (tests, tools).
  // Returns an empty string, or the error naming file, object and field.
  std::string loadSceneFromText(std::string_view text, std::string_view fileName);
  // Replaces the current scene by the named one at once (start-up); returns the error or "".
  std::string loadSceneNow(std::string_view name);
  const std::string& sceneName() const { return sceneName_; }
  // Counts the scenes that replaced the world (a backend decodes their resources once).
  uint64_t sceneSerial() const { return sceneSerial_; }
  // Whether a scene is being loaded over several frames (loadSceneAsync): each frame runs one
  // stage of it.
  bool loadingScene() const { return !asyncLoads_.empty(); }
  // The last scene or template error, for messages.
  const std::string& lastError() const { return lastError_; }

  Input& input() { return input_; }
  // Systems ticked once a frame after the repeating calls (animation, audio).
  struct System {
    virtual ~System() = default;
    virtual void tick(Engine& engine) = 0;
    // A scene has just replaced the world (its resources may be made ready now).
    virtual void sceneReplaced(Engine& /*engine*/) {}
  };
  void addSystem(System* system) { systems_.push_back(system); }
  void removeSystem(System* system);
  PhysicsWorld& physics() { return *physics_; }
  // The audio sources' mixer (silent until a device is attached with audio().setDevice).
  AudioSystem& audio() { return *audio_; }
  // The animators' player.
  AnimationSystem& animation() { return *animation_; }
  // True for an object of the live world (false while a scene file is still being built).
  bool isLive(const Object& object) const;

  // Registers a freshly attached component of a live object (awake, lists, physics).
  void componentAdded(Object& object, Component& component);
  void objectActivationChanged(Object& object);
  void objectTransformChanged(Object& object);

 private:
  friend class Behaviour;
  friend class Object;
  friend class SceneBuilder;
  struct Slot;
  struct RoutineEntry;
  struct InvokeEntry;

  ObjectId allocate(std::unique_ptr<Object> object);
  void commit(const std::vector<Object*>& created);
  void awakeSubtree(Object& object);
  void runStarts();
  void physicsStep();
  void rebuildPhysics();
  void deliverContacts();
  void runRoutines();
  void runInvokes();
  void processDestroys();
  void destroyNow(Object& object);
  void replaceScene(struct PreparedScene& scene);
  void advanceAsyncLoads();
  // The share of the scene's files that has arrived (1 without a gate).
  float filesArrived(const std::string& scene) const;
  void compact();

  EngineOptions options_;
  Engine* previous_ = nullptr;
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  size_t liveObjects_ = 0;
  std::vector<Behaviour*> behaviours_;  // creation order; null once destroyed
  size_t behaviourHoles_ = 0;
  std::vector<Behaviour*> pendingStart_;
  std::vector<Object*> pendingDestroy_;
  std::vector<ObjectId> physicsRebuild_;
  std::vector<RoutineEntry> routines_;
  std::vector<InvokeEntry> invokes_;
  std::unique_ptr<PhysicsWorld> physics_;
  std::unique_ptr<AnimationSystem> animation_;
  std::unique_ptr<AudioSystem> audio_;
  Input input_;
  std::vector<System*> systems_;
  std::vector<Object*> roots_;  // committed roots in creation order

  double time_ = 0, realTime_ = 0, accumulator_ = 0;
  float delta_ = 0, unscaledDelta_ = 0, timeScale_ = 1, speed_ = 1;
  uint64_t frame_ = 0;
  uint64_t serial_ = 0;
  int lastSteps_ = 0;
  uint64_t stepSerial_ = 0;
  uint64_t sceneSerial_ = 0;
  double lastReal_ = 0;
  bool inFrame_ = false;
  std::function<void(const std::string&)> sceneHook_;
  std::function<float(const std::string&)> filesGate_;
  bool inStep_ = false;

  std::string sceneName_;
  std::string lastError_;
  std::string pendingScene_;
  std::vector<std::shared_ptr<SceneLoad>> asyncLoads_;
};

template <class T>
T* Engine::findObjectOfType() const {
  for (Object* root : rootObjects())
    if (T* t = root->getComponentInChildren<T>()) return t;
  return nullptr;
}

// The current engine (asserts that one exists).
Engine& engine();

// Clocks of the current engine, for behaviours.
struct Time {
  static float deltaTime();
  static float unscaledDeltaTime();
  static float fixedDeltaTime();
  static double time();
  static float timeScale();
  static void setTimeScale(float scale);
};

// Scene loading for behaviours.
struct SceneManager {
  static void loadScene(std::string_view name);
  static std::shared_ptr<SceneLoad> loadSceneAsync(std::string_view name);
  static const std::string& activeSceneName();
};

Object* instantiate(const TemplateRef& tmpl, Vec3 position, float rotation = 0);

}  // namespace kh
