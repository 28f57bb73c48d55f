#include "profile/SaveManager.h"

#include <algorithm>
#include <cmath>

#include "platform/Registry.h"
#include "platform/Services.h"
#include "platform/Storage.h"
#include "profile/Nrbf.h"
#include "run/PlayerScript.h"

const kh::storage::File& SaveManager::file() {
  static const kh::storage::File progress{"SaveTest.dat", kh::storage::Kind::Progress};
  return progress;
}

std::string SaveManager::filePath() { return file().path().string(); }

void SaveManager::awake() {
  MakeSingleton();
  Load();
}

void SaveManager::Save() {
  if (!PlayerScript::instance) return;
  SaveData data;
  SavePlayer(data);
  // A failed save is reported when it lands; the previous file stays and the next game over
  // tries again.
  kh::storage::write(file(), nrbf::encode(data));
}

void SaveManager::SavePlayer(SaveData& data) {
  PlayerScript& p = *PlayerScript::instance;
  XpScript* bar = p.Xpscirpt.get();
  // Only numbers a later load can use go into the file.
  float maximum = bar ? bar->MyMaxValue() : 0.0f;
  if (!std::isfinite(maximum) || maximum <= 0) maximum = maxXpForLevel(p.level);
  float current = bar ? bar->MyCurrentValue() : 0.0f;
  data.MyPlayerData(std::make_shared<PlayerData>(std::max(1, p.level),
                                                 std::isfinite(current) ? current : 0.0f, maximum));
}

std::optional<SaveData> SaveManager::saved() {
  const kh::storage::ReadResult read = kh::storage::read(file());
  if (!read.ok()) return std::nullopt;
  nrbf::DecodeResult result = nrbf::decode(
      std::span(reinterpret_cast<const uint8_t*>(read.bytes.data()), read.bytes.size()));
  const SaveData* data = result.saveData();
  // Moved aside before the next save replaces it; a null root is an empty file, not a damaged
  // one.
  if (!result.ok()) kh::storage::damaged(file(), result.error);
  if (result.ok() && !data && !result.isNullRoot())
    kh::storage::damaged(file(), "it holds another record than a SaveData");
  if (!data || !data->MyPlayerData()) return std::nullopt;
  return *data;
}

int SaveManager::savedLevel() {
  std::optional<SaveData> data = saved();
  return data ? std::max(1, data->MyPlayerData()->MyLevel()) : 1;
}

void SaveManager::Load() {
  // Read even without an avatar: a damaged, unreadable or half-saved file is dealt with (and
  // reported) when the store starts, not at the first run.
  std::optional<SaveData> data = saved();
  if (PlayerScript::instance && data) LoadPlayer(*data);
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
