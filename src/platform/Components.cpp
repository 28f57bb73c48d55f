/*
 * Carries out the actions of cameras, images, sliders, buttons and input bindings, and describes
 * the built-in components' fields to the scene loader. A press travels from InputBinding::update
 * to Button::click, which tells the click observer and then runs the bound operations; a slider's
 * change goes from setValue through notify. Operation lists are copied before they run, since an
 * operation may alter the list or destroy its owner. Fields loaded from a scene bypass the
 * clamping setters, so the getters clamp again when read.
 */
#include "platform/Components.h"

#include <cmath>

#include "platform/Engine.h"
#include "platform/Input.h"

// The names stand in the order of the enumerators: left, center and right for Left, Center and
// Right.
KH_ENUM_FIELD(kh::TextAlign, "left", "center", "right")
KH_ENUM_FIELD(kh::TextFont, "body", "display")
KH_ENUM_FIELD(kh::FillMethod, "none", "horizontal", "vertical", "radial360")

namespace kh {

namespace {

float clamp01(float v) {
  // Not a number fails both comparisons below and would be returned unchanged, so it is caught
  // first.
  if (std::isnan(v)) return 0;
  return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// Calls a copy of the list: an operation may change the list or destroy its owner.
void callAll(std::vector<OperationCall> calls) {
  for (const OperationCall& c : calls) c.call();
}

}  // namespace

// Tagged objects without a Camera are passed over. If no tagged object has one, a Camera with any
// tag serves, and without a running engine the result is null.
Camera* Camera::main() {
  Engine* e = Engine::current();
  if (!e) return nullptr;
  for (Object* o : e->findAllWithTag("MainCamera"))
    if (Camera* c = o->getComponent<Camera>()) return c;
  return e->findObjectOfType<Camera>();
}

void Image::setFillAmount(float amount) { fillAmount_ = clamp01(amount); }

void Slider::setValue(float v) {
  // Old and new are compared as clamped readings, not as stored values. A slider loaded with 1.5
  // reads 1, so setValue(1) stores 1 but calls nothing; setValue(2) on a full slider is silent
  // too.
  float old = value();
  value_ = clamp01(v);
  if (value() != old) notify();
}

void Slider::notify() const {
  // A copy: an operation may change the list or destroy the slider.
  std::vector<ValueCall> calls = onValueChanged;
  // Read once before the loop, so every operation in this round gets the same number even if one
  // of them sets the slider again.
  float v = value();
  for (const ValueCall& c : calls) c.call(v);
}

namespace {
// A single observer shared by all buttons. Being a local static, it is constructed on first use,
// whatever the order in which other globals are initialised.
std::function<void(Button&)>& clickObserver() {
  static std::function<void(Button&)> observer;
  return observer;
}
}  // namespace

void Button::setClickObserver(std::function<void(Button&)> observer) {
  clickObserver() = std::move(observer);
}

void Button::click() {
  if (!interactable || !object().activeInHierarchy()) return;
  // The observer runs before the operations, so it sees the button before they change anything.
  // onClick is read after it returns, so the observer must not delete the button.
  if (clickObserver()) clickObserver()(*this);
  callAll(onClick);
}

namespace {
// True if an active child that takes taps (an image that is a raycast target) covers it.
bool coveredByChild(const Object& o) {
  // Looks at direct children only. A Text label does not cover the button, and an inactive lock
  // does not either; a child Button covers it even without an Image.
  for (const Object* c : o.children()) {
    if (!c->activeInHierarchy()) continue;
    const Image* image = c->getComponent<Image>();
    if ((image && image->raycastTarget) || c->getComponent<Button>()) return true;
  }
  return false;
}
}  // namespace

void InputBinding::update() {
  if (!Input::getButtonDown(button)) return;
  callAll(onDown);
  // The cover is tested after onDown has run, so an operation that activates a lock over the
  // button in this same press already blocks the click.
  if (Button* b = pressButton.get(); b && !coveredByChild(b->object())) b->click();
}

// Field access to the private values that the setters clamp.
struct ImageFields {
  // A friend of Image, so it can bind fillAmount_ itself. The loaded number is stored as it is:
  // 1.4 stays 1.4 in the field and fillAmount() returns 1.
  static void describe(ClassBuilder<Image>& c) {
    c.field("sprite", &Image::sprite)
        .field("color", &Image::color)
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillClockwise", &Image::fillClockwise)
        .field("raycastTarget", &Image::raycastTarget)
        .field("fillAmount", &Image::fillAmount_);
  }
};

struct SliderFields {
  // Binds value_ directly, so loading a value does not go through setValue and calls no operation
  // by itself.
  static void describe(ClassBuilder<Slider>& c) {
    c.field("value", &Slider::value_)
        .field("interactable", &Slider::interactable)
        .field("onValueChanged", &Slider::onValueChanged);
  }
};

// The strings are the names the scene loader knows the components and fields by, so renaming one
// breaks scenes that use it. The registrations are static and therefore last until the program
// ends.
void registerBuiltInComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  static const Registration<Camera> kCamera("Camera", [](auto& c) {
    c.field("orthographicSize", &Camera::orthographicSize).field("background", &Camera::background);
  });
  // outline is not in this list, so it keeps its transparent default until code sets it.
  static const Registration<SpriteRenderer> kSprite("SpriteRenderer", [](auto& c) {
    c.field("sprite", &SpriteRenderer::sprite)
        .field("spriteSet", &SpriteRenderer::spriteSet)
        .field("color", &SpriteRenderer::color)
        .field("sortingOrder", &SpriteRenderer::sortingOrder)
        .field("flipX", &SpriteRenderer::flipX)
        .field("flipY", &SpriteRenderer::flipY)
        .field("pixelsPerUnit", &SpriteRenderer::pixelsPerUnit);
  });
  static const Registration<WorldText> kWorldText("WorldText", [](auto& c) {
    c.field("text", &WorldText::text)
        .field("height", &WorldText::height)
        .field("color", &WorldText::color)
        .field("sortingOrder", &WorldText::sortingOrder)
        .field("font", &WorldText::font);
  });
  static const Registration<Canvas> kCanvas("Canvas", [](auto& c) {
    c.field("referenceResolution", &Canvas::referenceResolution)
        .field("sortingOrder", &Canvas::sortingOrder);
  });
  static const Registration<RectTransform> kRect("RectTransform", [](auto& c) {
    c.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("anchoredPosition", &RectTransform::anchoredPosition)
        .field("sizeDelta", &RectTransform::sizeDelta);
  });
  static const Registration<Text> kText("Text", [](auto& c) {
    c.field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("color", &Text::color)
        .field("alignment", &Text::alignment)
        .field("font", &Text::font);
  });
  // Image and Slider go through their friend structs because a lambda here may not name their
  // private members.
  static const Registration<Image> kImage("Image", [](auto& c) { ImageFields::describe(c); });
  static const Registration<Slider> kSlider("Slider", [](auto& c) { SliderFields::describe(c); });
  static const Registration<Button> kButton("Button", [](auto& c) {
    c.field("interactable", &Button::interactable)
        .field("onClick", &Button::onClick)
        .field("pressedColor", &Button::pressedColor);
  });
  static const Registration<InputBinding> kBinding("InputBinding", [](auto& c) {
    c.field("button", &InputBinding::button)
        .field("onDown", &InputBinding::onDown)
        .field("pressButton", &InputBinding::pressButton);
  });
  // Only the settings are listed. The state, position and voices of a play are left out, so a
  // loaded source begins as Stopped at 0.
  static const Registration<AudioSource> kAudio("AudioSource", [](auto& c) {
    c.field("clip", &AudioSource::clip)
        .field("volume", &AudioSource::volume)
        .field("loop", &AudioSource::loop)
        .field("playOnAwake", &AudioSource::playOnAwake);
  });
  static const Registration<Animator> kAnimator("Animator", [](auto& c) {
    c.field("controller", &Animator::controller).field("unscaledTime", &Animator::unscaledTime);
  });
}

}  // namespace kh
