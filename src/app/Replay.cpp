#include "app/Replay.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>

#include "platform/Registry.h"
#include "platform/Strings.h"
#include "profile/GameController.h"

namespace app {

namespace {

constexpr const char* kMagic = "kagehop replay";
constexpr const char* kActionNames[] = {"bounce", "fire",    "offense", "defense",
                                        "watch",  "decline", "draw",    "start"};

std::string exact(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%a", v);
  return buf;
}

bool readDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0';
}

bool readInt(const std::string& s, long long& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtoll(s.c_str(), &end, 10);
  return end && *end == '\0';
}

uint64_t fnv1a(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) {
    h ^= c;
    h *= 1099511628211ull;
  }
  return h;
}

std::string joined(const std::vector<std::string>& v) {
  std::string out;
  for (const std::string& s : v) out += (out.empty() ? "" : ",") + s;
  return out.empty() ? "-" : out;
}

std::vector<std::string> split(const std::string& s) {
  std::vector<std::string> out;
  if (s == "-") return out;
  std::stringstream in(s);
  for (std::string part; std::getline(in, part, ',');) out.push_back(part);
  return out;
}

// The profile's fields, by name.
struct ProfileField {
  const char* name;
  std::function<std::string(const GameController&)> get;
  std::function<void(GameController&, const std::string&)> set;
};

template <class T>
ProfileField number(const char* name, T GameController::*member) {
  return {name, [member](const GameController& g) { return exact(double(g.*member)); },
          [member](GameController& g, const std::string& s) {
            double v;
            if (readDouble(s, v)) g.*member = T(v);
          }};
}

ProfileField flags(const char* name, BoolArray GameController::*member) {
  return {name,
          [member](const GameController& g) {
            const BoolArray& a = g.*member;
            if (!a) return std::string("-");
            std::string s;
            for (auto b : *a) s += b ? '1' : '0';
            return s.empty() ? std::string("=") : s;
          },
          [member](GameController& g, const std::string& s) {
            if (s == "-") {
              g.*member = nullptr;
              return;
            }
            BoolArray a = makeBoolArray(s == "=" ? 0 : s.size());
            for (size_t i = 0; s != "=" && i < s.size(); ++i) (*a)[i] = s[i] == '1';
            g.*member = a;
          }};
}

const std::vector<ProfileField>& profileFields() {
  using G = GameController;
  static const std::vector<ProfileField> all = {
      number("coinScore", &G::coinScore),
      number("score_Count", &G::score_Count),
      number("rubyScore", &G::rubyScore),
      number("selected_Index", &G::selected_Index),
      number("selected_Index2", &G::selected_Index2),
      number("coinScore_Count", &G::coinScore_Count),
      number("rubyScore_Count", &G::rubyScore_Count),
      number("abilities_Index", &G::abilities_Index),
      number("offense_Index", &G::offense_Index),
      number("defense_Index", &G::defense_Index),
      number("quality_Index", &G::quality_Index),
      number("btn_Index", &G::btn_Index),
      number("offense_Cooldown", &G::offense_Cooldown),
      number("defense_Cooldown", &G::defense_Cooldown),
      number("PlayMenuSfx", &G::PlayMenuSfx),
      number("PlayGameplayMusic", &G::PlayGameplayMusic),
      number("playSound", &G::playSound),
      flags("ninjas", &G::ninjas),
      flags("shurikens", &G::shurikens),
      flags("abilities", &G::abilities),
      flags("offense", &G::offense),
      flags("defense", &G::defense),
  };
  return all;
}

}  // namespace

const char* botActionName(BotAction a) { return kActionNames[int(a)]; }

std::string objectPath(const kh::Object& o) {
  std::string path = o.name();
  for (const kh::Object* p = o.parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

kh::Object* findByPath(kh::Engine& engine, const std::string& path) {
  size_t slash = path.find('/');
  std::string root = path.substr(0, slash);
  for (kh::Object* r : engine.rootObjects()) {
    if (r->name() != root) continue;
    if (slash == std::string::npos) return r;
    if (kh::Object* o = r->findChild(path.substr(slash + 1))) return o;
  }
  return nullptr;
}

namespace {

// Every class-wide value the registered classes declare, as "Class.name", in name order.
std::vector<std::pair<std::string, const kh::SharedInfo*>> declaredStatics() {
  std::vector<std::pair<std::string, const kh::SharedInfo*>> out;
  for (const kh::ClassInfo* c : kh::registeredClasses())
    for (const kh::SharedInfo& s : c->shared) out.emplace_back(c->name + "." + s.name, &s);
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

}  // namespace

std::vector<std::pair<std::string, double>> captureStatics() {
  std::vector<std::pair<std::string, double>> out;
  for (const auto& [name, s] : declaredStatics()) out.emplace_back(name, s->get());
  return out;
}

void restoreStatics(const std::vector<std::pair<std::string, double>>& values) {
  const auto declared = declaredStatics();
  for (const auto& [name, v] : values)
    for (const auto& [known, s] : declared)
      if (name == known) s->set(v);
}

std::vector<std::pair<std::string, std::string>> captureProfile() {
  std::vector<std::pair<std::string, std::string>> out;
  if (const GameController* g = GameController::instance.get())
    for (const ProfileField& f : profileFields()) out.emplace_back(f.name, f.get(*g));
  return out;
}

void restoreProfile(const std::vector<std::pair<std::string, std::string>>& fields) {
  GameController* g = GameController::instance.get();
  if (!g) return;
  for (const auto& [name, v] : fields)
    for (const ProfileField& f : profileFields())
      if (name == f.name) f.set(*g, v);
}

std::string replayText(const Replay& r) {
  std::ostringstream out;
  out << kMagic << " " << Replay::kVersion << "\n";
  out << "scene " << r.scene << "\n";
  out << "seed " << r.random.seed << " " << r.random.draws << "\n";
  out << "clock " << exact(r.clock.time) << " " << exact(r.clock.realTime) << " "
      << exact(r.clock.accumulator) << " " << exact(r.clock.timeScale) << "\n";
  out << "profile";
  for (const auto& [k, v] : r.profile) out << " " << k << "=" << v;
  out << "\n";
  if (r.progress)
    out << "progress " << r.progress->first << " " << exact(r.progress->second.first) << " "
        << exact(r.progress->second.second) << "\n";
  else
    out << "progress none\n";
  out << "statics";
  for (const auto& [k, v] : r.statics) out << " " << k << "=" << exact(v);
  out << "\n";
  out << "ready";
  for (bool b : r.adsReady) out << " " << (b ? 1 : 0);
  out << "\n";
  out << "result " << r.distance << " " << r.coins << " " << r.rubies << "\n";
  out << "frames " << r.frames.size() << "\n";
  // Frame times run-length coded: "t COUNT SECONDS".
  for (size_t i = 0; i < r.frames.size();) {
    size_t j = i;
    while (j < r.frames.size() && r.frames[j].dt == r.frames[i].dt) ++j;
    out << "t " << (j - i) << " " << exact(r.frames[i].dt) << "\n";
    i = j;
  }
  for (size_t i = 0; i < r.frames.size(); ++i) {
    const ReplayFrame& f = r.frames[i];
    const size_t k = i + 1;
    if (!f.input.empty())
      out << "i " << k << " " << joined(f.input.down) << " " << joined(f.input.held) << " "
          << f.input.keysDown << " " << f.input.keysHeld << " "
          << (f.input.keyName.empty() ? "-" : f.input.keyName) << " "
          << (f.input.padName.empty() ? "-" : f.input.padName) << "\n";
    for (const std::string& c : f.clicks) out << "c " << k << " " << c << "\n";
    for (BotAction a : f.actions) out << "a " << k << " " << botActionName(a) << "\n";
    if (f.adResult >= 0) out << "r " << k << " " << f.adResult << "\n";
  }
  std::string body = out.str();
  char sum[32];
  std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(fnv1a(body)));
  return body + "end " + sum + "\n";
}

namespace {
std::string otherVersion(const std::string& version) {
  return kh::fillIn(
      kh::textKey("written by another version of the game (replay version {version})"),
      {{"version", version}});
}
}  // namespace

std::string parseReplay(const std::string& text, Replay& out) {
  out = Replay{};
  std::string head = std::string(kMagic) + " ";
  if (text.compare(0, head.size(), head) != 0)
    return std::string(kh::textKey("not a Kagehop replay"));
  // The version comes first: another version may lay its file out otherwise.
  const std::string version = text.substr(head.size(), text.find('\n') - head.size());
  if (version != std::to_string(Replay::kVersion)) return otherVersion(version);
  size_t endAt = text.rfind("\nend ");
  if (endAt == std::string::npos) return std::string(kh::textKey("damaged (cut short)"));
  std::string body = text.substr(0, endAt + 1);
  char sum[32];
  std::snprintf(sum, sizeof sum, "%016llx", static_cast<unsigned long long>(fnv1a(body)));
  if (text.substr(endAt + 5, 16) != sum)
    return std::string(kh::textKey("damaged (the checksum does not match)"));

  std::istringstream in(body);
  std::string line;
  int number = 0;
  size_t frames = 0, timed = 0;
  auto fail = [&](const std::string& why) {
    return kh::fillIn(kh::textKey("damaged at line {line} ({why})"),
                      {{"line", std::to_string(number)}, {"why", why}});
  };
  while (std::getline(in, line)) {
    ++number;
    std::istringstream l(line);
    std::string tag;
    l >> tag;
    if (number == 1) {
      std::string word;
      long long version = 0;
      l >> word;
      std::string v;
      l >> v;
      if (!readInt(v, version)) return fail("no version");
      if (version != Replay::kVersion) return otherVersion(v);
      continue;
    }
    if (tag == "scene") {
      l >> out.scene;
      if (out.scene.empty() || !kh::isSafeResourcePath("scenes/" + out.scene))
        return fail("scene name");
    } else if (tag == "seed") {
      if (!(l >> out.random.seed >> out.random.draws)) return fail("seed");
    } else if (tag == "clock") {
      std::string a, b, c, d;
      double ts;
      if (!(l >> a >> b >> c >> d) || !readDouble(a, out.clock.time) ||
          !readDouble(b, out.clock.realTime) || !readDouble(c, out.clock.accumulator) ||
          !readDouble(d, ts))
        return fail("clock");
      out.clock.timeScale = float(ts);
    } else if (tag == "profile" || tag == "statics") {
      for (std::string kv; l >> kv;) {
        size_t eq = kv.find('=');
        if (eq == std::string::npos) return fail(tag);
        if (tag == "profile") {
          out.profile.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
        } else {
          double v;
          if (!readDouble(kv.substr(eq + 1), v)) return fail(tag);
          out.statics.emplace_back(kv.substr(0, eq), v);
        }
      }
    } else if (tag == "progress") {
      std::string a, b, c;
      l >> a;
      if (a == "none") continue;
      long long level;
      double xp, max;
      if (!(l >> b >> c) || !readInt(a, level) || !readDouble(b, xp) || !readDouble(c, max))
        return fail("progress");
      out.progress = {{int(level), {float(xp), float(max)}}};
    } else if (tag == "ready") {
      for (int b; l >> b;) out.adsReady.push_back(b != 0);
    } else if (tag == "result") {
      if (!(l >> out.distance >> out.coins >> out.rubies)) return fail("result");
    } else if (tag == "frames") {
      if (!(l >> frames) || frames > 50'000'000) return fail("frame count");
      out.frames.resize(frames);
    } else if (tag == "t") {
      size_t count;
      std::string dt;
      double v;
      if (!(l >> count >> dt) || !readDouble(dt, v) || count > frames - timed)
        return fail("frame times");
      for (size_t i = 0; i < count; ++i) out.frames[timed++].dt = v;
    } else if (tag == "i" || tag == "c" || tag == "a" || tag == "r") {
      size_t k;
      if (!(l >> k) || k < 1 || k > frames) return fail("frame number");
      ReplayFrame& f = out.frames[k - 1];
      if (tag == "i") {
        std::string down, held, key, pad;
        if (!(l >> down >> held >> f.input.keysDown >> f.input.keysHeld >> key >> pad))
          return fail("input");
        f.input.down = split(down);
        f.input.held = split(held);
        f.input.keyName = key == "-" ? "" : key;
        f.input.padName = pad == "-" ? "" : pad;
      } else if (tag == "c") {
        std::string path;
        std::getline(l >> std::ws, path);
        if (path.empty()) return fail("click");
        f.clicks.push_back(path);
      } else if (tag == "a") {
        std::string name;
        l >> name;
        bool known = false;
        for (int a = 0; a < int(std::size(kActionNames)); ++a)
          if (name == kActionNames[a]) {
            f.actions.push_back(BotAction(a));
            known = true;
          }
        if (!known) return fail("action " + name);
      } else if (!(l >> f.adResult) || f.adResult < 0 || f.adResult > 2) {
        return fail("video result");
      }
    } else {
      return fail("unknown line '" + tag + "'");
    }
  }
  if (out.scene.empty() || timed != frames)
    return std::string(kh::textKey("damaged (parts are missing)"));
  return {};
}

}  // namespace app
