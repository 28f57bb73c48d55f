/*
 * Turns the JSON text of an animation file into an AnimationController, and reads a track's value
 * or frame at a given time. parseAnimation passes the parsed document to a Parser, which checks as
 * it builds: the first problem throws, the half-built controller is dropped and the caller gets
 * null with a message. State names are resolved to indices during parsing, so next links,
 * transitions and the default state hold numbers into the states list. Tracks and events leave the
 * parser sorted by time, with at least one key per track, and sampleTrack and frameAt depend on
 * that.
 */
#include "platform/animation/AnimationFile.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <nlohmann/json.hpp>

#include "platform/Animation.h"
#include "platform/JsonText.h"

namespace kh {

using nlohmann::json;

namespace {

// The range counts the numbers that follow the time in a key: a scale key may be [time, x] or
// [time, x, y], while a position key needs both.
struct PropertyInfo {
  const char* name;
  AnimProperty property;
  int minValues, maxValues;
};

constexpr PropertyInfo kProperties[] = {{"position", AnimProperty::Position, 2, 2},
                                        {"scale", AnimProperty::Scale, 1, 2},
                                        {"rotation", AnimProperty::Rotation, 1, 1},
                                        {"alpha", AnimProperty::Alpha, 1, 1},
                                        {"anchoredPosition", AnimProperty::AnchoredPosition, 2, 2},
                                        {"sprite", AnimProperty::Sprite, 1, 1}};

// Carries the finished message from Parser::fail up to parseAnimation, which catches it, so the
// reading methods need no error returns.
struct ParseError {
  std::string message;
};

// Serves one parse: where_ follows the reading position, and a failure leaves it wherever it
// stood.
class Parser {
 public:
  explicit Parser(const std::string& file) : file_(file) {}

  std::unique_ptr<AnimationController> parse(const json& doc) {
    auto c = std::make_unique<AnimationController>();
    c->file = file_;
    if (!doc.is_object()) fail("an animation file holds an object with \"states\"");
    allowKeys(doc, {"default", "states", "transitions"});
    auto states = doc.find("states");
    if (states == doc.end() || !states->is_object() || states->empty())
      fail("\"states\" must name at least one state");
    // All names go in before any state is read, so "next" can name a state that comes later. json
    // keeps object keys sorted, so indices follow the names and not the file: "walk" written
    // before "idle" still gives idle 0 and walk 1.
    for (auto it = states->begin(); it != states->end(); ++it) {
      AnimState s;
      s.name = it.key();
      c->states.push_back(std::move(s));
    }
    size_t i = 0;
    // This pass visits the same object in the same order, so i matches the entry made above. The
    // states list no longer grows here, which keeps the reference handed to readState valid.
    for (auto it = states->begin(); it != states->end(); ++it, ++i) {
      where_ = "state '" + it.key() + "'";
      readState(it.value(), *c, c->states[i]);
    }
    // The last state's name would otherwise appear in errors about "default" or "transitions".
    where_.clear();
    if (auto d = doc.find("default"); d != doc.end()) {
      c->defaultState = stateRef(*d, *c, "default");
    }
    if (auto t = doc.find("transitions"); t != doc.end()) {
      if (!t->is_array()) fail("\"transitions\" must be a list");
      for (size_t k = 0; k < t->size(); ++k) {
        where_ = "transition " + std::to_string(k + 1);
        const json& tr = (*t)[k];
        if (!tr.is_object()) fail("must be an object {\"from\", \"trigger\", \"to\"}");
        allowKeys(tr, {"from", "trigger", "to"});
        AnimTransition out;
        auto from = tr.find("from");
        // A missing "from" and "*" both leave out.from at -1, which means any state.
        if (from != tr.end() && !(from->is_string() && from->get<std::string>() == "*"))
          out.from = stateRef(*from, *c, "from");
        out.trigger = string(tr, "trigger");
        // Checked first because operator[] on a const json object must not be given a missing key.
        if (!tr.contains("to")) fail("\"to\" is missing");
        out.to = stateRef(tr["to"], *c, "to");
        c->transitions.push_back(std::move(out));
      }
    }
    return c;
  }

 private:
  // Puts the file and the current place before the reason, as in "a.json: state 'run': track 2:
  // ...".
  [[noreturn]] void fail(const std::string& what) {
    throw ParseError{file_ + (where_.empty() ? "" : ": " + where_) + ": " + what};
  }

  // Refuses a misspelled key instead of silently ignoring it. The value must already be known to
  // be an object, since it.key() throws for other kinds.
  void allowKeys(const json& o, std::initializer_list<const char*> keys) {
    for (auto it = o.begin(); it != o.end(); ++it) {
      bool known = false;
      for (const char* k : keys) known = known || it.key() == k;
      if (!known) fail("unknown key \"" + it.key() + "\"");
    }
  }

  float number(const json& v, const char* what) {
    if (!v.is_number()) fail(std::string("\"") + what + "\" must be a number");
    // Checked before narrowing: a value beyond the float range would become infinite.
    double d = v.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > double(std::numeric_limits<float>::max()))
      fail(std::string("\"") + what + "\": the number " + v.dump() +
           " is beyond the range of a float");
    return float(d);
  }

  std::string string(const json& o, const char* key) {
    auto it = o.find(key);
    if (it == o.end() || !it->is_string() || it->get<std::string>().empty())
      fail(std::string("\"") + key + "\" must be a non-empty string");
    return it->get<std::string>();
  }

  // Works only once every state name is in the controller, which parse sees to before its first
  // call.
  int stateRef(const json& v, const AnimationController& c, const char* key) {
    if (!v.is_string()) fail(std::string("\"") + key + "\" must name a state");
    int i = c.find(v.get<std::string>());
    if (i < 0) fail(std::string("\"") + key + "\": no state '" + v.get<std::string>() + "'");
    return i;
  }

  void readState(const json& v, const AnimationController& c, AnimState& s) {
    if (!v.is_object()) fail("must be an object");
    allowKeys(v, {"length", "loop", "next", "tracks", "events"});
    if (auto l = v.find("length"); l != v.end()) s.length = number(*l, "length");
    if (s.length < 0) fail("\"length\" must not be negative");
    if (auto l = v.find("loop"); l != v.end()) {
      if (!l->is_boolean()) fail("\"loop\" must be true or false");
      s.loop = l->get<bool>();
    }
    // Length defaults to 0, so "loop" without a "length" is refused too.
    if (s.loop && s.length <= 0) fail("a looping state needs a length above 0");
    if (auto n = v.find("next"); n != v.end()) s.next = stateRef(*n, c, "next");
    if (auto t = v.find("tracks"); t != v.end()) {
      if (!t->is_array()) fail("\"tracks\" must be a list");
      // Kept so that each track's number is added to the plain state prefix, and not to the
      // previous track's.
      std::string state = where_;
      for (size_t k = 0; k < t->size(); ++k) {
        where_ = state + ": track " + std::to_string(k + 1);
        s.tracks.push_back(readTrack((*t)[k]));
      }
      where_ = state;
    }
    if (auto e = v.find("events"); e != v.end()) {
      if (!e->is_array()) fail("\"events\" must be a list");
      std::string state = where_;
      for (size_t k = 0; k < e->size(); ++k) {
        where_ = state + ": event " + std::to_string(k + 1);
        const json& ev = (*e)[k];
        if (!ev.is_object()) fail("must be an object {\"time\", \"call\"}");
        allowKeys(ev, {"time", "call", "value"});
        AnimEvent out;
        if (!ev.contains("time")) fail("\"time\" is missing");
        out.time = number(ev["time"], "time");
        // Both ends count: with length 1.5, events at 0 and 1.5 pass and 1.6 fails. This needs the
        // length read earlier; a state without one takes events at 0 only.
        if (out.time < 0 || out.time > s.length) fail("\"time\" must lie within the state");
        out.call = string(ev, "call");
        if (auto value = ev.find("value"); value != ev.end()) out.value = number(*value, "value");
        s.events.push_back(std::move(out));
      }
      where_ = state;
      // Stable, so events at the same time keep their order in the file.
      std::stable_sort(s.events.begin(), s.events.end(),
                       [](const AnimEvent& a, const AnimEvent& b) { return a.time < b.time; });
    }
  }

  AnimTrack readTrack(const json& t) {
    if (!t.is_object()) fail("must be an object {\"target\", \"property\", \"keys\"}");
    allowKeys(t, {"target", "property", "keys"});
    AnimTrack out;
    if (auto g = t.find("target"); g != t.end()) {
      if (!g->is_string()) fail("\"target\" must be a child path");
      out.target = g->get<std::string>();
    }
    std::string name = string(t, "property");
    const PropertyInfo* info = nullptr;
    for (const PropertyInfo& p : kProperties)
      if (name == p.name) info = &p;
    if (!info)
      fail("unknown property '" + name +
           "' (position, scale, rotation, alpha, anchoredPosition, sprite)");
    out.property = info->property;
    auto keys = t.find("keys");
    if (keys == t.end() || !keys->is_array() || keys->empty())
      fail("\"keys\" must be a non-empty list of [time, value...]");
    // Sprite keys hold a path instead of numbers, so they must branch off before the numeric
    // reading below.
    if (out.property == AnimProperty::Sprite) {
      readFrames(*keys, out);
      return out;
    }
    // -1 means no key has been read yet. The first key sets the count and the rest must match it:
    // a scale track with [0, 1] and then [1, 2, 2] fails.
    out.values = -1;
    for (const json& k : *keys) {
      // Both a non-array and an empty array give -1, below every minimum, so k[0] is known to
      // exist after the check.
      int n = k.is_array() ? int(k.size()) - 1 : -1;
      if (n < info->minValues || n > info->maxValues)
        fail("each key of '" + name + "' is [time, " +
             (info->maxValues == 2 ? std::string(info->minValues == 1 ? "x(, y)" : "x, y")
                                   : std::string("value")) +
             "]");
      if (out.values >= 0 && n != out.values) fail("every key needs the same number of values");
      out.values = n;
      AnimKey key;
      key.time = number(k[0], "key time");
      for (int j = 0; j < n; ++j) key.value[j] = number(k[size_t(j) + 1], "key value");
      // A single number fills both slots, so scale [0, 2] becomes 2 by 2; values still records 1.
      if (n == 1) key.value[1] = key.value[0];
      out.keys.push_back(key);
    }
    // Keys with equal times stay in file order, which lets a pair of them make a sudden jump.
    std::stable_sort(out.keys.begin(), out.keys.end(),
                     [](const AnimKey& a, const AnimKey& b) { return a.time < b.time; });
    return out;
  }

  // Keys [time, "resource path"]: each frame holds until the next key.
  void readFrames(const json& keys, AnimTrack& out) {
    // Time and path are sorted as pairs before being split, so that out.keys[i] and out.frames[i]
    // belong together.
    std::vector<std::pair<float, std::string>> frames;
    for (const json& k : keys) {
      if (!k.is_array() || k.size() != 2 || !k[1].is_string() || k[1].get<std::string>().empty())
        fail("each key of 'sprite' is [time, \"resource path\"]");
      frames.emplace_back(number(k[0], "key time"), k[1].get<std::string>());
    }
    std::stable_sort(frames.begin(), frames.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    // No numbers follow the time in these keys; the picture comes from frames.
    out.values = 0;
    for (auto& [time, path] : frames) {
      AnimKey key;
      key.time = time;
      out.keys.push_back(key);
      out.frames.push_back(std::move(path));
    }
  }

  std::string file_;
  // The place being read, used in messages; empty at the top level of the file.
  std::string where_;
};

}  // namespace

int AnimationController::find(std::string_view name) const {
  for (size_t i = 0; i < states.size(); ++i)
    if (states[i].name == name) return int(i);
  return -1;
}

std::unique_ptr<AnimationController> parseAnimation(std::string_view text,
                                                    const std::string& fileName,
                                                    std::string& error) {
  json doc;
  // An empty string means the text parsed, and it also leaves error clear for a successful return.
  error = parseJsonText(text, fileName, JsonShape::Plain, doc);
  if (!error.empty()) return nullptr;
  try {
    return Parser(fileName).parse(doc);
  } catch (const ParseError& e) {
    error = e.message;
  } catch (const json::exception& e) {
    error = fileName + ": " + jsonReason(e);
  }
  return nullptr;
}

// Runs the full parse and discards the controller; an empty result means the file is valid.
std::string checkAnimationFile(std::string_view text, std::string_view fileName) {
  std::string error;
  parseAnimation(text, std::string(fileName), error);
  return error;
}

// Finds the first key later than the time and steps back one. With keys at 0, 1 and 2, time 1
// gives index 1, time 9 gives 2 and time -1 gives 0. Of keys sharing a time, the last is shown.
size_t frameAt(const AnimTrack& track, float time) {
  const auto& keys = track.keys;
  auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                [](float t, const AnimKey& k) { return t < k.time; });
  return after == keys.begin() ? 0 : size_t(after - keys.begin()) - 1;
}

// Needs at least one key, in time order. Times outside the keys hold the nearest end value, and
// both slots of out are always written.
void sampleTrack(const AnimTrack& track, float time, float out[2]) {
  const auto& keys = track.keys;
  const AnimKey* pick = &keys.front();
  if (time > keys.front().time) pick = &keys.back();
  if (time > keys.front().time && time < keys.back().time) {
    auto after = std::upper_bound(keys.begin(), keys.end(), time,
                                  [](float t, const AnimKey& k) { return t < k.time; });
    // The strict bounds above keep the search result off both ends of the list, so it and the key
    // before it exist.
    const AnimKey& b = *after;
    const AnimKey& a = *(after - 1);
    float span = b.time - a.time;
    // The fraction of the way from a to b: with 10 at time 0 and 20 at time 2, time 0.5 gives 0.25
    // and a value of 12.5.
    float f = span > 0 ? (time - a.time) / span : 1.0f;
    out[0] = a.value[0] + (b.value[0] - a.value[0]) * f;
    out[1] = a.value[1] + (b.value[1] - a.value[1]) * f;
    return;
  }
  out[0] = pick->value[0];
  out[1] = pick->value[1];
}

}  // namespace kh
