// The career bot: a player's whole career, from an empty store through the six worlds, headless,
// through the game's own screens and purchases, by a stated policy of a sensible player. It prints a
// table per seed and, on request, a JSON summary that tools/balance.py reads.
//
// The policy (the knobs are in the JSON's "policy"):
// - Start: the tutorial is taken as done (stored as finished, with the cards and research tabs it
//   opens; its gifts are not given); a new player goes to battle at once.
// - Battle: always the highest world that is open, at the highest speed research allows. Every few
//   frames the coins go to the board's row with the best value per coin: a row's value is the part
//   of its next value that is new, |next - now| / max(|now|, |next|), times its weight (attack,
//   attack speed and health 1; regeneration and the other attack and defence lines 0.5; allies 0.5;
//   income lines 0.5, but only while the battle is young enough to pay them back, below
//   incomeWaveShare of the world's best wave). The defence lines' weights grow as the turret's
//   health falls, by defenceUrgency times the share lost. A line that only strengthens another one
//   waits until that one is above zero. A revive is taken whenever the game offers one: by an
//   advertisement when the player watches one, otherwise for gems when the battle is at or past the
//   world's best wave. The in-battle offers (the coin advertisement, the boss reward) are left alone.
// - Result screen: the multiplier wheel (an advertisement) when the player watches one, else the
//   plain claim.
// - Home, after every battle: the wave prizes of every world, the daily quests and their chests, the
//   achievements (doubled by an advertisement when watched), the store's free gems when due and a
//   new extra-gold period when the last one is over (both advertisements); crystals on research (the
//   battle speed first while it can rise, then the cheapest level on offer (researchOrder
//   gainPerCrystal: the best gain per crystal instead), while slots and crystals last; and a slot's
//   time-cut advertisement for each running research with 10 minutes or more left, when watched);
//   gems first on level-ups of owned cards, then, of the gems that came in, chestShare on card
//   chests (five for the five-chest price, else one) and the rest on the cheapest of the next
//   research slot, card slot (when an owned card waits for one) and card drop level once covered;
//   the best set (owned cards by level, then rarity); gold in the Factory (tiers as soon as
//   affordable, then the cheapest useful level).
// - Sessions: sessionsPerDay sessions a day, evenly spaced from the first one; a session ends after
//   the battle that fills its sessionMinutes of wall time. At a session's start the idle reward is
//   claimed (doubled by an advertisement when watched). Between sessions the clock jumps to the next
//   session's start, so research, the idle bar, the free gems and the daily quests run on
//   wall-clock time.
// - Advertisements: each offer is watched with probability adProbability (a random stream of its
//   own). A watched ad plays the game's own ad screen to its end (5 s of wall time).
//
// Times: battle hours are the battle's game time at speed 1 (what the turret lives through); wall
// seconds are the player's time at the speed used (battles, ads and screens at home); real days are
// the calendar days from the first session to the last.
//
// A career stops when world 6 is cleared, when the cap of battle hours is reached, or at a wall: no
// new best wave in any world for wallHours of battle time or wallBattles battles, which it reports
// with the world, the wave and the reason. The exit status is 1 only when the game got stuck (a
// battle or a screen that never ended).
//
// It runs as a single-iteration benchmark, so it builds with the other programs in bench/:
//   CareerBot                                       seeds 1..3, 150 battle hours at most, no ads
//   RINGWARDEN_CAREER_SEEDS=5 (or 1,4,9 or 7,)      how many seeds, or which (a comma makes a list)
//   RINGWARDEN_CAREER_SEED=7                        seed 7 alone
//   RINGWARDEN_CAREER_HOURS=20                      the cap of battle hours
//   RINGWARDEN_CAREER_ADS=0|1|0.3                   the chance of watching an offered ad
//   RINGWARDEN_CAREER_SESSIONS=4                    sessions a day
//   RINGWARDEN_CAREER_SESSION_MINUTES=60            wall minutes of a session
//   RINGWARDEN_CAREER_WALL_HOURS=10                 battle hours without a new best that make a wall
//   RINGWARDEN_CAREER_SPEED_FIRST=0                 research the battle speed like any other line
//   RINGWARDEN_CAREER_RESEARCH=gain|cheapest        after the speed, research the best gain per crystal
//   RINGWARDEN_CAREER_LOG=1                         one line per battle as well
//   RINGWARDEN_CAREER_LOG_LEVELS=1                  (with LOG) every line's levels at each battle's end, and what
//                                                   changed at home since the last one: research finished and
//                                                   started, cards drawn or levelled
//   RINGWARDEN_ASSETS=/path/to/assets               a copy of the data to play instead of the tree's
//   RINGWARDEN_CAREER_OUT=career.json               the JSON summary as well
//   RINGWARDEN_CAREER_REVIVE_MARGIN=3               revive for gems from 3 waves short of the best
//   RINGWARDEN_CAREER_BUY_EVERY=1                   spend the battle's coins every frame (6: ten times a second)
//   RINGWARDEN_CAREER_URGENCY=2                     how much a falling health bar raises the defence lines
//   RINGWARDEN_CAREER_PROBE_HOURS=40                at 40 battle hours, replay that battle's store many times
//   RINGWARDEN_CAREER_PROBE_BATTLES=30              (with PROBE_HOURS) battles per policy variant

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <exception>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "BattleBot.h"
#include "HeadlessBattle.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "engine/Time.h"
#include "engine/scene/GameObject.h"
#include "engine/services/AdService.h"
#include "game/battle/EnemyGenerator.h"
#include "game/battle/TurretController.h"
#include "game/cards/CardItemModel.h"
#include "game/cards/CardsData.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVars.h"
#include "game/core/ResearchValues.h"
#include "game/quests/AchievementsController.h"
#include "game/quests/DailyQuestsController.h"
#include "game/research/ResearchLabData.h"
#include "game/research/ResearchLabItemModel.h"
#include "game/services/AdsControl.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/battle/MainBoard.h"
#include "game/ui/battle/UpgradeItem.h"
#include "game/ui/battleend/ResultView.h"
#include "game/ui/battleend/RetriveView.h"
#include "game/ui/cards/CardViewInfoPopUpController.h"
#include "game/ui/cards/CardsBuyChestPopUpController.h"
#include "game/ui/cards/CardsListPopUpController.h"
#include "game/ui/cards/CardsOpenChestPopUpController.h"
#include "game/ui/cards/CardsViewController.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/home/BottomHomeTab.h"
#include "game/ui/home/HomeView.h"
#include "game/ui/home/ScrollRectSnapper.h"
#include "game/ui/quests/AchievementsMultiplierPopUpController.h"
#include "game/ui/quests/AchievementsPopUpController.h"
#include "game/ui/research/ResearchViewController.h"
#include "game/ui/rewards/BattleBonusGoldPopUpController.h"
#include "game/ui/rewards/ExtraGoldPeriod.h"
#include "game/ui/rewards/IdleReward.h"
#include "game/ui/rewards/IdleRewardBar.h"
#include "game/ui/rewards/TimeRewardHomeMenuPopUpController.h"
#include "game/ui/rewards/WavePrizes.h"
#include "game/ui/rewards/WavesRewardsPopUpController.h"
#include "game/ui/store/FreeGemsTimer.h"
#include "game/ui/store/StoreView.h"
#include "game/upgrades/DataManager.h"
#include "game/upgrades/FactoryTiers.h"
#include "game/upgrades/UpgradeItemModel.h"
#include "game/upgrades/factory/FactoryView.h"

namespace {

using TYPE = UpgradeItemModel::TYPE;
using Tab = UpgradeTabs::Tab;

constexpr long kScreenFrameLimit = 60L * 60;            // a minute of frames for a screen to come up
constexpr double kBattleGameSecondsLimit = 6.0 * 3600;  // a battle longer than this is a broken one

// Lines whose effect scales another line's: a level of them does nothing while that line is 0.
constexpr std::pair<const char*, const char*> kNeeds[] = {
    {"CRIT_PER", "CRIT_CHANCE"},
    {"SLOW_PER", "SLOW_CHANCE"},
    {"MULTI_SHOT_COUNT", "MULTI_SHOT_CHANCE"},
    {"DOUBLE_SHOT_PER", "DOUBLE_SHOT_CHANCE"},
    {"BOUNCE_PER", "BOUNCE_CHANCE"},
    {"BOUNCE_COUNT", "BOUNCE_CHANCE"},
    {"STUN_DURATION", "STUN_CHANCE"},
    {"DEAD_EXPLODE_DAMAGE", "DEAD_EXPLODE_CHANCE"},
    {"SHIELD_CD", "SHIELD"},
    {"DAMAGE_RETURN_PER", "DAMAGE_RETURN_CHANCE"},
    {"FIREBALL_DAMAGE", "FIREBALL_COUNT"},
    {"SAT_STUN_DURATION", "FIREBALL_COUNT"},
    {"BOMB_DAMAGE", "BOMB_COUNT"},
    {"BOOM_RANGE", "BOMB_COUNT"},
    {"MISSILE_DAMAGE", "MISSILE_COUNT"},
    {"MISSILE_CD", "MISSILE_COUNT"},
};

bool NeedMet(DataManager& data, const std::string& name) {
  for (const auto& [line, needed] : kNeeds) {
    if (name != line) continue;
    const UpgradeItemModel* base = data.FindItem(needed);
    return base && base->currentValue > 0;
  }
  return true;
}

double EnvDouble(const char* name, double fallback) {
  const char* text = std::getenv(name);
  if (!text || !*text) return fallback;
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || !std::isfinite(value)) {
    std::fprintf(stderr, "%s: '%s' is not a number; using %g\n", name, text, fallback);
    return fallback;
  }
  return value;
}

struct Policy {
  double adProbability = 0;
  int sessionsPerDay = 4;
  double sessionMinutes = 60;
  double wallHours = 10;       // battle hours without a new best wave that make a wall
  int wallBattles = 300;       // battles without a new best wave that make a wall
  double capHours = 150;       // battle hours at most
  double weightCore = 1;       // ATK, ATK_SPEED, HP
  double weightSupport = 0.5;  // REGEN and the other attack and defence lines
  double weightAllies = 0.5;
  double weightIncome = 0.5;
  double incomeWaveShare = 0.6;    // income lines only below this share of the world's best wave
  double defenceUrgency = 2;       // defence weights grow by this times the share of health lost
  double chestShare = 0.5;         // share of the gems coming in set aside for card chests
  int reviveMargin = 0;            // revive for gems from this many waves short of the world's best
  int buyEveryFrames = 6;          // the player taps the board ten times a second
  bool speedResearchFirst = true;  // research the battle speed before anything else
  bool researchByGain = false;     // after the speed: the best gain per crystal, not the cheapest level
  double probeHours = 0;           // > 0: play the scatter probe once this many battle hours are played
  int probeBattles = 30;           // battles of each variant in the probe

  nlohmann::json Json() const {
    return {{"battle", "highest open world, highest speed; coins to the best weighted new-value share per coin"},
            {"weights",
             {{"core", weightCore}, {"support", weightSupport}, {"allies", weightAllies}, {"income", weightIncome}}},
            {"incomeWaveShare", incomeWaveShare},
            {"defenceUrgency", defenceUrgency},
            {"revive",
             "always: by ad when watched, else for gems from reviveMargin waves short of the world's best wave"},
            {"reviveMargin", reviveMargin},
            {"buyEveryFrames", buyEveryFrames},
            {"result", "multiplier wheel when an ad is watched, else the plain claim"},
            {"gold", "Factory: tiers when affordable, then the cheapest useful level"},
            {"crystals",
             "research: the battle speed first (speedResearchFirst), then by researchOrder, "
             "while slots and crystals last; the time-cut ad for each running research of 10+ min"},
            {"speedResearchFirst", speedResearchFirst},
            {"researchOrder",
             researchByGain ? "gainPerCrystal: the level whose gain per crystal is highest (a multiplier's gain "
                              "(1 + next) / (1 + now) - 1, a discount's on the price it leaves, any other line's "
                              "new-value share times 0.5)"
                            : "cheapest"},
            {"gems",
             "owned card level-ups first; of the gems coming in, chestShare to card chests (5 for the "
             "five-chest price, else 1), the rest to the cheapest of research slot / card slot (when a "
             "card waits for one) / drop level once covered; everything to chests when no goal is left"},
            {"chestShare", chestShare},
            {"cards", "best set: owned cards by level, then rarity"},
            {"claims",
             "wave prizes, daily quests and chests, achievements, the store's free gems (when due) and "
             "the extra-gold period (when over) after every battle; the idle reward at every session start"},
            {"tutorial", "skipped: stored as finished, with the cards and research tabs it opens"},
            {"sessionMinutes", sessionMinutes},
            {"wallHours", wallHours},
            {"wallBattles", wallBattles},
            {"capHours", capHours}};
  }
};

struct Sample {
  double hours = 0;
  int world = 0;  // 1-based
  int bestWave = 0;
  double gold = 0;
  int gems = 0;
  int crystals = 0;
  int battles = 0;
  double wallHours = 0;
  double realDays = 0;
  std::vector<int> bestWaves;  // every world's best wave
};

struct Wall {
  int world = 0;  // 1-based
  int wave = 0;
  std::string reason;
};

struct Career {
  uint64_t seed = 0;
  int firstBattleWave = 0;
  std::vector<std::optional<double>> worldOpenHours;  // worlds 2..6
  std::optional<double> clearedHours;
  double longestStallHours = 0;
  double battleHours = 0;
  double wallSeconds = 0;
  double realDays = 0;
  double runSeconds = 0;
  int battles = 0;
  int ads = 0;
  int revives = 0;
  std::optional<Wall> wall;
  std::string stop;    // why the career ended
  bool broken = true;  // the game got stuck (a battle or a screen never ended); cleared by a clean stop
  std::vector<Sample> samples;
  std::vector<int> bestWaves;
  nlohmann::json spent;  // currencies earned and spent by use
  nlohmann::json final;  // levels, research, cards at the end
};

// One career in one scene, as the game would live it on one phone.
class CareerPlayer {
 public:
  CareerPlayer(uint64_t seed, const Policy& policy, bool log)
      : seed(seed),
        policy(policy),
        log(log),
        adRoll(seed * 7919 + 17),
        game(seed, {{"tutorialStepReached", 31}, {"isCardsUnlocked", 1}, {"isResearchUnlocked", 1}}),
        gm(game.gm()) {}

  Career Play() {
    career.seed = seed;
    career.worldOpenHours.assign(5, std::nullopt);
    ui = gm.uiManager;
    if (!ui || !ui->homeView || !ui->homeTab || !ui->factoryView || !ui->retriveView || !ui->resultView ||
        !ui->gameView || !ui->gameView->mainBoard) {
      career.stop = "the scene lacks a screen the bot needs";
      return career;
    }
    // The first session starts when the game is first opened; a new player goes to battle at once.
    careerStart = engine::Clock::UtcNow();
    sessionIndex = 0;
    sessionStartWall = wallSeconds;

    lastBestSum = BestSum();
    while (true) {
      if (battleSeconds >= policy.capHours * 3600) {
        career.stop = fmt::format("cap of {:g} battle hours reached", policy.capHours);
        career.broken = false;
        break;
      }
      if (policy.probeHours > 0 && battleSeconds >= policy.probeHours * 3600) {
        Probe();
        career.stop = fmt::format("scatter probe at {:.1f} battle hours", battleSeconds / 3600);
        career.broken = false;
        break;
      }
      if (!PlayBattle()) break;
      if (career.clearedHours) {
        career.stop = "world 6 cleared";
        career.broken = false;
        break;
      }
      if (CheckWall()) break;
      Home();
      if (wallSeconds - sessionStartWall >= policy.sessionMinutes * 60) NextSession();
    }
    career.battleHours = battleSeconds / 3600;
    career.wallSeconds = wallSeconds;
    career.realDays = std::chrono::duration<double>(engine::Clock::UtcNow() - careerStart).count() / 86400.0;
    career.battles = battles;
    career.bestWaves = gm.bestWaveList;
    career.longestStallHours = std::max(career.longestStallHours, (battleSeconds - lastBestAt) / 3600);
    // What the accounts leave unexplained (0 when every source and use was counted).
    const auto total = [&](const char* side, const char* currency) {
      double sum = 0;
      if (spent.contains(side) && spent[side].contains(currency))
        for (const auto& [use, amount] : spent[side][currency].items()) sum += amount.get<double>();
      return sum;
    };
    const Purse held = Held();
    spent["unaccounted"] = {{"gold", held.gold - total("earned", "gold") + total("spent", "gold")},
                            {"gems", held.gems - total("earned", "gems") + total("spent", "gems")},
                            {"crystals", held.crystals - total("earned", "crystals") + total("spent", "crystals")}};
    career.spent = spent;
    career.final = FinalState();
    return career;
  }

 private:
  // Where the career ended up: permanent levels and tiers, research levels, cards and the set.
  nlohmann::json FinalState() const {
    nlohmann::json out;
    for (TYPE list : {TYPE::ATK, TYPE::HP, TYPE::COIN, TYPE::SATELLITE}) {
      for (const UpgradeItemModel& line : gm.dataManager->GetList(list))
        if (line.baseLevel > 0) out["lines"][line.nameID] = line.baseLevel;
      out["tiers"][UpgradeItemModel::TypeName(list)] = FactoryTiers::UnlockedTier(list);
    }
    if (const ResearchLabData* lab = ResearchLabData::instance) {
      for (const auto* column : {&lab->GenerealResearchItems, &lab->AttackResearchItems, &lab->DefenseResearchItems})
        for (const auto& item : *column) out["research"][item->researchItemName] = item->researchItemLevel;
      out["researchSlots"] = lab->currentResearchSlots;
    }
    if (const CardsData* cards = CardsData::instance) {
      for (const CardItemModel& card : cards->cardItemsList)
        if (card.IsOwned()) out["cards"][card.cardItemName] = card.cardCurrentLevel;
      out["set"] = cards->GetCurrentSetCards();
      out["cardSlots"] = cards->GetCardsSlots();
      out["cardDropLevel"] = cards->cardsToDropUnlockLevel;
    }
    out["gameSpeed"] = Quorvik::GlobalVars::gameSpeedTimeScale;
    return out;
  }

  // --- frames and time ---------------------------------------------------------------------------

  void Frame() {
    game.Frame();
    wallSeconds += engine::Time::kFrameStep;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  bool RunUntil(const std::function<bool()>& done, long limit = kScreenFrameLimit) {
    for (long i = 0; i < limit; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  // --- advertisements ----------------------------------------------------------------------------

  bool WantsAd() {
    return policy.adProbability > 0 && std::uniform_real_distribution<double>(0, 1)(adRoll) < policy.adProbability;
  }

  // Asks for an ad through the screen's own button and plays it to its end; false when none played.
  bool WatchAd(const char* kind, const std::function<void()>& ask) {
    AdsControl* ads = AdsControl::instance;
    if (!ads) return false;
    if (!RunUntil([&] { return engine::AdService::IsLoaded(ads->rewardedUnitId); }, 600)) return false;
    ask();
    if (!RunUntil([] { return AdsControl::IsShowingAd(); }, 120)) return false;
    RunUntil([] { return !AdsControl::IsShowingAd(); }, 60L * 60);
    Frames(3);  // the reward's callback arrives on the main thread
    ++career.ads;
    Add(spent["ads"][kind], 1);
    return true;
  }

  // --- sessions ----------------------------------------------------------------------------------

  void StartSession() {
    sessionStartWall = wallSeconds;
    Frames(5);
    const Purse before = Held();
    ClaimIdleReward();
    CountEarned(before, "idleReward");
    Home();
  }

  void NextSession() {
    gm.SaveAllData();
    ++sessionIndex;
    const int n = std::max(1, policy.sessionsPerDay);
    const long day = sessionIndex / n, slot = sessionIndex % n;
    const double gapHours = 24.0 / n;
    engine::UtcTime next =
        careerStart + std::chrono::days(day) + std::chrono::seconds(static_cast<long>(slot * gapHours * 3600));
    // A session that ran long pushes the next one back rather than the clock going backwards.
    next = std::max(next, engine::Clock::UtcNow() + std::chrono::minutes(1));
    engine::Clock::SetUtc(next);
    StartSession();
  }

  void ClaimIdleReward() {
    auto* popUp = ui->homeTimerMultiplierPopUpInst
                      ? ui->homeTimerMultiplierPopUpInst->GetComponent<TimeRewardHomeMenuPopUpController>()
                      : nullptr;
    if (!popUp || !ui->homeView->idleRewardBar || !ui->homeView->idleRewardBar->IsPrepared()) return;
    const IdleReward::Amounts due = ui->homeView->idleRewardBar->CurrentAmounts();
    if (due.gold <= 0 && due.gems <= 0 && due.crystals <= 0) return;
    ui->homeView->ClaimRW();
    Frames(2);
    const bool doubled = WantsAd() && WatchAd("idleReward", [&] { popUp->claimRewardDouble(); });
    if (!doubled) popUp->claimRewardNormal();
    Frames(70);  // the claimed amounts count up for a second
    if (ui->homeTimerMultiplierPopUpInst->activeSelf()) popUp->closePopUp();
  }

  void ClaimFreeGems() {
    StoreView* store = ui->storeView;
    if (!store || FreeGemsTimer::SecondsLeftNow() > 0 || !WantsAd()) return;
    store->ShowView();
    Frames(15);
    if (store->FreeGemsReady()) WatchAd("freeGems", [&] { store->GetFreeGems(); });
    Frames(70);
    store->closeClicked();
    Frames(15);
  }

  void StartExtraGold() {
    auto* popUp = ui->battleBonusGoldPopUpInst
                      ? ui->battleBonusGoldPopUpInst->GetComponent<BattleBonusGoldPopUpController>()
                      : nullptr;
    if (!popUp || ExtraGoldPeriod::SecondsLeft(gm) > 0 || !WantsAd()) return;
    ui->homeView->OpenExtraGold();
    Frames(15);
    WatchAd("extraGold", [&] { popUp->watchAdClicked(); });
    Frames(10);
    if (ui->battleBonusGoldPopUpInst->activeSelf()) popUp->closePopUp();
    Frames(15);
  }

  // --- battle ------------------------------------------------------------------------------------

  int TopOpenWorld() const {
    int top = 0;
    for (int w = 1; w < gm.WorldCount(); ++w)
      if (gm.IsWorldOpen(w)) top = w;
    return top;
  }

  int BestSum() const {
    int sum = 0;
    for (int b : gm.bestWaveList) sum += b;
    return sum;
  }

  // The weighted share of new value per coin of a row; 0 when it is not worth a coin now.
  double RowValue(const UpgradeItem& row, int wave, int best) const {
    const UpgradeItemModel* line = row.currentData;
    if (!line || line->IsAtCap() || !NeedMet(*gm.dataManager, line->nameID)) return 0;
    const float price = row.EffectivePrice();
    if (price <= 0) return 0;
    double weight = policy.weightSupport;
    if (line->nameID == "ATK" || line->nameID == "ATK_SPEED" || line->nameID == "HP")
      weight = policy.weightCore;
    else if (line->type == TYPE::SATELLITE)
      weight = policy.weightAllies;
    else if (line->type == TYPE::COIN) {
      if (wave >= policy.incomeWaveShare * best) return 0;
      weight = policy.weightIncome;
    }
    // A falling health bar makes the defence lines worth more: up to three times at zero health.
    if (line->type == TYPE::HP) weight *= 1 + policy.defenceUrgency * (1 - healthShare);
    const double now = line->currentValue, next = line->nextValue;
    const double scale = std::max(std::abs(now), std::abs(next));
    if (scale <= 0) return 0;
    return weight * std::abs(next - now) / scale / price;
  }

  // The player looks through the board's four tabs once a battle: each lists the lines its tiers
  // have unlocked.
  void ReadBoard() {
    MainBoard& board = *ui->gameView->mainBoard;
    boardRows.clear();
    for (Tab tab : UpgradeTabs::kTabs) {
      board.ShowTab(tab);
      Frames(1);
      for (UpgradeItem* row : board.ShownRows(tab)) boardRows.push_back(row);
    }
    board.ShowTab(UpgradeTabs::kTabs[0]);
  }

  void SpendCoins(int wave, int best) {
    const TurretController* turret = gm.turretController;
    healthShare = turret && turret->HPMax > 0 ? std::clamp(turret->HP / turret->HPMax, 0.0f, 1.0f) : 1.0;
    for (int guard = 0; guard < 200; ++guard) {
      UpgradeItem* pick = nullptr;
      double pickValue = 0;
      for (UpgradeItem* row : boardRows) {
        const double value = RowValue(*row, wave, best);
        if (value > pickValue) {
          pickValue = value;
          pick = row;
        }
      }
      // The best row is saved for when its price is not yet covered: the player waits for it.
      if (!pick || pick->EffectivePrice() > gm.currentCoin) return;
      const float before = gm.currentCoin;
      pick->UpgradeByCoin();
      if (gm.currentCoin >= before) return;
    }
  }

  void SetTopSpeed() {
    const float top = ResearchValues::Get("GAME_SPEED", 1);
    for (int i = 0; i < 10 && Quorvik::GlobalVars::gameSpeedTimeScale < top; ++i) gm.ChangeGameSpeed();
  }

  // Plays one battle from the home screen to the home screen; false when the game got stuck.
  bool PlayBattle() {
    const int world = probeWorld >= 0 ? probeWorld : TopOpenWorld();
    if (ui->homeView->scrollRectSnapperInst && ui->homeView->SelectedWorld() != world) {
      ui->homeView->scrollRectSnapperInst->snapToPosition(world);
      Frames(30);
    }
    if (ui->homeView->SelectedWorld() != world) {
      career.stop = fmt::format("the home screen would not select world {}", world + 1);
      return false;
    }
    const int bestBefore = probeBest >= 0                                         ? probeBest
                           : gm.bestWaveList.size() > static_cast<size_t>(world) ? gm.bestWaveList[world]
                                                                                 : 0;
    fallWave = 0;
    const Purse heldBefore = Held();
    reviveGems = 0;
    ui->homeView->GoBattle();
    if (gm.currentState != GAME_STATE::PLAYING) {
      career.stop = fmt::format("the battle of world {} did not start", world + 1);
      return false;
    }
    SetTopSpeed();
    ReadBoard();
    double gameSeconds = 0;
    long frame = 0;
    while (true) {
      while (gm.currentState == GAME_STATE::PLAYING || gm.currentState == GAME_STATE::PAUSING) {
        if (gm.currentState == GAME_STATE::PLAYING && frame % std::max(1, policy.buyEveryFrames) == 0)
          SpendCoins(gm.enemyGenerator->currentWave + 1, bestBefore);
        const double before = engine::Time::time;
        const bool playing = gm.currentState == GAME_STATE::PLAYING;
        Frame();
        if (playing) gameSeconds += engine::Time::time - before;
        ++frame;
        if (gameSeconds > kBattleGameSecondsLimit) {
          career.stop =
              fmt::format("a battle of world {} ran past {:g} hours", world + 1, kBattleGameSecondsLimit / 3600);
          return false;
        }
      }
      // The turret fell or the world is won: the revive offer or the result screen comes up.
      const bool up = RunUntil([&] { return ui->retriveView->IsOpen() || ui->resultView->IsOpen(); });
      if (!up) {
        career.stop = fmt::format("no result screen after a battle of world {}", world + 1);
        return false;
      }
      if (!ui->retriveView->IsOpen()) break;
      const int wave = gm.enemyGenerator->currentWave + 1;
      if (fallWave == 0) fallWave = wave;
      bool revived = false;
      if (WantsAd()) {
        WatchAd("revive", [&] { ui->retriveView->RetriveByRewardVideo(); });
        revived = gm.currentState == GAME_STATE::PLAYING;
      }
      if (!revived && ui->retriveView->IsOpen() && gm.currentGem >= RetriveView::kGemPrice &&
          wave >= bestBefore - policy.reviveMargin) {
        const int gems = gm.currentGem;
        ui->retriveView->RetriveByGems();
        Frames(2);
        revived = gm.currentState == GAME_STATE::PLAYING;
        if (revived) {
          paid("gems", "revives", gems - gm.currentGem);
          reviveGems += gems - gm.currentGem;
        }
      }
      if (revived) {
        ++career.revives;
        continue;
      }
      if (ui->retriveView->IsOpen()) ui->retriveView->Exit();
      if (!RunUntil([&] { return ui->resultView->IsOpen(); })) {
        career.stop = "the result screen did not follow the revive offer";
        return false;
      }
      break;
    }

    const bool won = gm.currentState == GAME_STATE::WIN;
    if (log && std::getenv("RINGWARDEN_CAREER_LOG_LEVELS")) {
      std::string bought;
      for (TYPE list : {TYPE::ATK, TYPE::HP, TYPE::COIN, TYPE::SATELLITE})
        for (const UpgradeItemModel& line : gm.dataManager->GetList(list))
          if (line.inGameLevel > 0 || line.baseLevel > 0)
            bought += fmt::format(" {}={}+{}", line.nameID, line.baseLevel, line.inGameLevel);
      std::printf("  levels (permanent+battle):%s\n", bought.c_str());
      std::printf("  home since the last battle:%s\n", HomeChanges().c_str());
    }
    const int wave = won ? gm.enemyGenerator->WaveCount() : gm.enemyGenerator->currentWave + 1;
    lastWave = wave;
    if (fallWave == 0) fallWave = wave;
    if (WantsAd()) {
      // The wheel's arrow stops where it is; the zone it lights leads to the ad.
      Frames(static_cast<int>(std::uniform_int_distribution<int>(10, 120)(adRoll)));
      ui->resultView->MultiplyWithAdClicked();
      WatchAd("resultWheel", [] {});
      RunUntil([&] { return !ui->resultView->IsOpen(); }, 600);
    }
    if (ui->resultView->IsOpen()) ui->resultView->Claim();
    Frames(90);  // the paid gold lands after its count-up; the home screen settles
    if (gm.currentState != GAME_STATE::HOME_MENU) {
      career.stop = "the result screen did not lead home";
      return false;
    }
    // Everything the battle brought in: its drops, its result screen and its bonuses.
    CountEarned(heldBefore, "battles");
    earned("gems", "battles", reviveGems);

    battleSeconds += gameSeconds;
    ++battles;
    if (battles == 1) career.firstBattleWave = wave;
    if (won && world == gm.WorldCount() - 1) career.clearedHours = battleSeconds / 3600;
    for (int w = 1; w < gm.WorldCount() && w <= 5; ++w)
      if (!career.worldOpenHours[w - 1] && gm.IsWorldOpen(w)) career.worldOpenHours[w - 1] = battleSeconds / 3600;
    const int best = BestSum();
    if (best > lastBestSum) {
      career.longestStallHours = std::max(career.longestStallHours, (battleSeconds - lastBestAt) / 3600);
      lastBestAt = battleSeconds;
      lastBestBattle = battles;
      lastBestSum = best;
    }
    Sample s;
    s.hours = battleSeconds / 3600;
    s.world = world + 1;
    s.bestWave = gm.bestWaveList.size() > static_cast<size_t>(world) ? gm.bestWaveList[world] : 0;
    s.gold = gm.currentGold;
    s.gems = gm.currentGem;
    s.crystals = gm.currentCrystal;
    s.battles = battles;
    s.wallHours = wallSeconds / 3600;
    s.realDays = std::chrono::duration<double>(engine::Clock::UtcNow() - careerStart).count() / 86400.0;
    s.bestWaves = gm.bestWaveList;
    career.samples.push_back(s);
    if (log) {
      std::printf(
          "seed %llu battle %4d: %7.2f h  world %d wave %3d%s best %3d  gold %9.0f gems %6d crystals %6d  "
          "wall %6.2f h  day %5.1f  speed %.1f\n",
          static_cast<unsigned long long>(seed), battles, s.hours, s.world, wave, won ? " won" : "    ", s.bestWave,
          s.gold, s.gems, s.crystals, s.wallHours, s.realDays, Quorvik::GlobalVars::gameSpeedTimeScale);
      std::fflush(stdout);
    }
    return true;
  }

  bool CheckWall() {
    const double stallHours = (battleSeconds - lastBestAt) / 3600;
    const int stallBattles = battles - lastBestBattle;
    if (stallHours < policy.wallHours && stallBattles < policy.wallBattles) return false;
    const int world = TopOpenWorld();
    Wall wall;
    wall.world = world + 1;
    wall.wave = gm.bestWaveList.size() > static_cast<size_t>(world) ? gm.bestWaveList[world] : 0;
    wall.reason = fmt::format(
        "no new best wave in {:.1f} battle hours ({} battles) at full spend; holding {:.0f} gold, {} gems, {} crystals",
        stallHours, stallBattles, gm.currentGold, gm.currentGem, gm.currentCrystal);
    career.stop = fmt::format("wall in world {} at wave {}: {}", wall.world, wall.wave, wall.reason);
    career.wall = wall;
    career.broken = false;
    return true;
  }


  // The scatter of one battle at a fixed store: the store the career holds when the probe starts,
  // played again and again in its world with other draws of the random source and nothing bought at
  // home in between, once per variant of the battle policy (the same draws' seeds for each variant).
  // Prints the end wave's mean, spread and range, the wave of the first fall (before any revive) and
  // the battle's length.
  void Probe() {
    probeWorld = TopOpenWorld();
    probeBest = gm.bestWaveList.size() > static_cast<size_t>(probeWorld) ? gm.bestWaveList[probeWorld] : 0;
    const int gems = gm.currentGem;
    const Policy kept = policy;
    struct Variant {
      const char* name;
      std::function<void(Policy&)> set;
    };
    const std::vector<Variant> variants = {
        {"as the career plays", [](Policy&) {}},
        {"no revive", [](Policy& p) { p.reviveMargin = -100000; }},
        {"revive from 3 short of best", [](Policy& p) { p.reviveMargin = 3; }},
        {"defenceUrgency 0", [](Policy& p) { p.defenceUrgency = 0; }},
        {"defenceUrgency 6", [](Policy& p) { p.defenceUrgency = 6; }},
        {"buy every frame", [](Policy& p) { p.buyEveryFrames = 1; }},
        {"buy every frame, no revive",
         [](Policy& p) {
           p.buyEveryFrames = 1;
           p.reviveMargin = -100000;
         }},
    };
    std::printf("probe seed %llu: world %d, best wave %d, %.1f battle hours, %d gems, %d battles a variant\n",
                static_cast<unsigned long long>(seed), probeWorld + 1, probeBest, battleSeconds / 3600, gems,
                policy.probeBattles);
    const auto stats = [](const std::vector<double>& v) {
      double mean = 0, var = 0;
      for (double x : v) mean += x;
      mean /= static_cast<double>(v.size());
      for (double x : v) var += (x - mean) * (x - mean);
      const double sd = v.size() > 1 ? std::sqrt(var / static_cast<double>(v.size() - 1)) : 0;
      return std::make_tuple(mean, sd, *std::min_element(v.begin(), v.end()), *std::max_element(v.begin(), v.end()));
    };
    for (const Variant& variant : variants) {
      policy = kept;
      variant.set(policy);
      std::vector<double> ends, falls, minutes;
      std::string list;
      for (int i = 1; i <= policy.probeBattles; ++i) {
        engine::Random::InitState(seed * 1000003 + static_cast<uint64_t>(i));
        gm.currentGem = gems;
        const double before = battleSeconds;
        if (!PlayBattle()) {
          std::printf("probe: %s\n", career.stop.c_str());
          policy = kept;
          return;
        }
        ends.push_back(lastWave);
        falls.push_back(fallWave);
        minutes.push_back((battleSeconds - before) / 60);
        list += fmt::format(" {}", lastWave);
      }
      const auto [em, esd, elo, ehi] = stats(ends);
      const auto [fm, fsd, flo, fhi] = stats(falls);
      const auto [mm, msd, mlo, mhi] = stats(minutes);
      std::printf(
          "probe seed %llu %-28s end wave %5.1f +- %4.1f (%3.0f-%3.0f)  first fall %5.1f +- %4.1f  minutes %5.1f +- "
          "%4.1f  waves:%s\n",
          static_cast<unsigned long long>(seed), variant.name, em, esd, elo, ehi, fm, fsd, mm, msd, list.c_str());
      std::fflush(stdout);
    }
    policy = kept;
  }

  // --- home --------------------------------------------------------------------------------------

  static void Add(nlohmann::json& total, double amount) {
    total = (total.is_number() ? total.get<double>() : 0.0) + amount;
  }
  void earned(const char* currency, const char* use, double amount) {
    if (amount == 0) return;
    Add(spent["earned"][currency][use], amount);
  }
  void paid(const char* currency, const char* use, double amount) {
    if (amount == 0) return;
    Add(spent["spent"][currency][use], amount);
  }

  void Home() {
    // The offers that come back while the player is at home: free gems every few hours, the
    // extra-gold period once the last one ran out.
    Purse before = Held();
    ClaimFreeGems();
    CountEarned(before, "store");
    StartExtraGold();
    ClaimWavePrizes();
    ClaimQuests();
    ClaimAchievements();
    Research();
    Cards();
    Factory();
  }

  void ClaimWavePrizes() {
    WavesRewardsPopUpController* popUp = ui->wavesRewardsPopUp;
    if (!popUp) return;
    const Purse before = Held();
    for (int w = 0; w < gm.WorldCount(); ++w) {
      if (w >= static_cast<int>(ui->homeView->worldTilesControllerList.size())) break;
      for (int guard = 0; guard < 500; ++guard) {
        const std::optional<int> wave = WavePrizes::FirstUncollected(gm, w);
        if (!wave || !WavePrizes::CanCollect(gm, w, *wave)) break;
        popUp->createMe(w, *wave, ui->homeView->worldTilesControllerList[static_cast<size_t>(w)]);
        Frames(2);
        popUp->collectPrize();
        Frames(2);
        if (!WavePrizes::IsCollected(gm, w, *wave)) break;
      }
    }
    Frames(70);
    CountEarned(before, "wavePrizes");
  }

  void ClaimQuests() {
    DailyQuestsController* quests = DailyQuestsController::instance;
    if (!quests) return;
    const Purse before = Held();
    for (const DailyQuestItemModel& quest : std::vector<DailyQuestItemModel>(quests->dailyQuestsItemsList))
      if (quest.IsClaimable()) quests->ClaimDailyQuest(quest.questID);
    for (int chest = 0; chest < DailyQuestsController::chestsCount; ++chest)
      if (quests->GetChestState(chest) == DailyQuestsController::ChestState::Claimable) quests->OpenChest(chest);
    Frames(70);
    CountEarned(before, "dailyQuests");
  }

  void ClaimAchievements() {
    AchievementsController* achievements = AchievementsController::instance;
    AchievementsPopUpController* list = ui->homeView->AchievementsPopUpControllerInst;
    AchievementsMultiplierPopUpController* popUp = list ? list->achievementsMultiplierPopUpInst : nullptr;
    if (!achievements || !popUp) return;
    const Purse before = Held();
    for (int guard = 0; guard < 200 && achievements->HasClaimableAchievement(); ++guard) {
      const AchievementItemModel* ready = nullptr;
      for (const AchievementItemModel& a : achievements->achievementItemsList)
        if (a.isCurrentTargetReached && !a.isAchievementFinished) {
          ready = &a;
          break;
        }
      if (!ready) break;
      const std::string id = ready->achievementID;
      const int level = ready->achievementLevel;
      popUp->CreateMe(*ready, nullptr);
      Frames(2);
      const bool doubled = WantsAd() && WatchAd("achievement", [&] { popUp->CollectDoubleReward(); });
      if (!doubled) popUp->CollectNormalReward();
      Frames(2);
      const AchievementItemModel* after = achievements->FindAchievement(id);
      if (after && after->achievementLevel == level && after->isCurrentTargetReached && !after->isAchievementFinished)
        break;  // the claim was refused: do not ask again and again
    }
    Frames(70);
    CountEarned(before, "achievements");
  }

  struct Purse {
    double gold = 0;
    int gems = 0;
    int crystals = 0;
  };
  Purse Held() const { return {gm.currentGold, gm.currentGem, gm.currentCrystal}; }

  void CountEarned(const Purse& before, const char* use) {
    earned("gold", use, gm.currentGold - before.gold);
    earned("gems", use, gm.currentGem - before.gems);
    earned("crystals", use, gm.currentCrystal - before.crystals);
  }

  void Research() {
    ResearchLabData* lab = ResearchLabData::instance;
    if (!lab || !gm.isResearchUnlocked) return;
    for (int guard = 0; guard < 50 && lab->GetRunningResearchCount() < lab->currentResearchSlots; ++guard) {
      // The battle speed first while it can rise (the player's own time), then the cheapest level.
      ResearchLabItemModel* cheapest = nullptr;
      ResearchLabItemModel* speed = policy.speedResearchFirst ? lab->getResearchItemByName("GAME_SPEED") : nullptr;
      if (speed && !speed->IsComplete() && !lab->IsResearching(speed->researchItemName))
        cheapest = speed;
      else
        for (const auto* column : {&lab->GenerealResearchItems, &lab->AttackResearchItems, &lab->DefenseResearchItems})
          for (const auto& item : *column)
            if (!item->IsComplete() && !lab->IsResearching(item->researchItemName) &&
                (!cheapest || (policy.researchByGain
                                   ? ResearchGainPerCrystal(*item) > ResearchGainPerCrystal(*cheapest)
                                   : item->researchItemCrystalsCost < cheapest->researchItemCrystalsCost)))
              cheapest = item.get();
      if (!cheapest || cheapest->researchItemCrystalsCost > gm.currentCrystal) break;
      const int crystals = gm.currentCrystal;
      if (!lab->TryStartResearch(*cheapest)) break;
      paid("crystals", "research", crystals - gm.currentCrystal);
      if (log)
        startedResearch += fmt::format(" {}>{}@{}", cheapest->researchItemName, cheapest->researchItemLevel + 1,
                                       crystals - gm.currentCrystal);
    }
    // Each running research's slot offers an advertisement that shortens it.
    ResearchViewController* view = ui->researchView;
    if (!view || policy.adProbability <= 0 || lab->GetRunningResearchCount() == 0) return;
    ui->homeTab->ChooseResearch();
    Frames(20);
    if (view->IsShown())
      for (int slot = 1; slot <= lab->GetRunningResearchCount(); ++slot) {
        const std::string name = lab->researchTimersData[static_cast<size_t>(slot - 1)].first;
        const float left = lab->GetRemainingResearchMinutes(name);
        if (left < 10 || !WantsAd()) continue;
        WatchAd("researchTime", [&] { view->AdCalledForResearch(slot); });
        earned("researchMinutes", "adCuts", left - lab->GetRemainingResearchMinutes(name));
      }
    ui->homeTab->ChooseHome();
    Frames(20);
  }

  // What the next level of a research is worth per crystal: the lines that multiply a value by
  // (1 + research) by the rise of that factor, the discount by what it takes off the prices left,
  // the lines that add to a value (range, crit, coins) by their new-value share at half weight.
  static double ResearchGainPerCrystal(const ResearchLabItemModel& item) {
    const double now = item.currentValue, next = item.nextValue;
    const std::string& name = item.researchItemName;
    double gain = 0;
    if (name == "ATK" || name == "ATK_SPEED" || name == "HP" || name == "REGEN" || name == "GOLD_BONUS" ||
        name == "COIN_BONUS")
      gain = (1 + next) / (1 + now) - 1;
    else if (name == "GOLD_DISCOUNT")
      gain = next < 1 ? (1 - now) / (1 - next) - 1 : 1;
    else
      gain = 0.5 * std::abs(next - now) / std::max({std::abs(now), std::abs(next), 1e-9});
    return gain / std::max(1.0f, item.researchItemCrystalsCost);
  }

  // The gem price of the cheapest goal still ahead (a slot or a drop level); -1 when none is left.
  int NextGemGoal(bool buy) {
    CardsData* cards = CardsData::instance;
    ResearchLabData* lab = ResearchLabData::instance;
    int price = -1;
    std::function<void()> purchase;
    auto consider = [&](int cost, std::function<void()> act) {
      if (cost > 0 && (price < 0 || cost < price)) {
        price = cost;
        purchase = std::move(act);
      }
    };
    if (cards && ui->cardsView) {
      // A card slot is worth buying only when an owned card waits for it.
      int owned = 0;
      for (const CardItemModel& card : cards->cardItemsList) owned += card.IsOwned() ? 1 : 0;
      const int slot = cards->GetCardSlotUnlockCost();
      if (slot >= 0 && owned > cards->GetCardsSlots())
        consider(std::max(slot, 1), [&] { ui->cardsView->BuyCardSlotWithDiamonds(); });
      if (cards->HasNextDropLevel() && cards->CanUnlockCardsLevel() && ui->cardsView->cardsListPopUpControllerInst)
        consider(cards->GetNextDropLevelUnlockGems(),
                 [&] { ui->cardsView->cardsListPopUpControllerInst->unlockCardsLevelClicked(); });
    }
    if (lab && lab->currentResearchSlots < lab->maxResearchSlots)
      consider(lab->getSlotUnlockCost(), [lab] { lab->TryBuyResearchSlot(); });
    if (buy && purchase && price <= gm.currentGem) {
      const int gems = gm.currentGem;
      purchase();
      paid("gems", "slotsAndDropLevels", gems - gm.currentGem);
      return gems != gm.currentGem ? 0 : -2;
    }
    return price;
  }

  void Cards() {
    CardsData* cards = CardsData::instance;
    CardsViewController* view = ui->cardsView;
    if (!cards || !view || !gm.isCardsUnlocked) return;
    CardViewInfoPopUpController* info = view->cardInfoPopUpControllerInst;
    // Level-ups of owned cards, the highest level first.
    if (info)
      for (int guard = 0; guard < 100; ++guard) {
        const CardItemModel* pick = nullptr;
        for (const CardItemModel& card : cards->cardItemsList)
          if (card.IsOwned() && card.HasCopiesForMerge() && !card.IsMaxLevel() &&
              (!pick || card.cardCurrentLevel > pick->cardCurrentLevel))
            pick = &card;
        if (!pick || gm.currentGem < cards->GetLevelUpGemPrice()) break;
        const int gems = gm.currentGem;
        info->CreateMe(pick->cardItemName);
        info->upgradeCardClicked();
        info->closeClicked();
        paid("gems", "cardLevels", gems - gm.currentGem);
        if (gems == gm.currentGem) break;
      }
    // The gems that came in since the last look are shared: chestShare of them towards chests, the
    // rest towards the slots and drop levels; with no such goal left, everything goes to chests.
    const int income = gm.currentGem - gemsAtLastLook;
    if (income > 0) chestFund += policy.chestShare * income;
    if (NextGemGoal(false) < 0) chestFund = gm.currentGem;
    chestFund = std::clamp(chestFund, 0.0, static_cast<double>(gm.currentGem));
    auto* buyChest =
        view->cardsChestPopUp ? view->cardsChestPopUp->GetComponent<CardsBuyChestPopUpController>() : nullptr;
    CardsOpenChestPopUpController* opening = view->cardsOpenChestPopUpControllerInst;
    if (buyChest && opening && cards->HasDrawableCards()) {
      for (int guard = 0; guard < 100; ++guard) {
        const int gems = gm.currentGem;
        if (chestFund >= cards->GetOpen5Price())
          buyChest->open_5_Chest();
        else if (chestFund >= cards->GetOpen1Price())
          buyChest->open_1_Chest();
        else
          break;
        Frames(2);
        if (opening->gameObject()->activeSelf()) opening->closePopUp();
        paid("gems", "chests", gems - gm.currentGem);
        chestFund -= gems - gm.currentGem;
        if (gems == gm.currentGem) break;
      }
    }
    // Slots and drop levels from the rest, the cheapest first, as soon as it is covered.
    for (int guard = 0; guard < 10; ++guard) {
      const int goal = NextGemGoal(false);
      if (goal < 0 || goal > gm.currentGem - chestFund) break;
      if (NextGemGoal(true) != 0) break;
    }
    gemsAtLastLook = gm.currentGem;
    EquipBestSet(*cards);
  }

  // What changed at home since the last battle's end, for the per-battle log: research levels that
  // finished (name:old>new=new value), research started (name>level@crystals), cards drawn or
  // levelled (name:L level c copies; + before a new card, * after one in the set).
  std::string HomeChanges() {
    std::string out;
    if (const ResearchLabData* lab = ResearchLabData::instance) {
      std::string done;
      for (const auto* column : {&lab->GenerealResearchItems, &lab->AttackResearchItems, &lab->DefenseResearchItems})
        for (const auto& item : *column) {
          int& known = researchSeen[item->researchItemName];
          if (item->researchItemLevel != known)
            done += fmt::format(" {}:{}>{}={:.3g}", item->researchItemName, known, item->researchItemLevel,
                                item->currentValue);
          known = item->researchItemLevel;
        }
      out += " research done[" + done + " ] started[" + startedResearch + " ]";
      startedResearch.clear();
    }
    if (CardsData* cards = CardsData::instance) {
      std::string changed;
      for (const CardItemModel& card : cards->cardItemsList) {
        auto& [level, copies] = cardsSeen[card.cardItemName];
        if (card.cardCurrentLevel != level || card.cardsCollectedCurrentNum != copies)
          changed += fmt::format(" {}{}{}:L{}c{}", level == 0 && card.IsOwned() ? "+" : "", card.cardItemName,
                                 cards->IsCardInSet(card.cardItemName) ? "*" : "", card.cardCurrentLevel,
                                 card.cardsCollectedCurrentNum);
        level = card.cardCurrentLevel;
        copies = card.cardsCollectedCurrentNum;
      }
      out += " cards[" + changed + " ]";
    }
    return out;
  }

  void EquipBestSet(CardsData& cards) {
    std::vector<const CardItemModel*> owned;
    for (const CardItemModel& card : cards.cardItemsList)
      if (card.IsOwned()) owned.push_back(&card);
    std::stable_sort(owned.begin(), owned.end(), [](const CardItemModel* a, const CardItemModel* b) {
      if (a->cardCurrentLevel != b->cardCurrentLevel) return a->cardCurrentLevel > b->cardCurrentLevel;
      return static_cast<int>(a->cardType) > static_cast<int>(b->cardType);
    });
    const size_t slots = static_cast<size_t>(std::max(0, cards.GetCardsSlots()));
    std::vector<std::string> want;
    for (size_t i = 0; i < owned.size() && i < slots; ++i) want.push_back(owned[i]->cardItemName);
    const std::vector<std::string> have = cards.GetCurrentSetCards();
    for (const std::string& name : have)
      if (std::find(want.begin(), want.end(), name) == want.end()) cards.RemoveCardFromSet(name);
    for (const std::string& name : want)
      if (!cards.IsCardInSet(name)) cards.AddCardToSet(name);
  }

  void Factory() {
    ui->homeTab->ChooseFactory();
    Frames(20);
    FactoryView& factory = *ui->factoryView;
    const float goldStart = gm.currentGold;
    for (int guard = 0; guard < 2000; ++guard) {
      float cheapest = 0;
      std::function<void()> buy;
      auto offer = [&](float price, std::function<void()> purchase) {
        if (!buy || price < cheapest) {
          cheapest = price;
          buy = std::move(purchase);
        }
      };
      for (Tab tab : UpgradeTabs::kTabs)
        if (const ItemLock* tier = FactoryTiers::NextTier(UpgradeTabs::ListOf(tab)))
          if (static_cast<float>(tier->unlockPrice) <= gm.currentGold)
            offer(static_cast<float>(tier->unlockPrice), [&factory, tab] { factory.Unlock(tab); });
      if (!buy)
        for (Tab tab : UpgradeTabs::kTabs)
          for (UpgradeItem* row : factory.ShownRows(tab))
            if (row->currentData && !row->currentData->IsAtCap() && NeedMet(*gm.dataManager, row->currentData->nameID))
              offer(row->EffectivePrice(), [row] { row->UpgradeByGold(); });
      if (!buy || cheapest > gm.currentGold) break;
      const float before = gm.currentGold;
      buy();
      if (gm.currentGold >= before) break;
    }
    paid("gold", "factory", goldStart - gm.currentGold);
    ui->homeTab->ChooseHome();
    Frames(20);
  }

  uint64_t seed;
  Policy policy;
  bool log;
  std::mt19937_64 adRoll;
  bench::HeadlessBattle game;
  GameManager& gm;
  UIManager* ui = nullptr;
  Career career;
  nlohmann::json spent = nlohmann::json::object();

  engine::UtcTime careerStart{};
  long sessionIndex = 0;
  double sessionStartWall = 0;
  double battleSeconds = 0;
  double wallSeconds = 0;
  int battles = 0;
  int lastBestSum = 0;
  double lastBestAt = 0;
  int lastBestBattle = 0;
  int reviveGems = 0;                   // gems paid for revives in the battle under way
  int fallWave = 0;                     // the wave the turret first fell in, in the battle under way
  int lastWave = 0;                     // the wave the last battle ended in
  int probeWorld = -1;                  // the world the scatter probe plays (0-based), -1 outside it
  int probeBest = -1;                   // the best wave the probe's rules read, -1 outside it
  int gemsAtLastLook = 0;               // gems held after the last visit of the card screen
  double chestFund = 0;                 // of those, the gems set aside for chests
  std::vector<UpgradeItem*> boardRows;  // the battle board's rows of this battle
  double healthShare = 1;               // the turret's health share while the board is read
  std::map<std::string, int> researchSeen;               // research levels at the last log line
  std::map<std::string, std::pair<int, int>> cardsSeen;  // card levels and copies at the last log line
  std::string startedResearch;                           // research started since the last log line
};

std::string HoursText(const std::optional<double>& h) {
  return h ? fmt::format("{:.1f}", *h) : std::string("-");
}

std::string Table(const std::vector<Career>& careers, const Policy& policy) {
  std::string out = fmt::format(
      "Careers from an empty store through the six worlds: {} seeds, ads watched with probability {:g}, "
      "{} sessions a day of {:g} wall minutes, cap {:g} battle hours.\n"
      "Hours: battle time at speed 1 when each world opened; wall: the player's time at the speed used.\n\n",
      careers.size(), policy.adProbability, policy.sessionsPerDay, policy.sessionMinutes, policy.capHours);
  out += fmt::format(
      "{:>5} | {:>5} | {:>5} {:>5} {:>5} {:>5} {:>5} | {:>7} | {:>7} | {:>7} | {:>6} | {:>6} | {:>7} | {}\n", "seed",
      "first", "w2 h", "w3 h", "w4 h", "w5 h", "w6 h", "clear h", "stall h", "battle h", "wall h", "days", "run s",
      "end");
  out += std::string(130, '-') + "\n";
  for (const Career& c : careers) {
    out += fmt::format(
        "{:>5} | {:>5} | {:>5} {:>5} {:>5} {:>5} {:>5} | {:>7} | {:>7.2f} | {:>8.1f} | {:>6.1f} | {:>6.1f} | {:>7.1f} "
        "| {}\n",
        c.seed, c.firstBattleWave, HoursText(c.worldOpenHours[0]), HoursText(c.worldOpenHours[1]),
        HoursText(c.worldOpenHours[2]), HoursText(c.worldOpenHours[3]), HoursText(c.worldOpenHours[4]),
        HoursText(c.clearedHours), c.longestStallHours, c.battleHours, c.wallSeconds / 3600, c.realDays, c.runSeconds,
        c.stop);
  }
  double battle = 0, run = 0;
  for (const Career& c : careers) {
    battle += c.battleHours * 3600;
    run += c.runSeconds;
  }
  if (run > 0) out += fmt::format("\nSimulated battle time / run time: {:.0f}x\n", battle / run);
  return out;
}

nlohmann::json CareerJson(const Career& c) {
  nlohmann::json open = nlohmann::json::object();
  for (size_t i = 0; i < c.worldOpenHours.size(); ++i)
    open[std::to_string(i + 2)] = c.worldOpenHours[i] ? nlohmann::json(*c.worldOpenHours[i]) : nlohmann::json(nullptr);
  nlohmann::json samples = nlohmann::json::array();
  for (const Sample& s : c.samples)
    samples.push_back({{"hours", s.hours},
                       {"world", s.world},
                       {"bestWave", s.bestWave},
                       {"gold", s.gold},
                       {"gems", s.gems},
                       {"crystals", s.crystals},
                       {"battles", s.battles},
                       {"wallHours", s.wallHours},
                       {"realDays", s.realDays},
                       {"bestWaves", s.bestWaves}});
  nlohmann::json wall = nullptr;
  if (c.wall) wall = {{"world", c.wall->world}, {"wave", c.wall->wave}, {"reason", c.wall->reason}};
  return {{"seed", c.seed},
          {"firstBattleWave", c.firstBattleWave},
          {"worldOpenHours", open},
          {"clearedHours", c.clearedHours ? nlohmann::json(*c.clearedHours) : nlohmann::json(nullptr)},
          {"longestStallHours", c.longestStallHours},
          {"battleHours", c.battleHours},
          {"wallSeconds", c.wallSeconds},
          {"realDays", c.realDays},
          {"runSeconds", c.runSeconds},
          {"battles", c.battles},
          {"ads", c.ads},
          {"revives", c.revives},
          {"bestWaves", c.bestWaves},
          {"stop", c.stop},
          {"broken", c.broken},
          {"wall", wall},
          {"currencies", c.spent},
          {"final", c.final},
          {"samples", samples}};
}

// RINGWARDEN_CAREER_SEED=7 plays seed 7 alone; RINGWARDEN_CAREER_SEEDS is a count (5: seeds 1..5)
// or, once it holds a comma, a list ("3,7", and "7," for seed 7 alone).
std::vector<int> SeedsFromEnvironment() {
  if (const char* one = std::getenv("RINGWARDEN_CAREER_SEED"); one && *one)
    return bench::IntListFromEnvironment("RINGWARDEN_CAREER_SEED", {1});
  const char* text = std::getenv("RINGWARDEN_CAREER_SEEDS");
  const std::vector<int> list = bench::IntListFromEnvironment("RINGWARDEN_CAREER_SEEDS", {3});
  if (list.size() > 1 || (text && std::string(text).find(',') != std::string::npos)) return list;
  std::vector<int> seeds;
  for (int s = 1; s <= std::max(1, list.front()); ++s) seeds.push_back(s);
  return seeds;
}

void BM_Career(benchmark::State& state) {
  Policy policy;
  policy.adProbability = std::clamp(EnvDouble("RINGWARDEN_CAREER_ADS", 0), 0.0, 1.0);
  policy.capHours = std::max(0.1, EnvDouble("RINGWARDEN_CAREER_HOURS", policy.capHours));
  policy.sessionsPerDay = std::max(1, static_cast<int>(EnvDouble("RINGWARDEN_CAREER_SESSIONS", policy.sessionsPerDay)));
  policy.sessionMinutes = std::max(1.0, EnvDouble("RINGWARDEN_CAREER_SESSION_MINUTES", policy.sessionMinutes));
  policy.wallHours = std::max(0.1, EnvDouble("RINGWARDEN_CAREER_WALL_HOURS", policy.wallHours));
  policy.speedResearchFirst = EnvDouble("RINGWARDEN_CAREER_SPEED_FIRST", 1) != 0;
  if (const char* order = std::getenv("RINGWARDEN_CAREER_RESEARCH"); order && *order)
    policy.researchByGain = std::string(order) == "gain";
  policy.reviveMargin = static_cast<int>(EnvDouble("RINGWARDEN_CAREER_REVIVE_MARGIN", policy.reviveMargin));
  policy.buyEveryFrames = std::max(1, static_cast<int>(EnvDouble("RINGWARDEN_CAREER_BUY_EVERY", policy.buyEveryFrames)));
  policy.defenceUrgency = std::max(0.0, EnvDouble("RINGWARDEN_CAREER_URGENCY", policy.defenceUrgency));
  policy.probeHours = EnvDouble("RINGWARDEN_CAREER_PROBE_HOURS", 0);
  policy.probeBattles = std::max(2, static_cast<int>(EnvDouble("RINGWARDEN_CAREER_PROBE_BATTLES", policy.probeBattles)));
  const char* logText = std::getenv("RINGWARDEN_CAREER_LOG");
  const bool log = logText && *logText && std::string(logText) != "0";
  const std::vector<int> seeds = SeedsFromEnvironment();

  std::vector<Career> careers;
  for (auto _ : state) {
    careers.clear();
    for (int s : seeds) {
      // CPU time, not elapsed time: the machine may be shared, the career runs on one core.
      const std::clock_t start = std::clock();
      Career career;
      try {
        career = CareerPlayer(static_cast<uint64_t>(s), policy, log).Play();
      } catch (const std::exception& error) {
        // The game could not start (its data is missing or broken): say why in one line.
        std::fprintf(stderr, "CareerBot: %s\n", error.what());
        std::exit(2);
      }
      career.runSeconds = static_cast<double>(std::clock() - start) / CLOCKS_PER_SEC;
      if (career.wall) std::fprintf(stderr, "seed %d: %s\n", s, career.stop.c_str());
      careers.push_back(std::move(career));
    }
  }

  const std::string table = Table(careers, policy);
  std::fputs(table.c_str(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);

  nlohmann::json results = nlohmann::json::array();
  for (const Career& c : careers) {
    results.push_back(CareerJson(c));
    state.counters[fmt::format("battleHours_seed{}", c.seed)] = c.battleHours;
  }
  if (const char* path = std::getenv("RINGWARDEN_CAREER_OUT"); path && *path) {
    std::ofstream out(path);
    out << nlohmann::json{{"policy", policy.Json()},
                          {"adProbability", policy.adProbability},
                          {"sessionsPerDay", policy.sessionsPerDay},
                          {"table", table},
                          {"seeds", results}}
               .dump(1)
        << "\n";
    if (!out) {
      std::fprintf(stderr, "CareerBot: cannot write %s\n", path);
      std::exit(1);
    }
  }
  // A career that got stuck is the program failing; a wall is a finding, reported above.
  for (const Career& c : careers)
    if (c.broken) {
      std::fprintf(stderr, "CareerBot: seed %llu stopped: %s\n", static_cast<unsigned long long>(c.seed),
                   c.stop.c_str());
      std::exit(1);
    }
}

BENCHMARK(BM_Career)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
