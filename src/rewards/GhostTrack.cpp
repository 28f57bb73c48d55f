/*
 * Records where a run's ninja was, stores it as text and finds the place for a given moment. The
 * recorder collects one sample per frame at uneven times, and finish() resamples them to points at
 * a fixed step, so that a point's index alone tells its time. The text holds whole thousandths and
 * ends in a checksum over what comes before it. Parsing checks that checksum first and then the
 * numbers, and reports the first thing wrong.
 */
#include "rewards/GhostTrack.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <string_view>

#include "platform/Strings.h"
#include "rewards/Checksum.h"

namespace {

constexpr std::string_view kMagic = "kagehop track 1\n";
constexpr float kUnit = 1000;  // millimetres in the file

// Whole numbers, each followed by one separator character, from the front of `s`.
bool take(std::string_view& s, long long& out, char separator) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  // The separator must really be there, so a number cut off at the end of the text fails. On
  // failure `s` stays where it was.
  if (ec != std::errc() || p == s.data() + s.size() || *p != separator) return false;
  s.remove_prefix(size_t(p - s.data()) + 1);
  return true;
}

bool takeWord(std::string_view& s, std::string_view word) {
  if (s.substr(0, word.size()) != word) return false;
  s.remove_prefix(word.size());
  return true;
}

}  // namespace

bool GhostTrack::at(double t, kh::Vec2& out) const {
  // Written as !(t >= 0) so that a NaN time is refused too.
  if (points.empty() || !(t >= 0)) return false;
  const double k = t / kStep;
  const size_t i = size_t(k);
  // With 3 points, t = 0.1 gives k = 2 and is exactly the last point; t = 0.12 gives k = 2.4, past
  // the end, and returns false.
  if (i + 1 >= points.size()) {
    if (i + 1 > points.size() || k > double(i)) return false;
    out = points.back();
    return true;
  }
  // The share of the way to the next point: t = 0.07 gives k = 1.4, so 40% of the way from point 1
  // to point 2.
  const float f = float(k - double(i));
  out = points[i] + (points[i + 1] - points[i]) * f;
  return true;
}

void TrackRecorder::reset(double startTime) {
  start_ = startTime;
  samples_.clear();
}

void TrackRecorder::add(double time, kh::Vec2 p) {
  const double t = time - start_;
  // This keeps the sample times strictly rising, which finish() relies on when it divides by t1 -
  // t0.
  if (!samples_.empty() && t <= samples_.back().first) {
    samples_.back().second = p;  // frozen time: the latest place stands
    return;
  }
  // Limits memory to 576000 samples; later ones are dropped, and the track then ends at the last
  // one kept.
  if (samples_.size() < GhostTrack::kMaxPoints * 8) samples_.emplace_back(t, p);
}

GhostTrack TrackRecorder::finish(int distance) const {
  GhostTrack track;
  track.distance = distance;
  if (samples_.empty()) return track;
  // Both the samples and the steps go forward in time, so j never goes back and one pass is
  // enough.
  size_t j = 0;
  for (size_t i = 0; i < GhostTrack::kMaxPoints; ++i) {
    // Computed from the index and not summed up, so rounding errors do not pile up over a long
    // run.
    const double t = double(i) * GhostTrack::kStep;
    if (t > samples_.back().first) break;
    while (j + 1 < samples_.size() && samples_[j + 1].first < t) ++j;
    const auto& [t0, p0] = samples_[j];
    // Steps at or before the first sample take its place unchanged. Otherwise, samples at 0.04 s
    // (x = 1) and 0.09 s (x = 2) give x = 1.2 for the step at 0.05 s.
    if (j + 1 >= samples_.size() || t <= t0) {
      track.points.push_back(p0);
      continue;
    }
    const auto& [t1, p1] = samples_[j + 1];
    track.points.push_back(p0 + (p1 - p0) * float((t - t0) / (t1 - t0)));
  }
  return track;
}

std::string trackText(const GhostTrack& track) {
  std::string body(kMagic);
  body += "distance " + std::to_string(track.distance) + "\n";
  body += "points " + std::to_string(track.points.size()) + "\n";
  for (const kh::Vec2& p : track.points)
    body += std::to_string(std::lround(p.x * kUnit)) + " " +
            std::to_string(std::lround(p.y * kUnit)) + "\n";
  return body + "end " + checksumText(body) + "\n";
}

std::string parseTrack(const std::string& text, GhostTrack& out) {
  out = GhostTrack{};
  std::string_view s = text;
  if (!takeWord(s, kMagic)) return std::string(kh::textKey("not a track of this version"));
  const size_t endAt = text.rfind("end ");
  // "end ", 16 characters of checksum and a newline must close the text exactly. The length is
  // tested first, so the comparison sees a full checksum.
  if (endAt == std::string::npos || text.size() != endAt + 4 + 16 + 1 ||
      text.compare(endAt + 4, 16, checksumText(std::string_view(text).substr(0, endAt))) != 0)
    return std::string(kh::textKey("damaged (the checksum does not match)"));
  s = std::string_view(text).substr(kMagic.size(), endAt - kMagic.size());
  long long distance = 0, count = 0;
  // The limit on the distance is the largest int, so the cast below loses nothing; the count is
  // checked before memory is reserved for it.
  if (!takeWord(s, "distance ") || !take(s, distance, '\n') || distance < 0 ||
      distance > 2147483647 || !takeWord(s, "points ") || !take(s, count, '\n') || count < 0 ||
      size_t(count) > GhostTrack::kMaxPoints)
    return std::string(kh::textKey("damaged (its header)"));
  out.distance = int(distance);
  out.points.reserve(size_t(count));
  for (long long i = 0; i < count; ++i) {
    long long x, y;
    // A failure here leaves the earlier points in `out`, so callers must go by the returned text
    // and not by the points.
    if (!take(s, x, ' ') || !take(s, y, '\n') || std::llabs(x) > 1'000'000'000'000 ||
        std::llabs(y) > 1'000'000'000'000)
      return kh::fillIn(kh::textKey("damaged (point {n})"), {{"n", std::to_string(i + 1)}});
    out.points.push_back({float(x) / kUnit, float(y) / kUnit});
  }
  if (!s.empty()) return std::string(kh::textKey("damaged (more points than it says)"));
  return {};
}
