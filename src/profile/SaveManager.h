#pragma once

#include <optional>
#include <string>

#include "platform/Behaviour.h"
#include "platform/Storage.h"
#include "profile/SaveData.h"

// The progress store: the avatar's level and experience, kept in "SaveTest.dat".
class SaveManager : public kh::Behaviour {
 public:
  static inline kh::Ref<SaveManager> instance;

  void awake() override;
  void start() override { Load(); }

  // Writes the avatar's level and experience to the progress file.
  void Save();
  // Reads the progress file into the avatar, if there is one.
  void Load();

  // The progress file, and its full path.
  static const kh::storage::File& file();
  static std::string filePath();
  // What the progress file holds, if it holds a usable record (a damaged one is moved aside).
  static std::optional<SaveData> saved();
  // The level in the progress file, or 1 when there is no readable one.
  static int savedLevel();

 private:
  void MakeSingleton() { kh::makeSingleton(instance, this); }
  void InitializeGameData() { Load(); }
  void SavePlayer(SaveData& data);
  void LoadPlayer(const SaveData& data);
};
