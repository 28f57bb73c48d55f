// One game per data folder: a second game on a folder that is in use says so in one line (and
// in its window) and ends with status 1 before it reads or writes anything there.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "../Scratch.h"
#include "platform/Services.h"
#include "platform/Storage.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Ran {
  int status = -1;
  std::string said;  // standard error
};

// Runs the game on the folder with these options and waits for it.
Ran runGame(const fs::path& folder, const std::string& options, const std::string& env = "") {
  const fs::path err = folder.parent_path() / (folder.filename().string() + "-err.txt");
  const std::string command = env + " " + KAGEHOP_GAME + " " + options + " --data-dir " +
                              folder.string() + " > /dev/null 2> " + err.string();
  Ran r;
  const int status = std::system(command.c_str());
  r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err);
  r.said.assign(std::istreambuf_iterator<char>(in), {});
  fs::remove(err);
  return r;
}

std::vector<std::string> filesIn(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  return names;
}

class DataFolder : public ::testing::Test {
 protected:
  void TearDown() override { kh::storage::unlockDataFolder(); }
  test::ScratchFolder scratch{"data-folder"};
  fs::path folder = scratch.path / "data";
};

TEST_F(DataFolder, ASecondGameOnAFolderInUseSaysSoAndWritesNothing) {
  fs::create_directories(folder);
  kh::setPersistentDataPath(folder);
  ASSERT_EQ(kh::storage::lockDataFolder(), "");  // as the first game does
  const std::string line = "kagehop: the data folder " + folder.string() +
                           " is in use by another Kagehop (process " + std::to_string(::getpid()) +
                           ")\n";
  for (const char* how : {"--headless --autoplay --runs 1", "--frames 30"}) {
    // Windowed with SDL's dummy driver: the window shows it for a few seconds, then it ends.
    const Ran r = runGame(folder, how, "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    EXPECT_EQ(r.status, 1) << how;
    EXPECT_EQ(r.said, line) << how;
    EXPECT_EQ(filesIn(folder), std::vector<std::string>{"kagehop.lock"}) << how;
  }
}

// Two games started on one folder: the second stops at once, the first plays on.
TEST_F(DataFolder, TwoGamesOnOneFolderNeverBothWriteIt) {
  const std::string game = KAGEHOP_GAME;
  std::vector<std::string> args = {game,   "--headless", "--autoplay",   "--runs",
                                   "1000", "--data-dir", folder.string()};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t first = 0;
  ASSERT_EQ(posix_spawn(&first, game.c_str(), nullptr, nullptr, argv.data(), environ), 0);
  // The first game holds the folder once its pid is in the lock file.
  const std::string pid = std::to_string(first);
  for (int i = 0; i < 500; ++i) {
    std::ifstream in(folder / "kagehop.lock");
    std::string held;
    if (in >> held && held == pid) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  const Ran second = runGame(folder, "--headless --autoplay --runs 1");
  EXPECT_EQ(second.status, 1);
  EXPECT_NE(second.said.find("is in use by another Kagehop (process " + pid + ")"),
            std::string::npos)
      << second.said;
  int status = 0;
  EXPECT_EQ(::waitpid(first, &status, WNOHANG), 0) << "the first game plays on";
  ::kill(first, SIGKILL);
  ::waitpid(first, &status, 0);
}

}  // namespace
