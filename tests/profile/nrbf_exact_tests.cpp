// The short way through files laid out as the writer lays them out must agree with the full
// reader on every file it takes, and a decode into a kept result must reuse only what nobody
// else holds.

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "profile/Nrbf.h"
#include "profile/NrbfLayout.h"

namespace {

// Two roots of different kinds compare unequal: neither pair of accessors is non-null on both
// sides, and the last line accepts only two null roots.
bool sameRoot(const nrbf::DecodeResult& a, const nrbf::DecodeResult& b) {
  if (a.libraryName != b.libraryName) return false;
  if (a.gameData() && b.gameData()) return sameValues(*a.gameData(), *b.gameData());
  if (a.saveData() && b.saveData()) return sameValues(*a.saveData(), *b.saveData());
  return a.isNullRoot() && b.isNullRoot();
}

// Either the short way declines, or both readers take the file with the same values.
void expectAgreement(const std::vector<uint8_t>& bytes, const std::string& what) {
  nrbf::DecodeResult exact, full;
  // Each reader fills its own fresh result, so neither can profit from values the other left
  // behind.
  const bool tookExact = nrbf::detail::decodeExact(bytes, exact);
  const bool tookFull = nrbf::detail::decodeFull(bytes, full);
  // Declining is allowed even for a good file, because the full reader can still take it. The
  // reverse, taking what the full reader refuses, is the failure checked next.
  if (!tookExact) return;
  ASSERT_TRUE(tookFull) << what
                        << ": the short way took a file the full reader refuses: " << full.error;
  EXPECT_TRUE(sameRoot(exact, full)) << what;
}

const char* const kWrittenFiles[] = {
    "fresh.dat",        "full.dat",     "allnull.dat",       "longarray.dat",
    "libname_long.dat", "progress.dat", "progress_null.dat", "libname_long_progress.dat"};

// Acceptance is asserted separately, since expectAgreement would also pass if the short way
// declined each file.
TEST(ExactLayout, TakesEveryReferenceFileWithTheFullReadersValues) {
  for (const char* name : kWrittenFiles) {
    const auto bytes = testfiles::readVector(name);
    nrbf::DecodeResult exact;
    EXPECT_TRUE(nrbf::detail::decodeExact(bytes, exact)) << name;
    expectAgreement(bytes, name);
  }
}

TEST(ExactLayout, AgreesWithTheFullReaderOnEveryDamagedByteAndEveryCut) {
  for (const char* name : {"fresh.dat", "full.dat", "progress.dat", "progress_null.dat"}) {
    const auto good = testfiles::readVector(name);
    for (std::size_t at = 0; at < good.size(); ++at) {
      // None of these masks is zero, so the byte changes each time. They flip one of the two
      // lowest bits, the top bit (a length's continuation mark or a number's sign), or the whole
      // byte.
      for (uint8_t change : {uint8_t{0x01}, uint8_t{0x02}, uint8_t{0x80}, uint8_t{0xff}}) {
        auto bad = good;
        bad[at] ^= change;
        expectAgreement(bad, std::string(name) + " byte " + std::to_string(at));
      }
      // The cut keeps the bytes before at, from an empty input up to one byte short of the file.
      expectAgreement({good.begin(), good.begin() + long(at)},
                      std::string(name) + " cut at " + std::to_string(at));
    }
  }
}

TEST(ExactLayout, SharedArrayStaysOneArray) {
  GameData data;
  data.Ninjas(makeBoolArray(3));
  data.Offense(data.Ninjas());
  nrbf::DecodeResult result;
  ASSERT_TRUE(nrbf::detail::decodeExact(nrbf::encode(data), result));
  // Compares the shared pointers, not the flags: two equal but separate arrays would fail here.
  EXPECT_EQ(result.gameData()->Ninjas(), result.gameData()->Offense());
}

// Decodes two profiles into one result. An array owned by the result alone is refilled in place,
// while one with another owner is replaced by a new array.
TEST(DecodeInto, RefillsWhatNobodyHoldsAndLeavesWhatOthersHold) {
  GameData first = testfiles::freshProfile();
  GameData second = testfiles::freshProfile();
  (*second.Ninjas())[5] = 1;
  second.CoinScore(77);
  nrbf::DecodeResult result;
  ASSERT_TRUE(nrbf::decodeInto(nrbf::encode(first), result));
  // A raw pointer does not count as an owner, so this array stays free for reuse; the shared
  // pointer on the next line adds a second owner to the other one.
  const std::vector<uint8_t>* reused = result.gameData()->Shurikens().get();
  const BoolArray kept = result.gameData()->Ninjas();  // a panel still shows these flags
  ASSERT_TRUE(nrbf::decodeInto(nrbf::encode(second), result));
  EXPECT_TRUE(sameValues(*result.gameData(), second));
  EXPECT_EQ(result.gameData()->Shurikens().get(), reused);
  EXPECT_NE(result.gameData()->Ninjas(), kept);
  EXPECT_EQ((*kept)[5], 0);  // the held array was not written over
}

// One result goes through a profile, a progress file, a failure and a progress file without a
// player. Nothing may carry over: the failure clears the library name as well as the root, and the
// next success clears the error.
TEST(DecodeInto, ChangesRootKindAndForgetsTheRootOnFailure) {
  nrbf::DecodeResult result;
  ASSERT_TRUE(nrbf::decodeInto(testfiles::readVector("fresh.dat"), result));
  ASSERT_TRUE(nrbf::decodeInto(testfiles::readVector("progress.dat"), result));
  ASSERT_NE(result.saveData(), nullptr);
  EXPECT_TRUE(sameValues(*result.saveData(), testfiles::referenceProgress()));
  auto cut = testfiles::readVector("fresh.dat");
  cut.resize(cut.size() / 2);
  EXPECT_FALSE(nrbf::decodeInto(cut, result));
  EXPECT_FALSE(result.ok());
  EXPECT_FALSE(result.error.empty());
  EXPECT_TRUE(result.libraryName.empty());
  ASSERT_TRUE(nrbf::decodeInto(testfiles::readVector("progress_null.dat"), result));
  EXPECT_TRUE(result.error.empty());
  EXPECT_FALSE(result.saveData()->MyPlayerData());
}

}  // namespace
