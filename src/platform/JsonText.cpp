#include "platform/JsonText.h"

#include <vector>

namespace kh {

using nlohmann::json;

namespace {

// One open list or object while parsing, and what is known of it so far.
struct Open {
  bool object = false;
  std::string key;             // object: the member being read
  size_t index = 0;            // list: the element being read
  std::string name;            // a scene object's "name", once read
  bool sceneObject = false;    // an object of the scene (or the template's root)
  bool objectList = false;     // a list of scene objects ("objects", "children")
  bool componentList = false;  // a scene object's "components"
};

struct TooDeep {};

class Tracker {
 public:
  explicit Tracker(JsonShape shape) : shape_(shape) {}

  bool event(int depth, json::parse_event_t event, json& parsed) {
    using E = json::parse_event_t;
    switch (event) {
      case E::object_start:
      case E::array_start:
        if (depth >= kMaxJsonDepth) throw TooDeep{};
        open(event == E::object_start);
        break;
      case E::key:
        if (!stack_.empty()) stack_.back().key = parsed.get<std::string>();
        break;
      case E::value:
        if (!stack_.empty()) {
          Open& top = stack_.back();
          if (top.object && top.sceneObject && top.key == "name" && parsed.is_string())
            top.name = parsed.get<std::string>();
          if (!top.object) ++top.index;
        }
        break;
      case E::object_end:
      case E::array_end:
        if (!stack_.empty()) stack_.pop_back();
        if (!stack_.empty() && !stack_.back().object) ++stack_.back().index;
        break;
    }
    return true;
  }

  // "object 'A/B': field 'f'" inside a scene object, else "at 'states/Run/length'".
  std::string where() const {
    std::string path, field;
    bool inObject = false;
    for (size_t i = 0; i < stack_.size(); ++i) {
      const Open& o = stack_[i];
      if (!o.sceneObject) continue;
      inObject = true;
      path += (path.empty() ? "" : "/") + (o.name.empty() ? std::string("?") : o.name);
      field = o.key;
      // A component's field is named by its key in the component.
      if (i + 2 < stack_.size() && stack_[i + 1].componentList && !stack_[i + 2].key.empty())
        field = stack_[i + 2].key;
    }
    if (inObject) return "object '" + path + "'" + (field.empty() ? "" : ": field '" + field + "'");
    // A deep path shows its first and last three steps.
    std::string keys;
    for (size_t i = 0; i < stack_.size(); ++i) {
      if (stack_.size() > 8 && i >= 3 && i + 3 < stack_.size()) {
        if (i == 3) keys += "/...";
        continue;
      }
      const Open& o = stack_[i];
      keys += (keys.empty() ? "" : "/") + (o.object ? o.key : std::to_string(o.index));
    }
    return keys.empty() ? std::string() : "at '" + keys + "'";
  }

 private:
  void open(bool object) {
    Open o;
    o.object = object;
    if (stack_.empty()) {
      o.sceneObject = object && shape_ == JsonShape::Template;
    } else if (const Open& parent = stack_.back(); parent.object && !object) {
      bool topList = shape_ == JsonShape::Scene && stack_.size() == 1 && parent.key == "objects";
      o.objectList = topList || (parent.sceneObject && parent.key == "children");
      o.componentList = parent.sceneObject && parent.key == "components";
    } else if (!parent.object && object) {
      o.sceneObject = parent.objectList;
    }
    stack_.push_back(std::move(o));
  }

  JsonShape shape_;
  std::vector<Open> stack_;
};

}  // namespace

std::string jsonReason(const json::exception& e) {
  std::string what = e.what();
  if (what.starts_with("[json.exception.")) {
    size_t close = what.find("] ");
    if (close != std::string::npos) return what.substr(close + 2);
  }
  return what;
}

std::string parseJsonText(std::string_view text, const std::string& file, JsonShape shape,
                          json& out) {
  Tracker tracker(shape);
  auto prefix = [&] {
    std::string where = tracker.where();
    return file + (where.empty() ? "" : ": " + where) + ": ";
  };
  try {
    out = json::parse(text, [&](int depth, json::parse_event_t event, json& parsed) {
      return tracker.event(depth, event, parsed);
    });
  } catch (const json::parse_error& e) {
    return prefix() + "bad JSON at byte " + std::to_string(e.byte) + ": " + jsonReason(e);
  } catch (const json::exception& e) {
    return prefix() + jsonReason(e);
  } catch (const TooDeep&) {
    return prefix() + "lists and objects nested more than " + std::to_string(kMaxJsonDepth) +
           " deep";
  }
  return {};
}

}  // namespace kh
