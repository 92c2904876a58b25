#pragma once
// The real scene with the research screen over a clean store and the game's own assets, past the
// tutorial and with research unlocked. Tests choose the crystals, gems, slots, levels and running
// researches in the store before the start, then open the screen and drive it by name, by frames
// and by the settable UTC clock.

#include <chrono>
#include <map>
#include <string>
#include <vector>

#include "../HomeFixture.h"
#include "engine/Clock.h"
#include "engine/prefs/Prefs.h"
#include "engine/services/AdService.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/Text.h"
#include "game/core/GlobalVars.h"
#include "game/research/ResearchLabData.h"
#include "game/ui/research/ResearchSlotController.h"
#include "game/ui/research/ResearchUpgradeItemController.h"
#include "game/ui/research/ResearchViewController.h"

class ResearchFixture : public HomeFixture {
 protected:
  // The advertisement service outlives scenes; each test starts it afresh, as a launch does.
  void SetUp() override {
    HomeFixture::SetUp();
    engine::AdService::Reset();
  }
  void TearDown() override {
    HomeFixture::TearDown();
    engine::AdService::Reset();
  }

  struct Lab {
    int crystals = 0;
    int gems = 0;
    int slots = -1;                    // "researchSlotsUnlocked"; -1 leaves the file's start value
    std::map<std::string, int> levels;  // "LAB_" + name
    // Running researches: item name and how many minutes ago each started.
    std::vector<std::pair<std::string, double>> running;
    bool researchUnlocked = true;
  };

  void StartLab(const Lab& lab) {
    engine::Prefs::SetInt("Crystals", lab.crystals);
    engine::Prefs::SetInt("Gem", lab.gems);
    if (lab.slots >= 0) engine::Prefs::SetInt(ResearchLabData::kSlotsKey, lab.slots);
    for (const auto& [name, level] : lab.levels) engine::Prefs::SetInt("LAB_" + name, level);
    std::vector<std::string> timers;
    for (const auto& [name, minutesAgo] : lab.running)
      timers.push_back(name + "#.#" + Quorvik::GlobalVars::DateTimeParseToString_24h(Ago(minutesAgo)));
    StoredValues::SetStringArray(ResearchLabData::kTimersKey, timers);
    Start({{5}, 31, lab.researchUnlocked, false, 0});
  }

  // The research tab, as a player opens it, until the fade has finished.
  void OpenResearch() {
    tabs()->ChooseResearch();
    Seconds(0.3f);
  }

  static engine::UtcTime Ago(double minutes) {
    return engine::Clock::UtcNow() -
           std::chrono::round<std::chrono::milliseconds>(std::chrono::duration<double, std::ratio<60>>(minutes));
  }
  // The scene tests' clock stands still unless moved; the game's frame loop moves it with the frames.
  static void ClockForward(double seconds) { engine::Clock::Advance(seconds); }

  ResearchViewController* view() const { return ui->researchView; }
  ResearchLabData* lab() const { return ResearchLabData::instance; }
  ResearchLabItemModel& Item(const std::string& name) const { return *lab()->getResearchItemByName(name); }
  ResearchSlotController* Slot(int n) const {
    engine::GameObject* o = Find("ResearchViewController/ResearchSlot:" + std::to_string(n));
    return o ? o->GetComponent<ResearchSlotController>() : nullptr;
  }
  ResearchUpgradeItemController* Row(const std::string& name) const { return view()->Row(name); }
  static std::string Shown(const engine::Text* text) { return text ? text->text : "<none>"; }
  std::vector<std::string> StoredTimerNames() const {
    std::vector<std::string> names;
    for (const std::string& e : StoredValues::GetStringArray(ResearchLabData::kTimersKey)) names.push_back(e.substr(0, e.find("#.#")));
    return names;
  }
};
