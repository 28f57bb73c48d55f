/*
 * Turns a parsed scene or template document into live engine objects and reports the first mistake
 * as one line of text. The work takes two passes: buildObject walks the entries, creating objects
 * and components and expanding templates, and setFields then fills the component fields, when each
 * object a field may name already exists. Both passes share source_, objectPath_ and fieldName_,
 * which say what is being read, so they must be up to date before a check can fail. A mistake is
 * thrown by fail, caught in build, and undoes the objects made so far.
 */
#include "platform/SceneBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>

#include "platform/Engine.h"
#include "platform/JsonText.h"
#include "platform/Registry.h"

namespace kh {

using nlohmann::json;

namespace {

// Carries the finished message from a failed check up to build, which catches it and returns the
// text to the caller.
struct BuildError {
  std::string message;
};

// The words carry their own article so that they fit after "not" in a message, as in "expected a
// number, not a list". Integers, unsigned integers and floating-point values share the default
// case.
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

// A component type without a registered class still needs a word in the message, hence the plain
// "component".
std::string componentTypeName(const FieldType& t) {
  if (const ClassInfo* info = classInfoFor(*t.componentType)) return info->name;
  return "component";
}

}  // namespace

SceneBuilder::SceneBuilder(Engine& engine, std::string fileName) : engine_(engine) {
  source_.file = std::move(fileName);
}

// Empty parts are left out, so the text grows with what is known: "a.json", then "a.json: object
// 'Boss/Gun'", then "a.json: object 'Boss/Gun': field 'speed'". A stale objectPath_ or fieldName_
// would blame the wrong place, which is why the readers clear or reset them as they go.
std::string SceneBuilder::where() const {
  std::string msg = source_.file;
  if (!objectPath_.empty()) msg += ": object '" + objectPath_ + "'";
  if (!fieldName_.empty()) msg += ": field '" + fieldName_ + "'";
  return msg;
}

// Links are stored innermost first. Four links a, b, c, d are all shown; six links a to f give "a,
// b, ..., f", because i = 2 writes the dots, i = 3 and 4 are skipped, and the last one passes the
// test again.
std::string SceneBuilder::usedBy() const {
  const auto& links = source_.usedBy;
  if (links.empty()) return {};
  // A long chain shows its two innermost links and the outermost one.
  std::string chain;
  for (size_t i = 0; i < links.size(); ++i) {
    if (links.size() > 4 && i >= 2 && i + 1 < links.size()) {
      if (i == 2) chain += ", ...";
      continue;
    }
    chain += (i ? ", " : "") + links[i];
  }
  return " (template used by " + chain + ")";
}

// Leaves by throwing, so code after a call may rely on the check having passed, and enumValue can
// end with it instead of a return.
void SceneBuilder::fail(const std::string& what) {
  throw BuildError{where() + ": " + what + usedBy()};
}

// The outer source must be a copy, not source_ itself, since source_ is overwritten here and the
// caller restores it from that copy. The scope is left alone; both callers set it right after. The
// new link goes to the front to keep the chain innermost first.
void SceneBuilder::enterTemplate(const TemplateAsset& tmpl, const std::string& path,
                                 const Source& outer) {
  source_.file = tmpl.file;
  source_.usedBy = outer.usedBy;
  source_.usedBy.insert(source_.usedBy.begin(), "object '" + path + "' in " + outer.file);
}

// A parent is appended to built_ before its children are, so walking the list backwards reaches
// the children first.
void SceneBuilder::discard() {
  // Children first, so that parents never point at freed objects.
  for (auto it = built_.rbegin(); it != built_.rend(); ++it) engine_.destroyNow(**it);
  built_.clear();
}

// An empty result means success. On failure the objects are destroyed and out is left as the
// caller passed it. The JSON document must outlive this call, because the first pass stores
// pointers into it that setFields follows.
std::string SceneBuilder::build(const std::function<void()>& read, std::vector<Object*>& out) {
  try {
    objectPath_.clear();
    fieldName_.clear();
    read();
    setFields();
  } catch (const BuildError& e) {
    discard();
    return e.message;
  } catch (const json::exception& e) {
    // Not expected once every value is checked; still the loader's own message, never a crash.
    discard();
    return where() + ": " + jsonReason(e) + usedBy();
  }
  out = built_;
  return {};
}

std::string SceneBuilder::buildScene(const json& doc, std::vector<Object*>& out) {
  return build(
      [&] {
        if (!doc.is_object()) fail("a scene file holds an object with the list \"objects\"");
        // Unknown keys are refused rather than skipped, so a misspelt "objects" is reported under
        // the name that was written.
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
      },
      out);
}

std::string SceneBuilder::buildTemplate(const json& doc, std::vector<Object*>& out) {
  return build([&] { buildObject(doc, nullptr, "", 0); }, out);
}

namespace {

constexpr const char* kObjectKeys[] = {"name",  "tag",        "active",   "position", "rotation",
                                       "scale", "components", "children", "template"};

// The name an entry gives its object, or none.
const json* nameOf(const json& node) {
  auto it = node.find("name");
  return it == node.end() ? nullptr : &*it;
}

}  // namespace

// An absent name is allowed and gives "Object"; a name of another type is an error. On success
// fieldName_ is cleared again, so that later messages about the entry do not mention "name".
std::string SceneBuilder::entryName(const json& entry) {
  const json* n = nameOf(entry);
  if (!n) return "Object";
  fieldName_ = "name";
  if (!n->is_string()) fail("must be a string");
  fieldName_.clear();
  return n->get<std::string>();
}

// Returns null for an entry without a "template" key. Otherwise the template is found or the build
// fails, so a non-null result can be used at once.
TemplateRef SceneBuilder::instanceOf(const json& node) {
  auto t = node.find("template");
  if (t == node.end()) return nullptr;
  fieldName_ = "template";
  if (!t->is_string()) fail("a template path must be a string");
  const TemplateLookup& found = findTemplate(t->get<std::string>());
  // A malformed template file is the fault of that file, reached through this entry.
  if (found.fileFault) {
    // found.why already starts with the template file's name, so where() is not put before it.
    // This entry is added to the chain instead, to show how the file was reached. source_ need not
    // be restored, as the throw ends the build.
    source_.usedBy.insert(source_.usedBy.begin(),
                          "object '" + objectPath_ + "' in " + source_.file);
    throw BuildError{found.why + usedBy()};
  }
  if (!found.asset) fail(found.why);
  if (node.contains("components") || node.contains("children"))
    fail("a template instance cannot add components or children");
  fieldName_.clear();
  // pending_ will hold pointers into this template's JSON until setFields runs. Keeping a
  // reference here makes sure that the tree lives that long, even if the cache lets go of it.
  held_.push_back(found.asset);
  return found.asset;
}

// The engine takes ownership; built_, the parent's child list and named_ keep plain pointers.
// Adding to built_ at once lets discard reach the object if a later check fails.
Object* SceneBuilder::newObject(const std::string& name, Object* parent, bool top) {
  auto owned = std::make_unique<Object>(name);
  Object* o = owned.get();
  engine_.allocate(std::move(owned));
  built_.push_back(o);
  if (parent) {
    o->parent_ = parent;
    parent->children_.push_back(o);
  }
  // The name is filed under the scope of the file that holds the entry. For a template instance
  // this is the name its surroundings use; readTemplateRoot files the same object again under the
  // template's own name.
  named_.push_back({o, name, source_.scope, top});
  return o;
}

// Applies the template root's own keys to an object that already exists, and returns the root's
// name in the template file. Messages use the template's file and names meanwhile; source_ and
// objectPath_ are put back before returning, so the instance's keys are reported against the entry
// again.
std::string SceneBuilder::readTemplateRoot(const TemplateAsset& tmpl, Object& o,
                                           const std::string& path, int scope) {
  const Source outer = source_;
  const json& root = tmpl.root;
  enterTemplate(tmpl, path, outer);
  source_.scope = scope;
  objectPath_ = "?";
  if (!root.is_object()) fail(std::string("a template holds one object, not ") + kindName(root));
  std::string localPath = entryName(root);
  objectPath_ = localPath;
  if (root.contains("template")) {
    fieldName_ = "template";
    fail("a template's root cannot itself be a template instance");
  }
  // Inside the template its root goes by its own name. If a scene entry "Boss" uses a template
  // with the root "Enemy", a field in the template can still refer to "Enemy" or "Enemy/Gun".
  named_.push_back({&o, localPath, source_.scope, true});
  readObjectKeys(root, o);
  source_ = outer;
  objectPath_ = path;
  return localPath;
}

Object* SceneBuilder::buildObject(const json& node, Object* parent, const std::string& parentPath,
                                  int depth) {
  fieldName_.clear();
  // The name has not been read yet, so "?" stands in for it in messages, for example "Root/?".
  objectPath_ = parentPath.empty() ? "?" : parentPath + "/?";
  // The contents of a template continue from the depth of its instance, so templates nested in
  // each other run into this limit instead of recursing without end. Depth alone would not be
  // enough: with two instances in each object, the tenth level would already hold 1024 objects, so
  // the total is limited too.
  if (depth > kMaxObjectDepth)
    fail("objects nested more than " + std::to_string(kMaxObjectDepth) + " deep");
  if (built_.size() >= kMaxBuiltObjects)
    fail("more than " + std::to_string(kMaxBuiltObjects) +
         " objects in one scene or template instance (do templates hold instances of each "
         "other?)");
  if (!node.is_object())
    fail(std::string("an object entry must be an object, not ") + kindName(node));
  std::string name = entryName(node);
  objectPath_ = parentPath.empty() ? name : parentPath + "/" + name;
  // A template instance: the template's root with this entry's name, transform and flags.
  TemplateRef tmpl = instanceOf(node);
  // An instance without a name takes the name of the template's root. A root name that is not a
  // string is passed over here, because readTemplateRoot reports it in the template's own terms.
  if (!nameOf(node) && tmpl && tmpl->root.is_object())
    if (const json* n = nameOf(tmpl->root); n && n->is_string()) name = n->get<std::string>();
  std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  objectPath_ = path;
  Object* o = newObject(name, parent, parentPath.empty());

  std::string localPath = path;
  // Every instance gets a fresh scope number, so two instances of one template do not see each
  // other's names and a reference inside each finds its own objects. The object itself was filed
  // above, under the outer scope.
  const int scope = tmpl ? ++scopes_ : 0;
  // The template's own keys first, in its file's terms; the instance's keys override them.
  if (tmpl) localPath = readTemplateRoot(*tmpl, *o, path, scope);
  readObjectKeys(node, *o);
  // Needs the final "active" value, after the instance's keys have overridden the template's. It
  // also has to come before readParts, since the children read this object's activeInHierarchy_
  // when their turn comes.
  o->refreshActive(!parent || parent->activeInHierarchy_);
  fieldName_.clear();

  if (tmpl) {
    // The template's terms are entered a second time because the instance's own keys, read in
    // between, belong to the outer file. localPath makes messages about the children follow the
    // template file, such as "Enemy/Gun" rather than "Boss/Gun".
    const Source outer = source_;
    enterTemplate(*tmpl, path, outer);
    source_.scope = scope;
    readParts(tmpl->root, *o, localPath, depth);
    source_ = outer;
  } else {
    readParts(node, *o, path, depth);
  }
  objectPath_ = path;
  return o;
}

// A key that is absent leaves the object's value as it is; that is what lets a second call with
// the instance's keys override just the ones it gives. "components" and "children" are accepted
// here but read by readParts.
void SceneBuilder::readObjectKeys(const json& node, Object& o) {
  for (auto it = node.begin(); it != node.end(); ++it)
    if (std::find(std::begin(kObjectKeys), std::end(kObjectKeys), it.key()) ==
        std::end(kObjectKeys)) {
      fieldName_ = it.key();
      fail("unknown key");
    }
  // A single number sets x and y alike, so "scale": 2 gives (2, 2, 1). A z that is not given comes
  // from the fallback, 0 for position and 1 for scale, not from the value the object already has.
  auto readVec3 = [&](const json& v, Vec3 fallback) {
    if (v.is_number()) {
      float f = number(v);
      return Vec3{f, f, fallback.z};
    }
    if (!v.is_array() || v.size() < 2 || v.size() > 3) fail("must be a list of 2 or 3 numbers");
    for (const json& e : v)
      if (!e.is_number()) fail("must be a list of 2 or 3 numbers");
    return Vec3{number(v[0]), number(v[1]), v.size() == 3 ? number(v[2]) : fallback.z};
  };
  if (auto t = node.find("tag"); t != node.end()) {
    fieldName_ = "tag";
    if (!t->is_string()) fail("must be a string");
    o.tag_ = t->get<std::string>();
  }
  if (auto a = node.find("active"); a != node.end()) {
    fieldName_ = "active";
    if (!a->is_boolean()) fail("must be true or false");
    o.activeSelf_ = a->get<bool>();
  }
  if (auto p = node.find("position"); p != node.end()) {
    fieldName_ = "position";
    o.transform_.localPosition_ = readVec3(*p, {0, 0, 0});
  }
  if (auto r = node.find("rotation"); r != node.end()) {
    fieldName_ = "rotation";
    if (!r->is_number()) fail("must be a number of degrees");
    o.transform_.localRotation_ = number(*r);
  }
  if (auto s = node.find("scale"); s != node.end()) {
    fieldName_ = "scale";
    o.transform_.localScale_ = readVec3(*s, {1, 1, 1});
  }
  fieldName_.clear();
}

// Components are created here with their fields still unset; the children follow, one level
// deeper. The caller sets objectPath_ again afterwards, since the children change it.
void SceneBuilder::readParts(const json& node, Object& o, const std::string& path, int depth) {
  objectPath_ = path;
  if (auto comps = node.find("components"); comps != node.end()) {
    fieldName_ = "components";
    if (!comps->is_array()) fail("must be a list");
    for (const json& c : *comps) {
      fieldName_ = "type";
      if (!c.is_object() || !c.contains("type") || !c["type"].is_string())
        fail("each component needs a \"type\"");
      const std::string type = c["type"].get<std::string>();
      const ClassInfo* info = findClass(type);
      if (!info) fail("unknown component type '" + type + "'");
      Component* comp = o.addComponent(info->create(), info);
      // The fields wait because they may refer to objects or components further down the file. A
      // copy of source_ goes along, so that setFields resolves names in the right scope and
      // reports the right file.
      pending_.push_back({&c, comp, path, source_});
    }
  }
  if (auto kids = node.find("children"); kids != node.end()) {
    fieldName_ = "children";
    if (!kids->is_array()) fail("must be a list");
    for (const json& child : *kids) buildObject(child, &o, path, depth + 1);
  }
  fieldName_.clear();
}

// Null gives a null reference. A plain name may match an object at any level of the current scope,
// but two different objects with that name are an error. A path starts from a top object of the
// scope: "Enemy/Gun" looks for a top object "Enemy" and passes "Gun" to its findChild.
Object* SceneBuilder::resolveObject(const json& value) {
  if (value.is_null()) return nullptr;
  if (!value.is_string())
    fail(std::string("an object reference is a name, not ") + kindName(value));
  std::string ref = value.get<std::string>();
  Object* found = nullptr;
  const int scope = source_.scope;
  if (ref.find('/') != std::string::npos) {
    std::string head = ref.substr(0, ref.find('/'));
    // Several top objects may share the first name, so the search goes on until one of them has
    // the rest of the path; the first such match is taken.
    for (const Named& n : named_)
      if (n.scope == scope && n.top && n.name == head)
        if (Object* c = n.object->findChild(std::string_view(ref).substr(head.size() + 1))) {
          found = c;
          break;
        }
  } else {
    for (const Named& n : named_)
      if (n.scope == scope && n.name == ref) {
        if (found && found != n.object)
          fail("the reference '" + ref + "' is ambiguous: use a path such as \"Root/" + ref + "\"");
        found = n.object;
      }
  }
  if (!found) fail("no object '" + ref + "' in this file");
  return found;
}

float SceneBuilder::number(const json& v) {
  if (!v.is_number()) fail(std::string("expected a number, not ") + kindName(v));
  double d = v.get<double>();
  // Checked before narrowing: a value beyond the float range would become infinite.
  if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
    fail("the number " + v.dump() + " is beyond the range of a float");
  return float(d);
}

namespace {
// The "value" of a call that starts a routine: required by a routine that takes one, refused
// by anything else. Returns what is wrong, or nothing.
std::string routineValue(const json& call, const ClassInfo& info, const std::string& name,
                         std::optional<float>& value) {
  // An operation takes precedence over a routine of the same name, in which case a "value" is
  // refused.
  const RoutineInfo* routine = info.findOperation(name) ? nullptr : info.findRoutine(name);
  const bool wanted = routine && routine->startWith;
  auto given = call.find("value");
  if (given == call.end())
    return wanted ? "the routine takes a value: give it as \"value\": number" : "";
  if (!wanted) return "takes no \"value\"";
  if (!given->is_number()) return "\"value\" must be a number";
  value = given->get<float>();
  return "";
}
}  // namespace

// The field pointer is cast by type.kind, so it must point at a member of exactly that type.
// Mistakes go through fail, which leaves fields already set as they are; build then discards the
// objects.
void SceneBuilder::readValue(const FieldType& type, const json& v, void* field) {
  using K = FieldType::Kind;
  // The length is checked before any indexing, because reading a constant JSON list past its end
  // is undefined.
  auto numberList = [&](size_t lo, size_t hi) {
    if (!v.is_array() || v.size() < lo || v.size() > hi)
      fail("must be a list of " + std::to_string(lo) +
           (lo == hi ? "" : " to " + std::to_string(hi)) + " numbers");
    for (const json& e : v)
      if (!e.is_number()) fail("must be a list of numbers");
  };
  switch (type.kind) {
    case K::Int:
      *static_cast<int*>(field) = wholeNumber(v);
      return;
    case K::Float:
      *static_cast<float*>(field) = number(v);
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
      *static_cast<Vec2*>(field) = {number(v[0]), number(v[1])};
      return;
    case K::Vec3:
      numberList(2, 3);
      *static_cast<Vec3*>(field) = {number(v[0]), number(v[1]),
                                    v.size() == 3 ? number(v[2]) : 0.0f};
      return;
    case K::Color:
      numberList(3, 4);
      *static_cast<Color*>(field) = {number(v[0]), number(v[1]), number(v[2]),
                                     v.size() == 4 ? number(v[3]) : 1.0f};
      return;
    case K::ObjectRef:
      *static_cast<Ref<Object>*>(field) = Ref<Object>(resolveObject(v));
      return;
    case K::ComponentRef: {
      Object* o = resolveObject(v);
      // A null reference skips the lookup and assigns none. An object without the wanted component
      // is an error, not a null.
      Component* c = o ? type.find(*o) : nullptr;
      if (o && !c) fail("object '" + o->name_ + "' has no " + componentTypeName(type));
      type.assign(field, c);
      return;
    }
    case K::Sprite:
    case K::Template:
    case K::Clip:
      readResource(type.kind, v, field);
      return;
    case K::Operation:
    case K::ValueOperation:
      readCall(type.kind, v, field);
      return;
    case K::Enum:
      type.setEnum(field, enumValue(type, v));
      return;
    case K::List: {
      if (!v.is_array()) fail(std::string("expected a list, not ") + kindName(v));
      // The list gets its full size first, so that each element has a stable address to be read
      // into. The recursion handles the element type, including lists of lists.
      type.resize(field, v.size());
      for (size_t i = 0; i < v.size(); ++i) readValue(*type.element, v[i], type.at(field, i));
      return;
    }
  }
}

// 3.0 counts as whole and gives 3, while 3.5 is refused. The range test must come before the
// conversion, as converting a double outside the range of int is undefined; a double holds both
// limits exactly.
int SceneBuilder::wholeNumber(const json& v) {
  if (!v.is_number()) fail(std::string("expected a whole number, not ") + kindName(v));
  double d = v.get<double>();
  if (d != std::floor(d) || d < std::numeric_limits<int>::min() ||
      d > std::numeric_limits<int>::max())
    fail("expected a whole number in the 32-bit range");
  return int(d);
}

void SceneBuilder::readResource(FieldType::Kind kind, const json& v, void* field) {
  using K = FieldType::Kind;
  // Null leaves the field at the value the component gave it, whereas a path that cannot be loaded
  // sets it to null.
  if (v.is_null()) return;
  if (!v.is_string()) fail(std::string("expected a resource path, not ") + kindName(v));
  std::string path = v.get<std::string>();
  // A missing resource reads as none, as at run time; the loader logs it once, naming
  // this file, object and field.
  std::string askedBy = where() + usedBy();
  if (kind == K::Sprite) *static_cast<SpriteRef*>(field) = loadSprite(path, askedBy);
  if (kind == K::Clip) *static_cast<ClipRef*>(field) = loadClip(path, askedBy);
  if (kind == K::Template) *static_cast<TemplateRef*>(field) = loadTemplate(path, askedBy);
}

// Calls are checked while loading: the class, the operation and the target's component must all
// exist. The text is split at the first dot, so "Door.Open" gives the class "Door" and the
// operation "Open". With a null object the class and operation are still checked, and the call is
// stored without a target.
void SceneBuilder::readCall(FieldType::Kind kind, const json& v, void* field) {
  using K = FieldType::Kind;
  if (!v.is_object() || !v.contains("object") || !v.contains("call") || !v["call"].is_string())
    fail("an operation call is {\"object\": name, \"call\": \"Class.Operation\"}");
  Object* target = resolveObject(v["object"]);
  std::string call = v["call"].get<std::string>();
  size_t dot = call.find('.');
  if (dot == std::string::npos) fail("a call is written \"Class.Operation\"");
  std::string cls = call.substr(0, dot), op = call.substr(dot + 1);
  const ClassInfo* info = findClass(cls);
  if (!info) fail("unknown class '" + cls + "'");
  // A change event may name an operation with or without a value, but no routine. A plain event
  // may name an operation without a value or a routine.
  bool withValue = kind == K::ValueOperation && info->findValueOperation(op);
  const bool routine = kind == K::Operation && info->findRoutine(op);
  if (!withValue && !info->findOperation(op) && !routine) {
    if (info->findValueOperation(op))
      fail("operation '" + call + "' takes a value; only a change event can call it");
    fail("class '" + cls + "' has no operation '" + op + "'");
  }
  std::optional<float> value;
  if (kind == K::Operation)
    if (std::string e = routineValue(v, *info, op, value); !e.empty()) fail(call + ": " + e);
  bool present = false;
  if (target)
    for (auto& c : target->components_) present = present || c->classInfo_ == info;
  if (target && !present) fail("object '" + target->name_ + "' has no " + cls);
  if (kind == K::Operation)
    *static_cast<OperationCall*>(field) = OperationCall{Ref<Object>(target), cls, op, value};
  else
    *static_cast<ValueCall*>(field) = ValueCall{Ref<Object>(target), cls, op};
}

// The result is the position of the name in enumNames, counted from 0, and setEnum receives that
// number. The comparison is exact, including upper and lower case.
int SceneBuilder::enumValue(const FieldType& type, const json& v) {
  if (!v.is_string()) fail(std::string("expected one of the names of ") + type.name);
  std::string s = v.get<std::string>();
  for (int i = 0; i < type.enumCount; ++i)
    if (s == type.enumNames[i]) return i;
  fail("'" + s + "' is not a " + type.name);
}

// Runs once the whole tree exists. Each entry brings back the file, scope and path it was read
// under. Fields the JSON does not mention keep what the component's creation gave them.
void SceneBuilder::setFields() {
  for (const Pending& p : pending_) {
    source_ = p.source;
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

namespace {

// The sprite path of the first sprite renderer or image of a template's objects, depth first.
const json* findSpritePath(const json& node, int depth) {
  if (!node.is_object() || depth > kMaxObjectDepth) return nullptr;
  if (auto it = node.find("components"); it != node.end() && it->is_array()) {
    for (const auto& c : *it) {
      if (!c.is_object()) continue;
      auto type = c.find("type");
      auto sprite = c.find("sprite");
      if (type == c.end() || sprite == c.end() || !sprite->is_string()) continue;
      if (*type == "SpriteRenderer" || *type == "Image") return &*sprite;
    }
  }
  if (auto it = node.find("children"); it != node.end() && it->is_array()) {
    for (const auto& child : *it)
      if (const json* found = findSpritePath(child, depth + 1)) return found;
  }
  return nullptr;
}

}  // namespace

SpriteRef templateSprite(const TemplateRef& tmpl, std::string_view askedBy) {
  if (!tmpl) return nullptr;
  const json* path = findSpritePath(tmpl->root, 0);
  if (!path) return nullptr;
  // The text handed to loadSprite names the template's file first and then who asked, as in
  // "enemy.json (its picture, for Spawner)".
  std::string who = tmpl->file + " (its picture";
  who += askedBy.empty() ? ")" : ", for " + std::string(askedBy) + ")";
  return loadSprite(path->get<std::string>(), who);
}

}  // namespace kh
