#include "game/upgrades/UpgradeItemModel.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <optional>
#include <utility>
#include <variant>

#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Common.h"
#include "game/cards/CardsData.h"
#include "game/core/ResearchValues.h"
#include "game/core/EnumNames.h"

namespace {

using TYPE = UpgradeItemModel::TYPE;

// How a research value r adjusts a value x.
enum class ResearchForm {
  NONE,
  SCALE,        // x + x * r in double precision
  SCALE_FLOAT,  // x + float(x * r): the product is rounded to single precision first
  ADD_FLOAT,    // x + float(r): an additive research value
};

// The name-based bonuses. A rule is looked up only within its own type; card bonuses are always
// x + x * c and come after the research bonus.
struct BonusRule {
  TYPE type;
  const char* nameID;
  ResearchForm research;
  const char* researchName;
  const char* cardName;  // null: no card bonus
};

constexpr BonusRule kBonusRules[] = {
    {TYPE::ATK, "ATK", ResearchForm::SCALE, "ATK", "ATK"},
    {TYPE::ATK, "ATK_SPEED", ResearchForm::SCALE_FLOAT, "ATK_SPEED", "ATK_SPEED"},
    {TYPE::ATK, "CRIT_PER", ResearchForm::ADD_FLOAT, "CRIT_PER", "CRIT_PER"},
    {TYPE::ATK, "ATK_RANGE", ResearchForm::ADD_FLOAT, "ATK_RANGE", nullptr},
    {TYPE::ATK, "DEAD_HIT_CHANCE", ResearchForm::NONE, nullptr, "DEAD_HIT"},
    {TYPE::HP, "HP", ResearchForm::SCALE, "HP", "HP"},
    {TYPE::HP, "REGEN", ResearchForm::SCALE_FLOAT, "REGEN", "REGEN"},
    {TYPE::HP, "DAMAGE_RETURN_PER", ResearchForm::NONE, nullptr, "DAMAGE_RETURN"},
    {TYPE::SATELLITE, "MISSILE_DAMAGE", ResearchForm::NONE, nullptr, "MISSILE_DAMAGE"},
    {TYPE::SATELLITE, "BOOM_RANGE", ResearchForm::NONE, nullptr, "BOMB_RANGE"},
};

const BonusRule* FindRule(TYPE type, const std::string& nameID) {
  for (const BonusRule& rule : kBonusRules)
    if (rule.type == type && nameID == rule.nameID) return &rule;
  return nullptr;
}

// A card counts only while it is in the selected set.
const CardItemModel* EquippedCard(const char* name) {
  if (CardsData::instance == nullptr || !CardsData::instance->IsCardInSet(name)) return nullptr;
  return std::as_const(*CardsData::instance).GetCardItemData(name);
}

// Level sums stay inside int so that the next level (L + 1) is still representable.
int TotalLevel(int a, int b) {
  const int64_t sum = static_cast<int64_t>(a) + b;
  return static_cast<int>(std::clamp<int64_t>(sum, 0, INT_MAX - 1));
}

}  // namespace

UpgradeItemModel::UpgradeItemModel(int itemID_, const UpgradeItemData& record_, TYPE type_)
    : itemID(itemID_), nameID(record_.nameID), type(type_), record(record_) {
  baseLevel = GetBaseLevel();
  inGameLevel = 0;
  UpdateValue();
}

const char* UpgradeItemModel::TypeName(TYPE type) {
  static constexpr auto kNames = MakeEnumNames<TYPE>({"ATK", "HP", "COIN", "SATELLITE"});
  static_assert(kNames.size() == static_cast<size_t>(TYPE::SATELLITE) + 1);
  return kNames.Name(type, "ATK");
}

int UpgradeItemModel::GetBaseLevel() const {
  const std::optional<engine::Prefs::Entry> stored = engine::Prefs::Find(nameID);
  if (!stored) return 0;
  const int* level = std::get_if<int>(&stored->value);
  if (level == nullptr || *level < 0) {
    engine::Log::Warning("upgrade line \"{}\": the stored level is not a level of 0 or more; reading 0", nameID);
    return 0;
  }
  return *level;
}

double UpgradeItemModel::ApplyBonuses(double x) const {
  const BonusRule* rule = FindRule(type, nameID);
  if (rule == nullptr) return x;
  if (rule->research != ResearchForm::NONE) {
    // A lab without the item (or no lab at all) gives no bonus.
    if (const std::optional<double> value = ResearchValues::Find(rule->researchName)) {
      const double r = *value;
      switch (rule->research) {
        case ResearchForm::SCALE: x = x + x * r; break;
        case ResearchForm::SCALE_FLOAT: x = x + static_cast<double>(static_cast<float>(x * r)); break;
        case ResearchForm::ADD_FLOAT: x = x + static_cast<double>(static_cast<float>(r)); break;
        case ResearchForm::NONE: break;
      }
    }
  }
  if (rule->cardName != nullptr) {
    if (const CardItemModel* card = EquippedCard(rule->cardName)) x = x + x * card->currentValue;
  }
  return x;
}

void UpgradeItemModel::UpdateValue() {
  const bool attackForm = type == TYPE::ATK;
  const int level = TotalLevel(baseLevel, inGameLevel);
  const auto value = attackForm ? &Common::CalTurretAttackValue : &Common::CalTurretHpValue;
  const auto price = attackForm ? &Common::CalTurretAttackPrice : &Common::CalTurretHpPrice;

  currentValue = value(record.startValue, record.levelUpBase, level, record.levelUpMulti);
  nextValue = value(record.startValue, record.levelUpBase, level + 1, record.levelUpMulti);
  // The cap is judged on the plain formula value, before any bonus.
  if (record.maxValue != 0 && nextValue > record.maxValue) nextValue = -1;

  currentValue = ApplyBonuses(currentValue);
  if (nextValue != -1) nextValue = ApplyBonuses(nextValue);

  upgradeCoin = price(record.lvlupStartCoin, record.lvlupBaseCoinPrice, inGameLevel, record.lvlupMultiCoinPrice);
  // The first attack line is priced one level ahead, so its first permanent level is not the
  // bare start price.
  const int goldLevel = (attackForm && itemID == 0) ? TotalLevel(baseLevel, 1) : baseLevel;
  upgradeGold = price(record.lvlupStartGold, record.lvlupBaseGoldPrice, goldLevel, record.lvlupMultiGoldPrice);
}

void UpgradeItemModel::UpInGameLevel() {
  inGameLevel = TotalLevel(inGameLevel, 1);
  UpdateValue();
}

void UpgradeItemModel::UpBaseLevel() {
  baseLevel = TotalLevel(baseLevel, 1);
  engine::Prefs::SetInt(nameID, baseLevel);
  UpdateValue();
}
