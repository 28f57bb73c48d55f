#pragma once

#include <string_view>

#include "platform/Object.h"

// What ended a run, named on the continue offer and on the results.
enum class DeathCause { None, DemonShot, Kunai, FellOffTheBottom, FlewIntoTheSpikes };

// The cause of a fatal contact with this object: by its tag, and for a boundary piece by the
// edge it lies on (below the middle of the course: the bottom).
DeathCause deathCauseOf(const kh::Object& fatal);
// The player's words for a cause ("Hit by a kunai"); empty for None. Every text lives in the
// table of DeathCause.cpp.
std::string_view deathCauseText(DeathCause cause);
