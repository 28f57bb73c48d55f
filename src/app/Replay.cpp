/*
 * Takes the state around a run out of the game as named values and puts it back, so that a
 * recorded run can start from the same point. Profile fields go through a table of getters and
 * setters that use text, and the classes' shared values come from the registry as doubles. Both
 * restore functions match by name and pass over names they do not know. Scene objects are named by
 * slash-separated paths, which findByPath() resolves again, and bot actions by words from a fixed
 * table.
 */
#include "app/Replay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <limits>
#include <type_traits>

#include "app/ReplayFile.h"
#include "platform/Registry.h"
#include "profile/GameController.h"

namespace app {

namespace {

// Indexed by the value of BotAction, so the order must follow the enumeration. These words are
// also written to replay files and matched when reading them: changing one makes recordings that
// hold it unreadable.
constexpr const char* kActionNames[] = {"bounce", "fire",    "offense", "defense",
                                        "watch",  "decline", "draw",    "start"};

// The whole text must be one finite number: text left after it, "nan" and "inf" are refused.
bool readDouble(const std::string& s, double& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end && *end == '\0' && std::isfinite(out);
}

// Whether v can become a T without going past its range.
template <class T>
bool fits(double v) {
  // Needed before the cast in number(), because converting a double outside the target's range is
  // undefined behaviour.
  if constexpr (std::is_integral_v<T>)
    return v >= double(std::numeric_limits<T>::lowest()) &&
           v <= double(std::numeric_limits<T>::max());
  else
    return std::fabs(v) <= double(std::numeric_limits<T>::max());
}

// The profile's fields, by name.
struct ProfileField {
  // The std::function members hide each field's own type, so that numbers and flag arrays fit in
  // one table.
  const char* name;
  std::function<std::string(const GameController&)> get;
  std::function<void(GameController&, const std::string&)> set;
};

// Values travel as a double in exactNumber()'s form. On the way back, text that is no number or
// does not fit T leaves the member as it was.
template <class T>
ProfileField number(const char* name, T GameController::*member) {
  return {name, [member](const GameController& g) { return exactNumber(double(g.*member)); },
          [member](GameController& g, const std::string& s) {
            double v;
            if (readDouble(s, v) && fits<T>(v)) g.*member = T(v);
          }};
}

// Writes one digit per flag, so true, false, true becomes "101". A null array is "-" and an empty
// one "=", which keeps the two apart when they are read back.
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
            // A new array replaces the old one, since the recorded length may differ from the
            // present one.
            BoolArray a = makeBoolArray(s == "=" ? 0 : s.size());
            for (size_t i = 0; s != "=" && i < s.size(); ++i) (*a)[i] = s[i] == '1';
            g.*member = a;
          }};
}

const std::vector<ProfileField>& profileFields() {
  using G = GameController;
  // The names are the keys in recordings: after a rename, restoreProfile() silently skips the
  // value stored under the old name.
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

// Several roots may share a name, so a root without the wanted child does not end the search; the
// next one of that name is tried. The first match wins.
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
  // Sorting makes the order independent of the order in which classes were registered.
  std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  return out;
}

}  // namespace

std::vector<std::pair<std::string, double>> captureStatics() {
  std::vector<std::pair<std::string, double>> out;
  for (const auto& [name, s] : declaredStatics()) out.emplace_back(name, s->get());
  return out;
}

// Names that are no longer declared are skipped, and declared values that the list lacks keep
// their present value.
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

// Without a controller nothing is restored, just as captureProfile() then returns an empty list.
void restoreProfile(const std::vector<std::pair<std::string, std::string>>& fields) {
  GameController* g = GameController::instance.get();
  if (!g) return;
  for (const auto& [name, v] : fields)
    for (const ProfileField& f : profileFields())
      if (name == f.name) f.set(*g, v);
}

}  // namespace app
