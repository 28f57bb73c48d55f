#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/Behaviour.h"
#include "platform/Resources.h"

namespace kh {

// How the scene loader reads one field type from a file.
struct FieldType {
  enum class Kind {
    Int,
    Float,
    Bool,
    String,
    Vec2,
    Vec3,
    Color,
    ObjectRef,
    ComponentRef,
    Sprite,
    Template,
    Clip,
    Operation,
    ValueOperation,
    List,
    Enum
  };
  Kind kind;
  const char* name;  // for messages
  // ComponentRef: the component class the field refers to.
  const std::type_info* componentType =
      nullptr;  // for messages: "int", "float", "XpScript", "list of Text"...
  // ComponentRef: finds the component of the field's type on an object (null if none).
  Component* (*find)(Object&) = nullptr;
  // ComponentRef: stores the component found into the field.
  void (*assign)(void* field, Component*) = nullptr;
  // List: element type, and access to the vector's storage.
  const FieldType* element = nullptr;
  void (*resize)(void* list, size_t n) = nullptr;
  void* (*at)(void* list, size_t i) = nullptr;
  // Enum: the names of the values 0, 1, 2..., and how to store one.
  const char* const* enumNames = nullptr;
  int enumCount = 0;
  void (*setEnum)(void* field, int value) = nullptr;
};

// A button press or an animation event: an operation of a component on an object, or a routine
// it starts (with a value, for a routine that takes one).
struct OperationCall {
  Ref<Object> target;
  std::string component;  // class name of the component on target
  std::string operation;
  std::optional<float> value = std::nullopt;  // for a routine that takes a value
  // Calls the operation if the target still exists; false if it could not be called.
  bool call() const;
};

// A change event's binding: an operation that takes the new value (or one without arguments).
struct ValueCall {
  Ref<Object> target;
  std::string component;
  std::string operation;
  // Calls the operation with the value if the target still exists; false if it could not.
  bool call(float value) const;
};

template <class T>
struct FieldTypeOf;

#define KH_SIMPLE_FIELD(Type, KindName, Text)                    \
  template <>                                                    \
  struct FieldTypeOf<Type> {                                     \
    static const FieldType* get() {                              \
      static const FieldType t{FieldType::Kind::KindName, Text}; \
      return &t;                                                 \
    }                                                            \
  };
KH_SIMPLE_FIELD(int, Int, "int")
KH_SIMPLE_FIELD(float, Float, "float")
KH_SIMPLE_FIELD(bool, Bool, "bool")
KH_SIMPLE_FIELD(std::string, String, "string")
KH_SIMPLE_FIELD(Vec2, Vec2, "vector2")
KH_SIMPLE_FIELD(Vec3, Vec3, "vector3")
KH_SIMPLE_FIELD(Color, Color, "colour")
KH_SIMPLE_FIELD(Ref<Object>, ObjectRef, "object reference")
KH_SIMPLE_FIELD(SpriteRef, Sprite, "sprite path")
KH_SIMPLE_FIELD(TemplateRef, Template, "template path")
KH_SIMPLE_FIELD(ClipRef, Clip, "audio clip path")
KH_SIMPLE_FIELD(OperationCall, Operation, "operation call")
KH_SIMPLE_FIELD(ValueCall, ValueOperation, "operation call with a value")
#undef KH_SIMPLE_FIELD

template <class T>
struct FieldTypeOf<Ref<T>> {
  static_assert(std::is_base_of_v<Component, T>, "Ref fields name objects or components");
  static const FieldType* get() {
    static const FieldType t{FieldType::Kind::ComponentRef, "component reference", &typeid(T),
                             [](Object& o) -> Component* { return o.getComponent<T>(); },
                             [](void* field, Component* c) {
                               *static_cast<Ref<T>*>(field) = Ref<T>(dynamic_cast<T*>(c));
                             }};
    return &t;
  }
};

// Declares an enum field type read from the names of its values, in order:
//   KH_ENUM_FIELD(BodyType, "dynamic", "kinematic", "static")
#define KH_ENUM_FIELD(Type, ...)                                                          \
  template <>                                                                             \
  struct kh::FieldTypeOf<Type> {                                                          \
    static const FieldType* get() {                                                       \
      static const char* const names[] = {__VA_ARGS__};                                   \
      static const FieldType t{FieldType::Kind::Enum,                                     \
                               #Type,                                                     \
                               nullptr,                                                   \
                               nullptr,                                                   \
                               nullptr,                                                   \
                               nullptr,                                                   \
                               nullptr,                                                   \
                               nullptr,                                                   \
                               names,                                                     \
                               int(sizeof(names) / sizeof(names[0])),                     \
                               [](void* f, int v) { *static_cast<Type*>(f) = Type(v); }}; \
      return &t;                                                                          \
    }                                                                                     \
  };

template <class T>
struct FieldTypeOf<std::vector<T>> {
  static const FieldType* get() {
    static const FieldType t{
        FieldType::Kind::List,
        "list",
        nullptr,
        nullptr,
        nullptr,
        FieldTypeOf<T>::get(),
        [](void* list, size_t n) { static_cast<std::vector<T>*>(list)->resize(n); },
        [](void* list, size_t i) -> void* { return &(*static_cast<std::vector<T>*>(list))[i]; }};
    return &t;
  }
};

struct FieldInfo {
  std::string name;
  const FieldType* type;
  void* (*access)(Component&, const void* member);  // address of the field in a component
  std::shared_ptr<const void> member;               // the pointer-to-member, type-erased
  void* address(Component& c) const { return access(c, member.get()); }
};

struct OperationInfo {
  std::string name;
  std::function<void(Component&)> call;
};

// An operation that takes one float (a slider's value, a volume).
struct ValueOperationInfo {
  std::string name;
  std::function<void(Component&, float)> call;
};

// A routine started by its name: one of the two is set, as the routine takes no value or one.
struct RoutineInfo {
  std::string name;
  std::function<Routine(Component&)> start;
  std::function<Routine(Component&, float)> startWith;
};

// A class-wide value of a class (a flag or counter that outlives scenes), as a number; replays
// capture and restore every one declared.
struct SharedInfo {
  std::string name;
  std::function<double()> get;
  std::function<void(double)> set;
};

// A component class known to the scene loader: its name, factory, fields and operations.
struct ClassInfo {
  std::string name;
  std::type_index type{typeid(void)};
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::vector<ValueOperationInfo> valueOperations;
  std::vector<RoutineInfo> routines;
  std::vector<SharedInfo> shared;

  const FieldInfo* findField(std::string_view n) const;
  const OperationInfo* findOperation(std::string_view n) const;
  const ValueOperationInfo* findValueOperation(std::string_view n) const;
  const RoutineInfo* findRoutine(std::string_view n) const;
};

// Looks a registered class up by name; null if unknown.
const ClassInfo* findClass(std::string_view name);
void registerClass(std::unique_ptr<ClassInfo> info);
// Every registered class, in the order they registered.
std::vector<const ClassInfo*> registeredClasses();

// Declares a component class with its fields and operations, once, in the class's source:
//   static kh::Registration<PlayerScript> reg("PlayerScript", [](auto& c) {
//     c.field("fowardSpeed", &PlayerScript::fowardSpeed).op("Jump", &PlayerScript::Jump);
//   });
// A class-wide value (a static data member) is declared with shared("name", &Class::name).
template <class C>
class ClassBuilder {
 public:
  explicit ClassBuilder(ClassInfo& info) : info_(info) {}

  template <class T, class B>
  ClassBuilder& field(const char* name, T B::*member) {
    static_assert(std::is_base_of_v<B, C>);
    using Member = T B::*;
    info_.fields.push_back(FieldInfo{name, FieldTypeOf<T>::get(),
                                     [](Component& c, const void* m) -> void* {
                                       return &(static_cast<C&>(c).*
                                                (*static_cast<const Member*>(m)));
                                     },
                                     std::make_shared<Member>(member)});
    return *this;
  }
  ClassBuilder& op(const char* name, void (C::*fn)()) {
    info_.operations.push_back({name, [fn](Component& c) { (static_cast<C&>(c).*fn)(); }});
    return *this;
  }
  ClassBuilder& op(const char* name, void (C::*fn)(float)) {
    info_.valueOperations.push_back(
        {name, [fn](Component& c, float v) { (static_cast<C&>(c).*fn)(v); }});
    return *this;
  }
  ClassBuilder& routine(const char* name, Routine (C::*fn)()) {
    info_.routines.push_back(
        {name, [fn](Component& c) -> Routine { return (static_cast<C&>(c).*fn)(); }, {}});
    return *this;
  }
  ClassBuilder& routine(const char* name, Routine (C::*fn)(float)) {
    info_.routines.push_back(
        {name, {}, [fn](Component& c, float v) -> Routine { return (static_cast<C&>(c).*fn)(v); }});
    return *this;
  }
  template <class T>
  ClassBuilder& shared(const char* name, T* value) {
    static_assert(std::is_arithmetic_v<T>, "shared state is a number or a flag");
    info_.shared.push_back(
        {name, [value] { return double(*value); }, [value](double v) { *value = T(v); }});
    return *this;
  }

 private:
  ClassInfo& info_;
};

template <class C>
struct Registration {
  template <class Fn>
  Registration(const char* name, Fn&& describe) {
    auto info = std::make_unique<ClassInfo>();
    info->name = name;
    info->type = typeid(C);
    info->create = [] { return std::make_unique<C>(); };
    ClassBuilder<C> builder(*info);
    describe(builder);
    registerClass(std::move(info));
  }
};

}  // namespace kh
