#pragma once
// The page dots of a snapping carousel: one dot per page, the current one lit. The dots are built
// from a template under this object, which lays them out in one centred row.

#include <string>
#include <vector>

#include "engine/math/Vector.h"
#include "engine/scene/Component.h"

namespace engine {
class Image;
}

class ScrollRectSnapperGridScrollerHelper : public engine::Component {
 public:
  std::string scrollPrefab;  // template of one dot
  // A dot's look: the sprite when set, else the flat colour.
  std::string activeSprite, inactiveSprite;
  engine::Color activeColor = engine::Color::White();
  engine::Color inactiveColor = engine::Color::Hex(0x3A4F75);
  std::vector<engine::Image*> imagesOfPrefabs;

  // Replaces the dots with count new ones; dot 0 is lit.
  void CreateDots(int count);
  void SetActiveDot(int index);
};
