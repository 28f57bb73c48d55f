/*
 * Keeps the one journal that all probes append to, and makes Probe's fields, its op and its two
 * routines reachable by name from scene and animation files.
 */
#include "Probe.h"

namespace test {

std::vector<std::string>& journal() {
  static std::vector<std::string> j;
  return j;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  // The separator goes only between entries: "a", "b" gives "a | b".
  for (const auto& l : lines) out += (out.empty() ? "" : " | ") + l;
  return out;
}

kh::Routine Probe::Countdown() {
  note("countdown 3");
  co_await kh::waitSeconds(1);
  note("countdown 2");
  co_await kh::nextFrame();
  note("countdown 1");
}

kh::Routine Probe::Wait(float seconds) {
  // Whole milliseconds, cut off rather than rounded: 0.25 gives "250 ms".
  note("wait " + std::to_string(int(seconds * 1000)) + " ms");
  co_await kh::waitSeconds(seconds);
  note("waited");
}

const kh::Registration<Probe> kProbe("Probe", [](auto& c) {
  c.field("label", &Probe::label)
      .field("logFrames", &Probe::logFrames)
      .field("destroyOtherOnContact", &Probe::destroyOtherOnContact)
      .field("deactivateSelfOnContact", &Probe::deactivateSelfOnContact)
      .field("partner", &Probe::partner)
      .op("Ping", &Probe::Ping)
      .routine("Countdown", &Probe::Countdown)
      .routine("Wait", &Probe::Wait);
});

}  // namespace test
