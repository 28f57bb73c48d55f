// Reading the save files: every length is checked against the bytes left, every id and
// reference is checked once the whole file has been read, and any fault fails the decode.

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <new>
#include <string>
#include <type_traits>

#include "profile/Nrbf.h"
#include "profile/NrbfLayout.h"

namespace nrbf {
namespace {

using namespace detail;

// A decode failure; caught at the top of decode().
struct Failure {
  std::string reason;
};

// Writes the high four bits first, so 31 gives 0x1f.
std::string hexByte(uint8_t value) {
  constexpr char kDigits[] = "0123456789abcdef";
  return std::string("0x") + kDigits[value >> 4] + kDigits[value & 15];
}

// A name from the file, quoted and made printable for an error message.
std::string quoted(std::string_view text) {
  // Counts bytes of the name, not characters of the result: an escaped byte takes four characters.
  constexpr std::size_t kMaxShown = 64;
  std::string out = "\"";
  for (std::size_t i = 0; i < text.size() && i < kMaxShown; ++i) {
    const auto c = static_cast<uint8_t>(text[i]);
    // Quotes and backslashes are escaped too, so the end of the name stays clear. A line feed
    // shows as \x0a.
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\') {
      out += static_cast<char>(c);
    } else {
      out += "\\x" + hexByte(c).substr(2);
    }
  }
  if (text.size() > kMaxShown) out += "...";
  return out + "\"";
}

}  // namespace

// Decodes each sequence and checks the resulting code point, not just the byte pattern. Empty text
// is valid.
bool detail::isValidUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<uint8_t>(text[i]);
    std::size_t extra = 0;
    uint32_t code = 0;
    // The smallest code point that needs this many bytes. The pair c0 80 decodes to 0, below 0x80,
    // and is refused as overlong.
    uint32_t minimum = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xe0) == 0xc0) {
      extra = 1, code = c & 0x1f, minimum = 0x80;
    } else if ((c & 0xf0) == 0xe0) {
      extra = 2, code = c & 0x0f, minimum = 0x800;
    } else if ((c & 0xf8) == 0xf0) {
      extra = 3, code = c & 0x07, minimum = 0x10000;
    } else {
      return false;
    }
    // Written as a subtraction because i is below the size here. A three-byte sequence with only
    // two bytes left gives 2 <= 2 and fails.
    if (text.size() - i <= extra) return false;
    for (std::size_t k = 1; k <= extra; ++k) {
      const auto next = static_cast<uint8_t>(text[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3f);
    }
    // Also refuses surrogates: ed a0 80 decodes to 0xd800.
    if (code < minimum || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return false;
    i += extra + 1;
  }
  return true;
}

namespace {

// Bounds-checked little-endian reads; every failure names the byte where the read began.
class Reader {
 public:
  // Keeps a view only, so the bytes must outlive the reader and the strings it returns.
  explicit Reader(std::span<const uint8_t> bytes) : bytes_(bytes) {}

  std::size_t offset() const { return pos_; }
  // Cannot wrap, as pos_ moves only after a check that the bytes are there.
  std::size_t remaining() const { return bytes_.size() - pos_; }

  uint8_t u8() {
    need(1);
    return bytes_[pos_++];
  }

  int32_t i32() {
    need(4);
    const uint8_t* p = bytes_.data() + pos_;
    pos_ += 4;
    // Each byte is widened to unsigned before its shift, so a top byte of 0x80 or more does not
    // shift into a sign bit.
    return static_cast<int32_t>(uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 |
                                uint32_t{p[3]} << 24);
  }

  float f32() { return std::bit_cast<float>(i32()); }

  // A length-prefixed string; the view points into the file.
  std::string_view string() {
    const std::size_t start = pos_;
    uint32_t length = 0;
    for (int shift = 0;; shift += 7) {
      const uint8_t b = u8();
      // The fifth length byte has room for three bits, which makes 2^31 - 1 the largest length. A
      // continuation bit also exceeds 0x07, so the loop ends after five bytes at the latest.
      if (shift == 28 && b > 0x07) failAt(start, "string length out of range");
      length |= uint32_t{b & 0x7fu} << shift;
      if ((b & 0x80) == 0) break;
    }
    // Each u8() moved last_ to its own byte. Setting it back makes an error about the string, here
    // or in the caller, name its first length byte.
    last_ = start;
    if (length > remaining()) {
      fail("string length " + std::to_string(length) + " exceeds the " +
           std::to_string(remaining()) + " bytes left");
    }
    const auto* p = reinterpret_cast<const char*>(bytes_.data() + pos_);
    pos_ += length;
    return {p, length};
  }

  // Skips `count` bytes that must remain, returning where they start.
  std::size_t skip(std::size_t count) {
    // Checked before pos_ moves, so a count that is too large fails instead of running past the
    // end.
    need(count);
    const std::size_t start = pos_;
    pos_ += count;
    return start;
  }

  // Marks the start of the next field, for error messages.
  void mark() { last_ = pos_; }

  [[noreturn]] void fail(const std::string& reason) const { failAt(last_, reason); }
  [[noreturn]] static void failAt(std::size_t offset, const std::string& reason) {
    throw Failure{"at byte " + std::to_string(offset) + ": " + reason};
  }

 private:
  void need(std::size_t count) {
    // Since each read records its start here, a caller may read a field, dislike its value and
    // call fail() to name that field's position.
    last_ = pos_;
    // Comparing with what remains avoids adding count to pos_, which could overflow.
    if (remaining() < count) fail("the file ends inside a record");
  }

  std::span<const uint8_t> bytes_;
  std::size_t pos_ = 0;
  std::size_t last_ = 0;
};

// What an id in the file stands for. Null records have no id and so no kind.
enum class ObjectKind : uint8_t { Library, Root, BoolArray, PlayerData };

const char* kindName(ObjectKind kind) {
  switch (kind) {
    case ObjectKind::Library:
      return "a library";
    case ObjectKind::Root:
      return "the root record";
    case ObjectKind::BoolArray:
      return "a boolean array";
    case ObjectKind::PlayerData:
      return "a PlayerData record";
  }
  return "an object";
}

// One id-carrying record of the file.
struct Entry {
  // Positive, and unique once finish has checked for duplicates.
  int32_t id;
  ObjectKind kind;
  // The position of the record's type byte, used in messages and to check that a library comes
  // before its use.
  std::size_t recordOffset;
  std::size_t dataOffset;  // array elements or library name
  std::size_t count;       // array length or name length
  // This and the two floats are set for PlayerData records and stay zero for the other kinds.
  int32_t level;
  float xp;
  float maxXp;
};

// A library id used by a record, checked once all libraries are known.
struct LibraryUse {
  int32_t id;
  // Where the id itself stands in the file, compared with the library's recordOffset.
  std::size_t offset;
};

// A list that keeps its first N items in place: the files the game writes fit, so a decode
// allocates nothing for its bookkeeping; a larger (still valid) file spills to the heap.
template <class T, std::size_t N>
class SmallList {
 public:
  void push_back(const T& item) {
    if (size_ < N) {
      fixed_[size_++] = item;
      return;
    }
    // Runs once, when the first item beyond N arrives: with N = 16, the 17th push copies the first
    // 16 and appends. After that size_ exceeds N and begin() returns the heap copy, so older
    // pointers into the list no longer refer to its current items.
    if (size_ == N) spill_.assign(fixed_.begin(), fixed_.end());
    spill_.push_back(item);
    ++size_;
  }
  T* begin() { return size_ <= N ? fixed_.data() : spill_.data(); }
  T* end() { return begin() + size_; }
  const T* begin() const { return size_ <= N ? fixed_.data() : spill_.data(); }
  const T* end() const { return begin() + size_; }
  std::size_t size() const { return size_; }
  T& operator[](std::size_t i) { return begin()[i]; }
  // The list must not be empty. readClass calls it just after a layout has added a library use.
  T& back() { return begin()[size_ - 1]; }

 private:
  std::array<T, N> fixed_;  // left unset: only the first size_ items are ever read
  std::vector<T> spill_;
  std::size_t size_ = 0;
};

// A member reference waiting for its object.
struct Reference {
  int32_t id;  // 0 for a null member
  // The position of the reference's type byte, named when its target is absent or of the wrong
  // kind.
  std::size_t offset;
  std::string_view member;
};

// Reads the records in one pass and settles their links afterwards, since a reference may point to
// a later record. The read methods check each record alone and note ids and positions; finish()
// then checks ids, libraries and references together and fills in arrays and player. A decoder
// serves one run, as its lists and flags are not reset.
class Decoder {
 public:
  // Decodes into `out`, reusing the storage of the root it already holds where nothing else
  // shares it.
  Decoder(std::span<const uint8_t> bytes, DecodeResult& out)
      : bytes_(bytes), in_(bytes), out_(out) {}

  bool run();

 private:
  void readHeader();
  void readLibrary();
  void readClass();
  void readArray();
  void readLayout(const ClassLayout& layout);
  const ClassLayout* matchLayout();
  int32_t readId(const char* what);
  Reference readReference(std::string_view member);
  void addEntry(Entry entry) { entries_.push_back(entry); }
  const Entry* find(int32_t id) const;
  const Entry& resolve(const Reference& ref, ObjectKind expected) const;
  void finish(DecodeResult& result);

  std::span<const uint8_t> bytes_;
  Reader in_;
  DecodeResult& out_;
  SmallList<Entry, 16> entries_;
  // Includes the class's own library id and those inside its member types.
  SmallList<LibraryUse, 8> libraryUses_;
  // One slot for each reference member of the root, in member order. A second root is refused
  // before it reads a member, so the slots cannot run out.
  std::array<Reference, GameData::kMemberCount> refs_;
  std::size_t refCount_ = 0;
  int32_t headerRootId_ = 0;
  int32_t rootId_ = 0;
  // The library id of the root's class, whose name finish copies to the result.
  int32_t rootLibraryId_ = 0;
  std::size_t rootOffset_ = 0;
  bool nullRoot_ = false;
  bool haveRoot_ = false;
};

void Decoder::readHeader() {
  in_.mark();
  const uint8_t type = in_.u8();
  if (type != kSerializedStreamHeader) {
    in_.fail("expected the stream header (0x00), found record type " + hexByte(type));
  }
  // Kept for finish, because the root record has not been read yet.
  headerRootId_ = in_.i32();
  in_.i32();  // header id: not used by this format
  const int32_t major = in_.i32();
  const int32_t minor = in_.i32();
  if (major != kMajorVersion || minor != kMinorVersion) {
    in_.fail("unsupported format version " + std::to_string(major) + "." + std::to_string(minor));
  }
}

// Refusing 0 and below leaves 0 free to mean a null member in Reference.
int32_t Decoder::readId(const char* what) {
  const int32_t id = in_.i32();
  if (id <= 0) in_.fail(std::string(what) + " id " + std::to_string(id) + " is not positive");
  return id;
}

void Decoder::readLibrary() {
  // run() has already read the type byte, so the record began one byte back.
  const std::size_t start = in_.offset() - 1;
  const int32_t id = readId("library");
  const std::string_view name = in_.string();
  // The usual name is recognised by a plain comparison, which saves the UTF-8 check.
  if (name != kLibraryName && !isValidUtf8(name)) in_.fail("library name is not valid UTF-8");
  // Kept as an offset into the file; finish copies the text if this library turns out to be the
  // root's.
  const auto nameOffset =
      static_cast<std::size_t>(name.data() - reinterpret_cast<const char*>(bytes_.data()));
  addEntry({id, ObjectKind::Library, start, nameOffset, name.size(), 0, 0, 0});
}

// Reads the fields in the order makeLayout writes them, starting after the class name, which
// readClass has consumed. The first difference fails with the member and both values in the
// message.
void Decoder::readLayout(const ClassLayout& layout) {
  const auto& members = layout.members;
  in_.mark();
  const int32_t count = in_.i32();
  if (count != static_cast<int32_t>(members.size())) {
    in_.fail(std::string(layout.name) + " has " + std::to_string(count) + " members, expected " +
             std::to_string(members.size()));
  }
  for (const auto& m : members) {
    const std::string_view name = in_.string();
    if (name != m.name) {
      in_.fail(std::string(layout.name) + " member " + quoted(name) + " where " + quoted(m.name) +
               " belongs");
    }
  }
  for (const auto& m : members) {
    const uint8_t type = in_.u8();
    if (type != m.binaryType) {
      in_.fail("member " + quoted(m.name) + " has binary type " + hexByte(type) + ", expected " +
               hexByte(m.binaryType));
    }
  }
  for (const auto& m : members) {
    if (m.binaryType == kBinaryClass) {
      const std::string_view typeName = in_.string();
      if (typeName != m.typeName) {
        in_.fail("member " + quoted(m.name) + " has class " + quoted(typeName) + ", expected " +
                 quoted(m.typeName));
      }
      // Taken before the read, so it is the position of the id.
      const std::size_t at = in_.offset();
      libraryUses_.push_back({in_.i32(), at});
    } else {
      const uint8_t type = in_.u8();
      if (type != m.primitiveType) {
        in_.fail("member " + quoted(m.name) + " has primitive type " + hexByte(type) +
                 ", expected " + hexByte(m.primitiveType));
      }
    }
  }
  const std::size_t at = in_.offset();
  // The class's own library id must be the last one added, as readClass takes the root's library
  // from back().
  libraryUses_.push_back({in_.i32(), at});
}

// Only notes the target. Whether it exists and has the right kind is left to finish, as its record
// may come later.
Reference Decoder::readReference(std::string_view member) {
  const std::size_t at = in_.offset();
  const uint8_t type = in_.u8();
  if (type == kObjectNull) return {0, at, member};
  if (type != kMemberReference) {
    in_.fail("member " + quoted(member) + " holds record type " + hexByte(type) +
             ", expected a reference or null");
  }
  return {readId("referenced"), at, member};
}

// The class metadata exactly as the writer puts it: one comparison per known class instead of
// reading every name. Anything else goes the long way, which also explains a fault.
const ClassLayout* Decoder::matchLayout() {
  const std::size_t at = in_.offset();
  for (const ClassLayout* layout : {&gameDataLayout(), &saveDataLayout(), &playerDataLayout()}) {
    const auto& expected = layout->encoded;
    // The length is tested first, so memcmp never reads past the end of the file.
    if (in_.remaining() < expected.size() ||
        std::memcmp(bytes_.data() + at, expected.data(), expected.size()) != 0)
      continue;
    // These ids lie inside the bytes just compared, so they are known to be kLibraryId and need no
    // reading. They are still noted, since the file must declare that library.
    for (std::size_t offset : layout->libraryIdOffsets)
      libraryUses_.push_back({kLibraryId, at + offset});
    in_.skip(expected.size());
    const std::size_t libraryAt = in_.offset();
    // The closing library id is not part of the encoded layout and may differ from the writer's,
    // so it is read as usual.
    libraryUses_.push_back({in_.i32(), libraryAt});
    return layout;
  }
  return nullptr;
}

// Tries the quick match first and reads the name by itself only when that fails. In both cases the
// class's library id has been consumed before the member values are read.
void Decoder::readClass() {
  const std::size_t start = in_.offset() - 1;
  const int32_t id = readId("object");
  in_.mark();
  const ClassLayout* known = matchLayout();
  const std::string_view name = known ? known->name : in_.string();
  // Not a root: the values wait in an entry until the root's reference asks for them, so the
  // record may stand before or after the root.
  if (name == kPlayerDataClass) {
    if (!known) readLayout(playerDataLayout());
    Entry entry{id, ObjectKind::PlayerData, start, 0, 0, 0, 0, 0};
    entry.level = in_.i32();
    entry.xp = in_.f32();
    entry.maxXp = in_.f32();
    addEntry(entry);
    return;
  }
  if (name != kGameDataClass && name != kSaveDataClass) in_.fail("unknown class " + quoted(name));
  // Checked before the output is touched or another reference is stored.
  if (haveRoot_ || nullRoot_) Reader::failAt(start, "a second root record");
  haveRoot_ = true;
  rootId_ = id;
  rootOffset_ = start;
  if (name == kGameDataClass) {
    if (!known) readLayout(gameDataLayout());
    rootLibraryId_ = libraryUses_.back().id;
    // The arrays are filled in at the end, from the previous root's where they can be reused.
    if (!out_.root || !std::holds_alternative<GameData>(*out_.root)) out_.root.emplace(GameData());
    // Numbers go straight into the caller's result before the rest of the file is checked. That is
    // why run() drops the root on any Failure.
    GameData& data = std::get<GameData>(*out_.root);
    data.forEachMember([&](std::string_view member, auto& value) {
      using T = std::decay_t<decltype(value)>;
      if constexpr (std::is_same_v<T, int32_t>) {
        value = in_.i32();
      } else if constexpr (std::is_same_v<T, float>) {
        value = in_.f32();
      } else {
        // The n-th boolean array member gets slot n, a pairing that finish repeats with its own
        // counter.
        refs_[refCount_++] = readReference(member);
      }
    });
  } else {
    if (!known) readLayout(saveDataLayout());
    rootLibraryId_ = libraryUses_.back().id;
    // The player is set in finish, once its record is known.
    refs_[refCount_++] = readReference(saveDataLayout().members[0].name);
    if (!out_.root || !std::holds_alternative<SaveData>(*out_.root)) out_.root.emplace(SaveData());
  }
  addEntry({id, ObjectKind::Root, start, 0, 0, 0, 0, 0});
}

// Notes where the elements stand without copying them; finish copies them for arrays the root
// refers to.
void Decoder::readArray() {
  const std::size_t start = in_.offset() - 1;
  const int32_t id = readId("array");
  in_.mark();
  const int32_t length = in_.i32();
  // Must come before the conversion to size_t, which would turn -1 into a huge count.
  if (length < 0) in_.fail("negative array length " + std::to_string(length));
  in_.mark();
  const uint8_t type = in_.u8();
  if (type != kBoolean) in_.fail("array element type " + hexByte(type) + ", expected Boolean");
  const auto count = static_cast<std::size_t>(length);
  if (count > in_.remaining()) {
    in_.fail("array length " + std::to_string(count) + " exceeds the " +
             std::to_string(in_.remaining()) + " bytes left");
  }
  const std::size_t at = in_.skip(count);
  addEntry({id, ObjectKind::BoolArray, start, at, count, 0, 0, 0});
}

// A binary search, so it works only after finish has sorted the entries by id. Returns null for an
// unknown id.
const Entry* Decoder::find(int32_t id) const {
  const auto it = std::lower_bound(entries_.begin(), entries_.end(), id,
                                   [](const Entry& e, int32_t value) { return e.id < value; });
  return it != entries_.end() && it->id == id ? &*it : nullptr;
}

// For references that are not null: id 0 is never in the entries and would be reported as absent.
const Entry& Decoder::resolve(const Reference& ref, ObjectKind expected) const {
  const Entry* entry = find(ref.id);
  if (entry && entry->kind == expected) return *entry;
  const std::string what =
      "member " + quoted(ref.member) + " refers to id " + std::to_string(ref.id);
  if (!entry) Reader::failAt(ref.offset, what + ", which is not in the file");
  Reader::failAt(ref.offset,
                 what + ", which is " + kindName(entry->kind) + ", not " + kindName(expected));
}

// The order matters: sorting makes find() usable, the duplicate check makes its answer unique, and
// only then are libraries, root id and references looked up.
void Decoder::finish(DecodeResult& result) {
  if (!haveRoot_ && !nullRoot_) throw Failure{"the file has no root record"};
  // Equal ids are ordered by position, so the error blames the later record and names the earlier
  // one as the first user.
  std::sort(entries_.begin(), entries_.end(), [](const Entry& a, const Entry& b) {
    return a.id < b.id || (a.id == b.id && a.recordOffset < b.recordOffset);
  });
  // After sorting, equal ids are neighbours, so comparing each entry with the one before it finds
  // every duplicate.
  for (std::size_t i = 1; i < entries_.size(); ++i) {
    if (entries_[i].id == entries_[i - 1].id) {
      Reader::failAt(entries_[i].recordOffset, "id " + std::to_string(entries_[i].id) +
                                                   " already used at byte " +
                                                   std::to_string(entries_[i - 1].recordOffset));
    }
  }
  for (const LibraryUse& use : libraryUses_) {
    const Entry* library = find(use.id);
    // The library must also stand earlier in the file: one declared at byte 17 serves a use at
    // byte 300, but not the other way round.
    if (!library || library->kind != ObjectKind::Library || library->recordOffset > use.offset) {
      Reader::failAt(use.offset,
                     "library id " + std::to_string(use.id) + " is not declared before use");
    }
  }
  // No record carries the root id here, so the header's is not compared, and the library name
  // stays empty as run() left it.
  if (nullRoot_) {
    result.root.emplace(NullRoot{});
    return;
  }
  if (headerRootId_ != rootId_) {
    Reader::failAt(rootOffset_, "the header names root id " + std::to_string(headerRootId_) +
                                    ", but the root record has id " + std::to_string(rootId_));
  }
  if (GameData* data = std::get_if<GameData>(&*out_.root)) {
    // Each array is resolved before any member changes, so a fault leaves nothing half-set.
    std::array<const Entry*, GameData::kMemberCount> entries{};
    // Slots of null members keep a null entry, which the loop below turns into an empty member.
    for (std::size_t k = 0; k < refCount_; ++k)
      if (refs_[k].id != 0) entries[k] = &resolve(refs_[k], ObjectKind::BoolArray);
    // The previous root's arrays are refilled when nothing else holds them.
    std::array<const BoolArray*, GameData::kMemberCount> filled{};
    std::size_t k = 0;
    data->forEachMember([&](std::string_view, auto& value) {
      if constexpr (std::is_same_v<std::decay_t<decltype(value)>, BoolArray>) {
        // Counts boolean array members in the order readClass stored their references, so index
        // picks the matching slot in both arrays.
        const std::size_t index = k++;
        filled[index] = &value;
        if (!entries[index]) {
          value.reset();
          return;
        }
        // An array held by two members stays one shared array.
        for (std::size_t j = 0; j < index; ++j)
          if (refs_[j].id == refs_[index].id) {
            // With ids 3, 4, 3 the third member takes the first member's array, which was filled
            // earlier in this walk.
            value = *filled[j];
            return;
          }
        // readArray has already checked that this many bytes lie in the file.
        fillFlags(value, bytes_.data() + entries[index]->dataOffset, entries[index]->count);
      }
    });
  } else {
    SaveData& save = std::get<SaveData>(*out_.root);
    if (refs_[0].id == 0) {
      save.MyPlayerData(nullptr);
    } else {
      const Entry& entry = resolve(refs_[0], ObjectKind::PlayerData);
      const auto& held = save.MyPlayerData();
      // A record held by this root alone is changed in place. If anything else holds it, a new one
      // is made below, so the other holder keeps its values.
      if (held && held.use_count() == 1) {
        held->MyLevel(entry.level);
        held->MyXp(entry.xp);
        held->MyMaxXp(entry.maxXp);
      } else {
        save.MyPlayerData(std::make_shared<PlayerData>(entry.level, entry.xp, entry.maxXp));
      }
    }
  }
  // The lookup cannot be null: the root's library id is among libraryUses_, and each of those was
  // found above.
  const Entry& library = *find(rootLibraryId_);
  result.libraryName.assign(reinterpret_cast<const char*>(bytes_.data()) + library.dataOffset,
                            library.count);
}

// Reads records until the end mark, then lets finish link them. Failures and lack of memory become
// an error text with no root; other exceptions pass through.
bool Decoder::run() {
  DecodeResult& result = out_;
  // The old root is left alone here, because readClass and finish reuse its storage.
  result.error.clear();
  result.libraryName.clear();
  try {
    readHeader();
    for (;;) {
      in_.mark();
      const uint8_t type = in_.u8();
      // Reading stops here, so later bytes are ignored. A file without the mark fails in u8() when
      // the bytes run out.
      if (type == kMessageEnd) break;
      switch (type) {
        case kBinaryLibrary:
          readLibrary();
          break;
        case kClassWithMembersAndTypes:
          readClass();
          break;
        case kArraySinglePrimitive:
          readArray();
          break;
        case kObjectNull:
          // At this level a null record stands for the root itself; null members are consumed by
          // readReference and do not come here.
          if (haveRoot_ || nullRoot_) in_.fail("a second root record");
          nullRoot_ = true;
          break;
        default:
          in_.fail("unknown record type " + hexByte(type));
      }
    }
    finish(result);
  } catch (const Failure& failure) {
    // The root may hold values from the refused file, so it is dropped with its storage.
    result.root.reset();
    result.libraryName.clear();
    result.error = failure.reason;
  } catch (const std::bad_alloc&) {
    result.root.reset();
    result.libraryName.clear();
    result.error = "out of memory";
  }
  return result.ok();
}

}  // namespace

// Empty input gets its own message instead of a complaint about a record cut short, and leaves the
// result in the same state as other failures.
bool detail::decodeFull(std::span<const uint8_t> bytes, DecodeResult& result) {
  if (bytes.empty()) {
    result.root.reset();
    result.libraryName.clear();
    result.error = "the file is empty";
    return false;
  }
  return Decoder(bytes, result).run();
}

// The full decoder runs only when decodeExact returns false, and its answer is then the final one.
bool decodeInto(std::span<const uint8_t> bytes, DecodeResult& result) {
  return decodeExact(bytes, result) || decodeFull(bytes, result);
}

// Starts from an empty result, so there is no earlier storage to reuse; decodeInto suits repeated
// decoding better.
DecodeResult decode(std::span<const uint8_t> bytes) {
  DecodeResult result;
  decodeInto(bytes, result);
  return result;
}

}  // namespace nrbf
