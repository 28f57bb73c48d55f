/*
 * Keeps a replay's frame data in memory, walks it for playback, and converts a replay to and from
 * its text form. The text is a version line, header lines in a fixed order, run-length coded frame
 * times, the events by frame, and a last line with a checksum of what precedes it. replayText()
 * writes this and parseReplay() reads it in the same order: envelope, header, times, events. Each
 * reading step relies on the checks before it, and the first failure ends the reading with a
 * message. The writers and the readers must therefore change together, and a new layout needs a
 * new version number.
 */
#include "app/ReplayFile.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <sstream>

#include "platform/Resources.h"
#include "platform/Strings.h"

namespace app {

// ---- the replay in memory ----

void Replay::addFrameTime(uint64_t frame, double seconds) {
  // Frame numbers only move forward; a time for a frame already counted is dropped.
  if (frame <= frameCount) return;
  auto add = [&](uint64_t count, double s) {
    // Compared exactly, not within a tolerance, so that playback gets the very same doubles. Three
    // equal frames in a row become one entry with count 3.
    if (!times.empty() && times.back().seconds == s)
      times.back().count += count;
    else
      times.push_back({count, s});
  };
  // With frameCount 5 and frame 8, frames 6 and 7 are added as two frames of 0 seconds before
  // frame 8 gets its own time.
  if (frame > frameCount + 1) add(frame - frameCount - 1, 0);  // frames that ran untimed
  add(1, seconds);
  frameCount = frame;
}

// Keeps events sorted by number, as the binary searches and ReplayCursor need. The returned
// reference holds only until another frame is added, because the vector may move its elements.
ReplayFrame& Replay::eventsOf(uint64_t k) {
  // The usual case while recording: a frame later than the last one is appended without a search.
  if (events.empty() || events.back().number < k) {
    events.push_back({});
    events.back().number = k;
    return events.back();
  }
  auto at = std::lower_bound(events.begin(), events.end(), k,
                             [](const ReplayFrame& f, uint64_t n) { return f.number < n; });
  if (at == events.end() || at->number != k) {
    at = events.insert(at, ReplayFrame{});
    at->number = k;
  }
  return *at;
}

// The pointer leads into the events vector and ends its life when that vector changes.
const ReplayFrame* Replay::eventsAt(uint64_t k) const {
  auto at = std::lower_bound(events.begin(), events.end(), k,
                             [](const ReplayFrame& f, uint64_t n) { return f.number < n; });
  return at != events.end() && at->number == k ? &*at : nullptr;
}

// Moves through the times and the events side by side, so a full walk takes linear time. With the
// times {2, a} and {1, b}, three calls give a, a and b, and the fourth returns false.
bool ReplayCursor::next(double& seconds, const ReplayFrame*& events) {
  if (frame_ >= replay_.frameCount) return false;
  ++frame_;
  // A loop rather than a single step, so that runs with count 0 are passed over too.
  while (run_ < replay_.times.size() && inRun_ >= replay_.times[run_].count) {
    ++run_;
    inRun_ = 0;
  }
  // When the times end before frameCount, the remaining frames get 0 seconds.
  seconds = run_ < replay_.times.size() ? replay_.times[run_].seconds : 0;
  ++inRun_;
  while (event_ < replay_.events.size() && replay_.events[event_].number < frame_) ++event_;
  events = event_ < replay_.events.size() && replay_.events[event_].number == frame_
               ? &replay_.events[event_]
               : nullptr;
  return true;
}

namespace {

constexpr std::string_view kMagic = "kagehop replay ";
constexpr std::string_view kEnd = "end ";
constexpr size_t kChecksumDigits = 16;
constexpr uint64_t kMaxDraws = uint64_t(1) << 32;  // a restore replays the draws one by one
constexpr double kMaxStatic = 2147483647.0;        // the statics are ints, floats and flags

// ---- writing ----

std::string joined(const std::vector<std::string>& v) {
  // "-" stands for an empty list, so that the line keeps its fixed number of words. The names
  // themselves must hold no comma or space, or they would be split differently on reading.
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : ",") + s;
  return out.empty() ? "-" : out;
}

// Each byte is mixed in by an xor and a multiplication that wraps at 64 bits. The unsigned char
// matters: a signed one would spread its sign over the upper bits for bytes above 127. Changing
// either constant makes existing files fail their checksum.
uint64_t fnv1a(std::string_view s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

// The order must match kHeader, whose last line, "frames", is added by replayText(). Names and
// values in the profile and statics lines must not contain spaces, since a space separates the
// pairs.
void writeHeader(std::ostringstream& out, const Replay& r) {
  out << kMagic << Replay::kVersion << "\n";
  out << "scene " << r.scene << "\n";
  out << "seed " << r.random.seed << " " << r.random.draws << "\n";
  out << "clock " << exactNumber(r.clock.time) << " " << exactNumber(r.clock.realTime) << " "
      << exactNumber(r.clock.accumulator) << " " << exactNumber(r.clock.timeScale) << "\n";
  out << "profile";
  for (const auto& [k, v] : r.profile) out << " " << k << "=" << v;
  out << "\n";
  if (r.progress)
    out << "progress " << r.progress->first << " " << exactNumber(r.progress->second.first) << " "
        << exactNumber(r.progress->second.second) << "\n";
  else
    out << "progress none\n";
  out << "statics";
  for (const auto& [k, v] : r.statics) out << " " << k << "=" << exactNumber(v);
  out << "\n";
  out << "ready";
  for (bool b : r.adsReady) out << " " << (b ? 1 : 0);
  out << "\n";
  out << "result " << r.distance << " " << r.coins << " " << r.rubies << "\n";
}

void writeEvents(std::ostringstream& out, const ReplayFrame& f) {
  const uint64_t k = f.number;
  // Eight words in all, counting the tag, with "-" for an empty name; input() insists on that
  // number.
  if (!f.input.empty())
    out << "i " << k << " " << joined(f.input.down) << " " << joined(f.input.held) << " "
        << f.input.keysDown << " " << f.input.keysHeld << " "
        << (f.input.keyName.empty() ? "-" : f.input.keyName) << " "
        << (f.input.padName.empty() ? "-" : f.input.padName) << "\n";
  // Taps, calls and the video result follow the input in the order that rank() defines;
  // parseEvents() refuses any other.
  for (const std::string& c : f.clicks) out << "c " << k << " " << c << "\n";
  for (BotAction a : f.actions) out << "a " << k << " " << botActionName(a) << "\n";
  if (f.adResult >= 0) out << "r " << k << " " << f.adResult << "\n";
}

// ---- reading: the words of a line and their numbers ----

std::vector<std::string_view> words(std::string_view line) {
  // The result has at least one word, even for an empty line, so w[0] can be read without a check.
  // Each single space separates: "t  5" gives "t", an empty word and "5", and the empty one then
  // fails as a number.
  std::vector<std::string_view> out;
  for (size_t at = 0;;) {
    size_t space = line.find(' ', at);
    out.push_back(line.substr(at, space == std::string_view::npos ? space : space - at));
    if (space == std::string_view::npos) return out;
    at = space + 1;
  }
}

// The word must be digits to its end, and max itself is allowed. On failure out may already have
// been changed.
bool readUnsigned(std::string_view s, uint64_t max, uint64_t& out) {
  if (s.empty() || s.front() == '+' || s.front() == '-') return false;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && end == s.data() + s.size() && out <= max;
}

bool readInt32(std::string_view s, int& out) {
  // Read with 64 bits first, so that the range test compares the real value; out is written only
  // on success.
  int64_t v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (s.empty() || ec != std::errc() || end != s.data() + s.size()) return false;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  out = int(v);
  return true;
}

// A finite number as written by "%a" (or in decimal).
bool readNumber(std::string_view s, double& out) {
  if (s.empty() || s.size() > 64) return false;
  // strtod needs a terminating null, which a string_view does not promise, hence the copy.
  // Comparing end with the full size also refuses a text with a null character in its middle.
  const std::string text(s);
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return end == text.c_str() + text.size() && std::isfinite(out);
}

// The lines of the text before its end line, numbered from 1.
class Lines {
 public:
  // Holds only a view, so the text must outlive this object and the lines it hands out.
  explicit Lines(std::string_view body) : body_(body) {}
  bool done() const { return at_ >= body_.size(); }
  // The next line (without its "\n").
  std::string_view next() {
    // Relies on the body ending in "\n", which checkEnvelope() ensures; callers test done() first,
    // so there is a line end to find.
    size_t end = body_.find('\n', at_);
    std::string_view line = body_.substr(at_, end - at_);
    at_ = end + 1;
    ++number_;
    return line;
  }
  // The tag of the next line, without taking it.
  std::string_view peekTag() const {
    std::string_view rest = body_.substr(at_);
    return rest.substr(0, rest.find_first_of(" \n"));
  }
  // Names the line last taken by next(). When an expected line is absent at the end of the text,
  // that is the last line present.
  std::string fail(const std::string& why) const {
    return kh::fillIn(kh::textKey("damaged at line {line} ({why})"),
                      {{"line", std::to_string(number_)}, {"why", why}});
  }

 private:
  std::string_view body_;
  size_t at_ = 0;
  int number_ = 0;
};

// ---- reading: the envelope (version, checksum) ----

std::string checkEnvelope(std::string_view text, std::string_view& body) {
  // On success body is the text up to the start of the "end" line, including its final line break.
  // The order of the tests decides the message: a file of another version is reported as such,
  // whatever its ending looks like.
  if (!text.starts_with(kMagic)) return std::string(kh::textKey("not a Kagehop replay"));
  // The version comes first: another version may lay its file out otherwise.
  std::string_view version = text.substr(kMagic.size());
  // The limit of 20 characters keeps the message short when the line is long or has no end.
  version = version.substr(0, std::min<size_t>(version.find('\n'), 20));
  if (version != std::to_string(Replay::kVersion))
    return kh::fillIn(
        kh::textKey("written by another version of the game (replay version {version})"),
        {{"version", std::string(version)}});
  if (text.size() < 2 || text.back() != '\n')
    return std::string(kh::textKey("damaged (cut short)"));
  // The search starts before the final "\n", so it finds the break that closes the line before the
  // last one.
  const size_t last = text.rfind('\n', text.size() - 2) + 1;  // the last line starts here
  std::string_view end = text.substr(last, text.size() - 1 - last);
  if (!end.starts_with(kEnd) || end.size() != kEnd.size() + kChecksumDigits)
    return std::string(kh::textKey("damaged (cut short)"));
  // These must be the same bytes that replayText() summed, so the line break before "end " belongs
  // to the body.
  body = text.substr(0, last);
  if (end.substr(kEnd.size()) != replayChecksum(body))
    return std::string(kh::textKey("damaged (the checksum does not match)"));
  return {};
}

// ---- reading: the header lines, each once, in order ----

using Words = std::vector<std::string_view>;

std::string scene(const Words& w, Replay& r) {
  // The name will be part of a resource path, so it is tested with its folder in front. A name
  // with a space already fails by the number of words.
  if (w.size() != 2 || w[1].empty() || !kh::isSafeResourcePath("scenes/" + std::string(w[1])))
    return "scene name";
  r.scene = std::string(w[1]);
  return {};
}

std::string seed(const Words& w, Replay& r) {
  if (w.size() != 3 || !readUnsigned(w[1], UINT64_MAX, r.random.seed) ||
      !readUnsigned(w[2], kMaxDraws, r.random.draws))
    return "seed";
  return {};
}

std::string clock(const Words& w, Replay& r) {
  double scale = 0;
  if (w.size() != 5 || !readNumber(w[1], r.clock.time) || !readNumber(w[2], r.clock.realTime) ||
      !readNumber(w[3], r.clock.accumulator) || !readNumber(w[4], scale))
    return "clock";
  // The scale is checked as a double before it is narrowed to float below. readNumber() has
  // refused NaN, for which these comparisons would all be false.
  if (r.clock.time < 0 || r.clock.realTime < 0 || r.clock.accumulator < 0 ||
      r.clock.accumulator > 1 || scale < 0 || scale > 100)
    return "clock out of range";
  r.clock.timeScale = float(scale);
  return {};
}

// Words of the form NAME=VALUE after the tag.
bool pairs(const Words& w, std::vector<std::pair<std::string_view, std::string_view>>& out) {
  // The subtraction cannot wrap, as words() returns at least the tag.
  if (w.size() - 1 > kMaxReplayFields) return false;
  for (size_t i = 1; i < w.size(); ++i) {
    // Splits at the first "=", so a value may contain one itself: "ninjas==" is the name "ninjas"
    // with the value "=", the mark of an empty flag array. An empty name is refused, an empty
    // value is not.
    size_t eq = w[i].find('=');
    if (eq == std::string_view::npos || eq == 0) return false;
    out.emplace_back(w[i].substr(0, eq), w[i].substr(eq + 1));
  }
  return true;
}

std::string profile(const Words& w, Replay& r) {
  std::vector<std::pair<std::string_view, std::string_view>> p;
  if (!pairs(w, p)) return "profile";
  for (const auto& [k, v] : p) r.profile.emplace_back(k, v);
  return {};
}

std::string progress(const Words& w, Replay& r) {
  // Leaves the optional empty, the counterpart of the "progress none" that writeHeader() writes.
  if (w.size() == 2 && w[1] == "none") return {};
  int level = 0;
  double xp = 0, max = 0;
  // The limit is tested before the casts below, because converting a double beyond float's range
  // is undefined.
  constexpr double kFloat = std::numeric_limits<float>::max();
  if (w.size() != 4 || !readInt32(w[1], level) || !readNumber(w[2], xp) || !readNumber(w[3], max) ||
      std::fabs(xp) > kFloat || std::fabs(max) > kFloat)
    return "progress";
  r.progress = {{level, {float(xp), float(max)}}};
  return {};
}

std::string statics(const Words& w, Replay& r) {
  std::vector<std::pair<std::string_view, std::string_view>> p;
  if (!pairs(w, p)) return "statics";
  for (const auto& [k, v] : p) {
    double value = 0;
    if (!readNumber(v, value) || std::fabs(value) > kMaxStatic) return "statics";
    r.statics.emplace_back(k, value);
  }
  return {};
}

std::string ready(const Words& w, Replay& r) {
  if (w.size() - 1 > Replay::kMaxFrames) return "video answers";
  for (size_t i = 1; i < w.size(); ++i) {
    if (w[i] != "0" && w[i] != "1") return "video answers";
    r.adsReady.push_back(w[i] == "1");
  }
  return {};
}

std::string result(const Words& w, Replay& r) {
  if (w.size() != 4 || !readInt32(w[1], r.distance) || !readInt32(w[2], r.coins) ||
      !readInt32(w[3], r.rubies))
    return "result";
  return {};
}

std::string frames(const Words& w, Replay& r) {
  // For now this is only the claimed total; parseTimes() checks it against the times.
  if (w.size() != 2 || !readUnsigned(w[1], Replay::kMaxFrames, r.frameCount)) return "frame count";
  return {};
}

struct HeaderLine {
  const char* tag;
  std::string (*parse)(const Words&, Replay&);
};
// The order in which the lines must stand in the file, none left out: writeHeader()'s order, then
// "frames".
constexpr HeaderLine kHeader[] = {
    {"scene", scene},     {"seed", seed},         {"clock", clock},
    {"profile", profile}, {"progress", progress}, {"statics", statics},
    {"ready", ready},     {"result", result},     {"frames", frames}};

std::string parseHeader(Lines& lines, Replay& r) {
  lines.next();  // the version line, read with the envelope
  for (const HeaderLine& h : kHeader) {
    if (lines.done()) return lines.fail(std::string("no ") + h.tag + " line");
    const Words w = words(lines.next());
    if (w[0] != h.tag) return lines.fail(std::string("the ") + h.tag + " line is missing");
    if (std::string e = h.parse(w, r); !e.empty()) return lines.fail(e);
  }
  return {};
}

// ---- reading: the frame times ----

std::string parseTimes(Lines& lines, Replay& r) {
  // The claimed total is set aside and frameCount stays 0 until the runs add up to it exactly.
  // With a total of 100 and 90 frames timed, "t 11" fails and "t 10" completes the count.
  const uint64_t total = r.frameCount;
  uint64_t timed = 0;
  r.frameCount = 0;
  while (!lines.done() && lines.peekTag() == "t") {
    const Words w = words(lines.next());
    uint64_t count = 0;
    double seconds = 0;
    // Bounded by what is left, so the sum never passes the frame count (nor wraps).
    if (w.size() != 3 || !readUnsigned(w[1], total - timed, count) || count == 0 ||
        !readNumber(w[2], seconds) || seconds < 0 || seconds > 1)
      return lines.fail("frame times");
    r.times.push_back({count, seconds});
    timed += count;
  }
  if (timed != total) return lines.fail("the frame times do not cover the frames");
  r.frameCount = total;
  return {};
}

// ---- reading: the frames' events ----

// The order of a frame's lines: the input, taps, the bot's calls, the video result.
int rank(std::string_view tag) {
  // The position is the rank, and others use the numbers directly: event() switches on them and
  // parseEvents() treats 0 and 3 as lines that come once per frame. A new tag means changing these
  // and the loop's bound.
  constexpr std::string_view kOrder[] = {"i", "c", "a", "r"};
  for (int i = 0; i < 4; ++i)
    if (tag == kOrder[i]) return i;
  return -1;
}

std::string input(const Words& w, ReplayFrame& f) {
  uint64_t down = 0, held = 0;
  // The key masks are limited to 32 bits here, so the casts below lose nothing.
  if (w.size() != 8 || !readUnsigned(w[4], UINT32_MAX, down) ||
      !readUnsigned(w[5], UINT32_MAX, held))
    return "input";
  // Undoes joined(): "-" gives an empty list and "a,b" two names.
  auto names = [](std::string_view s) {
    std::vector<std::string> out;
    if (s == "-") return out;
    for (size_t at = 0;;) {
      size_t comma = s.find(',', at);
      out.emplace_back(s.substr(at, comma == std::string_view::npos ? comma : comma - at));
      if (comma == std::string_view::npos) return out;
      at = comma + 1;
    }
  };
  f.input.down = names(w[2]);
  f.input.held = names(w[3]);
  f.input.keysDown = uint32_t(down);
  f.input.keysHeld = uint32_t(held);
  f.input.keyName = w[6] == "-" ? "" : std::string(w[6]);
  f.input.padName = w[7] == "-" ? "" : std::string(w[7]);
  return {};
}

std::string action(const Words& w, ReplayFrame& f) {
  if (w.size() != 3) return "action";
  // Tries the actions up to Start, so one added after it would be written but not read back unless
  // this bound moves.
  for (int a = 0; a <= int(BotAction::Start); ++a)
    if (w[2] == botActionName(BotAction(a))) {
      f.actions.push_back(BotAction(a));
      return {};
    }
  return "action " + std::string(w[2].substr(0, 20));
}

std::string videoResult(const Words& w, ReplayFrame& f) {
  uint64_t v = 0;
  // Only 0 to 2 are accepted; -1, the mark for no result, cannot come from a file.
  if (w.size() != 3 || !readUnsigned(w[2], 2, v)) return "video result";
  f.adResult = int(v);
  return {};
}

// One event line of frame k (its number checked): what it says goes into f.
std::string event(std::string_view line, const Words& w, ReplayFrame& f) {
  // parseEvents() has already refused unknown tags, so the default case is "r" alone.
  switch (rank(w[0])) {
    case 0:
      return input(w, f);
    case 1: {
      // The path is the rest of the line: an object's name may hold spaces.
      const size_t at = w[0].size() + 1 + w[1].size() + 1;
      // For "c 12 Canvas/Play Button" the path starts at 1 + 1 + 2 + 1 = 5. A line that ends there
      // or earlier has no path.
      if (line.size() <= at) return "tap";
      f.clicks.emplace_back(line.substr(at));
      return {};
    }
    case 2:
      return action(w, f);
    default:
      return videoResult(w, f);
  }
}

std::string parseEvents(Lines& lines, Replay& r) {
  uint64_t lastFrame = 0;
  int lastRank = -1;
  while (!lines.done()) {
    const std::string_view line = lines.next();
    const Words w = words(line);
    const int order = rank(w[0]);
    if (order < 0) return lines.fail("unknown line '" + std::string(w[0].substr(0, 20)) + "'");
    uint64_t k = 0;
    // Frame numbers start at 1 and never go back, which leaves events sorted as eventsAt() and
    // ReplayCursor expect.
    if (w.size() < 2 || !readUnsigned(w[1], r.frameCount, k) || k == 0 || k < lastFrame)
      return lines.fail("frame number");
    // Within a frame the lines keep their order; the input and the result come once.
    if (k == lastFrame && (order < lastRank || (order == lastRank && (order == 0 || order == 3))))
      return lines.fail("events out of order");
    // lastFrame starts at 0 and k is at least 1, so the first line always creates a frame and
    // back() below is valid.
    if (k != lastFrame) r.events.push_back(ReplayFrame{k, {}, {}, {}, -1});
    if (std::string e = event(line, w, r.events.back()); !e.empty()) return lines.fail(e);
    lastFrame = k;
    lastRank = order;
  }
  return {};
}

}  // namespace

std::string exactNumber(double v) {
  char buf[64];
  // Hexadecimal floating point holds a double's bits exactly, so a value reads back unchanged; a
  // short decimal form could round it and let playback drift from the recording.
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

std::string replayChecksum(std::string_view body) {
  char sum[32];
  // Padded with zeros to 16 digits, the length that checkEnvelope() demands through
  // kChecksumDigits.
  std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(fnv1a(body)));
  return sum;
}

std::string replayText(const Replay& r) {
  std::ostringstream out;
  writeHeader(out, r);
  // Every frame counts, a last one with only an event (a tap after the final time) too.
  const uint64_t total = std::max(r.frameCount, r.events.empty() ? 0 : r.events.back().number);
  out << "frames " << total << "\n";
  for (const FrameTimes& t : r.times)
    out << "t " << t.count << " " << exactNumber(t.seconds) << "\n";
  // Covers the frames added to the total above, as parseTimes() wants the times to reach it. With
  // 10 timed frames and a last event in frame 11, the file says "frames 11" and gets one extra run
  // of 1 frame at 0 seconds.
  if (total > r.frameCount) out << "t " << (total - r.frameCount) << " " << exactNumber(0) << "\n";
  for (const ReplayFrame& f : r.events) writeEvents(out, f);
  std::string body = out.str();
  return body + std::string(kEnd) + replayChecksum(body) + "\n";
}

std::string parseReplay(std::string_view text, Replay& out) {
  // The caller's replay is emptied first and filled only after the last check, so a failed read
  // leaves a default Replay and not half of one.
  out = Replay{};
  std::string_view body;
  if (std::string e = checkEnvelope(text, body); !e.empty()) return e;
  Lines lines(body);
  Replay r;
  std::string e = parseHeader(lines, r);
  // The times come before the events because parseEvents() checks frame numbers against the
  // frameCount that parseTimes() confirms.
  if (e.empty()) e = parseTimes(lines, r);
  if (e.empty()) e = parseEvents(lines, r);
  if (!e.empty()) return e;
  out = std::move(r);
  return {};
}

}  // namespace app
