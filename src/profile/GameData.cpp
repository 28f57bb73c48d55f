/*
 * Creates the shared flag arrays and compares two profile records through their getters, member by
 * member.
 */
#include "profile/GameData.h"

#include <algorithm>
#include <bit>

namespace {

// Unlike ==, this makes a NaN equal to an identical NaN, while 0.0f and -0.0f differ.
bool sameBits(float a, float b) { return std::bit_cast<uint32_t>(a) == std::bit_cast<uint32_t>(b); }

}  // namespace

BoolArray makeBoolArray(std::size_t size) {
  // A size of 0 still gives a non-null, empty array, which sameFlags tells apart from a null one.
  return std::make_shared<std::vector<uint8_t>>(size, uint8_t{0});
}

bool sameFlags(const BoolArray& a, const BoolArray& b) {
  if (!a || !b) return !a && !b;
  // Lengths must match too: {1} differs from {1, 0}, but bytes 1 and 255 both count as set.
  return std::equal(a->begin(), a->end(), b->begin(), b->end(),
                    [](uint8_t x, uint8_t y) { return (x != 0) == (y != 0); });
}

bool sameValues(const GameData& a, const GameData& b) {
  // All 26 members are listed by hand, so a new one goes unnoticed here until it is added.
  return a.CoinScore() == b.CoinScore() && a.RubyScore() == b.RubyScore() &&
         a.ScoreCount() == b.ScoreCount() && a.CoinScoreCount() == b.CoinScoreCount() &&
         a.RubyScoreCount() == b.RubyScoreCount() && a.MyLevel() == b.MyLevel() &&
         sameBits(a.MyXp(), b.MyXp()) && sameBits(a.MyMaxXp(), b.MyMaxXp()) &&
         sameBits(a.MyMaxXpTest(), b.MyMaxXpTest()) &&
         sameBits(a.OffenseCoolDown(), b.OffenseCoolDown()) &&
         sameBits(a.DefenseCoolDown(), b.DefenseCoolDown()) &&
         sameBits(a.MyXpTest(), b.MyXpTest()) && sameFlags(a.Ninjas(), b.Ninjas()) &&
         sameFlags(a.SettingQuality(), b.SettingQuality()) &&
         sameFlags(a.Shurikens(), b.Shurikens()) && sameFlags(a.Abilities(), b.Abilities()) &&
         sameFlags(a.Offense(), b.Offense()) && sameFlags(a.Defense(), b.Defense()) &&
         sameFlags(a.BtnSelect(), b.BtnSelect()) && a.BtnIndex() == b.BtnIndex() &&
         a.OffenseIndex() == b.OffenseIndex() && a.DefenseIndex() == b.DefenseIndex() &&
         a.SelectedIndex() == b.SelectedIndex() && a.SelectedIndex2() == b.SelectedIndex2() &&
         a.AbilitiesIndex() == b.AbilitiesIndex() && a.QualityIndex() == b.QualityIndex();
}
