/*
 * Equality of saved progress by stored bits: 0.0 and -0.0 count as different, while a NaN equals a
 * NaN with the same bits.
 */
#include "profile/SaveData.h"

#include <bit>

bool sameValues(const PlayerData& a, const PlayerData& b) {
  return a.MyLevel() == b.MyLevel() &&
         std::bit_cast<uint32_t>(a.MyXp()) == std::bit_cast<uint32_t>(b.MyXp()) &&
         std::bit_cast<uint32_t>(a.MyMaxXp()) == std::bit_cast<uint32_t>(b.MyMaxXp());
}

bool sameValues(const SaveData& a, const SaveData& b) {
  const auto& pa = a.MyPlayerData();
  const auto& pb = b.MyPlayerData();
  if (!pa || !pb) return !pa && !pb;
  return sameValues(*pa, *pb);
}
