#include "run/DeathCause.h"

namespace {

struct CauseRow {
  DeathCause cause;
  std::string_view text;
};
// What the offer and the results say.
constexpr CauseRow kCauses[] = {
    {DeathCause::DemonShot, "Hit by a demon shot"},
    {DeathCause::Kunai, "Hit by a kunai"},
    {DeathCause::FellOffTheBottom, "Fell off the bottom"},
    {DeathCause::FlewIntoTheSpikes, "Flew into the spikes"},
};

}  // namespace

DeathCause deathCauseOf(const kh::Object& fatal) {
  if (fatal.compareTag("DemonShot")) return DeathCause::DemonShot;
  if (fatal.compareTag("Kunai")) return DeathCause::Kunai;
  if (fatal.compareTag("Boundary"))
    return fatal.transform().position().y < 0 ? DeathCause::FellOffTheBottom
                                              : DeathCause::FlewIntoTheSpikes;
  return DeathCause::None;
}

std::string_view deathCauseText(DeathCause cause) {
  for (const CauseRow& row : kCauses)
    if (row.cause == cause) return row.text;
  return {};
}
