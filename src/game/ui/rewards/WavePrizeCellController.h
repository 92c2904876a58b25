#pragma once
// One wave of a world tile's prize path: its number, lit once the world's best wave has reached it,
// the prize marker while the wave carries a prize not yet collected, and a tick once collected.
// A tap on a reached prize opens the collect pop-up.

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class WorldTileController;

class WavePrizeCellController : public engine::Component {
 public:
  // Scene-set.
  engine::Image* completedLevelBackground = nullptr;  // enabled once the wave is reached
  engine::GameObject* prizeAvailableObject = nullptr;
  engine::GameObject* collectedObject = nullptr;
  engine::GameObject* pathLink = nullptr;  // the stretch of path to the next cell (none after the last)
  engine::Image* pathLinkLit = nullptr;    // enabled once the wave is reached
  engine::Text* waveNumberTxt = nullptr;

  // Filled by createMe.
  int worldNum = 0;
  int waveNum = 0;
  WorldTileController* worldTileController = nullptr;

  void createMe(int worldNum, int waveNum, WorldTileController* tile);
  void clickMe();
};
