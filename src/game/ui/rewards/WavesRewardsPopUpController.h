#pragma once
// The pop-up that collects one wave prize: its gold plainly, or twice for the world's gem price.
// A prize is collected once: the collected list and the payment are one store transaction, and a
// second tap (or a pop-up left open on a prize already taken) only closes it. prizeCollected tells
// the home screen to move that world's path on.

#include "engine/Signal.h"
#include "engine/scene/Component.h"

namespace engine {
class Text;
}
class WorldTileController;

class WavesRewardsPopUpController : public engine::Component {
 public:
  // Scene-set.
  engine::Text* titleTxt = nullptr;
  engine::Text* prizeTxt = nullptr;
  engine::Text* doubledPrizeTxt = nullptr;
  engine::Text* diamondsTxt = nullptr;

  // Filled by createMe.
  int worldNum = 0;
  int waveNum = 0;
  WorldTileController* worldTileController = nullptr;

  // The world (from 0) whose prize was just collected.
  engine::Signal<int> prizeCollected;

  void createMe(int worldNum, int waveNum, WorldTileController* tile);
  void collectPrize();
  void collectPrizeWithDiamonds();
  // Tutorial step 10: the first world's wave-3 prize, doubled and free.
  void collectPrizeFromTutorial();
  void closePopUp();

 private:
  enum class Payment { PLAIN, GEMS, TUTORIAL };
  void Collect(Payment payment);
};
