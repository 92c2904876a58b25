/*
 * Drives the game manager through start, revive and return home, and compares the order of what
 * follows with a list of short texts. BuildRecorded swaps the director's parts for two recorders
 * and listens to the turret, the generator and the director, all of which append to one shared
 * log. Each test calls it first and clears the log between steps, so each comparison covers one
 * step alone.
 */
#include "game/battle/BattleDirector.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BattleFixture.h"
#include "game/battle/BattlePart.h"
#include "game/battle/DeveloperKeys.h"
#include "game/scene/BattleScene.h"

namespace {

// Records what the battle object asks of the parts and what it says, in order.
class BattleDirectorTest : public BattleFixture {
 protected:
  struct RecordingPart : BattlePart {
    RecordingPart(std::vector<std::string>& calls, std::string name) : calls(calls), name(std::move(name)) {}
    void RestartForBattle() override { calls.push_back(name + " restarts"); }
    void StopForBattle() override { calls.push_back(name + " stops"); }
    std::vector<std::string>& calls;
    std::string name;
  };

  void BuildRecorded() {
    Build();
    director = BattleScene::Director(*scene);
    ASSERT_NE(director, nullptr);
    director->parts = {&first, &second};
    // Makes a listener that appends its text unless the log already ends with it, so a signal
    // raised several times in a row counts once.
    auto note = [this](const char* what) {
      return [this, what] {
        if (calls.empty() || calls.back() != what) calls.push_back(what);
      };
    };
    links.push_back(turret->healthChanged.Connect([note](float, float) { note("turret starts")(); }));
    links.push_back(generator->waveProgress.Connect([note](int, float) { note("generator starts")(); }));
    links.push_back(director->started.Connect(note("started")));
    links.push_back(director->revived.Connect(note("revived")));
    links.push_back(director->stopped.Connect(note("stopped")));
    calls.clear();
  }

  // Declared before the two parts, which keep a reference to it.
  std::vector<std::string> calls;
  RecordingPart first{calls, "fireballs"};
  RecordingPart second{calls, "missiles"};
  BattleDirector* director = nullptr;
};

}  // namespace

TEST_F(BattleDirectorTest, StartsRevivesAndStopsThePartsInItsOrder) {
  BuildRecorded();
  gm->InitGame();
  EXPECT_EQ(calls, (std::vector<std::string>{"turret starts", "fireballs restarts", "missiles restarts",
                                             "generator starts", "started"}));
  calls.clear();
  // A revive restarts neither the parts nor the waves; only the turret signals again.
  gm->Retrive();
  EXPECT_EQ(calls, (std::vector<std::string>{"turret starts", "revived"}));
  calls.clear();
  gm->BackToHome();
  EXPECT_EQ(calls, (std::vector<std::string>{"fireballs stops", "missiles stops", "stopped"}));
}

TEST_F(BattleDirectorTest, ABattleObjectThatIsGoneIsNotCalled) {
  BuildRecorded();
  // With the live director's list empty, only the destroyed one still names the fireballs, so any
  // fireballs entry would prove that it was called.
  director->parts.clear();
  auto* gone = scene->CreateObject("AnotherBattle")->AddComponent<BattleDirector>();
  gone->parts = {&first};
  gone->ListenTo(*gm);
  scene->Destroy(gone->gameObject());
  Frames(1);
  calls.clear();
  gm->InitGame();
  gm->BackToHome();
  EXPECT_EQ(calls, (std::vector<std::string>{"turret starts", "generator starts", "started", "stopped"}));
}
