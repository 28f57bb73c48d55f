#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "profile/GameData.h"
#include "profile/SaveData.h"

// MS-NRBF encoding of the two save files: the profile (a GameData root) and the progress
// file (a SaveData root holding a PlayerData).
namespace nrbf {

// The library name written into every file. Never change it: it is part of the files.
inline constexpr std::string_view kLibraryName =
    "Kagehop, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Member names as stored in the progress file.
inline constexpr std::string_view kMyPlayerDataMember = "<MyPlayerData>k__BackingField";
inline constexpr std::string_view kMyLevelMember = "<MyLevel>k__BackingField";
inline constexpr std::string_view kMyXpMember = "<MyXp>k__BackingField";
inline constexpr std::string_view kMyMaxXpMember = "<MyMaxXp>k__BackingField";

// A null root: an ObjectNull record where the root record would stand (the header's root id
// is then not checked, as no record carries it).
struct NullRoot {};

using Root = std::variant<NullRoot, GameData, SaveData>;

// The outcome of a decode: a root, or the reason the bytes were refused.
struct DecodeResult {
  std::optional<Root> root;  // set exactly when the decode succeeded
  std::string error;         // why the decode failed; empty on success
  std::string libraryName;   // the library of the root's class; empty for a null root

  // True when the bytes held a complete, valid file.
  bool ok() const { return root.has_value(); }
  // The GameData root, or null when the decode failed or the root is another kind.
  const GameData* gameData() const { return root ? std::get_if<GameData>(&*root) : nullptr; }
  // The SaveData root, or null when the decode failed or the root is another kind.
  const SaveData* saveData() const { return root ? std::get_if<SaveData>(&*root) : nullptr; }
  // True when the decode succeeded and the root is a null reference.
  bool isNullRoot() const { return root && std::holds_alternative<NullRoot>(*root); }
};

// The encoders take a UTF-8 library name and throw std::length_error for an array or name
// longer than the format can hold (2^31 - 1).

// Replaces the content of `out` with the file of a GameData root (keeps its capacity).
void encodeTo(std::vector<uint8_t>& out, const GameData& data,
              std::string_view libraryName = kLibraryName);
// Replaces the content of `out` with the file of a SaveData root (keeps its capacity).
void encodeTo(std::vector<uint8_t>& out, const SaveData& data,
              std::string_view libraryName = kLibraryName);

// Returns the file of a GameData root.
std::vector<uint8_t> encode(const GameData& data, std::string_view libraryName = kLibraryName);
// Returns the file of a SaveData root.
std::vector<uint8_t> encode(const SaveData& data, std::string_view libraryName = kLibraryName);
// Returns a file whose root is a null reference: header, ObjectNull, MessageEnd.
std::vector<uint8_t> encodeNullRoot();

// Reads one object graph. Fails as a whole on anything but a complete, consistent file;
// bytes after the final MessageEnd are ignored.
DecodeResult decode(std::span<const uint8_t> bytes);
// Like decode, into `result`: the arrays, the player record and the library name of the root
// it already holds are refilled in place when nothing else shares them, so decoding file after
// file into one result allocates nothing. Returns result.ok().
bool decodeInto(std::span<const uint8_t> bytes, DecodeResult& result);

}  // namespace nrbf
