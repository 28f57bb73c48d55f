#include "platform/SceneBuilder.h"

#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/Registry.h"

namespace kh {

using nlohmann::json;

namespace {

struct BuildError {
  std::string message;
};

constexpr int kMaxDepth = 64;

const char* kindName(const json& v) {
  switch (v.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "a list";
    case json::value_t::object:
      return "an object";
    default:
      return "a number";
  }
}

std::string componentTypeName(const FieldType& t) {
  if (const ClassInfo* info = classInfoFor(*t.componentType)) return info->name;
  return "component";
}

}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::string fileName)
    : engine_(engine), file_(std::move(fileName)) {}

void SceneBuilder::fail(const std::string& what) {
  std::string msg = file_;
  if (!objectPath_.empty()) msg += ": object '" + objectPath_ + "'";
  if (!fieldName_.empty()) msg += ": field '" + fieldName_ + "'";
  throw BuildError{msg + ": " + what};
}

void SceneBuilder::discard() {
  // Children first, so that parents never point at freed objects.
  for (auto it = built_.rbegin(); it != built_.rend(); ++it) engine_.destroyNow(**it);
  built_.clear();
}

std::string SceneBuilder::buildScene(const json& doc, std::vector<Object*>& out) {
  try {
    objectPath_.clear();
    fieldName_.clear();
    if (!doc.is_object()) fail("a scene file holds an object with the list \"objects\"");
    for (auto it = doc.begin(); it != doc.end(); ++it)
      if (it.key() != "objects") {
        fieldName_ = it.key();
        fail("unknown key");
      }
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array()) {
      fieldName_ = "objects";
      fail("missing list of objects");
    }
    for (const json& node : *objects) buildObject(node, nullptr, "", 0);
    setFields();
  } catch (const BuildError& e) {
    discard();
    return e.message;
  }
  out = built_;
  return {};
}

std::string SceneBuilder::buildTemplate(const json& doc, std::vector<Object*>& out) {
  try {
    objectPath_.clear();
    fieldName_.clear();
    buildObject(doc, nullptr, "", 0);
    setFields();
  } catch (const BuildError& e) {
    discard();
    return e.message;
  }
  out = built_;
  return {};
}

Object* SceneBuilder::buildObject(const json& node, Object* parent, const std::string& parentPath,
                                  int depth) {
  fieldName_.clear();
  objectPath_ = parentPath.empty() ? "?" : parentPath + "/?";
  if (depth > kMaxDepth) fail("objects nested too deeply");
  if (!node.is_object())
    fail(std::string("an object entry must be an object, not ") + kindName(node));

  // A template instance: the template's root with this entry's name, transform and flags.
  const json* source = &node;
  std::string nestedFile;
  if (auto t = node.find("template"); t != node.end()) {
    fieldName_ = "template";
    if (!t->is_string()) fail("a template path must be a string");
    TemplateRef tmpl = loadTemplate(t->get<std::string>());
    if (!tmpl) fail("no template '" + t->get<std::string>() + "'");
    source = &tmpl->root;
    fieldName_.clear();
  }
  auto get = [&](const char* key) -> const json* {
    if (auto it = node.find(key); it != node.end()) return &*it;
    if (source != &node)
      if (auto it = source->find(key); it != source->end()) return &*it;
    return nullptr;
  };
  std::string name = "Object";
  if (const json* n = get("name")) {
    fieldName_ = "name";
    if (!n->is_string()) fail("must be a string");
    name = n->get<std::string>();
  }
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  objectPath_ = path;
  static const char* const kKeys[] = {"name",  "tag",        "active",   "position", "rotation",
                                      "scale", "components", "children", "template"};
  for (auto it = node.begin(); it != node.end(); ++it) {
    bool known = false;
    for (const char* k : kKeys) known = known || it.key() == k;
    if (!known) {
      fieldName_ = it.key();
      fail("unknown key");
    }
  }
  if (source != &node && (node.contains("components") || node.contains("children")))
    fail("a template instance cannot add components or children");

  auto owned = std::make_unique<Object>(name);
  Object* o = owned.get();
  engine_.allocate(std::move(owned));
  built_.push_back(o);
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  }

  auto readVec3 = [&](const json& v, Vec3 fallback) {
    if (v.is_number()) return Vec3{v.get<float>(), v.get<float>(), fallback.z};
    if (!v.is_array() || v.size() < 2 || v.size() > 3) fail("must be a list of 2 or 3 numbers");
    for (const json& e : v)
      if (!e.is_number()) fail("must be a list of 2 or 3 numbers");
    return Vec3{v[0].get<float>(), v[1].get<float>(),
                v.size() == 3 ? v[2].get<float>() : fallback.z};
  };
  if (const json* t = get("tag")) {
    fieldName_ = "tag";
    if (!t->is_string()) fail("must be a string");
    o->tag_ = t->get<std::string>();
  }
  if (const json* a = get("active")) {
    fieldName_ = "active";
    if (!a->is_boolean()) fail("must be true or false");
    o->activeSelf_ = a->get<bool>();
  }
  if (const json* p = get("position")) {
    fieldName_ = "position";
    o->transform_.localPosition_ = readVec3(*p, {0, 0, 0});
  }
  if (const json* r = get("rotation")) {
    fieldName_ = "rotation";
    if (!r->is_number()) fail("must be a number of degrees");
    o->transform_.localRotation_ = r->get<float>();
  }
  if (const json* s = get("scale")) {
    fieldName_ = "scale";
    o->transform_.localScale_ = readVec3(*s, {1, 1, 1});
  }
  o->refreshActive(!parent || parent->activeInHierarchy_);
  fieldName_.clear();

  if (const json* comps = source->contains("components") ? &(*source)["components"] : nullptr) {
    fieldName_ = "components";
    if (!comps->is_array()) fail("must be a list");
    for (const json& c : *comps) {
      fieldName_ = "type";
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        fail("each component needs a \"type\"");
      const std::string type = c["type"].get<std::string>();
      const ClassInfo* info = findClass(type);
      if (!info) fail("unknown component type '" + type + "'");
      Component* comp = o->addComponent(info->create(), info);
      pending_.push_back({&c, comp, o, path});
    }
  }
  if (const json* kids = source->contains("children") ? &(*source)["children"] : nullptr) {
    fieldName_ = "children";
    if (!kids->is_array()) fail("must be a list");
    for (const json& child : *kids) buildObject(child, o, path, depth + 1);
  }
  objectPath_ = path;
  return o;
}

Object* SceneBuilder::resolveObject(const json& value) {
  if (value.is_null()) return nullptr;
  if (!value.is_string())
    fail(std::string("an object reference is a name, not ") + kindName(value));
  std::string ref = value.get<std::string>();
  Object* found = nullptr;
  if (ref.find('/') != std::string::npos) {
    std::string head = ref.substr(0, ref.find('/'));
    for (Object* o : built_)
      if (!o->parent_ && o->name_ == head)
        if (Object* c = o->findChild(std::string_view(ref).substr(head.size() + 1))) {
          found = c;
          break;
        }
  } else {
    for (Object* o : built_)
      if (o->name_ == ref) {
        if (found)
          fail("the reference '" + ref + "' is ambiguous: use a path such as \"Root/" + ref + "\"");
        found = o;
      }
  }
  if (!found) fail("no object '" + ref + "' in this file");
  return found;
}

void SceneBuilder::readValue(const FieldType& type, const json& v, void* field) {
  using K = FieldType::Kind;
  auto numberList = [&](size_t lo, size_t hi) {
    if (!v.is_array() || v.size() < lo || v.size() > hi)
      fail("must be a list of " + std::to_string(lo) +
           (lo == hi ? "" : " to " + std::to_string(hi)) + " numbers");
    for (const json& e : v)
      if (!e.is_number()) fail("must be a list of numbers");
  };
  switch (type.kind) {
    case K::Int: {
      if (!v.is_number()) fail(std::string("expected a whole number, not ") + kindName(v));
      double d = v.get<double>();
      if (d != std::floor(d) || d < std::numeric_limits<int>::min() ||
          d > std::numeric_limits<int>::max())
        fail("expected a whole number in the 32-bit range");
      *static_cast<int*>(field) = int(d);
      return;
    }
    case K::Float:
      if (!v.is_number()) fail(std::string("expected a number, not ") + kindName(v));
      *static_cast<float*>(field) = v.get<float>();
      return;
    case K::Bool:
      if (!v.is_boolean()) fail(std::string("expected true or false, not ") + kindName(v));
      *static_cast<bool*>(field) = v.get<bool>();
      return;
    case K::String:
      if (!v.is_string()) fail(std::string("expected a string, not ") + kindName(v));
      *static_cast<std::string*>(field) = v.get<std::string>();
      return;
    case K::Vec2:
      numberList(2, 2);
      *static_cast<Vec2*>(field) = {v[0].get<float>(), v[1].get<float>()};
      return;
    case K::Vec3:
      numberList(2, 3);
      *static_cast<Vec3*>(field) = {v[0].get<float>(), v[1].get<float>(),
                                    v.size() == 3 ? v[2].get<float>() : 0.0f};
      return;
    case K::Color:
      numberList(3, 4);
      *static_cast<Color*>(field) = {v[0].get<float>(), v[1].get<float>(), v[2].get<float>(),
                                     v.size() == 4 ? v[3].get<float>() : 1.0f};
      return;
    case K::ObjectRef:
      *static_cast<Ref<Object>*>(field) = Ref<Object>(resolveObject(v));
      return;
    case K::ComponentRef: {
      Object* o = resolveObject(v);
      Component* c = o ? type.find(*o) : nullptr;
      if (o && !c) fail("object '" + o->name_ + "' has no " + componentTypeName(type));
      type.assign(field, c);
      return;
    }
    case K::Sprite:
    case K::Template:
    case K::Clip: {
      if (v.is_null()) return;
      if (!v.is_string()) fail(std::string("expected a resource path, not ") + kindName(v));
      std::string path = v.get<std::string>();
      // A missing resource reads as none (and is logged by the loader), as at run time.
      if (type.kind == K::Sprite) *static_cast<SpriteRef*>(field) = loadSprite(path);
      if (type.kind == K::Clip) *static_cast<ClipRef*>(field) = loadClip(path);
      if (type.kind == K::Template) *static_cast<TemplateRef*>(field) = loadTemplate(path);
      return;
    }
    case K::Operation:
    case K::ValueOperation: {
      if (!v.is_object() || !v.contains("object") || !v.contains("call") || !v["call"].is_string())
        fail("an operation call is {\"object\": name, \"call\": \"Class.Operation\"}");
      Object* target = resolveObject(v["object"]);
      std::string call = v["call"].get<std::string>();
      size_t dot = call.find('.');
      if (dot == std::string::npos) fail("a call is written \"Class.Operation\"");
      std::string cls = call.substr(0, dot), op = call.substr(dot + 1);
      const ClassInfo* info = findClass(cls);
      if (!info) fail("unknown class '" + cls + "'");
      bool withValue = type.kind == K::ValueOperation && info->findValueOperation(op);
      if (!withValue && !info->findOperation(op)) {
        if (info->findValueOperation(op))
          fail("operation '" + call + "' takes a value; only a change event can call it");
        fail("class '" + cls + "' has no operation '" + op + "'");
      }
      bool present = false;
      if (target)
        for (auto& c : target->components_) present = present || c->classInfo_ == info;
      if (target && !present) fail("object '" + target->name_ + "' has no " + cls);
      if (type.kind == K::Operation)
        *static_cast<OperationCall*>(field) = OperationCall{Ref<Object>(target), cls, op};
      else
        *static_cast<ValueCall*>(field) = ValueCall{Ref<Object>(target), cls, op};
      return;
    }
    case K::Enum: {
      if (!v.is_string()) fail(std::string("expected one of the names of ") + type.name);
      std::string s = v.get<std::string>();
      for (int i = 0; i < type.enumCount; ++i)
        if (s == type.enumNames[i]) {
          type.setEnum(field, i);
          return;
        }
      fail("'" + s + "' is not a " + type.name);
    }
    case K::List: {
      if (!v.is_array()) fail(std::string("expected a list, not ") + kindName(v));
      type.resize(field, v.size());
      for (size_t i = 0; i < v.size(); ++i) readValue(*type.element, v[i], type.at(field, i));
      return;
    }
  }
}

void SceneBuilder::setFields() {
  for (const Pending& p : pending_) {
    objectPath_ = p.path;
    const ClassInfo* info = p.component->classInfo();
    for (auto it = p.node->begin(); it != p.node->end(); ++it) {
      if (it.key() == "type") continue;
      fieldName_ = it.key();
      const FieldInfo* f = info->findField(it.key());
      if (!f) fail(info->name + " has no such field");
      readValue(*f->type, it.value(), f->address(*p.component));
    }
  }
  fieldName_.clear();
  objectPath_.clear();
}

}  // namespace kh
