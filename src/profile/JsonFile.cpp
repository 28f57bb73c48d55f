/*
 * Reads and writes small JSON text files so that damaged content is kept instead of overwritten.
 * Loading hands the whole text to the caller's parser and moves the file aside when the parser
 * refuses it; saving goes through an atomic write, at once or in the background. Keys picked out
 * by unknownKeys can be handed to base, which gives the object that the next save starts from.
 */
#include "profile/JsonFile.h"

#include <algorithm>
#include <vector>

#include "platform/Services.h"

namespace jsonfile {

void load(const std::filesystem::path& file, const std::string& what,
          const std::function<bool(const std::string&)>& parse) {
  std::error_code ec;
  // A path that cannot be queried also counts as missing here, with no log line.
  if (!std::filesystem::exists(file, ec)) return;
  std::string text;
  if (!kh::readFile(file, text)) {
    kh::log("Cannot read " + file.string() + "; " + what + " start from their defaults");
    return;
  }
  if (parse(text)) return;
  std::filesystem::path bad = file;
  bad += ".bad";
  // This call sets ec anew, so the message below reports the move alone.
  std::filesystem::rename(file, bad, ec);
  kh::log("The file " + file.string() + " is damaged; kept as " + bad.string() +
          (ec ? " (could not be moved: " + ec.message() + ")" : "") + "; " + what +
          " start from their defaults");
}

bool save(const std::filesystem::path& file, const std::string& text, const std::string& what) {
  std::string why;
  if (kh::writeFileAtomic(file, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}, &why))
    return true;
  kh::log("Cannot save " + what + " to " + file.string() + " (" + why + ")");
  return false;
}

void saveSoon(const std::filesystem::path& file, const std::string& text, const std::string& what) {
  // The bytes and both names are copied, since the write may finish after the caller's strings are
  // gone.
  kh::writeFileAtomicAsync(
      file, std::vector<uint8_t>(text.begin(), text.end()),
      [file, what](bool ok, const std::string& why) {
        if (!ok) kh::log("Cannot save " + what + " to " + file.string() + " (" + why + ")");
      });
}

nlohmann::json unknownKeys(const nlohmann::json& j, std::initializer_list<const char*> known) {
  nlohmann::json out = nlohmann::json::object();
  for (auto& item : j.items()) {
    const std::string& key = item.key();
    // With j {"a":1,"b":2} and known {"a"}, the result is {"b":2}.
    if (std::none_of(known.begin(), known.end(), [&](const char* k) { return key == k; }))
      out[key] = item.value();
  }
  return out;
}

nlohmann::json base(const nlohmann::json& unknown) {
  return unknown.is_object() ? unknown : nlohmann::json::object();
}

}  // namespace jsonfile
