/*
 * Turns collected frames into a text file and a one-line summary. close() writes one line per
 * frame, then appends what summary() makes of the same frames as a last "# " line and returns it.
 * summary() keeps loading frames out of the work and processor figures, which a scene load would
 * distort, while the intervals, frame rate and step rate cover the loading frames too.
 */
#include "app/FrameLog.h"

#include <algorithm>
#include <cmath>
#include <fstream>

#if defined(__unix__) || defined(__APPLE__)
#include <time.h>
#endif

namespace app {

namespace {
// Nearest rank on a sorted copy, so the caller's order stays. Of 50 values p = 0.99 gives
// ceil(49.5) - 1 = 49, the worst one; of 4 values p = 0.5 gives index 1, the lower of the middle
// two.
double percentile(std::vector<double> v, double p) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  size_t i = size_t(std::ceil(p * double(v.size()))) - 1;
  return v[std::min(i, v.size() - 1)];
}
}  // namespace

double FrameLog::threadCpuSeconds() {
#if defined(CLOCK_THREAD_CPUTIME_ID)
  timespec t;
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t) == 0) return double(t.tv_sec) + t.tv_nsec * 1e-9;
#endif
  return 0;
}

std::string FrameLog::summary(const std::vector<Frame>& frames) {
  if (frames.empty()) return {};
  std::vector<double> work, interval, cpu;
  double total = 0, worstLoad = 0;
  long steps = 0;
  int loads = 0, storageWaits = 0;
  for (const Frame& f : frames) {
    storageWaits += f.storageWait;
    if (f.load) {
      ++loads;
      worstLoad = std::max(worstLoad, f.work * 1000);
    } else {
      work.push_back(f.work * 1000);
      cpu.push_back(f.cpu * 1000);
    }
    interval.push_back(f.interval * 1000);
    total += f.interval;
    steps += f.steps;
  }
  // With loading frames only, both lists are empty, and max_element would return an end iterator
  // that must not be dereferenced; a single 0 stands in.
  if (work.empty()) work.push_back(0);
  if (cpu.empty()) cpu.push_back(0);
  char line[400];
  std::snprintf(line, sizeof line,
                "frames %zu, work ms: worst %.3f, 99th percentile %.3f, median %.3f; its processor "
                "time ms: worst %.3f, 99th percentile %.3f; frame interval ms: median %.3f, 99th "
                "percentile %.3f; %.1f frames/s, %.1f steps/s; %d loading frames, worst %.1f ms; "
                "%d frames waited for storage",
                frames.size(), *std::max_element(work.begin(), work.end()), percentile(work, 0.99),
                percentile(work, 0.5), *std::max_element(cpu.begin(), cpu.end()),
                percentile(cpu, 0.99), percentile(interval, 0.5), percentile(interval, 0.99),
                total > 0 ? double(frames.size()) / total : 0.0,
                total > 0 ? double(steps) / total : 0.0, loads, worstLoad, storageWaits);
  return line;
}

std::string FrameLog::close() {
  if (frames_.empty()) return {};
  std::ofstream out(file_);
  out << "# frame work_ms interval_ms steps scene_load cpu_ms storage_wait\n";
  char line[128];
  for (size_t i = 0; i < frames_.size(); ++i) {
    std::snprintf(line, sizeof line, "%zu %.3f %.3f %d %d %.3f %d\n", i + 1, frames_[i].work * 1000,
                  frames_[i].interval * 1000, frames_[i].steps, frames_[i].load ? 1 : 0,
                  frames_[i].cpu * 1000, frames_[i].storageWait ? 1 : 0);
    out << line;
  }
  std::string s = summary(frames_);
  out << "# " << s << "\n";
  // Emptying the list makes a second close() return early instead of truncating the file again.
  frames_.clear();
  return s;
}

}  // namespace app
