/*
 * Holds the small process-wide services: the log, the random generator, digit grouping, the data
 * folder, on-screen notices and whole-file reads. Each keeps its state in a function-local static,
 * which is made on first use and so can be called during the start-up of other statics. The
 * setters replace that state and later calls see it at once; none of this state is guarded by a
 * lock.
 */
#include "platform/Services.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace kh {

// ---- log ----

namespace {
std::function<void(std::string_view)>& logSink() {
  static std::function<void(std::string_view)> sink;
  return sink;
}
}  // namespace

void log(std::string_view line) {
  if (auto& sink = logSink()) {
    sink(line);
    return;
  }
  // The precision limits the output to the view's length, as a string_view need not end in a zero
  // byte.
  std::fprintf(stderr, "%.*s\n", int(line.size()), line.data());
}

void setLogSink(std::function<void(std::string_view)> sink) { logSink() = std::move(sink); }

// ---- random ----

namespace random {
namespace {
// The generator, counting its draws so that a state can be told as a seed and a count.
struct Counted {
  using result_type = std::mt19937_64::result_type;
  static constexpr result_type min() { return std::mt19937_64::min(); }
  static constexpr result_type max() { return std::mt19937_64::max(); }
  // Draws have to go through this operator: one taken from engine directly would leave the count
  // short and make a saved state wrong.
  result_type operator()() {
    ++draws;
    return engine();
  }
  std::mt19937_64 engine{kDefaultSeed};
  uint64_t seed = kDefaultSeed;
  uint64_t draws = 0;
  static constexpr uint64_t kDefaultSeed = 0x6b61676568ull;
};

Counted& generator() {
  static Counted g;
  return g;
}
}  // namespace

void seed(uint64_t s) {
  Counted& g = generator();
  g.engine.seed(s);
  g.seed = s;
  g.draws = 0;
}

State state() { return {generator().seed, generator().draws}; }

// Replays the position: {7, 3} seeds with 7 and skips three outputs. discard() goes past the
// counter, which seed() has just set to 0, so the count is put back by hand.
void restore(State s) {
  seed(s.seed);
  generator().engine.discard(s.draws);
  generator().draws = s.draws;
}

int range(int a, int b) {
  // An empty range takes no draw, so the generator's state stays as it was.
  if (b <= a) return a;
  // The draw is spelled out rather than left to std::uniform_int_distribution, whose method
  // differs between standard libraries (the browser build's is not the desktop's): Lemire's
  // multiply-and-reject on the 64-bit output, which is what the desktop's library does, so
  // the courses of earlier builds stay as they were.
  const uint64_t span = uint64_t(int64_t(b) - int64_t(a));
  Counted& g = generator();
  // The high 64 bits of the product are the result's offset from a, and lie in [0, span). With a
  // span of 6 and a draw of 2^63 the product is 3 * 2^64, which gives a + 3.
  unsigned __int128 product = (unsigned __int128)g() * span;
  if (uint64_t(product) < span) {
    // The threshold is 2^64 mod span, which is 4 for a span of 6. Products whose low half lies
    // below it are redrawn, which makes each result equally likely. It is always less than span,
    // so the division is needed only when the low half is below span. Redraws count as draws too.
    const uint64_t threshold = (0 - span) % span;
    while (uint64_t(product) < threshold) product = (unsigned __int128)g() * span;
  }
  return int(int64_t(a) + int64_t(uint64_t(product >> 64)));
}

float range(float a, float b) {
  if (a > b) std::swap(a, b);
  if (a == b) return a;
  // Both bounds included: a draw in [0, 1] scaled onto the interval.
  double t = double(generator()() >> 11) / double((uint64_t(1) << 53) - 1);
  // Rounding to float can land just outside the interval, hence the clamp.
  return std::clamp(float(a + (b - a) * t), a, b);
}
}  // namespace random

// ---- number format ----

namespace {
std::string& separator() {
  static std::string s = ",";
  return s;
}
}  // namespace

// Splits the name into language and region, whatever the case: "de_CH.UTF-8" gives "de" and "CH".
// A name without a region leaves that part empty.
void setCulture(std::string_view name) {
  std::string lang;
  for (char c : name) {
    if (c == '_' || c == '-' || c == '.' || c == '@') break;
    lang += char(std::tolower(static_cast<unsigned char>(c)));
  }
  std::string region;
  if (size_t p = name.find_first_of("_-"); p != std::string_view::npos)
    for (char c : name.substr(p + 1)) {
      if (!std::isalpha(static_cast<unsigned char>(c))) break;
      region += char(std::toupper(static_cast<unsigned char>(c)));
    }
  // Group separators of the common cultures; English "," for everything else.
  static const char* const kDot[] = {"de", "es", "it", "nl", "pt", "tr", "id",
                                     "da", "el", "ro", "hr", "sl", "sr", "vi"};
  static const char* const kSpace[] = {"ru", "pl", "cs", "sk", "sv", "nb", "nn", "no",
                                       "fi", "uk", "hu", "bg", "lt", "lv", "et"};
  std::string sep = ",";
  for (const char* l : kDot)
    if (lang == l) sep = ".";
  for (const char* l : kSpace)
    if (lang == l) sep = "\u00A0";
  if (lang == "fr") sep = "\u202F";
  // Has to follow the language rules, since it overrides them: "de" has already chosen "." when
  // the region CH turns it into an apostrophe.
  if ((lang == "de" || lang == "it" || lang == "fr") && region == "CH") sep = "\u2019";
  separator() = sep;
}

void setCultureFromEnvironment() {
  for (const char* var : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
    const char* v = std::getenv(var);
    if (v && *v) {
      std::string_view s(v);
      // A C or POSIX locale ends the search instead of passing to the next variable: LC_ALL=C with
      // LANG=de_DE gives English.
      if (s == "C" || s == "POSIX" || s.starts_with("C.")) break;
      setCulture(s);
      return;
    }
  }
  setCulture("en-US");
}

const std::string& groupSeparator() { return separator(); }

std::string formatN0(int64_t value) {
  bool negative = value < 0;
  // Negated as unsigned, so that the lowest int64_t, which has no positive counterpart, still
  // gives its magnitude.
  uint64_t magnitude = negative ? uint64_t(0) - uint64_t(value) : uint64_t(value);
  std::string digits = std::to_string(magnitude);
  std::string out;
  const std::string& sep = separator();
  for (size_t i = 0; i < digits.size(); ++i) {
    // A separator goes in wherever the digits left are a multiple of three: in 12345 that is at i
    // = 2, giving "12,345". The test on i keeps one from leading "123".
    if (i > 0 && (digits.size() - i) % 3 == 0) out += sep;
    out += digits[i];
  }
  return negative ? "-" + out : out;
}

// ---- storage ----

namespace {
std::filesystem::path& dataPath() {
  static std::filesystem::path p;
  return p;
}
}  // namespace

const std::filesystem::path& persistentDataPath() {
  auto& p = dataPath();
  // The folder is chosen once and kept; later changes to the environment have no effect unless an
  // empty path is set.
  if (p.empty()) {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    const char* home = std::getenv("HOME");
    if (xdg && *xdg)
      p = std::filesystem::path(xdg) / "kagehop";
    else if (home && *home)
      p = std::filesystem::path(home) / ".local/share/kagehop";
    else
      p = std::filesystem::current_path() / "kagehop-data";
  }
  // A failure to create the folder is not reported here; the path is returned all the same and the
  // error shows when a file in it is used.
  std::error_code ec;
  std::filesystem::create_directories(p, ec);
  return p;
}

void setPersistentDataPath(std::filesystem::path path) { dataPath() = std::move(path); }

namespace {
struct Notice {
  std::string text;
  std::chrono::steady_clock::time_point shown;
};
Notice& notice() {
  static Notice n;
  return n;
}
constexpr std::chrono::seconds kNoticeTime{5};
}  // namespace

void showNotice(std::string text) {
  // A notice still on screen stays above a new one (up to three lines in all).
  std::string shown = currentNotice();
  // Text already on screen is not added again; the whole block just gets a fresh five seconds.
  // With three lines showing, a new text replaces them all.
  if (!text.empty() && shown.find(text) != std::string::npos)
    text = shown;
  else if (!text.empty() && !shown.empty() && std::count(shown.begin(), shown.end(), '\n') < 2)
    text = shown + "\n" + text;
  notice() = {std::move(text), std::chrono::steady_clock::now()};
}

std::string currentNotice() {
  const Notice& n = notice();
  if (n.text.empty() || std::chrono::steady_clock::now() - n.shown > kNoticeTime) return {};
  return n.text;
}

bool readFile(const std::filesystem::path& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  // Looks at the input stream, not at ss: copying an empty file sets the fail bit on ss, yet is a
  // good read that gives "". On failure out is left untouched.
  if (in.bad()) return false;
  out = std::move(ss).str();
  return true;
}

}  // namespace kh
