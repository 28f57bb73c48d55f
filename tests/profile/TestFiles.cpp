/*
 * Supplies tests with the bytes of reference save files, the values those files were written from,
 * and two records built in code. Files are looked up under the folder named by the
 * KAGEHOP_NRBF_VECTORS macro.
 */
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <type_traits>

namespace testfiles {

// Strings of 128 bytes or more need a second length byte, since each carries seven bits: 131 is 1
// * 128 + 3, written 0x83 0x01.
const std::string kLongLibraryName =
    "Kagehop.LongLibraryNameForTheTwoByteLengthPrefixOfTheBinaryLibraryRecordName, "
    "Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

namespace {

std::string vectorPath(const std::string& name) {
  return std::string(KAGEHOP_NRBF_VECTORS) + "/" + name;
}

// A JSON null stays a null array, distinct from an empty one.
BoolArray flagsFrom(const nlohmann::json& value) {
  if (value.is_null()) return nullptr;
  auto flags = makeBoolArray(value.size());
  for (std::size_t i = 0; i < value.size(); ++i) (*flags)[i] = value[i].get<bool>() ? 1 : 0;
  return flags;
}

}  // namespace

std::vector<uint8_t> readVector(const std::string& name) {
  std::ifstream file(vectorPath(name), std::ios::binary);
  EXPECT_TRUE(file) << "cannot open " << vectorPath(name);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

GameData inputValues(const std::string& name) {
  std::ifstream file(vectorPath("inputs/" + name + ".json"));
  EXPECT_TRUE(file) << "cannot open the inputs of " << name;
  // EXPECT_TRUE does not return, so with no file open parse throws here on the empty input.
  const auto json = nlohmann::json::parse(file);
  GameData data;
  data.forEachMember([&](std::string_view member, auto& value) {
    using T = std::decay_t<decltype(value)>;
    const auto& field = json.at(std::string(member));
    if constexpr (std::is_same_v<T, BoolArray>) {
      value = flagsFrom(field);
    } else if constexpr (std::is_same_v<T, int32_t>) {
      value = field.get<int32_t>();
    } else {
      // The float inputs are exact binary32 values, so the narrowing is exact.
      value = static_cast<T>(field.get<double>());
    }
  });
  // at() above throws on a missing member; the count catches entries in the file that no member
  // reads.
  EXPECT_EQ(json.size(), static_cast<std::size_t>(GameData::kMemberCount));
  return data;
}

GameData freshProfile() {
  GameData data;
  data.OffenseCoolDown(1.0f);
  data.DefenseCoolDown(1.0f);
  // Each call makes its own array with item 0 owned, so no two members share flags.
  const auto owned = [](std::size_t size) {
    auto flags = makeBoolArray(size);
    (*flags)[0] = 1;
    return flags;
  };
  data.Ninjas(owned(20));
  data.Shurikens(owned(22));
  data.Abilities(owned(15));
  data.Offense(owned(15));
  data.Defense(owned(8));
  return data;
}

SaveData referenceProgress() {
  SaveData save;
  save.MyPlayerData(std::make_shared<PlayerData>(3, 120.0f, 934.0f));
  return save;
}

}  // namespace testfiles
