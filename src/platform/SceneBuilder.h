#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Object.h"
#include "platform/Resources.h"

namespace kh {

class Engine;
struct FieldType;

// A parsed template file, cached by resource path.
struct TemplateAsset {
  std::string path;
  std::string file;  // for messages
  nlohmann::json root;
};

// Objects built from a file but not yet part of the world.
struct PreparedScene {
  std::string name;
  std::vector<Object*> objects;  // file order, parents before children
};

// Builds objects, components and fields from scene and template files. On an error nothing
// is left behind and the message names the file, the object and the field.
class SceneBuilder {
 public:
  SceneBuilder(Engine& engine, std::string fileName);

  // A scene file: {"objects": [ ... ]}.
  std::string buildScene(const nlohmann::json& doc, std::vector<Object*>& out);
  // A template file: one object; out[0] is its root.
  std::string buildTemplate(const nlohmann::json& doc, std::vector<Object*>& out);

 private:
  struct Pending {
    const nlohmann::json* node;
    Component* component;
    Object* object;
    std::string path;
  };
  Object* buildObject(const nlohmann::json& node, Object* parent, const std::string& path,
                      int depth);
  void setFields();
  void readValue(const FieldType& type, const nlohmann::json& value, void* field);
  Object* resolveObject(const nlohmann::json& value);
  [[noreturn]] void fail(const std::string& what);
  void discard();

  Engine& engine_;
  std::string file_;
  std::string objectPath_;
  std::string fieldName_;
  std::vector<Object*> built_;
  std::vector<Pending> pending_;
};

}  // namespace kh
