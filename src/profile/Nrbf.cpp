// Writing the save files, and the class layouts that the reader checks against.

#include "profile/Nrbf.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "profile/NrbfLayout.h"

namespace nrbf {
namespace detail {
namespace {

// Stores the low byte first whatever the byte order of the machine: 1 becomes 01 00 00 00.
void putI32(std::vector<uint8_t>& out, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  const uint8_t b[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                        static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
  out.insert(out.end(), b, b + 4);
}

// Length as 7 bits per byte, low bits first, high bit set on all but the last; then UTF-8.
void putString(std::vector<uint8_t>& out, std::string_view text) {
  auto length = static_cast<uint32_t>(text.size());
  while (length >= 0x80) {
    // The cast drops the bits above the low eight. A length of 300 gives 0xac, then 300 >> 7 = 2
    // gives 0x02.
    out.push_back(static_cast<uint8_t>(length | 0x80));
    length >>= 7;
  }
  out.push_back(static_cast<uint8_t>(length));
  out.insert(out.end(), text.begin(), text.end());
}

// Encodes in advance the part of a class record between its object id and its closing library id,
// so that writing copies it whole and reading can compare it whole. The order is fixed: class
// name, member count, every name, every binary type, then one type detail per member.
ClassLayout makeLayout(std::string_view name, std::vector<MemberLayout> members) {
  ClassLayout layout{name, std::move(members), {}, {}};
  auto& out = layout.encoded;
  putString(out, name);
  putI32(out, static_cast<int32_t>(layout.members.size()));
  for (const auto& m : layout.members) putString(out, m.name);
  for (const auto& m : layout.members) out.push_back(m.binaryType);
  for (const auto& m : layout.members) {
    if (m.binaryType == kBinaryClass) {
      putString(out, m.typeName);
      // Taken before the id is appended, so it points at the id's first byte. The decoder uses it
      // to say where the library was used.
      layout.libraryIdOffsets.push_back(out.size());
      putI32(out, kLibraryId);
    } else {
      out.push_back(m.primitiveType);
    }
  }
  return layout;
}

}  // namespace

// Built once, on first use, by walking a default GameData. Encoding and decoding walk
// forEachMember too, so the layout and the values share one member order.
const ClassLayout& gameDataLayout() {
  static const ClassLayout layout = [] {
    std::vector<MemberLayout> members;
    GameData().forEachMember([&](std::string_view name, const auto& member) {
      using T = std::decay_t<decltype(member)>;
      // A type other than int32_t or float is described as a boolean array, so a new kind of
      // member needs its own branch here, in encodeTo and in the decoder's readClass.
      if constexpr (std::is_same_v<T, int32_t>) {
        members.push_back({name, kBinaryPrimitive, kInt32, {}});
      } else if constexpr (std::is_same_v<T, float>) {
        members.push_back({name, kBinaryPrimitive, kSingle, {}});
      } else {
        members.push_back({name, kBinaryPrimitiveArray, kBoolean, {}});
      }
    });
    return makeLayout(kGameDataClass, std::move(members));
  }();
  return layout;
}

// The 0 is never written: for a class member makeLayout puts the type name and library id where a
// primitive type would stand.
const ClassLayout& saveDataLayout() {
  static const ClassLayout layout =
      makeLayout(kSaveDataClass, {{kMyPlayerDataMember, kBinaryClass, 0, kPlayerDataClass}});
  return layout;
}

const ClassLayout& playerDataLayout() {
  static const ClassLayout layout =
      makeLayout(kPlayerDataClass, {{kMyLevelMember, kBinaryPrimitive, kInt32, {}},
                                    {kMyXpMember, kBinaryPrimitive, kSingle, {}},
                                    {kMyMaxXpMember, kBinaryPrimitive, kSingle, {}}});
  return layout;
}

}  // namespace detail

namespace {

using namespace detail;

// Writes into a buffer already sized to the file: the size is worked out first, then every
// byte is stored once, with no growth checks on the way.
class Writer {
 public:
  // The caller must have room for everything written through this pointer; nothing here knows
  // where the buffer ends.
  explicit Writer(uint8_t* at) : at_(at) {}
  void u8(uint8_t value) { *at_++ = value; }
  void i32(int32_t value) {
    const auto u = static_cast<uint32_t>(value);
    at_[0] = static_cast<uint8_t>(u);
    at_[1] = static_cast<uint8_t>(u >> 8);
    at_[2] = static_cast<uint8_t>(u >> 16);
    at_[3] = static_cast<uint8_t>(u >> 24);
    at_ += 4;
  }
  void bytes(const void* data, std::size_t count) {
    // An empty view may have a null pointer, which memcpy must not be given even for zero bytes.
    if (count) std::memcpy(at_, data, count);
    at_ += count;
  }
  // Length as 7 bits per byte, low bits first, high bit set on all but the last; then UTF-8.
  void string(std::string_view text) {
    auto length = static_cast<uint32_t>(text.size());
    while (length >= 0x80) {
      u8(static_cast<uint8_t>(length | 0x80));
      length >>= 7;
    }
    u8(static_cast<uint8_t>(length));
    bytes(text.data(), text.size());
  }
  // Skips count bytes for the caller to fill; returns where they start.
  uint8_t* advance(std::size_t count) {
    uint8_t* start = at_;
    at_ += count;
    return start;
  }

 private:
  uint8_t* at_;
};

// Must agree with Writer::string. A text of 127 bytes takes 1 + 127 = 128 bytes; one of 128 needs
// a second length byte and takes 130.
std::size_t stringSize(std::string_view text) {
  std::size_t prefix = 1;
  for (auto length = static_cast<uint32_t>(text.size()); length >= 0x80; length >>= 7) ++prefix;
  return prefix + text.size();
}

// Stream header and library record.
std::size_t prefixSize(std::string_view libraryName) { return 17 + 5 + stringSize(libraryName); }

// The stream header is a type byte and four integers, 17 bytes; the library record starts with a
// type byte and an id, 5 bytes. prefixSize counts the same, so the two must change together.
void putPrefix(Writer& out, std::string_view libraryName, int32_t rootId) {
  out.u8(kSerializedStreamHeader);
  out.i32(rootId);
  out.i32(kHeaderId);
  out.i32(kMajorVersion);
  out.i32(kMinorVersion);
  out.u8(kBinaryLibrary);
  out.i32(kLibraryId);
  out.string(libraryName);
}

// 5 is the type byte and object id in front of the encoded layout, 4 the library id behind it.
std::size_t classHeaderSize(const ClassLayout& layout) { return 5 + layout.encoded.size() + 4; }

void putClassHeader(Writer& out, int32_t id, const ClassLayout& layout) {
  out.u8(kClassWithMembersAndTypes);
  out.i32(id);
  out.bytes(layout.encoded.data(), layout.encoded.size());
  out.i32(kLibraryId);
}

void putReference(Writer& out, int32_t id) {
  out.u8(kMemberReference);
  out.i32(id);
}

// Lengths are stored as signed 32-bit numbers, so 2147483647 passes and one more throws.
void checkLength(std::size_t length, const char* what) {
  if (length > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    throw std::length_error(std::string(what) + " too long for a save file");
  }
}

// Any nonzero flag is stored as 1. The fields before the elements take 1 + 4 + 4 + 1 = 10 bytes,
// the 10 that encodeTo adds for each array.
void putBoolArray(Writer& out, int32_t id, const std::vector<uint8_t>& flags) {
  out.u8(kArraySinglePrimitive);
  out.i32(id);
  out.i32(static_cast<int32_t>(flags.size()));
  out.u8(kBoolean);
  const uint8_t* src = flags.data();
  const std::size_t count = flags.size();
  uint8_t* dst = out.advance(count);
  // Eight flags at a time: a byte's high bit is set exactly when the byte is not zero.
  constexpr uint64_t kLow7 = 0x7f7f7f7f7f7f7f7full, kHigh = 0x8080808080808080ull;
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t word;
    std::memcpy(&word, src + i, 8);
    // Adding 0x7f carries into the high bit when a low bit is set: 0x02 gives 0x81, and the shift
    // leaves 1. For 0x80 the "or" restores the high bit, and 0x00 stops at 0x7f, giving 0. A sum
    // is at most 0xfe, so no byte carries into its neighbour and byte order does not matter.
    word = ((((word & kLow7) + kLow7) | word) & kHigh) >> 7;
    std::memcpy(dst + i, &word, 8);
  }
  // The last zero to seven flags, which do not fill a word.
  for (; i < count; ++i) dst[i] = src[i] != 0 ? 1 : 0;
}

// Sizes `out` to the file without clearing it first: bytes kept are overwritten anyway.
uint8_t* sized(std::vector<uint8_t>& out, std::size_t size) {
  out.resize(size);
  return out.data();
}

}  // namespace

// Walks the members twice, first to work out the size and collect the arrays, then to write. The
// two walks must count the same bytes, because Writer does not check its bounds.
void encodeTo(std::vector<uint8_t>& out, const GameData& data, std::string_view libraryName) {
  const ClassLayout& layout = gameDataLayout();
  // Arrays in the order first met; an array held by two members is written once.
  std::array<const std::vector<uint8_t>*, GameData::kMemberCount> arrays;  // [0, arrayCount)
  std::size_t arrayCount = 0;
  // The final 1 is the MessageEnd byte.
  std::size_t size = prefixSize(libraryName) + classHeaderSize(layout) + 1;
  data.forEachMember([&](std::string_view, const auto& member) {
    using T = std::decay_t<decltype(member)>;
    if constexpr (std::is_same_v<T, BoolArray>) {
      // A reference is a type byte and an id, 5 bytes; a null is its type byte alone.
      size += member ? 5 : 1;
      // Compares addresses, not contents: equal but separate arrays are written separately. Two
      // members sharing one array of 20 flags cost 5 + 5 + 10 + 20 = 40 bytes.
      if (member && std::find(arrays.begin(), arrays.begin() + arrayCount, member.get()) ==
                        arrays.begin() + arrayCount) {
        checkLength(member->size(), "boolean array");
        arrays[arrayCount++] = member.get();
        size += 10 + member->size();
      }
    } else {
      size += 4;
    }
  });
  // The last length check comes before sized(), so a length_error leaves the old content of out in
  // place.
  checkLength(libraryName.size(), "library name");

  Writer w(sized(out, size));
  putPrefix(w, libraryName, kRootId);
  putClassHeader(w, kRootId, layout);
  data.forEachMember([&](std::string_view, const auto& member) {
    using T = std::decay_t<decltype(member)>;
    if constexpr (std::is_same_v<T, int32_t>) {
      w.i32(member);
    } else if constexpr (std::is_same_v<T, float>) {
      // The bit pattern is stored as it is, so negative zero and NaN payloads are kept.
      w.i32(std::bit_cast<int32_t>(member));
    } else if (!member) {
      w.u8(kObjectNull);
    } else {
      // The search always succeeds, as the first walk recorded each array that is not null. Its
      // position there gives the id.
      const auto index =
          std::find(arrays.begin(), arrays.begin() + arrayCount, member.get()) - arrays.begin();
      putReference(w, kFirstObjectId + static_cast<int32_t>(index));
    }
  });
  // The arrays follow the root in the order of their ids, matching the references just written.
  for (std::size_t i = 0; i < arrayCount; ++i) {
    putBoolArray(w, kFirstObjectId + static_cast<int32_t>(i), *arrays[i]);
  }
  w.u8(kMessageEnd);
}

void encodeTo(std::vector<uint8_t>& out, const SaveData& data, std::string_view libraryName) {
  checkLength(libraryName.size(), "library name");
  const auto& player = data.MyPlayerData();
  // With a player, 5 is the reference and 12 the level and two floats; without one, a single null
  // byte stands there. The last 1 is MessageEnd.
  const std::size_t size = prefixSize(libraryName) + classHeaderSize(saveDataLayout()) +
                           (player ? 5 + classHeaderSize(playerDataLayout()) + 12 : 1) + 1;
  Writer w(sized(out, size));
  putPrefix(w, libraryName, kRootId);
  putClassHeader(w, kRootId, saveDataLayout());
  if (!player) {
    w.u8(kObjectNull);
  } else {
    putReference(w, kFirstObjectId);
    // The root's only member was the reference, so its record is complete and the player's can
    // begin.
    putClassHeader(w, kFirstObjectId, playerDataLayout());
    w.i32(player->MyLevel());
    w.i32(std::bit_cast<int32_t>(player->MyXp()));
    w.i32(std::bit_cast<int32_t>(player->MyMaxXp()));
  }
  w.u8(kMessageEnd);
}

std::vector<uint8_t> encode(const GameData& data, std::string_view libraryName) {
  std::vector<uint8_t> out;
  encodeTo(out, data, libraryName);
  return out;
}

std::vector<uint8_t> encode(const SaveData& data, std::string_view libraryName) {
  std::vector<uint8_t> out;
  encodeTo(out, data, libraryName);
  return out;
}

std::vector<uint8_t> encodeNullRoot() {
  // No object carries an id, so the header names root 0 and no library is needed.
  std::vector<uint8_t> out;
  // 17 header bytes, the null record and the end mark.
  out.reserve(19);
  out.push_back(kSerializedStreamHeader);
  putI32(out, 0);
  putI32(out, kHeaderId);
  putI32(out, kMajorVersion);
  putI32(out, kMinorVersion);
  out.push_back(kObjectNull);
  out.push_back(kMessageEnd);
  return out;
}

}  // namespace nrbf
