// The replay file's grammar: what the recorder writes reads back the same, and every way a file
// can break it is refused with the line it breaks at, before anything is allocated for it.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "../Scratch.h"
#include "app/ReplayFile.h"

namespace {

namespace fs = std::filesystem;

// A text with the end line its body asks for.
std::string sealed(const std::string& body) {
  // The body must end with a newline, or the end line would be glued to its last line. The
  // checksum covers that newline too.
  return body + "end " + app::replayChecksum(body) + "\n";
}

// Stops just before the frames line, so that a case can add its own count and what follows. Being
// valid, it lets the parser get as far as the line under test.
const std::string kHeader =
    "kagehop replay 2\n"
    "scene gameplay\n"
    "seed 7 12\n"
    "clock 0x1p+1 0x1p+1 0x0p+0 0x1p+0\n"
    "profile coinScore=0x1p+2 ninjas=10\n"
    "progress 3 0x1.ep+6 0x1.d2p+9\n"
    "statics Score.scoreValue=0x0p+0\n"
    "ready 1 0\n"
    "result 12 3 1\n";

// Fills the header fields and a few sparse events, then checks the round trip through the text and
// through the cursor.
TEST(ReplayFile, WhatTheRecorderWritesReadsBackTheSame) {
  app::Replay r;
  r.scene = "gameplay";
  r.random = {7, 12};
  r.clock = {2.5, 2.5, 0.001, 1};
  r.profile = {{"coinScore", "0x1p+2"}};
  r.progress = {{3, {120.0f, 934.0f}}};
  r.statics = {{"AmmoText.ammoAmount", 7}};
  r.adsReady = {true, false};
  r.distance = 48;
  r.coins = 5;
  r.rubies = 2;
  // Two runs of equal times: frames 1 to 299 at 1/60 s and 300 to 500, 201 frames, at 1/144 s.
  for (uint64_t k = 1; k <= 500; ++k) r.addFrameTime(k, k < 300 ? 1.0 / 60 : 1.0 / 144);
  r.eventsOf(2).input.down = {"Jump"};
  r.eventsOf(2).input.keysDown = 4;
  r.eventsOf(2).clicks = {"Canvas/Pause Panel/Resume"};  // a name with a space
  r.eventsOf(90).actions = {app::BotAction::Fire, app::BotAction::Bounce};
  r.eventsOf(500).adResult = 2;
  const std::string text = app::replayText(r);
  EXPECT_NE(text.find("\nt 299 "), std::string::npos) << "frame times are run-length coded";
  app::Replay back;
  ASSERT_EQ(app::parseReplay(text, back), "");
  // Comparing the texts covers everything the writer puts out, without a comparison for each
  // field.
  EXPECT_EQ(app::replayText(back), text);
  EXPECT_EQ(back.frameCount, 500u);
  ASSERT_EQ(back.events.size(), 3u);
  EXPECT_EQ(back.events[0].clicks, r.events[0].clicks);
  EXPECT_EQ(back.events[2].adResult, 2);
  // Walking it gives every frame's time and its events.
  app::ReplayCursor cursor(back);
  double dt = 0;
  const app::ReplayFrame* events = nullptr;
  int frames = 0, withEvents = 0;
  while (cursor.next(dt, events)) {
    ++frames;
    // The cursor hands out null for a frame without events, so only frames 2, 90 and 500 are
    // counted.
    withEvents += events != nullptr;
    // Exact equality is meant: a time rounded on its way through the text would let a replay drift
    // from its run.
    EXPECT_EQ(dt, frames < 300 ? 1.0 / 60 : 1.0 / 144);
  }
  EXPECT_EQ(frames, 500);
  EXPECT_EQ(withEvents, 3);
}

struct Refused {
  // Becomes the end of the test's name, where gtest takes no spaces or punctuation.
  const char* name;
  std::string text;  // sealed with a matching checksum unless it says otherwise
  const char* why;   // in the message
};

class RefusedReplay : public ::testing::TestWithParam<Refused> {};

// The scene set beforehand shows that a refusal also clears what the caller's replay held. A text
// wrongly accepted fails here too, since its empty message cannot contain the expected words.
TEST_P(RefusedReplay, IsRefusedWithWhatIsWrong) {
  app::Replay out;
  out.scene = "left over";
  const std::string error = app::parseReplay(GetParam().text, out);
  EXPECT_NE(error.find(GetParam().why), std::string::npos) << error;
  EXPECT_TRUE(out.scene.empty() && out.events.empty() && out.times.empty()) << "nothing kept";
}

// Each text is valid up to the one thing it breaks, so the message shows which check refused it.
// The two huge counts differ in this: without a header the frames line stands where the seed line
// belongs and is refused for that, while after a whole header the count itself is judged. The draw
// count 18446744073709551615 is the largest 64-bit value, so it is refused for its size and not as
// an unreadable number.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedReplay,
    ::testing::Values(
        Refused{"NotAReplay", "GAME\n", "not a Kagehop replay"},
        Refused{"AnotherVersion", sealed("kagehop replay 99\n"), "another version"},
        Refused{"CutShort", kHeader + "frames 0\n", "cut short"},
        Refused{"WrongChecksum", kHeader + "frames 0\nend 0123456789abcdef\n", "checksum"},
        Refused{"TextAfterTheEnd", sealed(kHeader + "frames 0\n") + "more\n", "cut short"},
        // 69 bytes claiming 50,000,000 frames, and the same count after a whole header.
        Refused{"HugeFrameCountInATinyFile",
                sealed("kagehop replay 2\nscene gameplay\nframes 50000000\n"), "seed line"},
        Refused{"HugeFrameCount", sealed(kHeader + "frames 50000000\n"), "frame count"},
        Refused{"HeaderOutOfOrder", sealed("kagehop replay 2\nseed 1 0\nscene gameplay\n"),
                "scene line"},
        Refused{"FramesTwice", sealed(kHeader + "frames 2\nt 2 0x0p+0\nframes 5\n"),
                "unknown line 'frames'"},
        // A second time line more than the frames left (once wrapped around and wrote past the
        // end).
        Refused{"TimesPastTheFrames", sealed(kHeader + "frames 2\nt 1 0x0p+0\nt 5 0x0p+0\n"),
                "frame times"},
        Refused{"TimesShort", sealed(kHeader + "frames 3\nt 2 0x0p+0\n"), "do not cover"},
        Refused{"TimeNotANumber", sealed(kHeader + "frames 1\nt 1 nan\n"), "frame times"},
        Refused{"FrameZero", sealed(kHeader + "frames 1\nt 1 0x0p+0\na 0 fire\n"), "frame number"},
        Refused{"FramePastTheEnd", sealed(kHeader + "frames 1\nt 1 0x0p+0\na 2 fire\n"),
                "frame number"},
        Refused{"FramesGoingBack", sealed(kHeader + "frames 3\nt 3 0x0p+0\na 3 fire\na 2 fire\n"),
                "frame number"},
        Refused{"InputTwice",
                sealed(kHeader + "frames 1\nt 1 0x0p+0\ni 1 - - 1 0 - -\ni 1 - - 1 0 - -\n"),
                "out of order"},
        Refused{"ResultBeforeACall", sealed(kHeader + "frames 1\nt 1 0x0p+0\nr 1 2\na 1 fire\n"),
                "out of order"},
        Refused{"UnknownAction", sealed(kHeader + "frames 1\nt 1 0x0p+0\na 1 dance\n"),
                "action dance"},
        Refused{"VideoResultOutOfRange", sealed(kHeader + "frames 1\nt 1 0x0p+0\nr 1 3\n"),
                "video result"},
        Refused{"StaticTooLarge",
                sealed("kagehop replay 2\nscene gameplay\nseed 1 0\nclock 0x0p+0 0x0p+0 "
                       "0x0p+0 0x1p+0\nprofile\nprogress none\nstatics A.b=1e300\n"),
                "statics"},
        Refused{"DrawsBeyondWhatARestoreCanReplay",
                sealed("kagehop replay 2\nscene gameplay\nseed 1 18446744073709551615\n"), "seed"},
        Refused{"SceneOutsideTheAssets", sealed("kagehop replay 2\nscene ../../etc/passwd\n"),
                "scene name"}),
    [](const auto& info) { return std::string(info.param.name); });

// On the command line a refused file is one line and status 1.
TEST(ReplayFile, TheGameRefusesAHugeFrameCountWithOneLineAndStatus1) {
  test::ScratchFolder scratch("replay-file");
  const fs::path file = scratch.path / "huge.replay";
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // its size is taken and the game reads it.
  std::ofstream(file) << sealed("kagehop replay 2\nscene gameplay\nframes 50000000\n");
  ASSERT_LE(fs::file_size(file), 70u);
  const fs::path err = scratch.path / "err.txt";
  // Only the error stream is kept, so the line counted below must have been written there.
  const std::string command = std::string(KAGEHOP_GAME) + " --headless --replay " + file.string() +
                              " > /dev/null 2> " + err.string();
  // The result is a wait status and not the exit code, hence the two macros. A game killed by a
  // signal does not pass either: the shell reports that as 128 plus the signal's number, not 1.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 1);
  std::ifstream in(err);
  const std::string said{std::istreambuf_iterator<char>(in), {}};
  // One newline means one message, with no second report from a caller further up.
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("huge.replay: damaged at line 3"), std::string::npos) << said;
}

}  // namespace
