#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "platform/Storage.h"

// The player's small JSON files in the data folder (settings.json, stats.json): reading with
// the damaged-file fallback, and keys of other builds kept as they were. The storage service
// reads and writes them.
namespace jsonfile {

// Reads `file` through `parse` (false: damaged). A missing or unreadable file leaves what
// parse would start from untouched; a damaged one is moved aside as "<file>.bad" (reported).
void load(const kh::storage::File& file, const std::function<bool(const std::string&)>& parse);
// The members of `j` whose keys are not among `known`.
nlohmann::json unknownKeys(const nlohmann::json& j, std::initializer_list<const char*> known);
// `unknown` (an object, else nothing) as the base a file is written onto.
nlohmann::json base(const nlohmann::json& unknown);

// What was loaded from one data folder; another folder (tests, replays) loads anew.
template <class T>
class PerFolder {
 public:
  T& set(T value, std::filesystem::path folder) {
    folder_ = std::move(folder);
    return value_.emplace(std::move(value));
  }
  // The value loaded from this folder, or null.
  T* get(const std::filesystem::path& folder) {
    return value_ && folder_ == folder ? &*value_ : nullptr;
  }

 private:
  std::optional<T> value_;
  std::filesystem::path folder_;
};

}  // namespace jsonfile
