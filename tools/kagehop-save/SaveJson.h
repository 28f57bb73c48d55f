#pragma once

// The JSON form of a save file, as printed by `dump` and read by `write`.
//
//   {"class": "GameData", "library": "...", "members": {"coin_Score": 0, ...}}
//   {"class": "SaveData", "library": "...", "members": {"<MyPlayerData>k__BackingField": {...}}}
//   {"class": null}                                   (a null root)
//
// Members appear under their stored names in file order. Integers are JSON integers. A finite
// float is the shortest decimal that reads back to the same bits, always with a '.' or an
// exponent ("1.0", "-0.0", "1e-45"); other floats are the strings "Infinity", "-Infinity",
// "NaN" (bits 0x7fc00000) or "NaN:0x7fc00001" (any other NaN, its 32 bits in hex). A boolean
// array is a list of booleans or null; an array held by an earlier member as well is
// {"sameAs": "<that member>"}. "library" may be left out for the game's own library name.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "profile/Nrbf.h"

namespace savejson {

// The JSON text of a decoded file.
std::string toJson(const nrbf::DecodeResult& decoded);

// The file described by JSON text, or the reason it could not be built.
struct Encoded {
  std::vector<uint8_t> bytes;
  std::string error;  // empty on success
};

// Parses JSON text and encodes the file it describes.
Encoded fromJson(std::string_view text);

}  // namespace savejson
