// Every player action that writes several keys leaves the store before it or after it, never in
// between: each action of the table runs once to learn its writes, then once more for every write N,
// with the store aborted right after write N (the write observer throws, as a kill would end the
// process there), and the store must then read exactly as before the action or as after i

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include <fmt/format.h>

#include "../ui/battleend/BattleEndFixture.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/prefs/Prefs.h"
#include "game/cards/CardsData.h"
#include "game/quests/AchievementsController.h"
#include "game/quests/DailyQuestsController.h"
#include "game/research/ResearchLabData.h"
#include "game/ui/battle/UpgradeItem.h"
#include "game/ui/cards/CardViewInfoPopUpController.h"
#include "game/ui/cards/CardsBuyChestPopUpController.h"
#include "game/ui/cards/CardsListPopUpController.h"
#include "game/ui/cards/CardsViewController.h"
#include "game/upgrades/factory/FactoryView.h"

namespace {

using engine::Prefs;
using Snapshot = std::map<std::string, std::string>;

// A type of its own, so the catch in RunAbortingAfter takes only the planned abort and any other
// exception still fails the test.
struct StoreAborted {};

// The type is part of each text, so a key that turns from int 1 into float 1 counts as changed.
Snapshot Take() {
  Snapshot s;
  for (const Prefs::Entry& e : Prefs::All()) {
    if (const int* i = std::get_if<int>(&e.value)) s[e.key] = fmt::format("int {}", *i);
    else if (const float* f = std::get_if<float>(&e.value)) s[e.key] = fmt::format("float {}", *f);
    else s[e.key] = "text " + std::get<std::string>(e.value);
  }
  return s;
}

// The keys whose values differ between two snapshots, for the failure message.
std::string Difference(const Snapshot& a, const Snapshot& b) {
  std::string out;
  // The merged map only supplies the keys of both sides. insert keeps a's value where a key is in
  // both, so each value is looked up again in its own snapshot.
  Snapshot all = a;
  all.insert(b.begin(), b.end());
  for (const auto& [key, value] : all) {
    auto x = a.find(key), y = b.find(key);
    const std::string left = x == a.end() ? "<missing>" : x->second, right = y == b.end() ? "<missing>" : y->second;
    if (left != right) out += fmt::format(" {}: {} -> {};", key, left, right);
  }
  return out;
}

class PlayerActionKillTest : public BattleEndFixture {
 protected:
  void TearDown() override {
    // RunAbortingAfter removes the observer itself, unless another exception leaves it early. It
    // has to be gone before the base class tears down, or a write made there could throw.
    Prefs::SetWriteObserver(nullptr);
    BattleEndFixture::TearDown();
  }

  // A returning player with plenty of every currency and the cards and research open.
  void StartRich() {
    // The scene, the queued work and the store of the previous run are all dropped, because the
    // runs are compared with each other and must start alike.
    scene.reset();
    engine::AdService::Reset();
    engine::MainThreadQueue::Clear();
    Prefs::DeleteAll();
    // A fixed instant, since stored times would otherwise differ from run to run.
    engine::Clock::SetUtc(At(2024, 5, 1, 12, 0, 0));
    Prefs::SetFloat("Gold", 1e6f);
    Prefs::SetInt("Crystals", 1000000);
    Prefs::SetInt("isCardsUnlocked", 1);
    Prefs::SetInt("isResearchUnlocked", 1);
    Start({{60, 60}, 31, 0, 1000000});
  }

  template <typename T>
  T* Component(engine::GameObject* o) const {
    return o ? o->GetComponent<T>() : nullptr;
  }
  UpgradeItem* Row(const std::string& path) const { return Component<UpgradeItem>(Find(path)); }
  ResearchLabData& Lab() const { return *ResearchLabData::instance; }
  ResearchLabItemModel& Research(const std::string& name) const { return *Lab().getResearchItemByName(name); }
  CardsData& Cards() const { return *CardsData::instance; }

  struct Action {
    const char* name;
    // May be null, when the state StartRich leaves is enough.
    std::function<void()> prepare;  // brings the game to just before the action
    std::function<void()> run;
  };

  // Prepares afresh and runs the action, aborting the store after its write abortAfter (0: never).
  // Returns the action's number of writes when it ran to its end.
  int64_t RunAbortingAfter(const Action& action, int64_t abortAfter, Snapshot& before) {
    StartRich();
    if (action.prepare) action.prepare();
    // Work put off to the next frame is done here, so its writes fall before the snapshot and are
    // not counted as the action's.
    Frames(1);
    before = Take();
    // The same seed in each run makes random results, such as the cards of a chest, repeat.
    // Without it an aborted run could not be compared with the end state of the complete one.
    engine::Random::InitState(7);
    // The write count is not set back between runs, so writes are counted from here. With first at
    // 40 and abortAfter at 3, the observer throws at write 43.
    const int64_t first = Prefs::WriteCount();
    if (abortAfter > 0)
      Prefs::SetWriteObserver([first, abortAfter](int64_t write) {
        if (write == first + abortAfter) throw StoreAborted{};
      });
    bool aborted = false;
    try {
      action.run();
    } catch (const StoreAborted&) {
      // The exception has unwound the action, so its remaining steps never ran. The caller reads
      // the store in just this state.
      aborted = true;
    }
    Prefs::SetWriteObserver(nullptr);
    // If the action ends although an abort was due, it made fewer writes than in its complete run,
    // so the runs are not alike and the comparison would prove nothing.
    EXPECT_EQ(aborted, abortAfter > 0) << action.name << ": write " << abortAfter;
    // Only a complete run gives a meaningful number here; the aborted runs' callers ignore it.
    return Prefs::WriteCount() - first;
  }
};

TEST_F(PlayerActionKillTest, AKillAfterAnyWriteOfAnActionLeavesTheStoreBeforeOrAfterIt) {
  // The lambdas look up their objects when they are called, never earlier: StartRich builds a new
  // scene for each run, and a pointer kept from the last one would be stale. An ASSERT inside a
  // lambda leaves only that lambda, not the test.
  const Action actions[] = {
      {"a Factory tier", nullptr, [this] { ui->factoryView->UnlockAtk(); }},
      {"a gold level", nullptr,
       [this] { Row("FactoryView/UpgradeItem:ATK")->UpgradeByGold(); }},
      {"a coin level in battle", [this] { StartBattle(); },
       [this] { Row("GameView/UpgradeItem:ATK")->UpgradeByCoin(); }},
      {"a research started", nullptr,
       [this] { ASSERT_TRUE(Lab().TryStartResearch(Research("ATK"))); }},
      {"a research finishing",
       [this] {
         ASSERT_TRUE(Lab().TryStartResearch(Research("ATK")));
         // Moves the clock just past the end of the research, so the action itself is only the
         // check that finds one finished.
         engine::Clock::Advance(Research("ATK").researchItemTime * 60.0 + 5);
       },
       [this] { ASSERT_EQ(Lab().CheckResearchTimers(), 1); }},
      {"a research's time cut by an advertisement",
       [this] { ASSERT_TRUE(Lab().TryStartResearch(Research("ATK"))); },
       [this] { ASSERT_TRUE(Lab().ReduceResearchTime("ATK")); }},
      {"a research slot", nullptr, [this] { ASSERT_TRUE(Lab().TryBuyResearchSlot()); }},
      {"a chest of five cards", nullptr,
       [this] {
         Component<CardsBuyChestPopUpController>(ui->cardsView->cardsChestPopUp)->open_5_Chest();
       }},
      {"a card level for gems",
       [this] {
         // The cards are added while preparing, so the action under test holds the writes of the
         // level alone.
         for (int i = 0; i < 12; ++i) Cards().GetCardItemData("ATK")->AddCard();
         ui->cardsView->cardInfoPopUpControllerInst->CreateMe("ATK");
       },
       [this] { ui->cardsView->cardInfoPopUpControllerInst->upgradeCardClicked(); }},
      {"a card slot", nullptr, [this] { ui->cardsView->BuyCardSlotWithDiamonds(); }},
      {"a card drop level", [this] {
         // The points are set both in memory and in the store, so the two agree when the action
         // starts.
         Cards().cardsToDropUnlockPoints = 100000;
         Prefs::SetInt(CardsData::dropPointsKey, 100000);
       },
       [this] { ui->cardsView->cardsListPopUpControllerInst->unlockCardsLevelClicked(); }},
      {"an achievement claim",
       [this] { AchievementsController::instance->UpdateAchievementProgress("KILL_MONSTERS", 100); },
       [this] {
         ASSERT_TRUE(AchievementsController::instance->CollectNormalReward("KILL_MONSTERS").has_value());
       }},
      {"a daily quest claim", nullptr,
       [this] { ASSERT_GT(DailyQuestsController::instance->ClaimDailyQuest("LOGIN"), 0); }},
      {"a daily chest", [this] { DailyQuestsController::instance->UpdateDailyQuestStars(1000); },
       [this] { ASSERT_TRUE(DailyQuestsController::instance->OpenChest(0)); }},
      {"a revive for gems",
       [this] {
         StartBattle();
         DieAndWaitForScreen();
       },
       [this] { ui->retriveView->RetriveByGems(); }},
      {"the boss's reward",
       [this] {
         StartBattle();
         gm->lastWave_Coins_Won = 4;
       },
       [this] { gm->MoreBossReward(); }},
      {"the result's claim",
       [this] {
         StartBattle();
         // With the revive marked as used, the death leads to the result that is claimed; the
         // revive entry above leaves the flag alone and gets the revive view instead.
         gm->alreadyRevived = true;
         DieAndWaitForScreen();
         // Set after the death, so that there is a known amount of gold and gems to claim.
         gm->goldInGame = 500;
         gm->gemsInGame = 3;
       },
       [this] { ui->resultView->Claim(); }},
  };

  for (const Action& action : actions) {
    Snapshot before;
    // The complete run gives the number of writes and both permitted states. An action of three
    // writes therefore runs four times: once whole, then stopped after write 1, 2 and 3.
    const int64_t writes = RunAbortingAfter(action, 0, before);
    const Snapshot after = Take();
    // If both states were equal, an action that does nothing would pass.
    ASSERT_NE(before, after) << action.name << " changed nothing";
    for (int64_t n = 1; n <= writes; ++n) {
      Snapshot again;
      RunAbortingAfter(action, n, again);
      // A different start would make the comparison below meaningless, so this ends the test,
      // whereas a half-done store is only recorded and the remaining writes are still tried.
      ASSERT_EQ(again, before) << action.name << ": the start differs:" << Difference(before, again);
      const Snapshot killed = Take();
      // Matching before means that the writes made so far were undone with the abort. A price paid
      // without the thing bought matches neither state.
      EXPECT_TRUE(killed == before || killed == after)
          << action.name << ", killed after write " << n << " of " << writes << ":" << Difference(before, killed)
          << "\n  while the whole action does:" << Difference(before, after);
    }
  }
}

}  // namespace
