/*
 * Hands a stored file's bytes to the caller's parser, and carries unrecognised members over into
 * the object that is written next.
 */
#include "profile/JsonFile.h"

#include <algorithm>
#include <vector>

namespace jsonfile {

void load(const kh::storage::File& file, const std::function<bool(const std::string&)>& parse) {
  const kh::storage::ReadResult read = kh::storage::read(file);
  if (read.ok() && !parse(read.bytes)) kh::storage::damaged(file, "not a JSON object");
}

nlohmann::json unknownKeys(const nlohmann::json& j, std::initializer_list<const char*> known) {
  nlohmann::json out = nlohmann::json::object();
  for (auto& item : j.items()) {
    const std::string& key = item.key();
    // Compares text, not pointers: {"a":1,"b":2} with "a" known leaves {"b":2}.
    if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
      out[key] = item.value();
  }
  return out;
}

nlohmann::json base(const nlohmann::json& unknown) {
  // A default-constructed json is null, so it too becomes an empty object here.
  return unknown.is_object() ? unknown : nlohmann::json::object();
}

}  // namespace jsonfile
