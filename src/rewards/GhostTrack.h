#pragma once

#include <string>
#include <vector>

#include "platform/Math.h"

// Where a run's ninja was through the run, for its ghost: one point every kStep seconds of run
// time (scaled seconds since the run's scene load, so the start prompt and the continue offer
// take none), and the distance the run reached. Written beside the run's replay (NAME.track),
// so that a later run shows it without simulating the replay a second time.
struct GhostTrack {
  static constexpr double kStep = 0.05;
  static constexpr size_t kMaxPoints = 20 * 60 * 60;  // an hour of run time
  std::vector<kh::Vec2> points;
  int distance = 0;

  // Where the ninja was at run time t (between the two points around it); false before the
  // first point or after the last one, where the run had ended.
  bool at(double t, kh::Vec2& out) const;
  // Where the run ended (the origin without points).
  kh::Vec2 end() const { return points.empty() ? kh::Vec2{} : points.back(); }
};

// Samples a run as it is played: the ninja's position after each frame, resampled at the
// track's step.
class TrackRecorder {
 public:
  // Starts over (the run's scene loaded at this much scaled time).
  void reset(double startTime);
  // The ninja stood at p after a frame that ended at this scaled time.
  void add(double time, kh::Vec2 p);
  GhostTrack finish(int distance) const;

 private:
  double start_ = 0;
  std::vector<std::pair<double, kh::Vec2>> samples_;
};

std::string trackText(const GhostTrack& track);
// Reads a track; returns "" or what is wrong with the text.
std::string parseTrack(const std::string& text, GhostTrack& out);
