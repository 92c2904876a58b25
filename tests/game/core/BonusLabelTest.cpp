// A bonus waits its turn in a routine (0.7 s of real time after the one before) and keeps its own
// copy of the label meanwhile: the kill bonuses write theirs into one kept string, rewritten by the
// next kill long before the first is shown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../battle/BattleFixture.h"
#include "game/core/GameManager.h"

namespace {

class BonusLabelTest : public BattleFixture {};

TEST_F(BonusLabelTest, EachBonusShowsItsOwnLabelWholeWhateverItsLength) {
  Build();
  StartBattle();
  std::vector<std::string> shown;
  engine::Connection listening =
      gm->giftShown.Connect([&](const std::string& text, GiftItem::TYPE, engine::Vector3) { shown.push_back(text); });
  // Around the frame's room for a label (48 characters) and far past it.
  const std::vector<std::string> labels{"+3 GOLD", std::string(47, 'a'), std::string(48, 'b'), std::string(49, 'c'),
                                        "Enemies Killed Bonus: +" + std::string(100, '9')};
  std::string kept;
  for (const std::string& label : labels) {
    kept = label;
    gm->GenerateBonus(1, kept, GiftItem::TYPE::GOLD);
  }
  kept = "rewritten";
  Seconds(0.7f * static_cast<float>(labels.size()) * static_cast<float>(labels.size()));
  EXPECT_EQ(shown, labels);
}

}  // namespace
