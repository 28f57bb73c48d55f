/*
 * Packs a player's progress files into one text-framed archive and reads such an archive back. One
 * name rule, archived(), serves both directions: pack() drops names that fail it, while unpack()
 * refuses the whole archive over one. unpack() tests the header line, then the tail and checksum,
 * and only then walks the files. It proves the framing alone; what a file holds is judged by
 * check(), which neither of them calls, so a caller runs it on each entry.
 */
#include "rewards/ProgressArchive.h"

#include <charconv>
#include <cstdio>
#include <set>
#include <span>
#include <string_view>

#include "audio/settings/Settings.h"
#include "platform/Strings.h"
#include "profile/Nrbf.h"
#include "profile/Stats.h"
#include "rewards/Checksum.h"
#include "rewards/DailyCourse.h"
#include "rewards/DailyRecords.h"
#include "rewards/GhostTrack.h"

namespace progress {

namespace {

constexpr std::string_view kMagic = "kagehop progress 1\n";
constexpr size_t kMaxFiles = 256;

// The function lives inside a static local, so it exists from the first call on, even one made
// during static initialisation. The reference lets setReplayCheck() write what check() later
// reads.
std::function<std::string(const std::string&)>& replayCheck() {
  static std::function<std::string(const std::string&)> f;
  return f;
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

// "daily_2026-12-30" + ext with a real date.
bool dailyFile(std::string_view name, std::string_view ext) {
  // The exact length comes first: "daily_2026-12-30.replay" is 6 + 10 + 7 = 23 characters. It
  // keeps substr in range and leaves no room for extra text round the date.
  constexpr std::string_view kStem = "daily_";
  if (name.size() != kStem.size() + 10 + ext.size() || name.substr(0, kStem.size()) != kStem ||
      !endsWith(name, ext))
    return false;
  daily::Date d;
  return daily::parseDate(name.substr(kStem.size(), 10), d);
}

std::string decodes(const std::string& bytes, bool profile) {
  auto r = nrbf::decode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  if (!r.ok()) return kh::fillIn(kh::textKey("it cannot be decoded ({why})"), {{"why", r.error}});
  // A file that decodes can still be the wrong one, such as a progress save under the profile's
  // name, so the record asked for must be present.
  if (profile ? !r.gameData() : !r.saveData())
    return std::string(kh::textKey("it holds another record"));
  return {};
}

}  // namespace

bool archived(const std::string& name) {
  static const std::set<std::string> kFixed = {"GameData.dat",  "SaveTest.dat", "settings.json",
                                               "stats.json",    "daily.json",   "best_run.replay",
                                               "best_run.track"};
  return kFixed.count(name) || dailyFile(name, ".replay") || dailyFile(name, ".track");
}

std::string pack(const std::vector<Entry>& files) {
  std::string out(kMagic);
  for (const Entry& f : files) {
    if (!archived(f.name)) continue;
    // Twelve bytes of stats.json give "file stats.json 12", a newline, the bytes and one more
    // newline. That last newline is not counted in the size.
    out += "file " + f.name + " " + std::to_string(f.bytes.size()) + "\n";
    out += f.bytes;
    out += "\n";
  }
  return out + "end " + checksumText(out) + "\n";
}

std::string unpack(const std::string& archive, std::vector<Entry>& out) {
  out.clear();
  std::string_view s = archive;
  if (s.substr(0, kMagic.size()) != kMagic) {
    if (s.substr(0, 17) == "kagehop progress ")
      return std::string(kh::textKey("written by another version of the game"));
    return std::string(kh::textKey("not a Kagehop progress file"));
  }
  constexpr size_t kTail = 4 + 16 + 1;  // "end " + checksum + "\n"
  // The shortest archive is 19 + 21 = 40 bytes and holds no files. Testing the length first keeps
  // the subtractions of kTail from wrapping below zero.
  if (s.size() < kMagic.size() + kTail || s.substr(s.size() - kTail, 4) != "end " ||
      s.back() != '\n')
    return std::string(kh::textKey("damaged (cut short)"));
  const std::string_view body = s.substr(0, s.size() - kTail);
  if (s.substr(s.size() - kTail + 4, 16) != checksumText(body))
    return std::string(kh::textKey("damaged (the checksum does not match)"));
  std::string_view rest = body.substr(kMagic.size());
  // From here an error can leave earlier files in out, so out counts only when the returned text
  // is empty.
  std::set<std::string> seen;
  while (!rest.empty()) {
    const size_t eol = rest.find('\n');
    // A match on "file " has no newline in it, so eol is at least 5 and eol - 5 cannot wrap.
    if (rest.substr(0, 5) != "file " || eol == std::string_view::npos)
      return std::string(kh::textKey("damaged (a file's header)"));
    const std::string_view head = rest.substr(5, eol - 5);
    const size_t space = head.rfind(' ');
    size_t size = 0;
    if (space == std::string_view::npos)
      return std::string(kh::textKey("damaged (a file's header)"));
    // The number must fill the rest of the header: "12x", an empty size and one too large for
    // size_t are all refused.
    auto [p, ec] = std::from_chars(head.data() + space + 1, head.data() + head.size(), size);
    if (ec != std::errc() || p != head.data() + head.size())
      return std::string(kh::textKey("damaged (a file's size)"));
    Entry e{std::string(head.substr(0, space)), {}};
    if (!archived(e.name))
      return kh::fillIn(kh::textKey("it holds a file that does not belong ({file})"),
                        {{"file", e.name}});
    if (!seen.insert(e.name).second)
      return kh::fillIn(kh::textKey("it holds {file} twice"), {{"file", e.name}});
    rest.remove_prefix(eol + 1);
    // The size must be smaller than what remains, as the closing newline needs a byte too: size 5
    // needs 6 bytes. This also keeps rest[size] and size + 1 in range.
    if (size >= rest.size() || rest[size] != '\n')
      return kh::fillIn(kh::textKey("damaged ({file} is cut short)"), {{"file", e.name}});
    e.bytes = std::string(rest.substr(0, size));
    rest.remove_prefix(size + 1);
    out.push_back(std::move(e));
    // Tested after the push, so 256 files pass and the 257th fails.
    if (out.size() > kMaxFiles) return std::string(kh::textKey("damaged (too many files)"));
  }
  return {};
}

std::string check(const Entry& f) {
  if (f.name == "GameData.dat") return decodes(f.bytes, true);
  if (f.name == "SaveTest.dat") return decodes(f.bytes, false);
  if (f.name == "settings.json") {
    Settings s;
    return parseSettings(f.bytes, s) ? "" : std::string(kh::textKey("it is not a settings file"));
  }
  if (f.name == "stats.json") {
    Stats s;
    return parseStats(f.bytes, s) ? "" : std::string(kh::textKey("it is not a statistics file"));
  }
  if (f.name == "daily.json") {
    DailyRecords r;
    return parseDailyRecords(f.bytes, r)
               ? ""
               : std::string(kh::textKey("it is not a daily results file"));
  }
  if (endsWith(f.name, ".track")) {
    GhostTrack t;
    return parseTrack(f.bytes, t);
  }
  if (endsWith(f.name, ".replay")) {
    // An installed check decides alone; the prefix test below serves only while none is set.
    if (replayCheck()) return replayCheck()(f.bytes);
    return f.bytes.rfind("kagehop replay ", 0) == 0
               ? ""
               : std::string(kh::textKey("it is not a replay"));
  }
  return std::string(kh::textKey("it does not belong"));
}

void setReplayCheck(std::function<std::string(const std::string&)> c) {
  replayCheck() = std::move(c);
}

}  // namespace progress
