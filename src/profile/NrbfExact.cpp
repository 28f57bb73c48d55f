// The short way through a save file laid out exactly as the writer lays it out: each fixed
// block (stream header, class records) is checked with one comparison, the values are read
// in place, and the previous result's storage is refilled. Any other file, valid or not,
// is left to the full reader, which also explains what is wrong with it.

#include <algorithm>
#include <cstring>

#include "profile/Nrbf.h"
#include "profile/NrbfLayout.h"

namespace nrbf::detail {

namespace {

void put32(std::vector<uint8_t>& out, int32_t value) {
  const auto u = static_cast<uint32_t>(value);
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<uint8_t>(u >> shift));
}

// The stream header the writer puts first (root id 1).
const std::vector<uint8_t>& headerBlock() {
  static const std::vector<uint8_t> block = [] {
    std::vector<uint8_t> b{kSerializedStreamHeader};
    put32(b, kRootId);
    put32(b, kHeaderId);
    put32(b, kMajorVersion);
    put32(b, kMinorVersion);
    return b;
  }();
  return block;
}

// A class record as the writer puts it, from its record type to its library id.
std::vector<uint8_t> classBlock(int32_t id, const ClassLayout& layout) {
  std::vector<uint8_t> b{kClassWithMembersAndTypes};
  put32(b, id);
  b.insert(b.end(), layout.encoded.begin(), layout.encoded.end());
  put32(b, kLibraryId);
  return b;
}

class Cursor {
 public:
  explicit Cursor(std::span<const uint8_t> bytes) : at_(bytes.data()), end_(at_ + bytes.size()) {}
  std::size_t left() const { return std::size_t(end_ - at_); }
  bool block(const std::vector<uint8_t>& expected) {
    if (left() < expected.size() || std::memcmp(at_, expected.data(), expected.size()) != 0)
      return false;
    at_ += expected.size();
    return true;
  }
  bool u8(uint8_t& v) {
    if (!left()) return false;
    v = *at_++;
    return true;
  }
  bool i32(int32_t& v) {
    if (left() < 4) return false;
    v = int32_t(uint32_t{at_[0]} | uint32_t{at_[1]} << 8 | uint32_t{at_[2]} << 16 |
                uint32_t{at_[3]} << 24);
    at_ += 4;
    return true;
  }
  bool f32(float& v) {
    int32_t bits;
    if (!i32(bits)) return false;
    std::memcpy(&v, &bits, 4);
    return true;
  }
  bool string(std::string_view& text) {
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      uint8_t b;
      if (!u8(b) || (shift == 28 && b > 0x07)) return false;
      length |= uint32_t{b & 0x7fu} << shift;
      if ((b & 0x80) == 0) break;
    }
    if (length > left()) return false;
    text = {reinterpret_cast<const char*>(at_), length};
    at_ += length;
    return true;
  }
  const uint8_t* take(std::size_t count) {
    if (count > left()) return nullptr;
    const uint8_t* start = at_;
    at_ += count;
    return start;
  }

 private:
  const uint8_t* at_;
  const uint8_t* end_;
};

// Whether every byte is 0 or 1, eight bytes at a time.
bool allBooleans(const uint8_t* flags, std::size_t count) {
  uint64_t high = 0;  // any bit above a byte's lowest: not a boolean
  std::size_t i = 0;
  for (; i + 8 <= count; i += 8) {
    uint64_t word;
    std::memcpy(&word, flags + i, 8);
    high |= word;
  }
  high &= 0xfefefefefefefefeull;
  for (; i < count; ++i) high |= flags[i] & 0xfe;
  return high == 0;
}

// The library record the writer puts second (id 2); the name must be valid UTF-8.
bool library(Cursor& in, std::string_view& name) {
  uint8_t type;
  int32_t id;
  if (!in.u8(type) || type != kBinaryLibrary || !in.i32(id) || id != kLibraryId) return false;
  if (!in.string(name)) return false;
  return name == kLibraryName || isValidUtf8(name);
}

bool exactSaveData(Cursor& in, DecodeResult& result) {
  static const std::vector<uint8_t> root = classBlock(kRootId, saveDataLayout());
  static const std::vector<uint8_t> player = classBlock(kFirstObjectId, playerDataLayout());
  if (!in.block(root)) return false;
  uint8_t type;
  if (!in.u8(type)) return false;
  int32_t level = 0;
  float xp = 0, maxXp = 0;
  const bool held = type == kMemberReference;
  if (held) {
    int32_t id;
    if (!in.i32(id) || id != kFirstObjectId || !in.block(player)) return false;
    if (!in.i32(level) || !in.f32(xp) || !in.f32(maxXp)) return false;
  } else if (type != kObjectNull) {
    return false;
  }
  if (!in.u8(type) || type != kMessageEnd) return false;
  if (!result.root || !std::holds_alternative<SaveData>(*result.root))
    result.root.emplace(SaveData());
  SaveData& save = std::get<SaveData>(*result.root);
  if (!held) {
    save.MyPlayerData(nullptr);
  } else if (const auto& p = save.MyPlayerData(); p && p.use_count() == 1) {
    p->MyLevel(level);
    p->MyXp(xp);
    p->MyMaxXp(maxXp);
  } else {
    save.MyPlayerData(std::make_shared<PlayerData>(level, xp, maxXp));
  }
  return true;
}

bool exactGameData(Cursor& in, DecodeResult& result) {
  static const std::vector<uint8_t> root = classBlock(kRootId, gameDataLayout());
  if (!in.block(root)) return false;
  // The values in member order; each array member refers to the next new id or an earlier one.
  struct Value {
    int32_t bits;
    int32_t ref;  // for arrays: 0 null, else the id
  };
  std::array<Value, GameData::kMemberCount> values;
  std::size_t count = 0;
  int32_t nextId = kFirstObjectId;
  bool ok = true;
  GameData().forEachMember([&](std::string_view, const auto& member) {
    using T = std::decay_t<decltype(member)>;
    Value& v = values[count++];
    if (!ok) return;
    if constexpr (std::is_same_v<T, BoolArray>) {
      uint8_t type;
      v.ref = 0;
      if (!in.u8(type)) {
        ok = false;
      } else if (type == kMemberReference) {
        ok = in.i32(v.ref) && v.ref >= kFirstObjectId && v.ref <= nextId;
        if (ok && v.ref == nextId) ++nextId;
      } else {
        ok = type == kObjectNull;
      }
    } else {
      ok = in.i32(v.bits);
    }
  });
  if (!ok) return false;
  // The arrays, in id order, then the end.
  std::array<std::pair<const uint8_t*, std::size_t>, GameData::kMemberCount> arrays;
  for (int32_t id = kFirstObjectId; id < nextId; ++id) {
    uint8_t type, element;
    int32_t recordId, length;
    if (!in.u8(type) || type != kArraySinglePrimitive || !in.i32(recordId) || recordId != id ||
        !in.i32(length) || length < 0 || !in.u8(element) || element != kBoolean)
      return false;
    const uint8_t* flags = in.take(std::size_t(length));
    if (!flags) return false;
    if (!allBooleans(flags, std::size_t(length))) return false;
    arrays[std::size_t(id - kFirstObjectId)] = {flags, std::size_t(length)};
  }
  uint8_t end;
  if (!in.u8(end) || end != kMessageEnd) return false;

  if (!result.root || !std::holds_alternative<GameData>(*result.root))
    result.root.emplace(GameData());
  GameData& data = std::get<GameData>(*result.root);
  std::array<const BoolArray*, GameData::kMemberCount> byId;  // the member holding each array
  std::fill(byId.begin(), byId.begin() + (nextId - kFirstObjectId), nullptr);
  std::size_t k = 0;
  data.forEachMember([&](std::string_view, auto& member) {
    using T = std::decay_t<decltype(member)>;
    const Value& v = values[k++];
    if constexpr (std::is_same_v<T, BoolArray>) {
      if (v.ref == 0) {
        member.reset();
        return;
      }
      const std::size_t slot = std::size_t(v.ref - kFirstObjectId);
      if (byId[slot]) {
        member = *byId[slot];  // an array held by two members stays one shared array
        return;
      }
      fillFlags(member, arrays[slot].first, arrays[slot].second);
      byId[slot] = &member;
    } else {
      std::memcpy(&member, &v.bits, 4);
    }
  });
  return true;
}

}  // namespace

void fillFlags(BoolArray& array, const uint8_t* flags, std::size_t count) {
  if (array && array.use_count() == 1)
    array->assign(flags, flags + count);
  else
    array = std::make_shared<std::vector<uint8_t>>(flags, flags + count);
  // Any byte other than 0 reads as true, as the format's own reader has it; the encoder
  // writes 1 for it.
  for (uint8_t& b : *array) b = uint8_t(b != 0);
}

bool decodeExact(std::span<const uint8_t> bytes, DecodeResult& result) {
  Cursor in(bytes);
  std::string_view name;
  if (!in.block(headerBlock()) || !library(in, name)) return false;
  // The two roots differ in their first class block, so a wrong guess costs one comparison.
  const Cursor afterLibrary = in;
  if (!exactSaveData(in, result)) {
    in = afterLibrary;
    if (!exactGameData(in, result)) return false;
  }
  result.libraryName.assign(name.data(), name.size());
  result.error.clear();
  return true;
}

}  // namespace nrbf::detail
