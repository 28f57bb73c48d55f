/*
 * Reads the command line into an Options in one pass from left to right. Each argument is matched
 * against the known names; those that take a value pull the next argument, check it at once and
 * store it. The first bad argument ends the pass with a message, and an empty string means
 * success. Beyond the values themselves, no combinations of options are checked here, apart from a
 * bare replay file that follows another replay.
 */
#include "app/Options.h"

#include <charconv>
#include <string_view>

#include "rewards/DailyCourse.h"

namespace app {

namespace {
// from_chars stops at the first character that does not belong to the number, so the end check is
// what refuses "12x". An empty text, a leading space or "+", and a value beyond T's range fail as
// well.
template <class T>
bool parseNumber(std::string_view s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

// Nothing ties this text to parseOptions(): a new option needs its branch there and its lines
// here. The adjacent literals join into one string, so each line of output needs its own "\n".
const char* usage() {
  return "usage: kagehop [--headless] [--frames N] [--seed S] [--data-dir DIR] [--assets DIR]\n"
         "               [--scene NAME] [--screenshot FILE] [--fullscreen] [--size WxH]\n"
         "               [--autoplay [--runs N] [--continue watch|decline]] [--version]\n"
         "               [--input F:WHAT]... [--frame-log FILE] [--max-fps N] [--fast-forward]\n"
         "               [--replay FILE] [--daily DATE] [--export-progress FILE]\n"
         "               [--import-progress FILE] [FILE.replay]\n"
         "  --headless      run without a window or sound, at a fixed frame time\n"
         "  --frames N      stop after N frames\n"
         "  --seed S        seed the random generator\n"
         "  --data-dir DIR  keep the save files in DIR\n"
         "  --assets DIR    load the game's assets from DIR\n"
         "  --scene NAME    open this scene first\n"
         "  --screenshot F  write the frame after N frames (--frames; 1 by default) as a PNG\n"
         "                  file F and quit; with --headless it is drawn offscreen (no window)\n"
         "  --fullscreen    start in full screen (F11 switches)\n"
         "  --size WxH      window (or headless screenshot) size in pixels, 1280x720 by default\n"
         "  --autoplay      a bot plays; headless it prints a line per run and a summary\n"
         "  --runs N        with --autoplay: play N runs back to back (1 by default headless)\n"
         "  --continue C    with --autoplay: answer the continue offer by \"watch\" or "
         "\"decline\"\n"
         "  --input F:WHAT  at frame F press WHAT: click:OBJECT (a button by its object's name),\n"
         "                  key:NAME (up, down, left, right, return, escape, space, w, x, p)\n"
         "                  or jump; repeat it for more presses\n"
         "  --version       print the game's version\n"
         "  --frame-log F   in a window: write each frame's work and interval (ms) to F, and\n"
         "                  print the worst frame and the 99th percentile at the end\n"
         "  --replay F      play the recorded run F back (last_run.replay and best_run.replay\n"
         "                  are kept beside the saves), without a window with --headless;\n"
         "                  prints the results and exits 1 if they are not the recorded ones\n"
         "  FILE.replay     play that replay in the viewer (as --replay without --headless)\n"
         "  --daily DATE    the daily course of DATE (YYYY-MM-DD) stands for today's: the\n"
         "                  home screen's Daily plays it; with --autoplay the bot plays it\n"
         "  --export-progress F  write the saves and the kept state of the data folder into\n"
         "                  one archive F (as the settings' Export progress) and quit\n"
         "  --import-progress F  check the archive F, keep the data folder's files as .bak and\n"
         "                  replace them with the archive's (as Import progress) and quit\n"
         "  --max-fps N     in a window: at most N frames per second (default: the display's\n"
         "                  refresh with vsync, else its rate or settings.json's frameCap)\n"
         "  --fast-forward  in a window: every frame is 1/60 s of game time and the next one\n"
         "                  follows at once, without vsync (long measurements, such as the bot's\n"
         "                  runs with --frame-log)\n";
}

// Fields whose option is absent keep the value they had in out. After an error out holds what came
// before the bad argument, and possibly a number that failed its range check, so it should be used
// only when the result is empty. A repeated option overwrites its earlier value, except --input,
// which adds a press each time.
std::string parseOptions(int argc, char** argv, Options& out) {
  for (int i = 1; i < argc; ++i) {
    std::string_view a = argv[i];
    // Advancing i here keeps the loop from reading the value as an option of its own. The next
    // argument is taken whatever it looks like, so "--runs -1" reaches the range check and gets
    // the message of --runs.
    auto value = [&](std::string_view& v) {
      if (i + 1 >= argc) return false;
      v = argv[++i];
      return true;
    };
    std::string_view v;
    if (a == "--headless") {
      out.headless = true;
    } else if (a == "--help" || a == "-h") {
      out.help = true;
    } else if (a == "--version") {
      out.version = true;
    } else if (a == "--frames") {
      // Negative counts are refused because -1 is the field's mark for "run until quit"; 0 is
      // accepted.
      if (!value(v) || !parseNumber(v, out.frames) || out.frames < 0)
        return "--frames needs a whole number of frames";
    } else if (a == "--seed") {
      // Read into a local first, so that the optional stays empty unless a valid seed was given.
      // The type is unsigned, so "-1" is refused rather than wrapped.
      uint64_t s;
      if (!value(v) || !parseNumber(v, s)) return "--seed needs a whole number";
      out.seed = s;
    } else if (a == "--data-dir") {
      if (!value(v) || v.empty()) return "--data-dir needs a folder";
      out.dataDir = v;
    } else if (a == "--assets") {
      if (!value(v) || v.empty()) return "--assets needs a folder";
      out.assetDir = v;
    } else if (a == "--scene") {
      if (!value(v) || v.empty()) return "--scene needs a scene name";
      out.scene = v;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return "--screenshot needs a file name";
      out.screenshot = v;
    } else if (a == "--fullscreen") {
      out.fullscreen = true;
    } else if (a == "--size") {
      // npos stands for both a missing value and a value without an "x", so one test covers the
      // two. "1920x1080" splits at index 4 into 1920 and 1080; "1920x" leaves an empty height and
      // "1x2x3" the height "2x3", and parseNumber refuses both.
      size_t x = value(v) ? v.find('x') : std::string_view::npos;
      if (x == std::string_view::npos || !parseNumber(v.substr(0, x), out.width) ||
          !parseNumber(v.substr(x + 1), out.height) || out.width < 320 || out.height < 180 ||
          out.width > 16384 || out.height > 16384)
        return "--size needs a window size WxH, at least 320x180";
    } else if (a == "--autoplay") {
      out.autoplay = true;
    } else if (a == "--runs") {
      if (!value(v) || !parseNumber(v, out.runs) || out.runs < 1)
        return "--runs needs a number of runs of at least 1";
    } else if (a == "--continue") {
      if (!value(v) || (v != "watch" && v != "decline"))
        return "--continue takes \"watch\" or \"decline\"";
      // The check above left only two words, so anything but "watch" here is "decline".
      out.watchAds = v == "watch";
    } else if (a == "--input") {
      ScriptedPress press;
      if (!value(v)) return "--input needs FRAME:WHAT";
      // The press is checked while parsing, so a malformed one stops the start with its own
      // message instead of being noticed at its frame.
      if (std::string e = parseScriptedPress(v, press); !e.empty()) return e;
      out.presses.push_back(press);
    } else if (a == "--replay") {
      if (!value(v) || v.empty()) return "--replay needs a replay file";
      out.replay = v;
    } else if (a == "--daily") {
      // The parsed date only proves that the text is valid; the text itself is what gets stored.
      daily::Date d;
      if (!value(v) || !daily::parseDate(v, d))
        return "--daily needs a date YYYY-MM-DD (from 1970-01-01)";
      out.daily = v;
    } else if (a == "--export-progress" || a == "--import-progress") {
      // Both options have the same needs and differ only in the field they fill, which the
      // conditional below picks by reference.
      if (!value(v) || v.empty()) return std::string(a) + " needs a file";
      (a == "--export-progress" ? out.exportProgress : out.importProgress) = v;
    } else if (a.size() > 7 && a.substr(a.size() - 7) == ".replay" && a[0] != '-') {
      // A bare file name shares the field of --replay, so one that follows another replay is
      // refused. The length test above wants at least one character before ".replay", and the dash
      // test leaves misspelt options to the unknown argument message.
      if (!out.replay.empty()) return "one replay file at a time";
      out.replay = a;
    } else if (a == "--frame-log") {
      if (!value(v) || v.empty()) return "--frame-log needs a file name";
      out.frameLog = v;
    } else if (a == "--fast-forward") {
      out.fastForward = true;
    } else if (a == "--max-fps") {
      // 0 is the field's mark for "no limit given", so it cannot be asked for explicitly.
      if (!value(v) || !parseNumber(v, out.maxFps) || out.maxFps < 1)
        return "--max-fps needs a number of frames per second of at least 1";
    } else {
      return "unknown argument '" + std::string(a) + "'";
    }
  }
  return {};
}

}  // namespace app
