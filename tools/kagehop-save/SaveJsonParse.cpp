// Reading the JSON form of a save file back into records and bytes.

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <type_traits>

#include "SaveJson.h"

namespace savejson {
namespace {

using Json = nlohmann::ordered_json;

// A problem with the JSON, reported to the user as is.
struct BadJson : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Quotes text for error messages. Invalid UTF-8 is replaced, because the library's default handler
// would throw while the message is being built.
std::string jsonText(std::string_view text) {
  return Json(std::string(text)).dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Builds a document like nlohmann's own parser, but keeps each float literal's text (as a
// binary value, which JSON text cannot otherwise produce) so floats convert exactly once.
class DomBuilder final : public nlohmann::json_sax<Json> {
 public:
  Json root;
  std::string error;

  bool null() override { return place(nullptr); }
  bool boolean(bool value) override { return place(value); }
  bool number_integer(number_integer_t value) override { return place(value); }
  bool number_unsigned(number_unsigned_t value) override { return place(value); }
  // The double the parser made is ignored. The literal 0.1 is stored as its three characters, and
  // toFloat later turns them straight into a float, with no rounding to double in between.
  bool number_float(number_float_t, const string_t& text) override {
    return place(Json::binary(std::vector<uint8_t>(text.begin(), text.end())));
  }
  bool string(string_t& value) override { return place(value); }
  bool binary(binary_t& value) override { return place(Json::binary(value)); }
  bool start_object(std::size_t) override { return open(Json::object()); }
  bool key(string_t& name) override {
    // The innermost open container is an object whenever a key arrives. Checking here matters
    // because put would otherwise silently overwrite the first value, and toGameData's member
    // count relies on keys being unique.
    if (open_.back()->contains(name)) return fail("duplicate key " + jsonText(name));
    key_ = name;
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(Json::array()); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&,
                   const nlohmann::detail::exception& ex) override {
    // Returning false makes sax_parse stop and return false, so fromJson finds the reason in
    // error.
    return fail(ex.what());
  }

 private:
  bool fail(std::string reason) {
    error = std::move(reason);
    return false;
  }
  // Stores a value where the parse currently stands: as the root if nothing is open, at the end of
  // an open array, or under the last key of an open object. The returned pointer refers to the
  // stored value, not the argument, so open can push it and later values land inside the document.
  Json* put(Json value) {
    if (open_.empty()) {
      root = std::move(value);
      return &root;
    }
    Json& parent = *open_.back();
    if (parent.is_array()) {
      parent.push_back(std::move(value));
      return &parent.back();
    }
    // key_ is used up here, before a nested object can replace it with keys of its own. One string
    // is therefore enough at any depth.
    return &(parent[key_] = std::move(value));
  }
  bool place(Json value) {
    put(std::move(value));
    return true;
  }
  bool open(Json value) {
    open_.push_back(put(std::move(value)));
    return true;
  }
  bool close() {
    open_.pop_back();
    return true;
  }

  // The containers still being filled, outermost first. Adding to a container may move its
  // existing children, but these pointers stay valid because a parent gains nothing while one of
  // its children is open; close pops the child first.
  std::vector<Json*> open_;
  std::string key_;
};

// Throws unless the value is an object holding all the required keys and nothing outside the two
// lists. A misspelled optional key is thus reported rather than ignored. `where` starts the
// message and names the offending part.
void expectKeys(const Json& object, std::initializer_list<std::string_view> required,
                std::initializer_list<std::string_view> optional, const std::string& where) {
  if (!object.is_object()) throw BadJson(where + " must be an object");
  for (const auto& name : required) {
    if (!object.contains(name)) throw BadJson(where + " lacks " + jsonText(name));
  }
  for (const auto& item : object.items()) {
    const std::string& name = item.key();
    const auto known = [&](auto list) {
      return std::find(list.begin(), list.end(), name) != list.end();
    };
    if (!known(required) && !known(optional)) {
      throw BadJson(where + " has an unknown key " + jsonText(name));
    }
  }
}

// Accepts 5 but refuses 5.0, since DomBuilder stores a literal with a point or exponent as binary,
// which is not a number type here. Both limits are inclusive: 2147483647 passes and 2147483648 is
// refused.
int32_t toInt(const Json& value, std::string_view member) {
  const auto min = std::numeric_limits<int32_t>::min();
  const auto max = std::numeric_limits<int32_t>::max();
  if (value.is_number_unsigned() && value.get<uint64_t>() <= static_cast<uint64_t>(max)) {
    return static_cast<int32_t>(value.get<uint64_t>());
  }
  if (value.is_number_integer() && value.get<int64_t>() >= min && value.get<int64_t>() <= max) {
    return static_cast<int32_t>(value.get<int64_t>());
  }
  throw BadJson("member " + jsonText(member) + " must be a 32-bit integer");
}

float toFloat(const Json& value, std::string_view member) {
  const std::string what = "member " + jsonText(member);
  if (value.is_binary()) {
    const auto& text = value.get_binary();
    const char* begin = reinterpret_cast<const char*>(text.data());
    float result = 0;
    // The bytes have no terminating NUL, so the end is passed explicitly, and the whole literal
    // must be consumed. 1e39 is valid JSON and fits a double, but it exceeds the float maximum of
    // about 3.4e38 and is refused here.
    const auto [end, ec] = std::from_chars(begin, begin + text.size(), result);
    if (ec != std::errc() || end != begin + text.size()) {
      throw BadJson(what + " is out of range for a 32-bit float");
    }
    return result;
  }
  // A float member may also be written as a plain integer, so 3 is read as 3.0. Integers beyond 24
  // bits are rounded to a nearby float: 16777217 becomes 16777216.
  if (value.is_number_integer()) return static_cast<float>(value.get<int64_t>());
  if (value.is_number_unsigned()) return static_cast<float>(value.get<uint64_t>());
  if (value.is_string()) {
    const auto& text = value.get_ref<const std::string&>();
    if (text == "Infinity") return std::numeric_limits<float>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<float>::infinity();
    if (text == "NaN") return std::bit_cast<float>(uint32_t{0x7fc00000});
    uint32_t bits = 0;
    // The length 14 is the six-character prefix plus eight hex digits, and the pointer test makes
    // sure all eight were read. The isnan test refuses bits that encode an ordinary value:
    // "NaN:0x3f800000" would be 1.0.
    if (text.size() == 14 && text.compare(0, 6, "NaN:0x") == 0 &&
        std::from_chars(text.data() + 6, text.data() + 14, bits, 16).ptr == text.data() + 14 &&
        std::isnan(std::bit_cast<float>(bits))) {
      return std::bit_cast<float>(bits);
    }
  }
  throw BadJson(what + " must be a number, \"Infinity\", \"-Infinity\", \"NaN\" or \"NaN:0x...\"");
}

GameData toGameData(const Json& members) {
  if (!members.is_object()) throw BadJson("\"members\" must be an object");
  GameData data;
  // Non-null arrays read so far, with the member that holds each. Members given through "sameAs"
  // are added too, so a later one may name either holder.
  std::vector<std::pair<std::string_view, BoolArray>> arrays;
  // Walks the members in GameData's own order and looks each up by name, so their order in the
  // JSON text does not matter. "Earlier" for "sameAs" likewise means earlier in this walk.
  data.forEachMember([&](std::string_view name, auto& value) {
    if (!members.contains(name)) throw BadJson("member " + jsonText(name) + " is missing");
    const Json& field = members.at(std::string(name));
    using T = std::decay_t<decltype(value)>;
    if constexpr (std::is_same_v<T, int32_t>) {
      value = toInt(field, name);
    } else if constexpr (std::is_same_v<T, float>) {
      value = toFloat(field, name);
    } else {
      const std::string what = "member " + jsonText(name);
      if (field.is_object()) {
        expectKeys(field, {"sameAs"}, {}, what);
        const Json& target = field.at("sameAs");
        for (const auto& [earlier, flags] : arrays) {
          // Copying the handle makes both members hold one array, which toJson recognises by
          // address. A reference to the member itself, a later member or a null array matches
          // nothing, leaves the value null and is refused below.
          if (target.is_string() && target.get_ref<const std::string&>() == earlier) value = flags;
        }
        if (!value) throw BadJson(what + ": \"sameAs\" must name an earlier non-null array");
      } else if (field.is_array()) {
        // An empty list still makes an array, so [] and null stay distinct.
        value = makeBoolArray(field.size());
        for (std::size_t i = 0; i < field.size(); ++i) {
          if (!field[i].is_boolean()) throw BadJson(what + " must hold only booleans");
          (*value)[i] = field[i].template get<bool>() ? 1 : 0;
        }
      } else if (!field.is_null()) {
        throw BadJson(what + " must be a list of booleans, null or {\"sameAs\": ...}");
      }
      if (value) arrays.emplace_back(name, value);
    }
  });
  // The walk above has found all of GameData's members, and duplicate keys were refused during
  // parsing, so equal counts mean there are no extras. The search by name runs just to report
  // which key is unknown.
  if (members.size() != static_cast<std::size_t>(GameData::kMemberCount)) {
    for (const auto& item : members.items()) {
      const std::string& name = item.key();
      bool known = false;
      data.forEachMember([&](std::string_view member, const auto&) { known |= member == name; });
      if (!known) throw BadJson("unknown member " + jsonText(name));
    }
  }
  return data;
}

SaveData toSaveData(const Json& members) {
  const std::string name(nrbf::kMyPlayerDataMember);
  expectKeys(members, {name}, {}, "\"members\"");
  SaveData save;
  const Json& player = members.at(name);
  if (player.is_null()) return save;
  expectKeys(player, {nrbf::kMyLevelMember, nrbf::kMyXpMember, nrbf::kMyMaxXpMember}, {},
             "member " + jsonText(name));
  // C++ leaves the evaluation order of these arguments open, so if several values are bad, which
  // one is reported first is not fixed.
  save.MyPlayerData(std::make_shared<PlayerData>(
      toInt(player.at(std::string(nrbf::kMyLevelMember)), nrbf::kMyLevelMember),
      toFloat(player.at(std::string(nrbf::kMyXpMember)), nrbf::kMyXpMember),
      toFloat(player.at(std::string(nrbf::kMyMaxXpMember)), nrbf::kMyMaxXpMember)));
  return save;
}

std::vector<uint8_t> toBytes(const Json& doc) {
  if (!doc.is_object() || !doc.contains("class"))
    throw BadJson("expected an object with \"class\"");
  const Json& className = doc.at("class");
  // Handled before the other classes because a null root allows no further keys: {"class": null,
  // "members": {}} is refused.
  if (className.is_null()) {
    expectKeys(doc, {"class"}, {}, "a null root");
    return nrbf::encodeNullRoot();
  }
  expectKeys(doc, {"class", "members"}, {"library"}, "the document");
  std::string library(nrbf::kLibraryName);
  if (doc.contains("library")) {
    if (!doc.at("library").is_string()) throw BadJson("\"library\" must be a string");
    library = doc.at("library").get<std::string>();
  }
  // Comparing with a value that is not a string gives false, so a class such as 5 reaches the
  // error at the end.
  if (className == "GameData") return nrbf::encode(toGameData(doc.at("members")), library);
  if (className == "SaveData") return nrbf::encode(toSaveData(doc.at("members")), library);
  throw BadJson("\"class\" must be \"GameData\", \"SaveData\" or null");
}

}  // namespace

Encoded fromJson(std::string_view text) {
  DomBuilder builder;
  // Parsing is strict, so text after the document is an error too. The builder sets its error
  // whenever it stops the parse, which keeps a failure from looking like success with an empty
  // message.
  if (!Json::sax_parse(text.begin(), text.end(), &builder)) return {{}, builder.error};
  try {
    Encoded out{toBytes(builder.root), {}};
    // Never hand out a file the game could not read back.
    const auto check = nrbf::decode(out.bytes);
    if (!check.ok()) return {{}, "the encoded file does not decode: " + check.error};
    return out;
  } catch (const std::exception& e) {
    // Takes in BadJson as well as exceptions from the library or the encoder, so callers see all
    // of them as error text with no bytes.
    return {{}, e.what()};
  }
}

}  // namespace savejson
