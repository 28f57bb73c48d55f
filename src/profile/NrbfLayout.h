#pragma once

// Record layout shared by the save file encoder and decoder.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

namespace nrbf {
struct DecodeResult;
}  // namespace nrbf

namespace nrbf::detail {

// Record types.
constexpr uint8_t kSerializedStreamHeader = 0x00;
constexpr uint8_t kClassWithMembersAndTypes = 0x05;
constexpr uint8_t kMemberReference = 0x09;
constexpr uint8_t kObjectNull = 0x0A;
constexpr uint8_t kMessageEnd = 0x0B;
constexpr uint8_t kBinaryLibrary = 0x0C;
constexpr uint8_t kArraySinglePrimitive = 0x0F;
// Binary types.
constexpr uint8_t kBinaryPrimitive = 0x00;
constexpr uint8_t kBinaryClass = 0x04;
constexpr uint8_t kBinaryPrimitiveArray = 0x07;
// Primitive types.
constexpr uint8_t kBoolean = 0x01;
constexpr uint8_t kInt32 = 0x08;
constexpr uint8_t kSingle = 0x0B;

// Ids the writer gives: the root, its library, then the objects in the order first met.
constexpr int32_t kRootId = 1;
constexpr int32_t kLibraryId = 2;
constexpr int32_t kFirstObjectId = 3;
constexpr int32_t kHeaderId = -1;
constexpr int32_t kMajorVersion = 1;
constexpr int32_t kMinorVersion = 0;

constexpr std::string_view kGameDataClass = "GameData";
constexpr std::string_view kSaveDataClass = "SaveData";
constexpr std::string_view kPlayerDataClass = "PlayerData";

// One member as declared in a class record.
struct MemberLayout {
  std::string_view name;
  uint8_t binaryType;
  uint8_t primitiveType;      // for Primitive and PrimitiveArray members
  std::string_view typeName;  // for Class members
};

// A class as stored: its members and its metadata bytes.
struct ClassLayout {
  std::string_view name;
  std::vector<MemberLayout> members;
  std::vector<uint8_t> encoded;               // class name through additional type info, as written
  std::vector<std::size_t> libraryIdOffsets;  // where class members name their library
};

// The three classes of the save files.
const ClassLayout& gameDataLayout();
const ClassLayout& saveDataLayout();
const ClassLayout& playerDataLayout();

bool isValidUtf8(std::string_view text);
// Sets a decoded array's flags, refilling the array in place when nothing else holds it.
void fillFlags(std::shared_ptr<std::vector<uint8_t>>& array, const uint8_t* flags,
               std::size_t count);
// Decodes a file laid out exactly as the writer lays it out; false (and `result` untouched)
// for any other file.
bool decodeExact(std::span<const uint8_t> bytes, DecodeResult& result);
// The full reader: any valid file, and the reason for refusing any other.
bool decodeFull(std::span<const uint8_t> bytes, DecodeResult& result);

}  // namespace nrbf::detail
