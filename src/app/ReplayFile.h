#pragma once

// The replay file: text lines, each ending in "\n", in this order (each header line once):
//
//   kagehop replay VERSION              VERSION: 1; another version is refused as such
//   scene NAME                          a scene's name (a safe resource name)
//   seed SEED DRAWS                     the random generator: unsigned decimals
//   clock TIME REAL ACCUMULATOR SCALE   the engine's clocks: finite numbers (hex floats)
//   profile {FIELD=VALUE}               the profile's fields, at most kMaxFields
//   progress none | progress LEVEL XP MAX
//   statics {NAME=NUMBER}               the run's shared counters and flags, at most kMaxFields
//   ready {0|1}                         the video service's answers, in order
//   result DISTANCE COINS RUBIES        what the run reached
//   frames COUNT                        0 to Replay::kMaxFrames
//   {t RUN SECONDS}                     frame times, run-length coded: RUN >= 1 frames of
//                                       SECONDS (0 to 1); the runs add up to COUNT
//   {EVENT}                             the frames' events, by frame number K (1 to COUNT, never
//                                       going back); per frame in the order i, c, a, r, with at
//                                       most one i and one r:
//     i K DOWN HELD KEYSDOWN KEYSHELD KEY PAD   the input (DOWN, HELD: names joined by ",", or
//                                       "-"; KEY, PAD: a name or "-")
//     c K PATH                          a tap on the object at PATH (the rest of the line)
//     a K ACTION                        a call of the bot (bounce, fire, offense, ...)
//     r K RESULT                        a video result, 0 to 2
//   end CHECKSUM                        16 hex digits: FNV-1a (64 bits) of everything before
//                                       this line, which ends the file
//
// Every count is bounded before anything is allocated: by the limits above (what the recorder
// writes) and by the file's size, which the storage service bounds (an hour of frames).

#include <cstdint>
#include <string>
#include <string_view>

#include "app/Replay.h"

namespace app {

// At most this many profile fields and statics (the game has a few dozen).
inline constexpr size_t kMaxReplayFields = 256;

std::string replayText(const Replay& replay);
// Reads a replay; returns "" or what is wrong with the text ("not a Kagehop replay",
// "damaged at line 12 (frame number)"). A refused text leaves out empty.
std::string parseReplay(std::string_view text, Replay& out);
// A number written exactly ("%a"), as the file holds it.
std::string exactNumber(double v);
// The checksum of a replay's text before its end line, as written there.
std::string replayChecksum(std::string_view body);

}  // namespace app
