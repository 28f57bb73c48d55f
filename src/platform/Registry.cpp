/*
 * Holds the table of component classes, searchable by name and by C++ type, and runs operations
 * that are bound by name. Static Registration objects fill the table before it is queried by scene
 * code, as the ones for the physics components do at the end. A bound call goes from its target
 * object to a component of the named class, then to the operation.
 */
#include "platform/Registry.h"

#include <unordered_map>

#include "platform/Physics.h"

namespace kh {

namespace {

struct Classes {
  std::vector<std::unique_ptr<ClassInfo>> all;
  std::unordered_map<std::string, const ClassInfo*> byName;
  std::unordered_map<std::type_index, const ClassInfo*> byType;
};

Classes& classes() {
  // Built on first use, because registrations run during static initialisation, whose order across
  // source files is not fixed.
  static Classes c;
  return c;
}

template <class T>
const T* findNamed(const std::vector<T>& items, std::string_view name) {
  for (const T& item : items)
    if (item.name == name) return &item;
  return nullptr;
}

}  // namespace

const FieldInfo* ClassInfo::findField(std::string_view n) const { return findNamed(fields, n); }
const OperationInfo* ClassInfo::findOperation(std::string_view n) const {
  return findNamed(operations, n);
}
const ValueOperationInfo* ClassInfo::findValueOperation(std::string_view n) const {
  return findNamed(valueOperations, n);
}
const RoutineInfo* ClassInfo::findRoutine(std::string_view n) const {
  return findNamed(routines, n);
}

const ClassInfo* findClass(std::string_view name) {
  auto& c = classes();
  auto it = c.byName.find(std::string(name));
  return it == c.byName.end() ? nullptr : it->second;
}

const ClassInfo* classInfoFor(const std::type_info& type) {
  auto& c = classes();
  auto it = c.byType.find(std::type_index(type));
  return it == c.byType.end() ? nullptr : it->second;
}

void registerClass(std::unique_ptr<ClassInfo> info) {
  auto& c = classes();
  // Both maps borrow the heap object, whose address survives the move into the list, so they are
  // filled while info still owns it. A repeated name replaces the map entry, but both descriptions
  // stay listed.
  c.byName[info->name] = info.get();
  c.byType[info->type] = info.get();
  c.all.push_back(std::move(info));
}

std::vector<const ClassInfo*> registeredClasses() {
  std::vector<const ClassInfo*> out;
  for (const auto& info : classes().all) out.push_back(info.get());
  return out;
}

bool OperationCall::call() const {
  Object* o = target.get();
  if (!o) return false;
  // The first component of the named class settles the result; later ones of that class are not
  // tried.
  for (auto& c : o->components())
    if (c->classInfo() && c->classInfo()->name == component)
      return c->callOperation(operation, value);
  return false;
}

bool ValueCall::call(float value) const {
  Object* o = target.get();
  if (!o) return false;
  for (auto& c : o->components()) {
    const ClassInfo* info = c->classInfo();
    if (!info || info->name != component) continue;
    if (const ValueOperationInfo* op = info->findValueOperation(operation)) {
      op->call(*c, value);
      return true;
    }
    return c->callOperation(operation);  // an operation without arguments ignores the value
  }
  return false;
}

}  // namespace kh

// The names must follow the enumerators' order, since a position is cast to the enum: "kinematic"
// is 1, BodyType::Kinematic. This must precede the registration that uses the field type.
KH_ENUM_FIELD(kh::BodyType, "dynamic", "kinematic", "static")

namespace kh {
namespace {

template <class C>
void colliderFields(ClassBuilder<C>& c) {
  c.field("isTrigger", &C::isTrigger).field("offset", &C::offset);
}

const Registration<Rigidbody2D> kRigidbody("Rigidbody2D", [](auto& c) {
  c.field("bodyType", &Rigidbody2D::bodyType)
      .field("gravityScale", &Rigidbody2D::gravityScale)
      .field("mass", &Rigidbody2D::mass)
      .field("fixedRotation", &Rigidbody2D::fixedRotation)
      .field("velocity", &Rigidbody2D::initialVelocity);
});
const Registration<BoxCollider2D> kBox("BoxCollider2D", [](auto& c) {
  colliderFields(c);
  c.field("size", &BoxCollider2D::size);
});
const Registration<CircleCollider2D> kCircle("CircleCollider2D", [](auto& c) {
  colliderFields(c);
  c.field("radius", &CircleCollider2D::radius);
});
// Lookups by name go by the alias BoxCollider3D, not by the class's own name.
const Registration<Collider3D> kBox3D("BoxCollider3D", [](auto& c) {
  c.field("isTrigger", &Collider3D::isTrigger)
      .field("center", &Collider3D::center)
      .field("size", &Collider3D::size);
});

}  // namespace
}  // namespace kh
