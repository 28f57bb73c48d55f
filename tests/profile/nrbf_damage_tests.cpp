// Files the decoder must refuse as a whole, and the leeway it allows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "profile/Nrbf.h"

namespace {

using Bytes = std::vector<uint8_t>;
using testfiles::readVector;

// Offsets in fresh.dat and progress.dat (library name of 62 bytes).
constexpr std::size_t kClassRecord = 85;
// Points at the name's length byte, after one byte of record type and four of id. The eight
// letters of GameData follow, so kClassName + 8 is the last letter and the member count starts at
// + 14.
constexpr std::size_t kClassName = kClassRecord + 5;
constexpr std::size_t kMemberCount = kClassRecord + 14;
constexpr std::size_t kMemberNames = kClassRecord + 18;
// One byte per member: 26 binary types lead to kTypeInfo at + 362, and 26 primitive types lead to
// the library id at + 388.
constexpr std::size_t kBinaryTypes = kClassRecord + 336;
constexpr std::size_t kTypeInfo = kClassRecord + 362;
constexpr std::size_t kClassLibrary = kClassRecord + 388;
// First of the array members. A reference takes five bytes (0x09 and a four-byte id), a null takes
// one.
constexpr std::size_t kNinjasMember = kClassRecord + 440;
// Holds for fresh.dat with its five references and two nulls; a further non-null array member
// would move the first array four bytes on.
constexpr std::size_t kFirstArray = kClassRecord + 495;
// Used with progress.dat only. The five-byte reference here is followed directly by the player
// record, whose 114 bytes end just before the closing byte.
constexpr std::size_t kPlayerMember = kClassRecord + 68;
constexpr std::size_t kPlayerRecord = kClassRecord + 73;
constexpr std::size_t kPlayerRecordSize = 114;

// Stores the low byte first and overwrites in place, so later offsets stay valid. Passing ~0u
// writes four 0xff bytes, which read back as -1.
void put32(Bytes& b, std::size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Replaces erase bytes at the given offset with insert and returns a new buffer. With erase 0 it
// inserts, with an empty insert it deletes. at + erase must not pass the end, and offsets behind
// the change move by the difference in size.
Bytes splice(const Bytes& b, std::size_t at, std::size_t erase, const Bytes& insert) {
  Bytes out(b.begin(), b.begin() + at);
  out.insert(out.end(), insert.begin(), insert.end());
  out.insert(out.end(), b.begin() + at + erase, b.end());
  return out;
}

// One way to spoil a good file. The function gets its own copy of the bytes, so cases cannot
// affect each other, and reason is a fragment the error must contain, which shows that the
// intended check fired.
struct Damage {
  const char* name;
  const char* file;
  std::function<Bytes(Bytes)> damage;
  const char* reason;  // expected in the decoder's message
};

// Found by the test framework through the argument's namespace, so a failing case prints its name
// instead of the raw bytes of the struct.
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

// The offsets fit only the file named in each entry. Most entries overwrite a byte or two in
// place; those that change the size go through splice, so the rest of the file stays well formed.
const Damage kDamages[] = {
    {"NotAStreamHeader", "fresh.dat",
     [](Bytes b) {
       b[0] = 0x01;
       return b;
     },
     "stream header"},
    {"WrongMajorVersion", "fresh.dat",
     [](Bytes b) {
       b[9] = 2;
       return b;
     },
     "version 2.0"},
    {"HeaderNamesAnotherRoot", "fresh.dat",
     [](Bytes b) {
       // Low byte of the root id in the header; the root record itself keeps id 1, so the two no
       // longer match.
       b[1] = 5;
       return b;
     },
     "header names root id 5"},
    {"LibraryNameLengthOutOfRange", "fresh.dat",
     [](Bytes b) {
       // Lengths carry seven bits per byte, low group first, with the top bit meaning that more
       // follows. These five bytes give 4294967295, which does not fit a signed 32-bit length.
       return splice(b, 22, 1, {0xff, 0xff, 0xff, 0xff, 0x0f});
     },
     "out of range"},
    {"LibraryNameLongerThanFile", "fresh.dat",
     [](Bytes b) {
       // Four bytes giving 268435455: a legal length, but far more than the file holds, so a
       // different check has to catch it.
       return splice(b, 22, 1, {0xff, 0xff, 0xff, 0x7f});
     },
     "bytes left"},
    {"LibraryNameNotUtf8", "fresh.dat",
     [](Bytes b) {
       // 0xc3 opens a two-byte UTF-8 sequence, and 0x28 is not a continuation byte.
       b[23] = 0xc3;
       b[24] = 0x28;
       return b;
     },
     "UTF-8"},
    {"UnknownClass", "fresh.dat",
     [](Bytes b) {
       b[kClassName + 8] = 'b';
       return b;
     },
     "unknown class \"GameDatb\""},
    {"NegativeObjectId", "fresh.dat",
     [](Bytes b) {
       put32(b, kClassRecord + 1, ~0u);
       return b;
     },
     "not positive"},
    {"WrongMemberCount", "fresh.dat",
     [](Bytes b) {
       b[kMemberCount] = 25;
       return b;
     },
     "25 members, expected 26"},
    {"WrongMemberName", "fresh.dat",
     [](Bytes b) {
       b[kMemberNames + 1] = 'C';
       return b;
     },
     "\"Coin_Score\""},
    {"WrongBinaryType", "fresh.dat",
     [](Bytes b) {
       b[kBinaryTypes] = 0x07;
       return b;
     },
     "binary type 0x07"},
    {"WrongPrimitiveType", "fresh.dat",
     [](Bytes b) {
       // The code for a 4-byte float in place of a 4-byte integer. The width is equal, so nothing
       // later in the file would shift and only the type check can notice.
       b[kTypeInfo] = 0x0b;
       return b;
     },
     "primitive type 0x0b"},
    {"UndeclaredLibrary", "fresh.dat",
     [](Bytes b) {
       // The file declares its library under id 2, so 5 refers to nothing.
       b[kClassLibrary] = 5;
       return b;
     },
     "library id 5"},
    {"MemberHoldsAnInlineRecord", "fresh.dat",
     [](Bytes b) {
       b[kNinjasMember] = 0x0f;
       return b;
     },
     "expected a reference or null"},
    {"DanglingReference", "fresh.dat",
     [](Bytes b) {
       // fresh.dat uses ids 1 to 7: the root, the library and five arrays.
       b[kNinjasMember + 1] = 99;
       return b;
     },
     "id 99, which is not in the file"},
    {"ZeroReference", "fresh.dat",
     [](Bytes b) {
       b[kNinjasMember + 1] = 0;
       return b;
     },
     "not positive"},
    {"ArrayMemberRefersToTheRoot", "fresh.dat",
     [](Bytes b) {
       b[kNinjasMember + 1] = 1;
       return b;
     },
     "the root record, not a boolean array"},
    {"ArrayMemberRefersToTheLibrary", "fresh.dat",
     [](Bytes b) {
       b[kNinjasMember + 1] = 2;
       return b;
     },
     "a library, not a boolean array"},
    {"DuplicateArrayId", "fresh.dat",
     [](Bytes b) {
       // The first array takes the id of the second. The clash must be reported when the second is
       // read, ahead of the now unresolved reference to id 3.
       b[kFirstArray + 1] = 4;
       return b;
     },
     "id 4 already used"},
    {"ArrayReusesTheRootId", "fresh.dat",
     [](Bytes b) {
       b[kFirstArray + 1] = 1;
       return b;
     },
     "id 1 already used"},
    {"UnknownRecordType", "fresh.dat",
     [](Bytes b) {
       b[kFirstArray] = 0x07;
       return b;
     },
     "unknown record type 0x07"},
    {"NegativeArrayLength", "fresh.dat",
     [](Bytes b) {
       // The length follows the type byte and the id; all bits set makes it -1.
       put32(b, kFirstArray + 5, ~0u);
       return b;
     },
     "negative array length"},
    {"ArrayLongerThanFile", "fresh.dat",
     [](Bytes b) {
       // The largest positive length passes the sign check, so it must be compared with the bytes
       // that remain.
       put32(b, kFirstArray + 5, 0x7fffffff);
       return b;
     },
     "bytes left"},
    {"ArrayOfInt32", "fresh.dat",
     [](Bytes b) {
       // The element type is the last byte of the ten-byte array header; the flags start right
       // after it.
       b[kFirstArray + 9] = 0x08;
       return b;
     },
     "element type 0x08"},
    {"MissingMessageEnd", "fresh.dat",
     [](Bytes b) {
       b.pop_back();
       return b;
     },
     "ends inside"},
    {"MessageEndReplacedByHeader", "fresh.dat",
     [](Bytes b) {
       // The closing byte is where another record could start, so a stray header here is read as a
       // record type that is not accepted at this place.
       b.back() = 0x00;
       return b;
     },
     "unknown record type 0x00"},
    {"NoRootRecord", "fresh.dat",
     [](Bytes b) { return splice(b, kClassRecord, b.size() - kClassRecord, {0x0b}); },
     "no root record"},
    {"NullRootThenARecord", "fresh.dat", [](Bytes b) { return splice(b, kClassRecord, 0, {0x0a}); },
     "second root"},
    {"ArrayMemberRefersToPlayerData", "fresh.dat",
     [](Bytes b) {
       // Borrows a well-formed PlayerData record from the other file, so the only thing wrong is
       // the kind of object the array member refers to.
       Bytes player = readVector("progress.dat");
       player = Bytes(player.begin() + kPlayerRecord,
                      player.begin() + kPlayerRecord + kPlayerRecordSize);
       // Id 9 is free in fresh.dat; the record and the reference are both set to it, and the
       // record goes in just before the closing byte.
       put32(player, 1, 9);
       b[kNinjasMember + 1] = 9;
       return splice(b, b.size() - 1, 0, player);
     },
     "a PlayerData record, not a boolean array"},
    {"PlayerMemberRefersToAnArray", "progress.dat",
     [](Bytes b) {
       // Swaps the player record for an 11-byte boolean array with the same id 3, length 1 and a
       // single false flag. The reference still resolves, but to the wrong kind.
       return splice(b, kPlayerRecord, kPlayerRecordSize, {0x0f, 3, 0, 0, 0, 1, 0, 0, 0, 1, 0});
     },
     "a boolean array, not a PlayerData record"},
    {"PlayerMemberOfAnotherClass", "progress.dat",
     [](Bytes b) {
       // Last letter of the class name in the member's type information, which comes before the
       // reference at + 68. The player record's own class name is untouched.
       b[kClassRecord + 59] = 'b';
       return b;
     },
     "has class \"PlayerDatb\""},
    {"PlayerDataMemberRenamed", "progress.dat",
     [](Bytes b) {
       // Replaces the opening '<' of the first member name; the byte before it is the name's
       // length and stays right.
       b[kPlayerRecord + 21] = '[';
       return b;
     },
     "\"[MyLevel>k__BackingField\""},
    {"PlayerDataWithSingleLevel", "progress.dat",
     [](Bytes b) {
       b[kPlayerRecord + 95] = 0x0b;
       return b;
     },
     "primitive type 0x0b"},
    {"DanglingPlayerData", "progress.dat",
     [](Bytes b) {
       b[kPlayerMember + 1] = 4;
       return b;
     },
     "id 4, which is not in the file"},
};

class DamagedFileTest : public testing::TestWithParam<Damage> {};

// A refusal must leave no root behind, so a caller cannot pick up a half-read record. The full
// message is printed when the expected fragment is absent.
TEST_P(DamagedFileTest, FailsWithItsReason) {
  const auto result = nrbf::decode(GetParam().damage(readVector(GetParam().file)));
  EXPECT_FALSE(result.ok());
  EXPECT_FALSE(result.root.has_value());
  EXPECT_NE(result.error.find(GetParam().reason), std::string::npos) << result.error;
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedFileTest, testing::ValuesIn(kDamages),
                         [](const auto& info) { return std::string(info.param.name); });

class CutFileTest : public testing::TestWithParam<const char*> {};

// The whole file is decoded first, so each later failure is due to the cut. Lengths run from 0, an
// empty input, to one byte short of the end, which drops just the closing byte.
TEST_P(CutFileTest, EveryPrefixFails) {
  const Bytes whole = readVector(GetParam());
  ASSERT_TRUE(nrbf::decode(whole).ok());
  for (std::size_t length = 0; length < whole.size(); ++length) {
    const auto result = nrbf::decode(std::span(whole.data(), length));
    ASSERT_FALSE(result.ok()) << "a cut at " << length << " bytes decoded";
    ASSERT_FALSE(result.error.empty());
  }
}

// The part before the dot serves as the test name, because the framework does not accept a dot
// there.
INSTANTIATE_TEST_SUITE_P(ReferenceFiles, CutFileTest,
                         testing::Values("fresh.dat", "setquality.dat", "full.dat", "allnull.dat",
                                         "longarray.dat", "libname_long.dat", "progress.dat",
                                         "progress_null.dat", "libname_long_progress.dat"),
                         [](const auto& info) {
                           std::string name = info.param;
                           return name.substr(0, name.find('.'));
                         });

TEST(Leeway, BytesAfterMessageEndAreIgnored) {
  Bytes bytes = readVector("full.dat");
  const auto expected = nrbf::decode(bytes);
  // The tail starts with 0x0f, the type byte of an array record, so reading on past the end mark
  // would meet a broken array.
  bytes.insert(bytes.end(), {0x0f, 0xff, 0xff, 0x00, 0x05});
  const auto result = nrbf::decode(bytes);
  ASSERT_NE(result.gameData(), nullptr) << result.error;
  EXPECT_TRUE(sameValues(*result.gameData(), *expected.gameData()));
}

TEST(Leeway, ABooleanByteOtherThanZeroOrOneReadsAsTrueAndIsWrittenAsOne) {
  Bytes bytes = readVector("fresh.dat");
  for (uint8_t flag : {uint8_t(0x02), uint8_t(0xff)}) {
    Bytes damaged = bytes;
    // Flags start ten bytes into the array record, so + 11 is index 1.
    damaged[kFirstArray + 11] = flag;  // the ninjas' second flag
    const auto result = nrbf::decode(damaged);
    ASSERT_NE(result.gameData(), nullptr) << result.error;
    EXPECT_EQ((*result.gameData()->Ninjas())[1], 1);
    Bytes written = nrbf::encode(*result.gameData());
    // Writing must give the original file with 0x01 at that place, whichever non-zero byte was
    // read.
    Bytes expected = bytes;
    expected[kFirstArray + 11] = 0x01;
    EXPECT_EQ(written, expected);
  }
}

TEST(Leeway, ForeignIdsAndRecordOrderAreAccepted) {
  // Another writer may number objects freely and put an array before the record using it.
  Bytes bytes = readVector("progress.dat");
  Bytes player(bytes.begin() + kPlayerRecord, bytes.begin() + kPlayerRecord + kPlayerRecordSize);
  put32(player, 1, 40);
  // The later record is removed before its copy is inserted earlier, so kPlayerRecord and
  // kClassRecord are both still valid when used.
  bytes = splice(bytes, kPlayerRecord, kPlayerRecordSize, {});
  bytes = splice(bytes, kClassRecord, 0, player);
  // The class record now sits 114 bytes further on, and the extra 1 skips the reference's type
  // byte to reach the id.
  put32(bytes, kPlayerMember + kPlayerRecordSize + 1, 40);
  const auto result = nrbf::decode(bytes);
  ASSERT_NE(result.saveData(), nullptr) << result.error;
  EXPECT_TRUE(sameValues(*result.saveData(), testfiles::referenceProgress()));
}

}  // namespace
