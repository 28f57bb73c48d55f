// Writing the save files, and the class layouts that the reader checks against.

#include "profile/Nrbf.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>

#include "profile/NrbfLayout.h"

namespace nrbf {
namespace detail {
namespace {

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
    out.push_back(static_cast<uint8_t>(length | 0x80));
    length >>= 7;
  }
  out.push_back(static_cast<uint8_t>(length));
  out.insert(out.end(), text.begin(), text.end());
}

ClassLayout makeLayout(std::string_view name, std::vector<MemberLayout> members) {
  ClassLayout layout{name, std::move(members), {}};
  auto& out = layout.encoded;
  putString(out, name);
  putI32(out, static_cast<int32_t>(layout.members.size()));
  for (const auto& m : layout.members) putString(out, m.name);
  for (const auto& m : layout.members) out.push_back(m.binaryType);
  for (const auto& m : layout.members) {
    if (m.binaryType == kBinaryClass) {
      putString(out, m.typeName);
      putI32(out, kLibraryId);
    } else {
      out.push_back(m.primitiveType);
    }
  }
  return layout;
}

}  // namespace

const ClassLayout& gameDataLayout() {
  static const ClassLayout layout = [] {
    std::vector<MemberLayout> members;
    GameData().forEachMember([&](std::string_view name, const auto& member) {
      using T = std::decay_t<decltype(member)>;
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

void putPrefix(std::vector<uint8_t>& out, std::string_view libraryName, int32_t rootId) {
  out.push_back(kSerializedStreamHeader);
  putI32(out, rootId);
  putI32(out, kHeaderId);
  putI32(out, kMajorVersion);
  putI32(out, kMinorVersion);
  out.push_back(kBinaryLibrary);
  putI32(out, kLibraryId);
  putString(out, libraryName);
}

void putClassHeader(std::vector<uint8_t>& out, int32_t id, const ClassLayout& layout) {
  out.push_back(kClassWithMembersAndTypes);
  putI32(out, id);
  out.insert(out.end(), layout.encoded.begin(), layout.encoded.end());
  putI32(out, kLibraryId);
}

void putReference(std::vector<uint8_t>& out, int32_t id) {
  out.push_back(kMemberReference);
  putI32(out, id);
}

void checkLength(std::size_t length, const char* what) {
  if (length > static_cast<std::size_t>(std::numeric_limits<int32_t>::max())) {
    throw std::length_error(std::string(what) + " too long for a save file");
  }
}

void putBoolArray(std::vector<uint8_t>& out, int32_t id, const std::vector<uint8_t>& flags) {
  out.push_back(kArraySinglePrimitive);
  putI32(out, id);
  putI32(out, static_cast<int32_t>(flags.size()));
  out.push_back(kBoolean);
  const std::size_t at = out.size();
  out.resize(at + flags.size());
  uint8_t* dst = out.data() + at;
  for (std::size_t i = 0; i < flags.size(); ++i) dst[i] = flags[i] != 0 ? 1 : 0;
}

}  // namespace

void encodeTo(std::vector<uint8_t>& out, const GameData& data, std::string_view libraryName) {
  const ClassLayout& layout = gameDataLayout();
  // Arrays in the order first met; an array held by two members is written once.
  std::array<const std::vector<uint8_t>*, GameData::kMemberCount> arrays{};
  std::size_t arrayCount = 0;
  std::size_t arrayBytes = 0;
  data.forEachMember([&](std::string_view, const auto& member) {
    if constexpr (std::is_same_v<std::decay_t<decltype(member)>, BoolArray>) {
      if (member && std::find(arrays.begin(), arrays.begin() + arrayCount, member.get()) ==
                        arrays.begin() + arrayCount) {
        checkLength(member->size(), "boolean array");
        arrays[arrayCount++] = member.get();
        arrayBytes += 10 + member->size();
      }
    }
  });
  checkLength(libraryName.size(), "library name");

  out.clear();
  out.reserve(32 + libraryName.size() + layout.encoded.size() + 9 + 5 * GameData::kMemberCount +
              arrayBytes);
  putPrefix(out, libraryName, kRootId);
  putClassHeader(out, kRootId, layout);
  data.forEachMember([&](std::string_view, const auto& member) {
    using T = std::decay_t<decltype(member)>;
    if constexpr (std::is_same_v<T, int32_t>) {
      putI32(out, member);
    } else if constexpr (std::is_same_v<T, float>) {
      putI32(out, std::bit_cast<int32_t>(member));
    } else if (!member) {
      out.push_back(kObjectNull);
    } else {
      const auto index =
          std::find(arrays.begin(), arrays.begin() + arrayCount, member.get()) - arrays.begin();
      putReference(out, kFirstObjectId + static_cast<int32_t>(index));
    }
  });
  for (std::size_t i = 0; i < arrayCount; ++i) {
    putBoolArray(out, kFirstObjectId + static_cast<int32_t>(i), *arrays[i]);
  }
  out.push_back(kMessageEnd);
}

void encodeTo(std::vector<uint8_t>& out, const SaveData& data, std::string_view libraryName) {
  checkLength(libraryName.size(), "library name");
  out.clear();
  out.reserve(256 + libraryName.size());
  putPrefix(out, libraryName, kRootId);
  putClassHeader(out, kRootId, saveDataLayout());
  const auto& player = data.MyPlayerData();
  if (!player) {
    out.push_back(kObjectNull);
  } else {
    putReference(out, kFirstObjectId);
    putClassHeader(out, kFirstObjectId, playerDataLayout());
    putI32(out, player->MyLevel());
    putI32(out, std::bit_cast<int32_t>(player->MyXp()));
    putI32(out, std::bit_cast<int32_t>(player->MyMaxXp()));
  }
  out.push_back(kMessageEnd);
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
