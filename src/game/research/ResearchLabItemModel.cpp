/*
 * Works out what one research item gives and costs at its level, and stores the level when a
 * research finishes. RefreshValue derives value, next value, price and minutes from
 * researchItemLevel, the record and the lab's duration list, so it has to run again whenever the
 * level changes. Start moments are not kept here: the two timer methods pass them to the lab under
 * the item's name.
 */
#include "game/research/ResearchLabItemModel.h"

#include <limits>

#include "engine/Localization.h"
#include "engine/Log.h"
#include "engine/prefs/Prefs.h"
#include "game/core/Common.h"
#include "game/quests/AchievementsController.h"
#include "game/quests/DailyQuestsController.h"
#include "game/research/ResearchLabData.h"
#include "game/ui/framework/Toast.h"
#include "game/core/EnumNames.h"
#include "game/core/Numbers.h"
#include "game/core/StoredValues.h"

int ResearchLabItemModel::GetResearchItemLevel() const {
  // The full int range from 0 up is accepted; the item's cap is not applied to the stored level
  // here.
  return StoredValues::GetIntIn(LevelKey(), 0, 0, std::numeric_limits<int>::max());
}

void ResearchLabItemModel::RefreshValue() {
  const int level = researchItemLevel;
  // Only the ATTACK column uses the attack formulas; general and defence items share the HP
  // formulas for both value and price.
  const bool attackForm = researchItemType == TYPE::ATTACK;
  auto value = [&](int atLevel) {
    const double start = record.startValue, base = record.levelUpBase, multi = record.levelUpMulti;
    return attackForm ? Common::CalTurretAttackValue(start, base, atLevel, multi)
                      : Common::CalTurretHpValue(start, base, atLevel, multi);
  };
  currentValue = value(level);
  const double next = value(Numbers::AddCount(level, 1));
  // A maxValue of 0 means no cap. With a cap of 50, a next value of 50 stays, while 50.5 becomes
  // -1, which IsComplete reads.
  const double cap = record.maxValue;
  // A next value exactly at the cap can still be bought.
  nextValue = (record.maxValue != 0 && next > cap) ? -1 : next;
  researchItemCrystalsCost =
      attackForm ? Common::CalTurretAttackPrice(record.lvlupStartCrystal, record.lvlupBaseCrystalPrice, level,
                                                record.lvlupMultiCrystalPrice)
                 : Common::CalTurretHpPrice(record.lvlupStartCrystal, record.lvlupBaseCrystalPrice, level,
                                            record.lvlupMultiCrystalPrice);
  float minutes = 0;
  // Without a lab or with an empty list the time is 0 minutes. With three durations, level 2 and
  // level 7 both take the third.
  if (lab && !lab->upgradeTime.empty()) {
    // Levels past the end of the duration list keep its last duration.
    const size_t i = static_cast<size_t>(level) < lab->upgradeTime.size() ? static_cast<size_t>(level)
                                                                           : lab->upgradeTime.size() - 1;
    minutes = static_cast<float>(lab->upgradeTime[i]);
  }
  researchItemTime = record.timeMulti * minutes;
}

void ResearchLabItemModel::StartResearchingTimer() {
  if (!lab) return;
  if (lab->IsResearching(researchItemName)) {
    engine::Log::Warning("research: \"{}\" is already researching; its start stays", researchItemName);
    return;
  }
  lab->SetResearchTimer(researchItemName, engine::Clock::UtcNow());
}

void ResearchLabItemModel::UpdateResearchingTimer(engine::UtcTime newTime) {
  if (lab) lab->SetResearchTimer(researchItemName, newTime);
}

void ResearchLabItemModel::UpgradeResearchLevel() {
  // The level rises before it is stored, and RefreshValue comes last because it computes from the
  // new level.
  researchItemLevel = Numbers::AddCount(researchItemLevel, 1);
  engine::Prefs::SetInt(LevelKey(), researchItemLevel);
  Toast::Show(engine::Localization::Get("RESEARCH_FINISHED"));
  if (DailyQuestsController::instance) DailyQuestsController::instance->UpdateDailyQuestProgress("FINISH_RESEARCH", 1);
  if (AchievementsController::instance) AchievementsController::instance->UpdateAchievementProgress("LAB_RESEARCH", 1);
  RefreshValue();
}

const char* ResearchLabItemModel::TypeName(TYPE type) {
  static constexpr auto kNames = MakeEnumNames<TYPE>({"GENERAL", "ATTACK", "DEFENSE"});
  static_assert(kNames.size() == static_cast<size_t>(TYPE::DEFENSE) + 1);
  return kNames.Name(type, "GENERAL");
}
