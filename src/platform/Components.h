#pragma once

// Built-in components that behaviours read and change: camera, sprites, widgets, audio,
// animation and input bindings. The backends draw, mix and animate them; the headless
// backend keeps their state so tests can see it.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Registry.h"
#include "platform/Resources.h"

namespace kh {

class AudioSystem;
class AnimationSystem;

// Registers the built-in components with the scene loader; the engine calls it, further calls
// do nothing.
void registerBuiltInComponents();

// An orthographic camera; the first active one tagged "MainCamera" is the main camera.
class Camera : public Component {
 public:
  float orthographicSize = 7.5f;  // half the visible height in world units
  Color background{0.1f, 0.1f, 0.15f, 1};
  // The main camera, or null when there is none.
  static Camera* main();
};

enum class TextAlign { Left, Center, Right };
// The body face (DejaVu Sans) or the display face for titles and numbers (Bebas Neue, or the
// body face where it is not installed).
enum class TextFont { Body, Display };

// Draws a sprite at its object's transform.
class SpriteRenderer : public Component {
 public:
  SpriteRef sprite;
  // The resource path that a sprite-frame track's "{set}" stands for (a ninja's or a demon's
  // set of frames); empty for none.
  std::string spriteSet;
  Color color;
  int sortingOrder = 0;
  bool flipX = false, flipY = false;
  float pixelsPerUnit = 100;  // picture pixels per world unit
  // A ring drawn round the picture's outline (a highlight); transparent for none.
  Color outline{0, 0, 0, 0};
};

// A line of text drawn in the world among the sprites, centred on its object's position (a
// label on the course); drawn by sorting order with the sprites, under the widgets.
class WorldText : public Component {
 public:
  std::string text;
  float height = 0.5f;  // the font's size in world units
  Color color;
  int sortingOrder = 0;
  TextFont font = TextFont::Body;
};

// The root of a screen-space widget tree, scaled from a reference resolution.
class Canvas : public Component {
 public:
  Vec2 referenceResolution{1280, 720};
  int sortingOrder = 0;
};

// The rectangle of a widget inside its parent, in reference pixels.
class RectTransform : public Component {
 public:
  Vec2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f};
  Vec2 pivot{0.5f, 0.5f};
  Vec2 anchoredPosition;
  Vec2 sizeDelta{100, 100};
};

class Text : public Component {
 public:
  std::string text;
  int fontSize = 32;
  Color color;
  TextAlign alignment = TextAlign::Center;
  TextFont font = TextFont::Body;
};

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

class Image : public Component {
 public:
  SpriteRef sprite;
  Color color;
  FillMethod fillMethod = FillMethod::None;
  int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top; Radial: 0 top
  bool fillClockwise = true;  // radial fill direction
  bool raycastTarget = true;  // takes taps, so an image over a button blocks it

  // The filled part, 0..1 (a scene value outside reads clamped).
  float fillAmount() const { return fillAmount_ >= 0 ? (fillAmount_ <= 1 ? fillAmount_ : 1) : 0; }
  // Sets the filled part, clamped to 0..1 (not a number counts as 0).
  void setFillAmount(float amount);

 private:
  friend struct ImageFields;
  float fillAmount_ = 1;
};

// A slider showing a value in 0..1: a progress bar, or a control the player drags when
// interactable. A change of its value calls the bound operations with the new value; when its
// object is created they are called once with the starting value, so what the slider drives
// starts in step with it.
class Slider : public Component {
 public:
  bool interactable = false;  // the player can drag it (a tap or drag sets the value)
  std::vector<ValueCall> onValueChanged;

  // The value, 0..1 (a scene value outside reads clamped).
  float value() const { return value_ >= 0 ? (value_ <= 1 ? value_ : 1) : 0; }
  // Sets the value, clamped to 0..1 (not a number counts as 0); a change calls onValueChanged.
  void setValue(float v);
  // Calls onValueChanged with the current value.
  void notify() const;

 private:
  friend struct SliderFields;
  float value_ = 0;
};

// A widget that calls its operations when tapped or clicked.
class Button : public Component {
 public:
  bool interactable = true;
  std::vector<OperationCall> onClick;
  Color pressedColor{0.8f, 0.8f, 0.8f, 1};
  // Calls every bound operation (what a tap does), if interactable and its object is active.
  void click();
  // Hears every click that goes through (a recorder of the player's taps); empty: none.
  static void setClickObserver(std::function<void(Button&)> observer);
};

// Calls operations when a named input button goes down ("Pause" for Escape, P, gamepad Start).
// With pressButton set, the named button clicks that button as a tap would (not while a
// widget that takes taps, such as a cooldown lock, lies over it).
class InputBinding : public Behaviour {
 public:
  std::string button = "Pause";
  std::vector<OperationCall> onDown;
  Ref<Button> pressButton;
  // Calls onDown in the frame in which the button went down.
  void update() override;
};

// Plays one clip at a time on its object, plus overlapping one-shot copies. Time counts in
// real time (the time scale does not stretch sound). A source with no clip does nothing; a
// source whose object is deactivated stops. playOnAwake plays it whenever its object becomes
// active: at the end of its creation frame, or earlier at the first call on the source (so a
// stop in a behaviour's start wins).
class AudioSource : public Component {
 public:
  enum class State { Stopped, Scheduled, Playing, Paused };

  AudioSource() = default;
  ~AudioSource() override;

  ClipRef clip;
  float volume = 1;
  bool loop = false;
  bool playOnAwake = false;

  // Plays the clip from the start (or resumes it when paused).
  void play();
  // Plays the clip after this many seconds of real time (a paused clip resumes after them).
  void playDelayed(float seconds);
  // Stops the clip and its one-shot copies; the place goes back to the start.
  void stop();
  // Pauses the clip and its one-shot copies and keeps the place; play resumes from there.
  void pause();
  // Plays a copy of a clip that overlaps whatever else plays, at volume x volumeScale.
  void playOneShot(const ClipRef& clip, float volumeScale = 1);
  bool isPlaying() const { return state_ == State::Playing; }
  State state() const { return state_; }
  // Seconds into the clip.
  float time() const { return position_; }
  // One-shot copies still sounding.
  int oneShotsPlaying() const { return int(oneShots_.size()); }

 protected:
  void attached() override;

 private:
  friend class AudioSystem;
  struct OneShot {
    ClipRef clip;
    float volume;
    float position;
    int voice = -1;      // device voice, -1 when silent
    uint64_t since = 0;  // frame in which it started (it advances from the next one)
    bool held = false;   // paused with the source, until the source plays again
  };
  void wake();
  void resumeOneShots();
  void startVoice();
  void endVoices(bool oneShotsToo);
  bool canPlay() const;

  State state_ = State::Stopped;
  float position_ = 0;
  float delay_ = 0;
  std::vector<OneShot> oneShots_;
  int channel_ = -1;         // device voice of the clip, -1 when silent
  ClipRef current_;          // the clip of the current play
  uint64_t since_ = 0;       // frame of the last start or schedule (time counts from the next)
  float appliedVolume_ = 1;  // the volume the device voices were given
  bool resumeAfterDelay_ = false;  // a scheduled play resumes the paused place
  bool pausedClip_ = false;        // the pause caught the clip itself, not only one-shots
  bool voiceLoops_ = false;        // the clip's voice was started looping
  bool awoken_ = false;            // playOnAwake has been considered
  bool wasActive_ = false;         // its object was active at the last look
  AudioSystem* system_ = nullptr;
};

// Plays named animation states from an animation file; events call operations by name on the
// behaviours of its object.
class Animator : public Component {
 public:
  std::string controller;     // resource path of the animation file
  bool unscaledTime = false;  // advance in real time (panels animate while paused)

  Animator() = default;
  ~Animator() override;

  // Moves to the named state at once (time 0); an unknown name is logged and ignored.
  void play(std::string_view state);
  // Fires a trigger parameter; at the next frame a transition from the current state that
  // waits for it moves to its state, and a trigger that no transition takes is dropped.
  void setTrigger(std::string_view trigger);
  const std::string& currentState() const { return state_; }
  float stateTime() const { return stateTime_; }

 protected:
  void attached() override;

 private:
  friend class AnimationSystem;
  std::string state_;
  float stateTime_ = 0;
  std::vector<std::string> triggers_;
  const void* data_ = nullptr;  // parsed controller
  std::string loaded_;          // the controller path data_ belongs to
  int stateIndex_ = -1;
  uint64_t enteredFrame_ = 0;  // the state's time counts from the frame after this one
  uint32_t entries_ = 0;       // counts state changes (an event may change the state)
  bool fresh_ = false;         // entered, events at time 0 not yet fired
  bool ended_ = false;         // a finished state whose last pose has been set
  bool loadTried_ = false;
  AnimationSystem* system_ = nullptr;
};

}  // namespace kh
