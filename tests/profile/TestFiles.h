#pragma once

// Access to the reference save files and the values they were written from.

#include <cstdint>
#include <string>
#include <vector>

#include "profile/GameData.h"
#include "profile/SaveData.h"

namespace testfiles {

// The bytes of a reference file, e.g. "fresh.dat"; fails the test when it cannot be read.
std::vector<uint8_t> readVector(const std::string& name);

// The GameData a reference file was written from, read from inputs/NAME.json.
GameData inputValues(const std::string& name);

// The profile the game writes on first launch.
GameData freshProfile();

// The progress every reference progress file except progress_null holds.
SaveData referenceProgress();

// The 131-byte library name of the libname_long files.
extern const std::string kLongLibraryName;

}  // namespace testfiles
