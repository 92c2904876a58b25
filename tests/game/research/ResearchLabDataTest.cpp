/*
 * Drives a research lab through loading, starting, shortening and finishing timed research,
 * comparing what the lab holds in memory with what it leaves in the store. A start spends crystals
 * and records the item name with its start moment; a check that runs once a second compares that
 * moment with the UTC clock, raises the level, drops the timer and signals listeners. Restarts,
 * clock changes and reductions therefore all come down to that one stored moment. Launch has to
 * run before the lab or its items are used, and again after stored values or the resource file
 * change, since it builds a new lab that reads them. References to items taken before a relaunch
 * belong to the destroyed scene.
 */
#include "game/research/ResearchLabData.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ResearchLabFixture.h"
#include "engine/Localization.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AnalyticsService.h"
#include "game/core/DateTimeText.h"
#include "game/core/ResearchValues.h"
#include "game/core/StoredValues.h"
#include "game/services/FirebaseController.h"

namespace {

using engine::Prefs;

std::vector<std::string> Names(const std::vector<std::unique_ptr<ResearchLabItemModel>>& items) {
  std::vector<std::string> names;
  for (const auto& item : items) names.push_back(item->researchItemName);
  return names;
}

// Reads the timers back from the store and not from the lab's own list, so a test that compares
// them proves what a restart would find.
std::vector<std::string> StoredTimers() { return StoredValues::GetStringArray("researchTimersData"); }

class ResearchLabDataTest : public ResearchLabTest {};

// Lookup is case-sensitive, and an unknown name gives null or a time of 0 instead of failing. The
// crystal rate is written as a string in the fixture, so it is checked both as the raw text "0.25"
// and as the parsed number.
TEST_F(ResearchLabDataTest, LoadsColumnsInFileOrderAndFindsItemsByExactName) {
  Launch();
  ASSERT_EQ(ResearchLabData::instance, lab);
  EXPECT_EQ(Names(lab->GenerealResearchItems), (std::vector<std::string>{"GAME_SPEED", "COIN_BONUS"}));
  EXPECT_EQ(Names(lab->AttackResearchItems), (std::vector<std::string>{"ATK", "CRIT_PER"}));
  EXPECT_EQ(Names(lab->DefenseResearchItems), (std::vector<std::string>{"HP", "REGEN"}));
  EXPECT_EQ(Item("ATK").researchItemType, ResearchLabItemModel::TYPE::ATTACK);
  EXPECT_EQ(Item("REGEN").researchItemType, ResearchLabItemModel::TYPE::DEFENSE);
  EXPECT_EQ(lab->getResearchItemByName("atk"), nullptr);
  EXPECT_EQ(lab->getResearchItemByName("NOPE"), nullptr);
  EXPECT_EQ(lab->getTimeForResearch("NOPE"), 0);
  EXPECT_FLOAT_EQ(lab->getWaveCrystalDoubleRate(), 0.25f);
  EXPECT_EQ(lab->researchDataJSON["waveCrystalDoubleRate"], "0.25");
  EXPECT_EQ(lab->currentResearchSlots, 2) << "startUpgradeSlot on a first start";
  EXPECT_EQ(lab->maxResearchSlots, 4);
}

TEST_F(ResearchLabDataTest, TheCurrentLabAnswersResearchValuesAndAMissingOneGivesTheFallback) {
  Launch();
  // Written straight into the live item: the lookups below must read the lab's current value, not
  // a copy taken while loading.
  Item("CRIT_PER").currentValue = 0.1;
  EXPECT_EQ(ResearchValues::Find("CRIT_PER"), 0.1) << "as stored, in double precision";
  EXPECT_FLOAT_EQ(ResearchValues::Get("CRIT_PER", -1), 0.1f);
  EXPECT_EQ(ResearchValues::Find("crit_per"), std::nullopt);
  EXPECT_EQ(ResearchValues::Get("NOPE", 7), 7);
  ResearchLabData* current = ResearchLabData::instance;
  ResearchLabData::instance = nullptr;
  EXPECT_EQ(ResearchValues::Get("CRIT_PER", -1), -1) << "no lab: the fallback";
  // The lab has to be put back before the last lookup, which shows that the fallback came from the
  // missing lab and not from a lost value.
  ResearchLabData::instance = current;
  EXPECT_FLOAT_EQ(ResearchValues::Get("CRIT_PER", -1), 0.1f);
}

TEST_F(ResearchLabDataTest, ValueTexts) {
  struct Case {
    double value;
    const char* name;
    const char* text;
  };
  // The name picks the format and the value picks the decimals. ATK, HP and GOLD_DISCOUNT turn a
  // fraction into a percentage with its sign, COIN_BONUS scales by 100 but shows no sign (0.05
  // gives "5"), and the others print the value as it is. Whole results carry no decimals; the rest
  // get two, so 0.125 becomes "12.50%".
  for (Case c : {Case{0.1, "ATK", "10%"}, Case{0.15, "GOLD_DISCOUNT", "15%"}, Case{0.125, "HP", "12.50%"},
                 Case{0.05, "COIN_BONUS", "5"}, Case{1.5, "GAME_SPEED", "1.50"}, Case{2, "GAME_SPEED", "2"},
                 Case{0.3, "ATK_RANGE", "0.30"}, Case{25, "START_COIN", "25"}})
    EXPECT_EQ(ResearchLabData::getResearchValueAsText(c.value, c.name), c.text) << c.name << " " << c.value;
}

// One crystal short of the price. The refusal must come before anything is spent or written, so
// even the store key is still absent afterwards.
TEST_F(ResearchLabDataTest, StartWithTooFewCrystalsShowsNoticeAndChangesNothing) {
  Launch();
  game.currentCrystal = 99;  // ATK costs 100
  EXPECT_FALSE(lab->TryStartResearch(Item("ATK")));
  EXPECT_EQ(Toast::Last(), engine::Localization::Get("NOT_ENOUGH_CRYSTALS"));
  EXPECT_EQ(game.currentCrystal, 99);
  EXPECT_TRUE(lab->researchTimersData.empty());
  EXPECT_FALSE(Prefs::HasKey("researchTimersData"));
}

TEST_F(ResearchLabDataTest, StartTakesCrystalsAndStoresTheStartMoment) {
  // The extra 0.7 seconds matter: the stored text has whole seconds, so the start in memory must
  // be cut to 14:05:09 as well. If it kept the fraction, a restart would move the start by 0.7
  // seconds.
  engine::Clock::SetUtc(Plus(At("2024/03/02 14:05:09"), 0.7));
  Launch();
  game.currentCrystal = 150;
  ResearchLabItemModel& atk = Item("ATK");
  ASSERT_TRUE(lab->TryStartResearch(atk));
  EXPECT_EQ(game.currentCrystal, 50);
  EXPECT_EQ(StoredTimers(), std::vector<std::string>{"ATK#.#2024/03/02 14:05:09"});
  EXPECT_EQ(*lab->GetResearchStart("ATK"), At("2024/03/02 14:05:09"))
      << "the running start matches the stored one, so a restart changes nothing";
  EXPECT_EQ(atk.researchItemLevel, 0) << "the level rises only when the research finishes";
  EXPECT_FLOAT_EQ(atk.researchItemCrystalsCost, 100);
  EXPECT_FALSE(Prefs::HasKey("LAB_ATK"));

  // The same item cannot run twice, and a refused start costs nothing.
  EXPECT_FALSE(lab->TryStartResearch(atk));
  EXPECT_EQ(game.currentCrystal, 50);
  EXPECT_EQ(lab->GetRunningResearchCount(), 1);
}

TEST_F(ResearchLabDataTest, StartIsReportedToAnalytics) {
  engine::AnalyticsService::Reset();
  engine::MainThreadQueue::Clear();
  engine::AnalyticsService::SetDataFolder(root.string());
  Launch();
  // The controller joins a scene that has already begun, and its gate opens after some frames of
  // dependency checks. Until then the test could not tell a start that was not reported from a
  // gate that was still closed.
  scene->CreateObject("FirebaseController")->AddComponent<FirebaseController>();
  Frames(engine::AnalyticsService::kDependencyCheckFrames + 2);
  ASSERT_TRUE(FirebaseController::IsGateOpen());
  // Opens the file again on every call, so each call sees what has been written by then. A file
  // that does not exist yet reads as an empty string, which suits the check after the refused
  // start.
  auto analyticsText = [&] {
    std::ifstream file(root / engine::AnalyticsService::kFileName);
    return std::string(std::istreambuf_iterator<char>(file), {});
  };

  game.currentCrystal = 10;
  EXPECT_FALSE(lab->TryStartResearch(Item("HP")));
  EXPECT_EQ(analyticsText().find("RESEARCH_STARTED"), std::string::npos) << "a refused start is no start";
  game.currentCrystal = 100;
  EXPECT_TRUE(lab->TryStartResearch(Item("HP")));
  const std::string text = analyticsText();
  EXPECT_NE(text.find("\"event\":\"RESEARCH_STARTED\""), std::string::npos) << text;
  // The scene goes first, so the controller is gone before the analytics service and the queue are
  // reset for later tests.
  Close();
  engine::AnalyticsService::Reset();
  engine::MainThreadQueue::Clear();
}

TEST_F(ResearchLabDataTest, SlotsLimitRunningResearches) {
  Launch();  // two slots
  game.currentCrystal = 1000;
  EXPECT_TRUE(lab->TryStartResearch(Item("ATK")));
  EXPECT_TRUE(lab->TryStartResearch(Item("HP")));
  Toast::Reset();
  // 800 crystals are left after two starts at 100 each and GAME_SPEED costs 50, so the full slots
  // are the one reason for this refusal.
  EXPECT_FALSE(lab->TryStartResearch(Item("GAME_SPEED")));
  EXPECT_EQ(Toast::Last(), engine::Localization::Get("RESEARCH_SLOT_FULL"));
  EXPECT_EQ(game.currentCrystal, 800);
  EXPECT_EQ(StoredTimers(), (std::vector<std::string>{"ATK#.#2024/03/02 14:05:09", "HP#.#2024/03/02 14:05:09"}));

  // A complete item is never started, whatever the slots and crystals.
  Prefs::SetInt("LAB_REGEN", 1);
  // The stored level is read on loading, hence the relaunch. At level 1 REGEN stands at 0.25, and
  // the next step to 0.5 would pass its cap of 0.49, so it is complete. The two running researches
  // come back from the store, which is why the slots are raised to 4 before the attempt.
  Launch();
  ASSERT_TRUE(Item("REGEN").IsComplete());
  lab->SetResearchSlots(4);
  Toast::Reset();
  EXPECT_FALSE(lab->TryStartResearch(Item("REGEN")));
  EXPECT_EQ(Toast::Last(), "");
  EXPECT_EQ(game.currentCrystal, 800);
}

// The price is looked up by the number of slots owned: 2 owned costs entry 2, which is 30, and 3
// owned costs entry 3, which is 40. From 100 gems that leaves 70 and then 30.
TEST_F(ResearchLabDataTest, SlotPurchase) {
  Launch();
  EXPECT_EQ(lab->getSlotUnlockCost(), 30) << "index 2 of the price list with 2 slots owned";
  game.currentGem = 29;
  EXPECT_FALSE(lab->TryBuyResearchSlot());
  EXPECT_EQ(game.currentGem, 29);
  EXPECT_FALSE(Prefs::HasKey("researchSlotsUnlocked"));

  game.currentGem = 100;
  EXPECT_TRUE(lab->TryBuyResearchSlot());
  EXPECT_EQ(game.currentGem, 70);
  EXPECT_EQ(lab->currentResearchSlots, 3);
  EXPECT_EQ(Prefs::GetInt("researchSlotsUnlocked"), 3);
  EXPECT_TRUE(lab->TryBuyResearchSlot());  // 40 gems
  EXPECT_EQ(game.currentGem, 30);
  EXPECT_FALSE(lab->TryBuyResearchSlot()) << "at the maximum of 4";
  EXPECT_EQ(game.currentGem, 30);

  // A count above maxUpgradeSlot is cut to 4 before it is stored. The relaunch then shows that the
  // stored count wins over startUpgradeSlot, which is 2.
  lab->SetResearchSlots(9);
  EXPECT_EQ(lab->currentResearchSlots, 4);
  EXPECT_EQ(Prefs::GetInt("researchSlotsUnlocked"), 4);
  Launch();
  EXPECT_EQ(lab->GetResearchSlots(), 4);
  EXPECT_EQ(lab->currentResearchSlots, 4);
}

// A research of D minutes is done once more than D minutes have passed, at the next check.
TEST_F(ResearchLabDataTest, FinishesAtTheFirstCheckAfterItsTime) {
  Launch();
  game.currentCrystal = 100;
  int refreshes = 0;
  // Counts signals, not finished researches; the number passed along is ignored.
  engine::Connection finishedListener = lab->researchFinished.Connect([&](int) { ++refreshes; });
  ResearchLabItemModel& hp = Item("HP");  // 30 minutes
  const engine::UtcTime start = engine::Clock::UtcNow();
  ASSERT_TRUE(lab->TryStartResearch(hp));

  // The comparison is strict: at exactly 30 minutes nothing is left to wait for, yet the research
  // still runs. CheckResearchTimers returns how many researches it finished, here none.
  engine::Clock::SetUtc(Plus(start, 30 * 60));
  EXPECT_EQ(lab->CheckResearchTimers(), 0) << "not at exactly its time";
  EXPECT_EQ(hp.researchItemLevel, 0);
  EXPECT_FLOAT_EQ(lab->GetRemainingResearchMinutes("HP"), 0);

  Frames(60);  // the next check, one second later
  EXPECT_EQ(hp.researchItemLevel, 1);
  EXPECT_EQ(Prefs::GetInt("LAB_HP"), 1);
  EXPECT_EQ(Toast::Last(), engine::Localization::Get("RESEARCH_FINISHED"));
  EXPECT_FALSE(lab->IsResearching("HP"));
  EXPECT_TRUE(StoredTimers().empty());
  EXPECT_EQ(refreshes, 1);
  // Level 1 values from the fixture: 10 + 2 for the value, 100 + 20 for the price, and the second
  // entry of upgradeTime for the duration.
  EXPECT_DOUBLE_EQ(hp.currentValue, 12);
  EXPECT_FLOAT_EQ(hp.researchItemCrystalsCost, 120);
  EXPECT_FLOAT_EQ(hp.researchItemTime, 60);

  Frames(120);
  EXPECT_EQ(hp.researchItemLevel, 1) << "finishes once";
  EXPECT_EQ(refreshes, 1);
}

// A start a year after now (the clock was set back) once held its slot for that year: it runs from
// now, as a research started now, and is stored so.
TEST_F(ResearchLabDataTest, AStartInTheFutureRunsFromNow) {
  const engine::UtcTime now = std::chrono::floor<std::chrono::seconds>(engine::Clock::UtcNow());
  StoredValues::SetStringArray("researchTimersData", {"HP#.#" + DateTimeText::Format(Plus(now, 365 * 86400.0))});
  Launch();
  ASSERT_TRUE(lab->IsResearching("HP"));
  // Sixty frames make one second, so this covers the first check. Frames steps the scene before it
  // moves the clock, so at the sixtieth step the clock is 59 frames on, still inside the same
  // whole second, and a start cut to seconds equals now.
  Frames(61);
  EXPECT_EQ(lab->GetResearchStart("HP"), now);
  EXPECT_EQ(StoredTimers(), (std::vector<std::string>{"HP#.#" + DateTimeText::Format(now)}));
  engine::Clock::SetUtc(Plus(now, 30 * 60 + 1));  // HP takes 30 minutes
  EXPECT_EQ(lab->CheckResearchTimers(), 1);
  EXPECT_EQ(Item("HP").researchItemLevel, 1);
}

TEST_F(ResearchLabDataTest, ResearchesEndingTogetherFinishInOnePassWithOneRefresh) {
  Launch();
  game.currentCrystal = 1000;
  int refreshes = 0;
  engine::Connection finishedListener = lab->researchFinished.Connect([&](int) { ++refreshes; });
  ASSERT_TRUE(lab->TryStartResearch(Item("HP")));          // 30 minutes
  ASSERT_TRUE(lab->TryStartResearch(Item("COIN_BONUS")));  // 15 minutes
  // 31 minutes is past both durations, 30 for HP and 30 * 0.5 = 15 for COIN_BONUS. One pass has to
  // remove two timers from the list and still signal once.
  ClockForward(31 * 60);
  Frames(60);
  EXPECT_EQ(Item("HP").researchItemLevel, 1);
  EXPECT_EQ(Item("COIN_BONUS").researchItemLevel, 1);
  EXPECT_EQ(refreshes, 1);
  EXPECT_TRUE(lab->researchTimersData.empty());
  EXPECT_TRUE(StoredTimers().empty());
}

// The research runs on while the game is closed, and a restart neither loses nor hurries it; the
// level it finishes is announced and counted once.
TEST_F(ResearchLabDataTest, ResearchRunsAcrossRestarts) {
  Launch(true);
  game.currentCrystal = 100;
  const engine::UtcTime start = engine::Clock::UtcNow();
  ASSERT_TRUE(lab->TryStartResearch(Item("HP")));  // 30 minutes
  Close();

  ClockForward(29 * 60);
  Launch(true);
  ASSERT_TRUE(lab->IsResearching("HP"));
  // The start fell on a whole second, so its trip through the stored text loses nothing and the
  // two moments can be compared exactly.
  EXPECT_EQ(*lab->GetResearchStart("HP"), start);
  EXPECT_NEAR(lab->GetRemainingResearchMinutes("HP"), 1, 1e-4);
  EXPECT_EQ(lab->GetRunningResearchCount(), 1);
  Frames(59 * 60);  // 59 s: one second short
  EXPECT_EQ(Item("HP").researchItemLevel, 0);
  Close();

  // Closed for an hour: the first check, one second after the start, finishes it once.
  ClockForward(3600);
  // The wait for the first check begins anew with each scene, however long the research has been
  // overdue.
  Launch(true);
  Frames(59);
  EXPECT_EQ(Item("HP").researchItemLevel, 0) << "the first check waits one second";
  EXPECT_EQ(AchievementProgress(), 0);
  Frames(1);
  EXPECT_EQ(Item("HP").researchItemLevel, 1);
  EXPECT_EQ(Prefs::GetInt("LAB_HP"), 1);
  EXPECT_EQ(Toast::Last(), engine::Localization::Get("RESEARCH_FINISHED"));
  EXPECT_TRUE(StoredTimers().empty());
  EXPECT_EQ(AchievementProgress(), 1);
  EXPECT_EQ(DailyQuestProgress(), 1);
  Close();

  // A third start proves that the finished timer left the store; if it had stayed, the level and
  // both progress counts would rise again.
  Launch(true);
  Frames(120);
  EXPECT_EQ(Item("HP").researchItemLevel, 1);
  EXPECT_EQ(AchievementProgress(), 1);
  EXPECT_EQ(DailyQuestProgress(), 1);
}

TEST_F(ResearchLabDataTest, ReductionTakesOffWhatItPromises) {
  struct Case {
    float minutesLeft;
    float minutesTakenOff;
    bool finishesAtNextCheck;
  };
  // 25 minutes left loses half; 15 loses 10, more than its half of 7.5; 8 loses 9, one more than
  // is left. With 10 left, taking off 10 brings the elapsed time to exactly 30, which is not yet
  // past the limit, but the clock moves on during the frames before the check.
  for (Case c : {Case{25, 12.5f, false}, Case{15, 10, false}, Case{8, 9, true}, Case{10, 10, true}}) {
    SCOPED_TRACE(c.minutesLeft);
    // Without an empty store, the next case would inherit the running timer or the raised level of
    // the last one, and HP would be refused or take longer than 30 minutes. The clock is not
    // reset, so each case reads its own start.
    Prefs::DeleteAll();
    Launch();
    game.currentCrystal = 100;
    const engine::UtcTime start = engine::Clock::UtcNow();
    ASSERT_TRUE(lab->TryStartResearch(Item("HP")));  // 30 minutes
    ClockForward((30 - c.minutesLeft) * 60);
    EXPECT_FLOAT_EQ(ResearchLabData::CalReductionMinutes(c.minutesLeft), c.minutesTakenOff);
    ASSERT_TRUE(lab->ReduceResearchTime("HP"));
    // A reduction moves the start back and leaves the duration alone. For 25 minutes left, the
    // start goes back 750 seconds, so 5 minutes elapsed become 17.5.
    const engine::UtcTime moved = Plus(start, -c.minutesTakenOff * 60);
    EXPECT_EQ(*lab->GetResearchStart("HP"), moved);
    EXPECT_EQ(StoredTimers(), std::vector<std::string>{"HP#.#" + DateTimeText::Format(moved)});
    Frames(60);
    EXPECT_EQ(Item("HP").researchItemLevel, c.finishesAtNextCheck ? 1 : 0);
  }
}

TEST_F(ResearchLabDataTest, ReductionOfAnIdleOrRunOutResearchChangesNothing) {
  Launch();
  game.currentCrystal = 100;
  EXPECT_FALSE(lab->ReduceResearchTime("HP"));
  EXPECT_FALSE(lab->ReduceResearchTime("NOPE"));
  const engine::UtcTime start = engine::Clock::UtcNow();
  ASSERT_TRUE(lab->TryStartResearch(Item("HP")));
  ClockForward(30 * 60);
  EXPECT_FALSE(lab->ReduceResearchTime("HP")) << "its time is up: the check finishes it";
  EXPECT_EQ(*lab->GetResearchStart("HP"), start);
}

// Setting the device clock back must neither finish a research early nor show more than its
// duration left.
TEST_F(ResearchLabDataTest, ClockSetBackNeverHurriesOrOverstatesAResearch) {
  Launch();
  game.currentCrystal = 100;
  const engine::UtcTime start = engine::Clock::UtcNow();
  ASSERT_TRUE(lab->TryStartResearch(Item("HP")));  // 30 minutes
  engine::Clock::SetUtc(Plus(start, -3600));
  // The start now lies an hour ahead. Plain subtraction would show 90 minutes left, so the result
  // is limited to the full duration.
  EXPECT_FLOAT_EQ(lab->GetRemainingResearchMinutes("HP"), 30);
  Frames(120);
  EXPECT_EQ(Item("HP").researchItemLevel, 0);

  // A reduction counts from now: half of the 30 minutes left is taken off.
  const engine::UtcTime now = engine::Clock::UtcNow();
  ASSERT_TRUE(lab->ReduceResearchTime("HP"));
  // The tolerance is one second, as starts are kept in whole seconds and the clock ran on during
  // the frames. The next line allows an error in one direction: the start may land earlier than
  // promised, not later.
  EXPECT_NEAR(lab->GetRemainingResearchMinutes("HP"), 15, 1.0 / 60);
  EXPECT_LE(*lab->GetResearchStart("HP"), Plus(now, -15 * 60));

  engine::Clock::SetUtc(Plus(start, 3 * 3600));
  EXPECT_FLOAT_EQ(lab->GetRemainingResearchMinutes("HP"), 0);
  Frames(60);
  EXPECT_EQ(Item("HP").researchItemLevel, 1);
}

TEST_F(ResearchLabDataTest, DamagedStoredTimersAreSkipped) {
  // In order: no separator, an unreadable date, an empty name, month 13, a good entry, a second
  // ATK, and an item the file does not define. The first good entry for a name wins, so the
  // earlier start of 13:00 is dropped although it would finish sooner.
  StoredValues::SetStringArray("researchTimersData", {"garbage", "HP#.#not a date", "#.#2024/03/02 14:05:09",
                                                      "GAME_SPEED#.#2024/13/02 10:00:00", "ATK#.#2024/03/02 14:00:00",
                                                      "ATK#.#2024/03/02 13:00:00", "GONE#.#2024/03/02 14:00:00"});
  Launch();
  ASSERT_EQ(lab->researchTimersData.size(), 1u);
  EXPECT_EQ(lab->researchTimersData[0].first, "ATK");
  EXPECT_EQ(lab->researchTimersData[0].second, At("2024/03/02 14:00:00"));
  const std::string& log = engine::Log::Recent();
  for (const char* element : {"\"garbage\"", "HP#.#not a date", "GAME_SPEED#.#2024/13/02", "ATK#.#2024/03/02 13:00:00",
                              "\"GONE\""})
    EXPECT_NE(log.find(element), std::string::npos) << element;
  EXPECT_EQ(StoredTimers(), std::vector<std::string>{"ATK#.#2024/03/02 14:00:00"})
      << "a research of an item the file no longer has would hold its slot for good";

  // A stored value of the wrong shape counts as no timers, and the lab still starts.
  Prefs::SetString("researchTimersData", "not an array");
  Launch();
  EXPECT_TRUE(lab->researchTimersData.empty());
}

TEST_F(ResearchLabDataTest, MissingOrBrokenResourceFileLeavesAnEmptyLab) {
  // The counterpart of dropping timers for unknown items: when the file yields no items at all,
  // every name is unknown, and cleaning up then would wipe running research. This one entry must
  // outlive all four launches below.
  StoredValues::SetStringArray("researchTimersData", {"ATK#.#2024/03/02 14:00:00"});
  struct Case {
    const char* text;  // null: no file
    const char* logged;
  };
  for (Case c : {Case{nullptr, "missing"}, Case{"{\"labUpgradesList\": {", "not valid JSON"},
                 Case{"[1, 2]", "not a JSON object"}, Case{"{\"labUpgradesList\": 5}", "labUpgradesList"}}) {
    SCOPED_TRACE(c.logged);
    // Cleared for each case, so a message from the case before cannot satisfy the searches below.
    engine::Log::ClearRecent();
    if (c.text)
      WriteResource(c.text);
    else
      std::filesystem::remove(root / "JSON" / "researchLabData.json");
    Launch();
    const std::string& log = engine::Log::Recent();
    EXPECT_NE(log.find("JSON/researchLabData"), std::string::npos);
    EXPECT_NE(log.find(c.logged), std::string::npos);
    EXPECT_TRUE(lab->GenerealResearchItems.empty() && lab->AttackResearchItems.empty() &&
                lab->DefenseResearchItems.empty());
    EXPECT_EQ(lab->getResearchItemByName("ATK"), nullptr);
    EXPECT_EQ(lab->getTimeForResearch("ATK"), 0);
    EXPECT_FALSE(lab->ReduceResearchTime("ATK"));
    Frames(120);  // the check runs on an empty lab
    EXPECT_EQ(StoredTimers(), std::vector<std::string>{"ATK#.#2024/03/02 14:00:00"})
        << "a broken install loses no running research";
  }
}

// Damaged members read as their defaults; the item stays usable.
TEST_F(ResearchLabDataTest, DamagedItemRecordReadsAsDefaults) {
  // Text that is no number reads as 0, for the start value, the price and the slot price alike.
  // The bad slot price keeps its place in the list as 0, because prices are found by index and
  // dropping it would shift those after it.
  WriteResource(R"({"startUpgradeSlot": 1, "maxUpgradeSlot": 2, "unlockSlotGemPrice": [5, "x"],
    "upgradeTime": [10],
    "labUpgradesList": {"GENERAL": {"START_COIN": {"startValue": "lots", "levelUpBase": 2,
       "lvlupStartCrystal": "nine", "lvlupBaseCrystalPrice": 3.7}}, "ATTACK": {}, "DEFENSE": {}}})");
  Launch();
  const ResearchLabItemModel& item = Item("START_COIN");
  EXPECT_DOUBLE_EQ(item.currentValue, 0);
  EXPECT_DOUBLE_EQ(item.nextValue, 2) << "no cap given: never complete";
  EXPECT_FLOAT_EQ(item.researchItemCrystalsCost, 0);
  EXPECT_FLOAT_EQ(item.researchItemTime, 10);
  EXPECT_EQ(lab->unlockSlotGemPrice, (std::vector<int>{5, 0}));
  EXPECT_NE(engine::Log::Recent().find("labUpgradesList/GENERAL/START_COIN"), std::string::npos);
}

TEST_F(ResearchLabDataTest, OnlyTheFirstLabIsKept) {
  Launch();
  engine::GameObject* second = scene->CreateObject("SecondLab");
  // The id is taken while the object is alive. The extra lab's whole object is gone after one
  // frame, so the pointer must not be used again and the search goes by id.
  const uint64_t secondId = second->id();
  second->AddComponent<ResearchLabData>();
  Frames(1);
  EXPECT_EQ(ResearchLabData::instance, lab);
  EXPECT_EQ(scene->FindById(secondId), nullptr);
  Close();
  EXPECT_EQ(ResearchLabData::instance, nullptr);
}

TEST_F(ResearchLabDataTest, CheckResumesWhenTheLabIsActiveAgain) {
  Launch();
  game.currentCrystal = 100;
  ASSERT_TRUE(lab->TryStartResearch(Item("HP")));
  // Being inactive stops the checks, not the research: progress is measured on the UTC clock, so
  // the 31 minutes count in full and the first check after reactivation finishes it.
  lab->gameObject()->SetActive(false);
  ClockForward(31 * 60);
  Frames(120);
  EXPECT_EQ(Item("HP").researchItemLevel, 0) << "no check while inactive";
  lab->gameObject()->SetActive(true);
  Frames(60);
  EXPECT_EQ(Item("HP").researchItemLevel, 1);
}

}  // namespace
