#pragma once

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Registry.h"
#include "platform/Resources.h"

namespace kh {

class Engine;

// A parsed template file, cached by resource path.
struct TemplateAsset {
  std::string path;
  std::string file;  // for messages
  nlohmann::json root;
  // Set once building it failed: later instances fail at once, without another message.
  mutable bool broken = false;
};

// Most objects one scene file or one template instance may build, nested templates included.
constexpr size_t kMaxBuiltObjects = 10000;
// Deepest nesting of objects (children, also through templates).
constexpr int kMaxObjectDepth = 64;

// Objects built from a file but not yet part of the world.
struct PreparedScene {
  std::string name;
  std::vector<Object*> objects;  // file order, parents before children
};

// Builds objects, components and fields from scene and template files. On an error nothing
// is left behind and the message names the file that holds the fault, the object and the
// field, and the chain of template instances that led there. Object references resolve among
// the objects of the same file (each template instance on its own).
class SceneBuilder {
 public:
  SceneBuilder(Engine& engine, std::string fileName);

  // A scene file: {"objects": [ ... ]}.
  std::string buildScene(const nlohmann::json& doc, std::vector<Object*>& out);
  // A template file: one object; out[0] is its root.
  std::string buildTemplate(const nlohmann::json& doc, std::vector<Object*>& out);

 private:
  // The file being read, the template instances that led into it ("object 'A' in x.json, ..."),
  // and the scope in which its object names resolve.
  struct Source {
    std::string file;
    std::vector<std::string> usedBy;  // innermost first
    int scope = 0;
  };
  // An object as its file names it.
  struct Named {
    Object* object;
    std::string name;
    int scope;
    bool top;  // a root of its file (the template's root, or a scene object without parent)
  };
  struct Pending {
    const nlohmann::json* node;
    Component* component;
    std::string path;
    Source source;
  };
  // Runs read (which builds the objects), then sets the fields; the message of a fault, if any.
  std::string build(const std::function<void()>& read, std::vector<Object*>& out);
  Object* buildObject(const nlohmann::json& node, Object* parent, const std::string& path,
                      int depth);
  // The name an entry gives its object ("Object" when it gives none).
  std::string entryName(const nlohmann::json& entry);
  // The template an entry is an instance of, or none.
  TemplateRef instanceOf(const nlohmann::json& node);
  Object* newObject(const std::string& name, Object* parent, bool top);
  // Reads a template root's own keys into its instance; returns the root's name in its file.
  std::string readTemplateRoot(const TemplateAsset& tmpl, Object& o, const std::string& path,
                               int scope);
  void readObjectKeys(const nlohmann::json& node, Object& o);
  void readParts(const nlohmann::json& node, Object& o, const std::string& path, int depth);
  void setFields();
  void readValue(const FieldType& type, const nlohmann::json& value, void* field);
  int wholeNumber(const nlohmann::json& value);
  void readResource(FieldType::Kind kind, const nlohmann::json& value, void* field);
  void readCall(FieldType::Kind kind, const nlohmann::json& value, void* field);
  int enumValue(const FieldType& type, const nlohmann::json& value);
  float number(const nlohmann::json& value);
  Object* resolveObject(const nlohmann::json& value);
  std::string where() const;
  std::string usedBy() const;
  void enterTemplate(const TemplateAsset& tmpl, const std::string& path, const Source& outer);
  [[noreturn]] void fail(const std::string& what);
  void discard();

  Engine& engine_;
  Source source_;
  int scopes_ = 0;
  std::string objectPath_;
  std::string fieldName_;
  std::vector<Object*> built_;
  std::vector<Named> named_;
  std::vector<Pending> pending_;
  std::vector<TemplateRef> held_;  // the templates read from, alive while their entries are
};

}  // namespace kh
