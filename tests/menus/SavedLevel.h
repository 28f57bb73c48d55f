#pragma once

// Writes the progress file with a level: the level the menus read before any run.

#include <fstream>
#include <memory>
#include <vector>

#include "profile/Nrbf.h"
#include "profile/SaveData.h"
#include "profile/SaveManager.h"

namespace test {

inline void writeSavedLevel(int level) {
  SaveData data;
  data.MyPlayerData(std::make_shared<PlayerData>(level, 0, 1000));
  std::vector<uint8_t> bytes = nrbf::encode(data);
  std::ofstream(SaveManager::filePath(), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace test
