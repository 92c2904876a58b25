#pragma once
// One research item's row on the research screen: its icon, name, value now and after the next
// level, the crystal price and duration of that level, and the buy button that starts it. While the
// item researches the buy control gives way to a "researching" marker; at the highest level the row
// says MAX and cannot be bought. The button face is green while the price is affordable.

#include <string>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Image;
class Text;
}  // namespace engine
class ResearchLabItemModel;
class ResearchViewController;

class ResearchUpgradeItemController : public engine::Component {
 public:
  // Scene-set.
  engine::Text* researchNameTxt = nullptr;
  engine::Text* researchCurrentValueTxt = nullptr;
  engine::Text* researchNextValueTxt = nullptr;
  engine::Text* researchCrystalsCostTxt = nullptr;
  engine::Text* researchTimerTxt = nullptr;
  engine::Image* researchIcon = nullptr;
  engine::Image* buyButtonBackground = nullptr;
  std::string greenButtonSprite = "Sprites/UI/Button_Green";
  std::string grayButtonSprite = "Sprites/UI/Button_Grey";
  std::vector<engine::GameObject*> hideWhileResearchingObjs;
  std::vector<engine::GameObject*> showWhileResearchingObjs;
  engine::GameObject* maxLevelObj = nullptr;
  engine::GameObject* nextValueArrow = nullptr;  // the arrow before the next value, hidden at MAX
  ResearchViewController* researchView = nullptr;

  // Set by code.
  ResearchLabItemModel* item = nullptr;
  bool isCreated = false;
  bool isResearching = false;
  bool isResearchingShowed = false;

  void OnEnable() override;
  void Update() override;

  void createMe(ResearchLabItemModel* _item);
  void showInfo();
  // The item's name in the current language.
  void SetLangText();
  // The buy button: starts the next level when crystals and a free slot allow (the lab's start
  // rule, with its notices), then refreshes the screen.
  void BuyResearch();

  // Whether the face shows the green (buyable) sprite now.
  bool ShowsBuyable() const;

 private:
  void ApplyResearchingLook(bool researching);
  int shownFace = -1;  // -1 unknown, 0 grey, 1 green
};
