#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

// A boolean array of the save file: one byte per flag (0 = false, anything else = true).
// Held by shared pointer so that the profile, its record and the catalogue panels refer to
// the same flags; a null pointer is a null array.
using BoolArray = std::shared_ptr<std::vector<uint8_t>>;

// Returns a new array of `size` false flags.
BoolArray makeBoolArray(std::size_t size);

// The profile record stored in "GameData.dat". Members are in declaration order, which is
// also the order in which they are stored; a new record holds only zeros and null arrays.
class GameData {
 public:
  GameData() = default;

  // coin_Score: the coin balance.
  int32_t CoinScore() const { return coin_Score; }
  void CoinScore(int32_t value) { coin_Score = value; }
  // ruby_Score: the ruby balance.
  int32_t RubyScore() const { return ruby_Score; }
  void RubyScore(int32_t value) { ruby_Score = value; }
  // score_Count: the best distance of any run.
  int32_t ScoreCount() const { return score_Count; }
  void ScoreCount(int32_t value) { score_Count = value; }
  // coinScore_Count: the most coins collected in one run.
  int32_t CoinScoreCount() const { return coinScore_Count; }
  void CoinScoreCount(int32_t value) { coinScore_Count = value; }
  // rubyScore_Count: the most rubies collected in one run.
  int32_t RubyScoreCount() const { return rubyScore_Count; }
  void RubyScoreCount(int32_t value) { rubyScore_Count = value; }
  // level_count: kept as read, never filled by the profile.
  int32_t MyLevel() const { return level_count; }
  void MyLevel(int32_t value) { level_count = value; }
  // xp_Count: kept as read, never filled by the profile.
  float MyXp() const { return xp_Count; }
  void MyXp(float value) { xp_Count = value; }
  // maxXp_Count: kept as read, never filled by the profile.
  float MyMaxXp() const { return maxXp_Count; }
  void MyMaxXp(float value) { maxXp_Count = value; }
  // mymaxxp_count: kept as read, never filled by the profile.
  float MyMaxXpTest() const { return mymaxxp_count; }
  void MyMaxXpTest(float value) { mymaxxp_count = value; }
  // offense_CoolDown: the offense cooldown factor.
  float OffenseCoolDown() const { return offense_CoolDown; }
  void OffenseCoolDown(float value) { offense_CoolDown = value; }
  // defense_CoolDown: the defense cooldown factor.
  float DefenseCoolDown() const { return defense_CoolDown; }
  void DefenseCoolDown(float value) { defense_CoolDown = value; }
  // myxp_count: kept as read, never filled by the profile.
  float MyXpTest() const { return myxp_count; }
  void MyXpTest(float value) { myxp_count = value; }
  // ninjas: unlocked flag per ninja.
  const BoolArray& Ninjas() const { return ninjas; }
  void Ninjas(BoolArray value) { ninjas = std::move(value); }
  // setQuality: kept as read, never filled by the profile.
  const BoolArray& SettingQuality() const { return setQuality; }
  void SettingQuality(BoolArray value) { setQuality = std::move(value); }
  // shurikens: unlocked flag per shuriken.
  const BoolArray& Shurikens() const { return shurikens; }
  void Shurikens(BoolArray value) { shurikens = std::move(value); }
  // abilities: unlocked flag per ability upgrade.
  const BoolArray& Abilities() const { return abilities; }
  void Abilities(BoolArray value) { abilities = std::move(value); }
  // offense: unlocked flag per offense ability.
  const BoolArray& Offense() const { return offense; }
  void Offense(BoolArray value) { offense = std::move(value); }
  // defense: unlocked flag per defense ability.
  const BoolArray& Defense() const { return defense; }
  void Defense(BoolArray value) { defense = std::move(value); }
  // btnImg: kept as read, never filled by the profile.
  const BoolArray& BtnSelect() const { return btnImg; }
  void BtnSelect(BoolArray value) { btnImg = std::move(value); }
  // btn_Index: kept as read, never filled by the profile.
  int32_t BtnIndex() const { return btn_Index; }
  void BtnIndex(int32_t value) { btn_Index = value; }
  // offense_Index: the selected offense ability.
  int32_t OffenseIndex() const { return offense_Index; }
  void OffenseIndex(int32_t value) { offense_Index = value; }
  // defense_Index: the selected defense ability.
  int32_t DefenseIndex() const { return defense_Index; }
  void DefenseIndex(int32_t value) { defense_Index = value; }
  // selected_Index: the selected ninja.
  int32_t SelectedIndex() const { return selected_Index; }
  void SelectedIndex(int32_t value) { selected_Index = value; }
  // selected_Index2: the selected shuriken.
  int32_t SelectedIndex2() const { return selected_Index2; }
  void SelectedIndex2(int32_t value) { selected_Index2 = value; }
  // abilities_Index: the selected ability upgrade.
  int32_t AbilitiesIndex() const { return abilities_Index; }
  void AbilitiesIndex(int32_t value) { abilities_Index = value; }
  // quality_Index: kept as read, never filled by the profile.
  int32_t QualityIndex() const { return quality_Index; }
  void QualityIndex(int32_t value) { quality_Index = value; }

  // Calls f(name, member) for every member in declaration order, under its stored name;
  // member is an int32_t&, float& or BoolArray&.
  template <class F>
  void forEachMember(F&& f) {
    visit(*this, f);
  }
  // Calls f(name, member) for every member in declaration order, with const references.
  template <class F>
  void forEachMember(F&& f) const {
    visit(*this, f);
  }

  static constexpr int kMemberCount = 26;

 private:
  template <class Self, class F>
  static void visit(Self& self, F& f) {
    f(std::string_view("coin_Score"), self.coin_Score);
    f(std::string_view("ruby_Score"), self.ruby_Score);
    f(std::string_view("score_Count"), self.score_Count);
    f(std::string_view("coinScore_Count"), self.coinScore_Count);
    f(std::string_view("rubyScore_Count"), self.rubyScore_Count);
    f(std::string_view("level_count"), self.level_count);
    f(std::string_view("xp_Count"), self.xp_Count);
    f(std::string_view("maxXp_Count"), self.maxXp_Count);
    f(std::string_view("mymaxxp_count"), self.mymaxxp_count);
    f(std::string_view("offense_CoolDown"), self.offense_CoolDown);
    f(std::string_view("defense_CoolDown"), self.defense_CoolDown);
    f(std::string_view("myxp_count"), self.myxp_count);
    f(std::string_view("ninjas"), self.ninjas);
    f(std::string_view("setQuality"), self.setQuality);
    f(std::string_view("shurikens"), self.shurikens);
    f(std::string_view("abilities"), self.abilities);
    f(std::string_view("offense"), self.offense);
    f(std::string_view("defense"), self.defense);
    f(std::string_view("btnImg"), self.btnImg);
    f(std::string_view("btn_Index"), self.btn_Index);
    f(std::string_view("offense_Index"), self.offense_Index);
    f(std::string_view("defense_Index"), self.defense_Index);
    f(std::string_view("selected_Index"), self.selected_Index);
    f(std::string_view("selected_Index2"), self.selected_Index2);
    f(std::string_view("abilities_Index"), self.abilities_Index);
    f(std::string_view("quality_Index"), self.quality_Index);
  }

  int32_t coin_Score = 0;
  int32_t ruby_Score = 0;
  int32_t score_Count = 0;
  int32_t coinScore_Count = 0;
  int32_t rubyScore_Count = 0;
  int32_t level_count = 0;
  float xp_Count = 0;
  float maxXp_Count = 0;
  float mymaxxp_count = 0;
  float offense_CoolDown = 0;
  float defense_CoolDown = 0;
  float myxp_count = 0;
  BoolArray ninjas;
  BoolArray setQuality;
  BoolArray shurikens;
  BoolArray abilities;
  BoolArray offense;
  BoolArray defense;
  BoolArray btnImg;
  int32_t btn_Index = 0;
  int32_t offense_Index = 0;
  int32_t defense_Index = 0;
  int32_t selected_Index = 0;
  int32_t selected_Index2 = 0;
  int32_t abilities_Index = 0;
  int32_t quality_Index = 0;
};

// True when both records hold the same values: floats by bit pattern, arrays by their
// flags (a null array equals only a null array).
bool sameValues(const GameData& a, const GameData& b);

// True when both arrays are null, or both hold the same flags.
bool sameFlags(const BoolArray& a, const BoolArray& b);
