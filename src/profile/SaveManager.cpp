#include "profile/SaveManager.h"

#include <algorithm>
#include <cmath>

#include "platform/Registry.h"
#include "platform/Services.h"
#include "profile/Nrbf.h"
#include "run/PlayerScript.h"

std::string SaveManager::filePath() { return (kh::persistentDataPath() / "SaveTest.dat").string(); }

void SaveManager::awake() {
  MakeSingleton();
  Load();
}

void SaveManager::Save() {
  if (!PlayerScript::instance) return;
  SaveData data;
  SavePlayer(data);
  try {
    kh::writeFileAtomicAsync(filePath(), nrbf::encode(data));
  } catch (const std::exception&) {
    // A failed save is dropped; the previous file stays.
  }
}

void SaveManager::SavePlayer(SaveData& data) {
  PlayerScript& p = *PlayerScript::instance;
  XpScript* bar = p.Xpscirpt.get();
  data.MyPlayerData(std::make_shared<PlayerData>(p.level, bar ? bar->MyCurrentValue() : 0.0f,
                                                 bar ? bar->MyMaxValue() : maxXpForLevel(p.level)));
}

std::optional<SaveData> SaveManager::readFile() {
  std::string bytes;
  if (!kh::readFile(filePath(), bytes)) return std::nullopt;
  nrbf::DecodeResult result =
      nrbf::decode(std::span(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
  const SaveData* data = result.saveData();
  if (!data || !data->MyPlayerData()) return std::nullopt;
  return *data;
}

int SaveManager::savedLevel() {
  std::optional<SaveData> data = readFile();
  return data ? std::max(1, data->MyPlayerData()->MyLevel()) : 1;
}

void SaveManager::Load() {
  if (!PlayerScript::instance) return;
  if (std::optional<SaveData> data = readFile()) LoadPlayer(*data);
}

void SaveManager::LoadPlayer(const SaveData& data) {
  PlayerScript& p = *PlayerScript::instance;
  const PlayerData& d = *data.MyPlayerData();
  // A level below 1 or a maximum that is not above 0 could never fill: both are made safe.
  p.level = std::max(1, d.MyLevel());
  p.UpdateLevel();
  float maximum = d.MyMaxXp();
  if (!std::isfinite(maximum) || maximum <= 0) maximum = maxXpForLevel(p.level);
  float current = std::isfinite(d.MyXp()) ? d.MyXp() : 0.0f;
  if (XpScript* bar = p.Xpscirpt.get()) bar->Initialize(current, maximum);
}

namespace {
const kh::Registration<SaveManager> kSaveManager("SaveManager", [](auto& c) {
  c.op("Save", &SaveManager::Save).op("Load", &SaveManager::Load);
});
}  // namespace
