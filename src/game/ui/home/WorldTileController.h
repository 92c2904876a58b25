#pragma once
// One world's tile in the home carousel: the world's picture (from its template
// "Prefabs/WorldImages/World_Image_{n}_Prefab", n from 1), its name, best wave and whether it is
// open, locked or conquered. A world opens when the best wave of the world before it reaches 50,
// and is conquered at 50 itself. Tiles are built once and refreshed every time home is shown.

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class WorldTileImageController;

class WorldTileController : public engine::Component {
 public:
  static constexpr int kConquerWave = 50;

  engine::GameObject* worldImageHolder = nullptr;  // deactivated while home is hidden
  engine::Text* worldNameTxt = nullptr;
  engine::Text* bestWaveTxt = nullptr;
  engine::Text* infoTxt = nullptr;
  // The wave-prize path of the world is built here from its cell template.
  engine::GameObject* waveRewardsHolder = nullptr;
  std::string waveRewardsPrefab = "Prefabs/WavePrizeCell_Prefab";
  WorldTileImageController* worldTile = nullptr;
  int worldNum = 0;  // from 0

  // Builds the tile for world w (from 0): loads the world's picture, then fills the tile.
  void createMe(int w);
  // Shows the picture again and fills the tile as the best waves stand now.
  void refreshMe(int w);
  void hideMe();
  // Texts, lock and info of world w (also after a language change).
  void UpdateTile(int w);
  // Info text and lock by the best waves.
  void showInfoTile();
  // The seven waves of the page holding world w's first prize not yet collected (none when every
  // prize is taken).
  void calculateCurrentRewardsPath(int w);

  static std::string ImageTemplate(int w);
};
