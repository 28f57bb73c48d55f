// Start to first frame: the game (`kagehop --frames 1`, a real window) against a bare SDL window
// (bare_window), each a fresh process timed from its start to its first frame shown (the line
// each prints after presenting it; KAGEHOP_MARK_FIRST_FRAME asks the game for it),
// with a sound device (SDL's disk driver) and without one (ALSA on a device that does not
// exist). The "ratio" counter is the game's time over the bare window's, measured in the same
// run. Without $DISPLAY the benchmark starts its own Xvfb.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

// Runs a program with extra environment settings; the seconds from its start to its first line
// on standard output ("first frame"), or -1 when it prints none or fails.
double runOnce(const std::vector<std::string>& argv, const std::vector<std::string>& env) {
  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    std::string v = *e;
    if (v.rfind("SDL_AUDIODRIVER=", 0) == 0 || v.rfind("AUDIODEV=", 0) == 0) continue;
    vars.push_back(v);
  }
  vars.insert(vars.end(), env.begin(), env.end());
  std::vector<char*> args, envp;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  for (const auto& v : vars) envp.push_back(const_cast<char*>(v.c_str()));
  args.push_back(nullptr);
  envp.push_back(nullptr);
  int out[2];
  if (pipe(out) != 0) return -1;
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_adddup2(&files, out[1], 1);
  posix_spawn_file_actions_addclose(&files, out[0]);
  posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
  auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  int status = -1;
  bool spawned = posix_spawn(&pid, args[0], &files, nullptr, args.data(), envp.data()) == 0;
  posix_spawn_file_actions_destroy(&files);
  close(out[1]);
  std::string text;
  char buffer[256];
  auto marked = start;
  for (ssize_t n; spawned && (n = read(out[0], buffer, sizeof buffer)) > 0;) {
    bool first = text.find("first frame") == std::string::npos;
    text.append(buffer, size_t(n));
    if (first && text.find("first frame") != std::string::npos)
      marked = std::chrono::steady_clock::now();
  }
  close(out[0]);
  if (spawned) waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || marked == start) return -1;
  return std::chrono::duration<double>(marked - start).count();
}

// An X server of our own when there is no display; stopped at exit.
struct OwnDisplay {
  pid_t pid = 0;
  OwnDisplay() {
    const char* d = std::getenv("DISPLAY");
    if (d && *d) return;
    std::string display = ":" + std::to_string(90 + getpid() % 400);
    std::vector<std::string> argv = {"/usr/bin/Xvfb", display,     "-screen", "0",
                                     "1280x720x24",   "-nolisten", "tcp"};
    std::vector<char*> args;
    for (auto& a : argv) args.push_back(a.data());
    args.push_back(nullptr);
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, args[0], &files, nullptr, args.data(), environ) != 0) pid = 0;
    posix_spawn_file_actions_destroy(&files);
    if (!pid) return;
    setenv("DISPLAY", display.c_str(), 1);
    std::string socket = "/tmp/.X11-unix/X" + display.substr(1);
    for (int i = 0; i < 100 && access(socket.c_str(), F_OK) != 0; ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  ~OwnDisplay() {
    if (pid) kill(pid, SIGTERM), waitpid(pid, nullptr, 0);
  }
};

std::vector<std::string> soundEnv(bool device) {
  std::vector<std::string> env = {"SDL_VIDEODRIVER=x11", "KAGEHOP_MARK_FIRST_FRAME=1"};
  if (device) {
    env.push_back("SDL_AUDIODRIVER=disk");
    env.push_back("SDL_DISKAUDIOFILE=/dev/null");
  } else {
    env.push_back("SDL_AUDIODRIVER=alsa");
    env.push_back("AUDIODEV=hw:99");  // no such card
  }
  return env;
}

// Argument: 1 with a sound device, 0 without. Runs the two programs in turns.
void BM_StartToFirstFrame(benchmark::State& state) {
  static OwnDisplay display;
  const bool device = state.range(0) == 1;
  const std::string data = "/tmp/kagehop-startup-bench-" + std::to_string(getpid());
  const std::vector<std::string> game = {KAGEHOP_GAME, "--frames", "1", "--data-dir", data};
  const std::vector<std::string> bare = {KAGEHOP_BARE_WINDOW};
  auto env = soundEnv(device);
  double gameTotal = 0, bareTotal = 0;
  if (runOnce(game, env) < 0 || runOnce(bare, env) < 0) {  // warm the file cache
    state.SkipWithError("the game or the bare window did not run (no display?)");
    return;
  }
  for (auto _ : state) {
    double g = runOnce(game, env), b = runOnce(bare, env);
    if (g < 0 || b < 0) {
      state.SkipWithError("a run failed");
      break;
    }
    gameTotal += g;
    bareTotal += b;
    state.SetIterationTime(g);
  }
  const double n = double(state.iterations());
  state.counters["game_ms"] = gameTotal / n * 1000;
  state.counters["bare_ms"] = bareTotal / n * 1000;
  state.counters["ratio"] = bareTotal > 0 ? gameTotal / bareTotal : 0;
  std::system(("rm -rf " + data).c_str());
}
BENCHMARK(BM_StartToFirstFrame)
    ->ArgName("sound_device")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
