// The codec against the reference files, and the file layout the game relies on.

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "profile/Nrbf.h"

namespace {

using testfiles::freshProfile;
using testfiles::inputValues;
using testfiles::kLongLibraryName;
using testfiles::readVector;

// The name serves three times: as the file name without .dat, as the key for the input values and
// as the test name.
struct ProfileVector {
  const char* name;
  bool longLibrary;
};

// Makes failure messages show the vector's name rather than the bytes of the struct.
void PrintTo(const ProfileVector& v, std::ostream* os) { *os << v.name; }

class ProfileVectorTest : public testing::TestWithParam<ProfileVector> {
 protected:
  // The library name the file was written with. Decoding must report it and encoding must be given
  // it, because it is part of the bytes.
  std::string library() const {
    return GetParam().longLibrary ? kLongLibraryName : std::string(nrbf::kLibraryName);
  }
};

TEST_P(ProfileVectorTest, DecodesToTheValuesItWasWrittenFrom) {
  const auto result = nrbf::decode(readVector(std::string(GetParam().name) + ".dat"));
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_NE(result.gameData(), nullptr);
  EXPECT_TRUE(sameValues(*result.gameData(), inputValues(GetParam().name)));
  EXPECT_EQ(result.libraryName, library());
}

// Together with the decode test this ties both directions to a stored file. A round trip alone
// would miss a mistake that the encoder and decoder share.
TEST_P(ProfileVectorTest, EncodesToTheSameBytes) {
  const auto bytes = nrbf::encode(inputValues(GetParam().name), library());
  EXPECT_EQ(bytes, readVector(std::string(GetParam().name) + ".dat"));
}

INSTANTIATE_TEST_SUITE_P(
    ReferenceFiles, ProfileVectorTest,
    testing::Values(ProfileVector{"fresh", false}, ProfileVector{"setquality", false},
                    ProfileVector{"full", false}, ProfileVector{"allnull", false},
                    ProfileVector{"longarray", false}, ProfileVector{"libname_long", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The float members of full.dat, bit for bit as listed beside the file.
TEST(ReferenceFiles, FullProfileFloatsKeepTheirBits) {
  const auto result = nrbf::decode(readVector("full.dat"));
  ASSERT_NE(result.gameData(), nullptr) << result.error;
  const GameData& data = *result.gameData();
  // These bits are 0.1, -2.5, 16000, 0.75, the largest finite float and the smallest denormal.
  // Comparing bits rules out a detour through text or double that rounds.
  EXPECT_EQ(std::bit_cast<uint32_t>(data.MyXp()), 0x3dcccccdu);
  EXPECT_EQ(std::bit_cast<uint32_t>(data.MyMaxXp()), 0xc0200000u);
  EXPECT_EQ(std::bit_cast<uint32_t>(data.MyMaxXpTest()), 0x467a0000u);
  EXPECT_EQ(std::bit_cast<uint32_t>(data.OffenseCoolDown()), 0x3f400000u);
  EXPECT_EQ(std::bit_cast<uint32_t>(data.DefenseCoolDown()), 0x7f7fffffu);
  EXPECT_EQ(std::bit_cast<uint32_t>(data.MyXpTest()), 0x00000001u);
  // Stops the test on a null array, which the next line would dereference.
  ASSERT_TRUE(data.SettingQuality());
  EXPECT_TRUE(data.SettingQuality()->empty());  // an empty array is not a null one
}

// Unlike ProfileVector, this one holds the full file name, so the test name is cut at the dot
// further down.
struct ProgressVector {
  const char* file;
  bool hasPlayer;
  bool longLibrary;
};

void PrintTo(const ProgressVector& v, std::ostream* os) { *os << v.file; }

class ProgressVectorTest : public testing::TestWithParam<ProgressVector> {
 protected:
  // Without a player the expected value is a default SaveData, whose player pointer is null.
  SaveData expected() const {
    return GetParam().hasPlayer ? testfiles::referenceProgress() : SaveData();
  }
  std::string library() const {
    return GetParam().longLibrary ? kLongLibraryName : std::string(nrbf::kLibraryName);
  }
};

TEST_P(ProgressVectorTest, DecodesToTheValuesItWasWrittenFrom) {
  const auto result = nrbf::decode(readVector(GetParam().file));
  ASSERT_TRUE(result.ok()) << result.error;
  ASSERT_NE(result.saveData(), nullptr);
  EXPECT_TRUE(sameValues(*result.saveData(), expected()));
  EXPECT_EQ(result.libraryName, library());
}

TEST_P(ProgressVectorTest, EncodesToTheSameBytes) {
  EXPECT_EQ(nrbf::encode(expected(), library()), readVector(GetParam().file));
}

INSTANTIATE_TEST_SUITE_P(ReferenceFiles, ProgressVectorTest,
                         testing::Values(ProgressVector{"progress.dat", true, false},
                                         ProgressVector{"progress_null.dat", false, false},
                                         ProgressVector{"libname_long_progress.dat", true, true}),
                         [](const auto& info) {
                           std::string name = info.param.file;
                           return name.substr(0, name.find('.'));
                         });

// Offsets inside a file written with the game's own library name.
constexpr std::size_t kPrefixSize = 22 + 1 + nrbf::kLibraryName.size();
// Start of the seven array members within the class record, which itself begins at kPrefixSize,
// after the 22 leading bytes, the length byte and the library name.
constexpr std::size_t kProfileArrayMembers = kPrefixSize + 440;

// Combines the bytes as unsigned values, low byte first, because shifting a byte of 0x80 or more
// by 24 would overflow a signed int. The final cast brings back negative numbers.
int32_t readI32(const std::vector<uint8_t>& bytes, std::size_t at) {
  return static_cast<int32_t>(uint32_t{bytes[at]} | uint32_t{bytes[at + 1]} << 8 |
                              uint32_t{bytes[at + 2]} << 16 | uint32_t{bytes[at + 3]} << 24);
}

// Walks the array records after the class record and returns their (id, length) pairs.
std::vector<std::pair<int32_t, int32_t>> arrayRecords(const std::vector<uint8_t>& bytes,
                                                      std::size_t at) {
  std::vector<std::pair<int32_t, int32_t>> arrays;
  // Stops at the first byte that is not an array record. In a well-formed file that is the closing
  // byte, which the check after the loop requires to be the last.
  while (at < bytes.size() && bytes[at] == 0x0F) {
    const int32_t length = readI32(bytes, at + 5);
    arrays.emplace_back(readI32(bytes, at + 1), length);
    // An array record has ten bytes ahead of its flags: type, four of id, four of length and
    // element type. With one byte per flag, the 20-flag array takes 30.
    at += 10 + static_cast<std::size_t>(length);
  }
  EXPECT_EQ(at + 1, bytes.size()) << "MessageEnd should close the file";
  return arrays;
}

TEST(ProfileLayout, FreshProfileHasArraysThreeToSevenAndTwoNullMembers) {
  const auto bytes = nrbf::encode(freshProfile());
  // 648 is the size without the library name and its length byte: 22 leading bytes, 495 up to the
  // arrays, 130 for five arrays with 80 flags, and the closing byte.
  ASSERT_EQ(bytes.size(), 648 + 1 + nrbf::kLibraryName.size());
  // Five references of five bytes and two one-byte nulls make 27.
  const std::vector<uint8_t> members(bytes.begin() + kProfileArrayMembers,
                                     bytes.begin() + kProfileArrayMembers + 27);
  const std::vector<uint8_t> expected = {0x09, 3,    0, 0, 0, 0x0A, 0x09, 4, 0, 0, 0, 0x09, 5, 0, 0,
                                         0,    0x09, 6, 0, 0, 0,    0x09, 7, 0, 0, 0, 0x0A};
  EXPECT_EQ(members, expected);
  const std::vector<std::pair<int32_t, int32_t>> arrays = {
      {3, 20}, {4, 22}, {5, 15}, {6, 15}, {7, 8}};
  EXPECT_EQ(arrayRecords(bytes, kPrefixSize + 495), arrays);
}

// Ids are handed out in member order, starting at 3 because 1 and 2 belong to the root and the
// library. Filling the second array member therefore moves the later arrays from 4..7 to 5..8.
TEST(ProfileLayout, SetQualityTakesIdFourAndShiftsTheLaterArrays) {
  GameData data = freshProfile();
  data.SettingQuality(makeBoolArray(3));
  const auto bytes = nrbf::encode(data);
  EXPECT_EQ(bytes[kProfileArrayMembers + 5], 0x09);
  EXPECT_EQ(readI32(bytes, kProfileArrayMembers + 6), 4);
  const std::vector<std::pair<int32_t, int32_t>> arrays = {{3, 20}, {4, 3},  {5, 22},
                                                           {6, 15}, {7, 15}, {8, 8}};
  // The member grew from a one-byte null to a five-byte reference, so the arrays start at 499
  // instead of 495.
  EXPECT_EQ(arrayRecords(bytes, kPrefixSize + 499), arrays);
}

TEST(ProfileLayout, ArrayHeldByTwoMembersIsWrittenOnceAndStaysShared) {
  GameData data = freshProfile();
  data.Offense(data.Ninjas());
  const auto bytes = nrbf::encode(data);
  EXPECT_EQ(readI32(bytes, kProfileArrayMembers + 1), 3);   // ninjas
  // Offense is the fifth array member: 5 for ninjas, 1 for the null and 5 each for the next two
  // put it at 16, with its id one byte later.
  EXPECT_EQ(readI32(bytes, kProfileArrayMembers + 17), 3);  // offense
  // No record is written for the second use, so the last array gets id 6 instead of 7. The arrays
  // still start at 495, because a shared reference is as long as any other.
  const std::vector<std::pair<int32_t, int32_t>> arrays = {{3, 20}, {4, 22}, {5, 15}, {6, 8}};
  EXPECT_EQ(arrayRecords(bytes, kPrefixSize + 495), arrays);

  const auto result = nrbf::decode(bytes);
  ASSERT_NE(result.gameData(), nullptr) << result.error;
  // Pointer equality: after loading, a change made through one member is still seen through the
  // other.
  EXPECT_EQ(result.gameData()->Offense(), result.gameData()->Ninjas());
  EXPECT_TRUE(sameValues(*result.gameData(), data));
}

// The library name's length prefix grows a byte at 128 and at 16384 characters.
class LibraryNameTest : public testing::TestWithParam<std::size_t> {};

// Seven length bits fit in a byte, so the prefix takes one byte up to 127, two up to 16383 and
// three for the longer names tested. A name of 128 gives 648 + 2 + 128 = 778 bytes.
TEST_P(LibraryNameTest, AnyLibraryNameDecodesAndSetsTheSize) {
  const std::size_t length = GetParam();
  const std::string name(length, 'k');
  const std::size_t prefix = length < 128 ? 1 : length < 16384 ? 2 : 3;
  const auto bytes = nrbf::encode(freshProfile(), name);
  EXPECT_EQ(bytes.size(), 648 + prefix + length);
  const auto result = nrbf::decode(bytes);
  ASSERT_NE(result.gameData(), nullptr) << result.error;
  EXPECT_EQ(result.libraryName, name);
  EXPECT_TRUE(sameValues(*result.gameData(), freshProfile()));
}

// Covers both sides of each step in the prefix, plus an empty name and one well past the last
// step.
INSTANTIATE_TEST_SUITE_P(Lengths, LibraryNameTest,
                         testing::Values(0, 1, 127, 128, 16383, 16384, 70000));

// 210 is made up of 22 leading bytes, 73 for the class record with its reference, 114 for the
// player record and the closing byte.
TEST(ProfileLayout, ProgressFileSizes) {
  EXPECT_EQ(nrbf::encode(testfiles::referenceProgress()).size(),
            210 + 1 + nrbf::kLibraryName.size());
}

// Decoding succeeds whichever root kind the file has, so ok() does not tell a caller that it got a
// profile; the accessor has to be checked for null.
TEST(RootKinds, ProgressFileReadAsProfileGivesSaveDataNotGameData) {
  const auto result = nrbf::decode(readVector("progress.dat"));
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.gameData(), nullptr);
  EXPECT_NE(result.saveData(), nullptr);
}

TEST(RootKinds, ProfileReadAsProgressGivesGameDataNotSaveData) {
  const auto result = nrbf::decode(readVector("fresh.dat"));
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_EQ(result.saveData(), nullptr);
  EXPECT_NE(result.gameData(), nullptr);
}

// A null root is a successful decode, unlike a refused file, so both accessors return null while
// ok() is true. isNullRoot() tells the two apart.
TEST(RootKinds, NullRootDecodesAsNull) {
  const auto result = nrbf::decode(nrbf::encodeNullRoot());
  ASSERT_TRUE(result.ok()) << result.error;
  EXPECT_TRUE(result.isNullRoot());
  EXPECT_EQ(result.gameData(), nullptr);
  EXPECT_EQ(result.saveData(), nullptr);
}

}  // namespace
