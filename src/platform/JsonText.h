#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

namespace kh {

// How a JSON asset is laid out, so that an error can name the object and field it lies in.
enum class JsonShape {
  Scene,     // {"objects": [object...]}, objects with "children" and "components"
  Template,  // one object, laid out as a scene's objects
  Plain      // anything else: errors name the path of keys and indices
};

// Deepest nesting of lists and objects an asset file may have.
constexpr int kMaxJsonDepth = 200;

// Parses the text of an asset file. Every error of the JSON library (syntax, a number beyond
// the double range, nesting deeper than kMaxJsonDepth) becomes one message that starts with
// the file and says where: "file: object 'Root/Eye': field 'position': number overflow...".
// Returns the message, or an empty string when out holds the document.
std::string parseJsonText(std::string_view text, const std::string& file, JsonShape shape,
                          nlohmann::json& out);

// The reason of a JSON library exception without its "[json.exception.type.N] " prefix.
std::string jsonReason(const nlohmann::json::exception& e);

}  // namespace kh
