// Records survive an encode and decode unchanged, down to float bits and null arrays.

#include <gtest/gtest.h>

#include <bit>
#include <limits>

#include "TestFiles.h"
#include "profile/Nrbf.h"

namespace {

// Copies the bit pattern unchanged, which is how NaNs with a chosen payload or sign can be made.
float fromBits(uint32_t bits) { return std::bit_cast<float>(bits); }

// Stores the bytes as given, without turning them into 0 or 1, so tests can pass in flags such as
// 2 or 255.
BoolArray flags(std::initializer_list<uint8_t> values) {
  return std::make_shared<std::vector<uint8_t>>(values);
}

// A profile built from edge values. Shurikens and Offense are left unset on purpose of the null
// checks below, while Ninjas gets an empty array, which has to stay distinct from null.
GameData unusualProfile() {
  GameData data;
  data.CoinScore(std::numeric_limits<int32_t>::min());
  data.RubyScore(std::numeric_limits<int32_t>::max());
  data.ScoreCount(-7);
  data.MyLevel(12);
  data.MyXp(fromBits(0x7fc00001));     // quiet NaN with a payload
  data.MyMaxXp(fromBits(0xff800001));  // signalling NaN, sign set
  data.MyMaxXpTest(-0.0f);
  data.OffenseCoolDown(std::numeric_limits<float>::infinity());
  data.DefenseCoolDown(-std::numeric_limits<float>::infinity());
  data.MyXpTest(std::numeric_limits<float>::denorm_min());
  data.Ninjas(flags({}));
  data.SettingQuality(flags({1, 0, 1}));
  data.Abilities(makeBoolArray(100000));
  data.Defense(flags({0, 0, 0, 1}));
  data.BtnSelect(flags({1}));
  data.BtnIndex(1);
  data.OffenseIndex(-1);
  data.SelectedIndex2(19);
  data.QualityIndex(3);
  return data;
}

TEST(RoundTrip, ProfileKeepsEveryValueAndEveryNull) {
  const GameData data = unusualProfile();
  const auto result = nrbf::decode(nrbf::encode(data));
  ASSERT_NE(result.gameData(), nullptr) << result.error;
  EXPECT_TRUE(sameValues(*result.gameData(), data));
  EXPECT_FALSE(result.gameData()->Shurikens());
  EXPECT_FALSE(result.gameData()->Offense());
  // A NaN is unequal to itself, so the bits are compared. This also shows that the signalling NaN
  // was not turned into a quiet one on the way.
  EXPECT_EQ(std::bit_cast<uint32_t>(result.gameData()->MyMaxXp()), 0xff800001u);
}

TEST(RoundTrip, FreshProfileAndEmptyRecord) {
  // A default GameData has no arrays set, so the second pass covers a record whose array members
  // are null.
  for (const GameData& data : {testfiles::freshProfile(), GameData()}) {
    const auto result = nrbf::decode(nrbf::encode(data));
    ASSERT_NE(result.gameData(), nullptr) << result.error;
    EXPECT_TRUE(sameValues(*result.gameData(), data));
  }
}

// The decoded arrays hold 1 for each non-zero input. The second has 19 flags, two full steps of
// eight and a rest of three, so both the wide path and the tail are covered.
TEST(RoundTrip, AnyNonZeroFlagIsWrittenAsTrue) {
  GameData data;
  data.Ninjas(flags({0, 2, 255}));
  // Longer than the writer's eight-flag steps, every high and low bit on its own.
  data.Shurikens(flags({0x80, 0x7f, 0x01, 0, 0x40, 0xfe, 0, 0x81, 0, 0, 0x10, 3, 0, 0xff, 0x08, 0,
                        0x20, 0x02, 0x04}));
  const auto bytes = nrbf::encode(data);
  const auto result = nrbf::decode(bytes);
  ASSERT_NE(result.gameData(), nullptr) << result.error;
  EXPECT_EQ(*result.gameData()->Ninjas(), (std::vector<uint8_t>{0, 1, 1}));
  EXPECT_EQ(*result.gameData()->Shurikens(),
            (std::vector<uint8_t>{1, 1, 1, 0, 1, 1, 0, 1, 0, 0, 1, 1, 0, 1, 1, 0, 1, 1, 1}));
}

// The floats include a signalling NaN, negative zero and the smallest denormal, which an ordinary
// comparison or conversion could change or miss. A save without a player must come back without
// one, not with a default player.
TEST(RoundTrip, ProgressKeepsPlayerDataOrItsAbsence) {
  for (const float xp : {120.0f, fromBits(0x7f800001), -0.0f}) {
    SaveData save;
    save.MyPlayerData(std::make_shared<PlayerData>(-3, xp, fromBits(0x00000001)));
    const auto result = nrbf::decode(nrbf::encode(save));
    ASSERT_NE(result.saveData(), nullptr) << result.error;
    EXPECT_TRUE(sameValues(*result.saveData(), save));
  }
  const auto empty = nrbf::decode(nrbf::encode(SaveData()));
  ASSERT_NE(empty.saveData(), nullptr) << empty.error;
  EXPECT_FALSE(empty.saveData()->MyPlayerData());
}

// The first profile carries an array of 100000 flags, so the buffer is far larger than the
// 273-byte progress file that follows. Any tail left from it would break the comparison with the
// reference file.
TEST(RoundTrip, ReusedBufferHoldsOnlyTheLatestFile) {
  std::vector<uint8_t> buffer;
  nrbf::encodeTo(buffer, unusualProfile());
  nrbf::encodeTo(buffer, testfiles::referenceProgress());
  EXPECT_EQ(buffer, testfiles::readVector("progress.dat"));
  nrbf::encodeTo(buffer, testfiles::freshProfile());
  EXPECT_EQ(buffer, testfiles::readVector("fresh.dat"));
}

}  // namespace
