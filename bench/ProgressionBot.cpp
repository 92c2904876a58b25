// The progression bot: plays a whole career of world 1 headless, from an empty store until world 2
// opens (the best wave of world 1 reaches 50) or a cap of battle time runs out, and prints how long
// each step of the way takes.
//
// One scene serves the whole career, as one session of the game would. Each battle starts from the
// home screen's battle button; in battle the bot buys as the balance bot does (coins to the
// cheapest of ATK, ATK_SPEED, HP and REGEN, every frame); when the turret falls it gives up the
// revive offer and claims the result screen's gold as it is (no ads, no revives, no gems). At home
// it opens the Factory and spends the gold like a sensible player, again and again while the gold
// lasts: a tier on offer as soon as the gold covers it (the cheapest first), otherwise the cheapest
// useful permanent level among the listed lines, through the Factory's own purchases
// (FactoryView::Unlock, UpgradeItem::UpgradeByGold), so prices and rules are the game's. A line that
// only strengthens another one (a critical hit's damage, a shield's recharge) is useful once that
// one is above zero.
//
// Battle time is the game time from the battle's start to the turret's fall, at speed 1.
//
// It runs as a single-iteration benchmark, so it builds with the other programs in bench/:
//   ProgressionBot                                  3 careers (seeds 1..3), 200 hours of battle at most
//   RINGWARDEN_CAREER_SEEDS=5 RINGWARDEN_CAREER_HOURS=20 ProgressionBot
//   RINGWARDEN_CAREER_LOG=1 ProgressionBot           one line per battle as well
//   RINGWARDEN_CAREER_OUT=results.json ProgressionBot   the results as JSON as well
// tools/balance.py --career builds and runs it.

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "BattleBot.h"
#include "HeadlessBattle.h"
#include "engine/Time.h"
#include "game/core/GameManager.h"
#include "game/ui/home/BottomHomeTab.h"
#include "game/upgrades/factory/FactoryView.h"
#include "game/ui/home/HomeView.h"
#include "game/ui/battleend/ResultView.h"
#include "game/ui/battleend/RetriveView.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/battle/UpgradeItem.h"
#include "game/upgrades/FactoryTiers.h"
#include "game/upgrades/DataManager.h"
#include "game/upgrades/UpgradeItemModel.h"

namespace {

using TYPE = UpgradeItemModel::TYPE;
using Tab = UpgradeTabs::Tab;

constexpr int kWorldTwoWave = 50;  // world 2 opens when world 1's best wave reaches this
constexpr int kMilestones[] = {10, 20, 30, 40, 50};
constexpr long kBattleFrameLimit = 4L * 60 * 60 * 60;  // four hours: a battle that long is a broken one
constexpr long kScreenFrameLimit = 60L * 60;           // a minute for a screen to come up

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
};

// The permanent levels the table shows, beside the total of every line.
constexpr const char* kShownLines[] = {"ATK", "ATK_SPEED", "HP", "REGEN"};

struct Levels {
  std::vector<int> shown;  // per kShownLines
  int total = 0;           // every line's permanent level together
  int tiers = 0;           // Factory tiers bought, every tab together
};

struct BattleRecord {
  bench::BattleResult battle;
  int best = 0;          // world 1's best wave after the result screen
  double paid = 0;       // gold the result screen paid
  double hours = 0;      // battle time so far, this battle included
  double goldSoFar = 0;  // gold paid so far, this battle included
  int purchases = 0;     // Factory purchases after the battle
  Levels levels;         // permanent levels the battle was played with
};

struct Milestone {
  int wave = 0;
  double hours = 0;
  int battles = 0;
  double gold = 0;
  Levels levels;
};

struct Career {
  uint64_t seed = 0;
  bool reached = false;  // world 2 opened within the cap
  bool broken = false;   // a battle or a screen never ended
  std::vector<BattleRecord> battles;
  std::vector<Milestone> milestones;
  double longestStallHours = 0;  // the longest stretch of battle time without a new best wave
  nlohmann::json finalLevels;     // every line's permanent level and every tab's tier at the end
};

Levels CountLevels(DataManager& data, const GameManager& gm) {
  Levels levels;
  for (const char* name : kShownLines) {
    const UpgradeItemModel* line = data.FindItem(name);
    levels.shown.push_back(line ? line->baseLevel : 0);
  }
  for (TYPE list : {TYPE::ATK, TYPE::HP, TYPE::COIN, TYPE::SATELLITE})
    for (const UpgradeItemModel& line : data.GetList(list)) levels.total += line.baseLevel;
  levels.tiers = gm.turretUnlockAtkLevel + gm.turretUnlockHpLevel + gm.turretUnlockResourceLevel +
                 gm.turretUnlockAlliesLevel;
  return levels;
}

// The Factory's purchases: affordable tiers first, then the cheapest useful level.
class FactoryShopper {
 public:
  FactoryShopper(GameManager& gm, FactoryView& factory) : gm(gm), factory(factory) {}

  // Buys while the gold lasts; returns the number of purchases.
  int Spend() {
    int bought = 0;
    while (true) {
      float cheapest = 0;
      std::function<void()> buy;
      auto offer = [&](float price, std::function<void()> purchase) {
        if (!buy || price < cheapest) {
          cheapest = price;
          buy = std::move(purchase);
        }
      };
      // New lines first: the cheapest tier on offer as soon as the gold covers it.
      for (Tab tab : UpgradeTabs::kTabs)
        if (const ItemLock* tier = FactoryTiers::NextTier(UpgradeTabs::ListOf(tab)))
          if (static_cast<float>(tier->unlockPrice) <= gm.currentGold)
            offer(static_cast<float>(tier->unlockPrice), [this, tab] { factory.Unlock(tab); });
      if (!buy)
        for (Tab tab : UpgradeTabs::kTabs)
          for (UpgradeItem* row : factory.ShownRows(tab))
            if (Useful(row)) offer(row->EffectivePrice(), [row] { row->UpgradeByGold(); });
      if (!buy || cheapest > gm.currentGold) return bought;
      const float before = gm.currentGold;
      buy();
      if (gm.currentGold >= before) return bought;  // refused: stop rather than ask again
      ++bought;
    }
  }

 private:
  bool Useful(const UpgradeItem* row) const {
    const UpgradeItemModel* line = row->currentData;
    if (!line || line->IsAtCap()) return false;
    for (const auto& [name, needed] : kNeeds) {
      if (line->nameID != name) continue;
      const UpgradeItemModel* base = gm.dataManager->FindItem(needed);
      return base && base->currentValue > 0;
    }
    return true;
  }

  GameManager& gm;
  FactoryView& factory;
};

// Runs frames until the condition holds; false when it did not within the limit.
bool RunUntil(bench::HeadlessBattle& game, const std::function<bool()>& done, long limit = kScreenFrameLimit) {
  for (long i = 0; i < limit; ++i) {
    if (done()) return true;
    game.Frame();
  }
  return done();
}

void RunFrames(bench::HeadlessBattle& game, int frames) {
  for (int i = 0; i < frames; ++i) game.Frame();
}

Career PlayCareer(uint64_t seed, double capHours, bool log) {
  Career career;
  career.seed = seed;
  bench::HeadlessBattle game(seed, {{"tutorialStepReached", 31}});
  GameManager& gm = game.gm();
  UIManager* ui = gm.uiManager;
  if (!ui || !ui->homeView || !ui->homeTab || !ui->factoryView || !ui->retriveView || !ui->resultView) {
    career.broken = true;
    return career;
  }
  bench::BoardBuyer buyer(game);
  FactoryShopper shopper(gm, *ui->factoryView);

  double seconds = 0, gold = 0, lastBestAt = 0;
  int best = 0;
  size_t nextMilestone = 0;
  while (best < kWorldTwoWave && seconds < capHours * 3600) {
    BattleRecord record;
    record.levels = CountLevels(*gm.dataManager, gm);

    ui->homeView->GoBattle();
    if (gm.currentState != GAME_STATE::PLAYING) {
      career.broken = true;
      break;
    }
    record.battle = bench::PlayToEnd(game, buyer, kBattleFrameLimit);
    if (record.battle.wave < 0) {
      career.broken = true;
      break;
    }
    // The revive offer is declined; the result screen pays its gold as it is.
    const bool resultShown = RunUntil(game, [&] {
      if (ui->retriveView->IsOpen()) ui->retriveView->Exit();
      return ui->resultView->IsOpen();
    });
    if (!resultShown) {
      career.broken = true;
      break;
    }
    const float goldBefore = gm.currentGold;
    ui->resultView->Claim();
    RunFrames(game, 90);  // the paid gold lands after its one-second count-up; the home screen settles
    record.paid = gm.currentGold - goldBefore;

    seconds += record.battle.seconds;
    gold += record.paid;
    const int before = best;
    best = gm.bestWaveList.empty() ? 0 : gm.bestWaveList[0];
    if (best > before) {
      career.longestStallHours = std::max(career.longestStallHours, (seconds - lastBestAt) / 3600);
      lastBestAt = seconds;
    }
    record.best = best;
    record.hours = seconds / 3600;
    record.goldSoFar = gold;
    while (nextMilestone < std::size(kMilestones) && best >= kMilestones[nextMilestone]) {
      career.milestones.push_back({kMilestones[nextMilestone], record.hours,
                                   static_cast<int>(career.battles.size()) + 1, gold, record.levels});
      ++nextMilestone;
    }

    ui->homeTab->ChooseFactory();
    RunFrames(game, 30);
    record.purchases = shopper.Spend();
    ui->homeTab->ChooseHome();
    RunFrames(game, 30);

    if (log) {
      const Levels& l = record.levels;
      std::printf("seed %llu battle %4zu: %6.2f h  wave %2d  best %2d  paid %6.0f  bought %3d  "
                  "ATK %3d SPD %3d HP %3d REG %3d  levels %4d  tiers %2d\n",
                  static_cast<unsigned long long>(seed), career.battles.size() + 1, record.hours,
                  record.battle.wave, best, record.paid, record.purchases, l.shown[0], l.shown[1], l.shown[2],
                  l.shown[3], l.total, l.tiers);
      std::fflush(stdout);
    }
    career.battles.push_back(std::move(record));
  }
  for (TYPE list : {TYPE::ATK, TYPE::HP, TYPE::COIN, TYPE::SATELLITE}) {
    for (const UpgradeItemModel& line : gm.dataManager->GetList(list))
      if (line.baseLevel > 0) career.finalLevels["lines"][line.nameID] = line.baseLevel;
    career.finalLevels["tiers"][UpgradeItemModel::TypeName(list)] = FactoryTiers::UnlockedTier(list);
  }
  career.reached = best >= kWorldTwoWave;
  if (!career.reached)
    career.longestStallHours = std::max(career.longestStallHours, (seconds - lastBestAt) / 3600);
  return career;
}

std::string LevelsText(const Levels& l) {
  return fmt::format("{:>4} {:>4} {:>4} {:>4} | {:>6} | {:>5}", l.shown[0], l.shown[1], l.shown[2], l.shown[3],
                     l.total, l.tiers);
}

std::string Table(const std::vector<Career>& careers, double capHours) {
  std::string out = fmt::format(
      "World 1 careers from an empty store, {} seeds, until world 2 opens (best wave {}) or {:g} hours of battle.\n"
      "Battle: coins to the cheapest of ATK, ATK_SPEED, HP, REGEN. Home: gold claimed x1; Factory tiers as soon\n"
      "as affordable, then the cheapest useful permanent level. Hours: battle time at speed 1. Levels: the\n"
      "permanent levels the battle that reached the wave was played with (mean over the seeds).\n\n",
      careers.size(), kWorldTwoWave, capHours);
  out += fmt::format("{:>9} | {:>7} | {:>6} | {:>6} | {:>7} | {:>9} | {:>4} {:>4} {:>4} {:>4} | {:>6} | {:>5}\n",
                     "best wave", "seeds", "mean h", "max h", "battles", "gold", "ATK", "SPD", "HP", "REG", "levels",
                     "tiers");
  out += std::string(104, '-') + "\n";
  for (int wave : kMilestones) {
    std::vector<const Milestone*> reached;
    for (const Career& c : careers)
      for (const Milestone& m : c.milestones)
        if (m.wave == wave) reached.push_back(&m);
    if (reached.empty()) {
      out += fmt::format("{:>9} | {:>3} of {} | not reached\n", wave, 0, careers.size());
      continue;
    }
    const double n = static_cast<double>(reached.size());
    double hours = 0, maxHours = 0, battles = 0, gold = 0;
    Levels mean;
    mean.shown.assign(std::size(kShownLines), 0);
    std::vector<double> shown(std::size(kShownLines), 0);
    double total = 0, tiers = 0;
    for (const Milestone* m : reached) {
      hours += m->hours;
      maxHours = std::max(maxHours, m->hours);
      battles += m->battles;
      gold += m->gold;
      for (size_t i = 0; i < shown.size(); ++i) shown[i] += m->levels.shown[i];
      total += m->levels.total;
      tiers += m->levels.tiers;
    }
    for (size_t i = 0; i < shown.size(); ++i) mean.shown[i] = static_cast<int>(shown[i] / n + 0.5);
    mean.total = static_cast<int>(total / n + 0.5);
    mean.tiers = static_cast<int>(tiers / n + 0.5);
    out += fmt::format("{:>9} | {:>2} of {:>2} | {:>6.2f} | {:>6.2f} | {:>7.0f} | {:>9.0f} | {}\n", wave, reached.size(),
                       careers.size(), hours / n, maxHours, battles / n, gold / n, LevelsText(mean));
  }
  out += "\nPer seed: battles, battle hours and best wave at the end; the longest stretch without a new best.\n";
  for (const Career& c : careers) {
    const double hours = c.battles.empty() ? 0 : c.battles.back().hours;
    const int best = c.battles.empty() ? 0 : c.battles.back().best;
    out += fmt::format("  seed {}: {} battles, {:.2f} h, best wave {}{}; longest stall {:.2f} h{}\n", c.seed,
                       c.battles.size(), hours, best, c.reached ? " (world 2 open)" : "", c.longestStallHours,
                       c.broken ? "  (a battle or screen never ended)" : "");
  }
  return out;
}

nlohmann::json LevelsJson(const Levels& l) {
  nlohmann::json shown;
  for (size_t i = 0; i < l.shown.size(); ++i) shown[kShownLines[i]] = l.shown[i];
  return {{"lines", shown}, {"total", l.total}, {"tiers", l.tiers}};
}

void BM_Career(benchmark::State& state) {
  const int seeds = std::max(1, bench::IntListFromEnvironment("RINGWARDEN_CAREER_SEEDS", {3}).front());
  const double capHours = std::max(1, bench::IntListFromEnvironment("RINGWARDEN_CAREER_HOURS", {200}).front());
  const char* logText = std::getenv("RINGWARDEN_CAREER_LOG");
  const bool log = logText && *logText && std::string(logText) != "0";
  std::vector<Career> careers;
  for (auto _ : state) {
    careers.clear();
    for (int s = 1; s <= seeds; ++s) careers.push_back(PlayCareer(static_cast<uint64_t>(s), capHours, log));
  }

  const std::string table = Table(careers, capHours);
  std::fputs(table.c_str(), stdout);
  std::fputs("\n", stdout);
  std::fflush(stdout);

  nlohmann::json results = nlohmann::json::array();
  double reached = 0;
  for (const Career& c : careers) {
    nlohmann::json battles = nlohmann::json::array();
    for (const BattleRecord& r : c.battles)
      battles.push_back({{"wave", r.battle.wave}, {"won", r.battle.won}, {"kills", r.battle.kills},
                         {"levelsBought", r.battle.levelsBought}, {"seconds", r.battle.seconds},
                         {"best", r.best}, {"paid", r.paid}, {"hours", r.hours}, {"goldSoFar", r.goldSoFar},
                         {"purchases", r.purchases}, {"levels", LevelsJson(r.levels)}});
    nlohmann::json milestones = nlohmann::json::array();
    for (const Milestone& m : c.milestones)
      milestones.push_back({{"wave", m.wave}, {"hours", m.hours}, {"battles", m.battles}, {"gold", m.gold},
                            {"levels", LevelsJson(m.levels)}});
    results.push_back({{"seed", c.seed}, {"reached", c.reached}, {"broken", c.broken},
                       {"longestStallHours", c.longestStallHours}, {"finalLevels", c.finalLevels},
                       {"milestones", milestones}, {"battles", battles}});
    if (c.reached) {
      reached += 1;
      state.counters[fmt::format("hours_seed{}", c.seed)] = c.milestones.back().hours;
    }
    if (c.broken) state.SkipWithError("a battle or a screen never ended");
  }
  state.counters["reached"] = reached;
  if (const char* path = std::getenv("RINGWARDEN_CAREER_OUT"); path && *path) {
    std::ofstream out(path);
    out << nlohmann::json{{"world", 1}, {"seeds", seeds}, {"capHours", capHours}, {"table", table},
                          {"careers", results}}
               .dump(2)
        << "\n";
    if (!out) state.SkipWithError("cannot write RINGWARDEN_CAREER_OUT");
  }
}

BENCHMARK(BM_Career)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
