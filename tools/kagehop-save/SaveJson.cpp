/*
 * Builds JSON text by joining strings; the JSON library is used just to quote and escape names.
 * toJson picks the writer for the root's type, and that writer turns each member into text and
 * passes it to addMember, which places the comma, line break and indent. Nothing is kept between
 * calls.
 */
#include "SaveJson.h"

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <type_traits>

namespace savejson {
namespace {

constexpr uint32_t kPlainNanBits = 0x7fc00000;

std::string quote(std::string_view text) {
  return nlohmann::json(std::string(text))
      .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string floatText(float value) {
  const auto bits = std::bit_cast<uint32_t>(value);
  // NaN is tested through its bits because it compares unequal even to itself. Bits 0xffc00000,
  // for example, come out as "NaN:0xffc00000", which keeps sign and payload.
  if (std::isnan(value)) {
    if (bits == kPlainNanBits) return "\"NaN\"";
    char text[24];
    std::snprintf(text, sizeof text, "\"NaN:0x%08x\"", static_cast<unsigned>(bits));
    return text;
  }
  if (std::isinf(value)) return value > 0 ? "\"Infinity\"" : "\"-Infinity\"";
  char text[32];
  // Without a precision argument, to_chars gives the shortest text that reads back to the same
  // float, so 1.0f yields "1" and gains ".0" below. It writes no terminating NUL, hence the end
  // pointer.
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  std::string out(text, end);
  // Keep it a float literal, so that "-0.0" keeps its sign when read back.
  if (out.find_first_of(".e") == std::string::npos) out += ".0";
  return out;
}

std::string flagsText(const std::vector<uint8_t>& flags) {
  std::string out = "[";
  for (std::size_t i = 0; i < flags.size(); ++i) {
    if (i > 0) out += ", ";
    out += flags[i] ? "true" : "false";
  }
  return out + "]";
}

void addMember(std::string& out, bool& first, std::string_view name, const std::string& value,
               const char* indent) {
  out += first ? "\n" : ",\n";
  first = false;
  out += indent + quote(name) + ": " + value;
}

std::string gameDataMembers(const GameData& data) {
  std::string out = "{";
  bool first = true;
  std::vector<std::pair<std::string_view, const std::vector<uint8_t>*>> seen;
  data.forEachMember([&](std::string_view name, const auto& value) {
    using T = std::decay_t<decltype(value)>;
    std::string text;
    if constexpr (std::is_same_v<T, int32_t>) {
      text = std::to_string(value);
    } else if constexpr (std::is_same_v<T, float>) {
      text = floatText(value);
    } else if (!value) {
      text = "null";
    } else {
      // Sharing is judged by address, not content: two separate arrays with equal flags are both
      // written in full. An empty array becomes "[]", so empty text afterwards means that no
      // earlier member holds this one.
      for (const auto& [earlier, flags] : seen) {
        if (flags == value.get()) {
          text = "{\"sameAs\": " + quote(earlier) + "}";
          break;
        }
      }
      if (text.empty()) {
        text = flagsText(*value);
        seen.emplace_back(name, value.get());
      }
    }
    addMember(out, first, name, text, "    ");
  });
  return out + "\n  }";
}

std::string saveDataMembers(const SaveData& data) {
  std::string player = "null";
  if (const auto& p = data.MyPlayerData()) {
    player = "{";
    bool first = true;
    addMember(player, first, nrbf::kMyLevelMember, std::to_string(p->MyLevel()), "      ");
    addMember(player, first, nrbf::kMyXpMember, floatText(p->MyXp()), "      ");
    addMember(player, first, nrbf::kMyMaxXpMember, floatText(p->MyMaxXp()), "      ");
    player += "\n    }";
  }
  std::string out = "{";
  bool first = true;
  addMember(out, first, nrbf::kMyPlayerDataMember, player, "    ");
  return out + "\n  }";
}

}  // namespace

std::string toJson(const nrbf::DecodeResult& decoded) {
  // A failed decode gives the same text as a null root, so a caller must test ok() first to tell
  // them apart.
  if (!decoded.ok() || decoded.isNullRoot()) return "{\n  \"class\": null\n}\n";
  std::string out = "{\n  \"class\": ";
  out += decoded.gameData() ? "\"GameData\"" : "\"SaveData\"";
  out += ",\n  \"library\": " + quote(decoded.libraryName) + ",\n  \"members\": ";
  out += decoded.gameData() ? gameDataMembers(*decoded.gameData())
                            : saveDataMembers(*decoded.saveData());
  return out + "\n}\n";
}

}  // namespace savejson
