// Replays restore the class-wide values that the registered classes declare. A static data
// member of a behaviour that is not declared would silently break replays, so the behaviour
// headers are read here and every such member must be declared with its class.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

#include "app/Replay.h"
#include "platform/Registry.h"
#include "world/Spawners.h"

namespace {

// A class of a header: its bases and its mutable static data members.
struct HeaderClass {
  std::vector<std::string> bases;
  std::vector<std::string> statics;
};

// Reads the classes of a header and the static data members of each. Constants and the
// registered instances (weak handles that each scene sets again) are not shared state.
void readHeader(const std::string& text, std::map<std::string, HeaderClass>& out) {
  static const std::regex head(
      R"(^\s*(?:template\s*<[^>]*>\s*)?(?:class|struct)\s+(\w+)([^;{]*)\{)");
  static const std::regex base(R"((?:public|protected|private)\s+(?:\w+::)*(\w+))");
  static const std::regex member(
      R"(^\s*static\s+(?:inline\s+)?([^=;{(]*?)\s*\b(\w+)\s*(?:=|;|\{))");
  std::vector<std::pair<std::string, int>> open;  // classes being read, with their depth
  int depth = 0;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    line = line.substr(0, line.find("//"));
    std::smatch m;
    if (std::regex_search(line, m, head)) {
      HeaderClass& c = out[m[1]];
      const std::string bases = m[2];
      for (std::sregex_iterator b(bases.begin(), bases.end(), base), e; b != e; ++b)
        c.bases.push_back((*b)[1]);
      open.emplace_back(m[1], depth + 1);
    } else if (!open.empty() && depth == open.back().second && std::regex_search(line, m, member)) {
      const std::string type = m[1];
      if (type.find("const") == std::string::npos && type.rfind("kh::Ref<", 0) != 0)
        out[open.back().first].statics.push_back(m[2]);
    }
    for (char ch : line) {
      if (ch == '{') ++depth;
      if (ch == '}' && --depth < (open.empty() ? 0 : open.back().second)) open.pop_back();
    }
  }
}

// "Class.member" for every static of a header class that a registered class owns (the class
// itself, or one that derives from it) and does not declare.
std::vector<std::string> undeclaredStatics(const std::map<std::string, HeaderClass>& classes) {
  std::vector<std::string> missing;
  for (const auto& [name, c] : classes) {
    if (c.statics.empty()) continue;
    // The registered classes that own the statics of this one: it and those derived from it.
    std::vector<std::string> owners, todo{name};
    while (!todo.empty()) {
      const std::string n = todo.back();
      todo.pop_back();
      if (kh::findClass(n)) owners.push_back(n);
      for (const auto& [derived, d] : classes)
        for (const std::string& b : d.bases)
          if (b == n) todo.push_back(derived);
    }
    for (const std::string& owner : owners)
      for (const std::string& s : c.statics) {
        bool declared = false;
        for (const kh::SharedInfo& info : kh::findClass(owner)->shared) declared |= info.name == s;
        if (!declared) missing.push_back(owner + "." + s);
      }
  }
  return missing;
}

TEST(SharedState, EveryStaticOfABehaviourIsDeclared) {
  std::map<std::string, HeaderClass> classes;
  size_t headers = 0;
  for (const char* folder :
       {"run", "profile", "combat", "world", "menus", "audio", "scenes", "rewards"}) {
    const auto root = std::filesystem::path(KAGEHOP_SOURCE_DIR) / folder;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      if (entry.path().extension() != ".h") continue;
      std::ifstream file(entry.path());
      std::stringstream text;
      text << file.rdbuf();
      readHeader(text.str(), classes);
      ++headers;
    }
  }
  ASSERT_GT(headers, 20u);
  EXPECT_EQ(undeclaredStatics(classes), std::vector<std::string>{})
      << "declare them with shared(...) where the class registers its fields";
  // The check finds them: the spawners' flags and the locks' statics through their base.
  EXPECT_FALSE(classes["CoinSpawner"].statics.empty());
  EXPECT_FALSE(classes["CooldownLock"].statics.empty());
}

TEST(SharedState, TheCheckFindsAStaticThatIsNotDeclared) {
  std::map<std::string, HeaderClass> classes;
  readHeader(R"(
template <class Self>
class Lock : public kh::Behaviour {
 public:
  static inline bool locked = true;  // through a base
  void start() override { static int calls = 0; ++calls; }
};
class CoinSpawner : public Lock<CoinSpawner> {
 public:
  static constexpr int kMax = 3;
  static inline kh::Ref<CoinSpawner> instance;
  static inline bool spawnAllowed = false;
  static inline int spawnedSoFar = 0;
  static void Reset();
};
)",
             classes);
  EXPECT_EQ(undeclaredStatics(classes),
            (std::vector<std::string>{"CoinSpawner.spawnedSoFar", "CoinSpawner.locked"}));
}

TEST(SharedState, ReplaysCaptureAndRestoreWhatIsDeclared) {
  CoinSpawner::spawnAllowed = true;
  IncreaseKunaiSpawn::fastSpawnAllowed = true;
  const auto values = app::captureStatics();
  std::set<std::string> names;
  for (const auto& [name, v] : values) names.insert(name);
  EXPECT_TRUE(names.count("CoinSpawner.spawnAllowed"));
  EXPECT_TRUE(names.count("ButtonLockControlScript.reload"));
  EXPECT_TRUE(names.count("ButtonLockDefenseScript.reload"));
  CoinSpawner::spawnAllowed = false;
  IncreaseKunaiSpawn::fastSpawnAllowed = false;
  app::restoreStatics(values);
  EXPECT_TRUE(CoinSpawner::spawnAllowed);
  EXPECT_TRUE(IncreaseKunaiSpawn::fastSpawnAllowed);
  // A name no class declares (from another build) is ignored.
  app::restoreStatics({{"Gone.counter", 3}});
}

}  // namespace
