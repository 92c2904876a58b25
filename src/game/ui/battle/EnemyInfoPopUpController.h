#pragma once
// The pop-up that introduces an enemy met for the first time: its name, picture and what it does.
// It holds the battle while it is open and lets it run again when closed.

#include "engine/scene/Component.h"

namespace engine {
class Image;
class Text;
}  // namespace engine

class EnemyInfoPopUpController : public engine::Component {
 public:
  engine::Text* enemyNameTxt = nullptr;
  engine::Text* enemyDescriptionTxt = nullptr;
  engine::Image* enemyImage = nullptr;

  void ShowPopUp(int enemyID);
  void ClosePopUp();
  bool IsOpen() const;

 private:
  bool pausedBattle = false;  // this pop-up paused a running battle, so closing resumes it
};
