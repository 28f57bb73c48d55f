/*
 * Turns the object of a fatal contact into a cause by its tag, and a cause into the words shown,
 * through one table.
 */
#include "run/DeathCause.h"

#include "platform/Strings.h"

namespace {

// A cause without a row here gets empty text, as None does.
struct CauseRow {
  DeathCause cause;
  std::string_view text;
};
// What the offer and the results say.
constexpr CauseRow kCauses[] = {
    {DeathCause::DemonShot, kh::textKey("Hit by a demon shot")},
    {DeathCause::Kunai, kh::textKey("Hit by a kunai")},
    {DeathCause::FellOffTheBottom, kh::textKey("Fell off the bottom")},
    {DeathCause::FlewIntoTheSpikes, kh::textKey("Flew into the spikes")},
};

}  // namespace

DeathCause deathCauseOf(const kh::Object& fatal) {
  if (fatal.compareTag("DemonShot")) return DeathCause::DemonShot;
  if (fatal.compareTag("Kunai")) return DeathCause::Kunai;
  // Both edges share one tag, so height decides: y of -4 is the bottom, while 0 and above count as
  // the spikes.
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
