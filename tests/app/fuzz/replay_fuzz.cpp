// Feeds arbitrary bytes to the replay parser, as they are and with their checksum made right
// (so that the lines behind it are reached). A parsed replay written out again must parse to the
// same text; nothing may crash or allocate past what the text holds.

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/ReplayFile.h"

namespace {

// The text with its last line replaced by a matching end line.
std::string withChecksum(std::string_view text) {
  size_t end = text.rfind("\nend ");
  std::string body(text.substr(0, end == std::string_view::npos ? text.size() : end + 1));
  if (body.empty() || body.back() != '\n') body += '\n';
  return body + "end " + app::replayChecksum(body) + "\n";
}

void check(std::string_view text) {
  app::Replay replay;
  if (!app::parseReplay(text, replay).empty()) return;
  const std::string written = app::replayText(replay);
  app::Replay again;
  if (!app::parseReplay(written, again).empty() || app::replayText(again) != written)
    std::abort();  // the writer and the parser disagree
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  check(text);
  check(withChecksum(text));
  return 0;
}
