#pragma once
// The daily tab of the quests pop-up: a row per quest of the day, the stars collected on a bar with
// the five chests along it, and the time left until the quests start again at 00:00 UTC. It redraws
// from the daily quests' signal, so a claim, a chest or a new day shows at once.

#include <string>
#include <vector>

#include "engine/Signal.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class GameObject;
class RectTransform;
class Slider;
class Text;
}  // namespace engine
class DailyQuestCellController;
class DailyQuestsChestButtonController;
class DailyQuestsController;

class DailyQuestsPopUpController : public engine::Component {
 public:
  static constexpr float kBarTweenSeconds = 1.0f;

  engine::GameObject* dailyQuestsHolder = nullptr;  // the rows go here
  engine::RectTransform* dailyQuestsContent = nullptr;  // sized to the rows (scrolls)
  std::string dailyQuestCellTemplate = "Prefabs/DailyQuestCell_Prefab";
  engine::Text* dailyQuestsTimeLeftTxt = nullptr;
  engine::Text* dailyQuestsStarsCollectedTxt = nullptr;
  engine::Slider* dailyQuestsStarsSlider = nullptr;
  std::vector<DailyQuestsChestButtonController*> dailyQuestsChestButtonControllers;
  float lastStars = 0;
  float rowHeight = 128, rowGap = 12;
  // Where the chests sit: along the star bar at their share of the full bar, each bubble kept
  // inside the star section (px of the section, y down).
  float chestBarX = 0, chestBarWidth = 0, chestTop = 0, chestSize = 84;
  float bubbleTop = 0, bubbleWidth = 250, bubbleHeight = 214, sectionWidth = 0;

  std::vector<DailyQuestCellController*> cells;
  std::vector<engine::Connection> links;

  void OnEnable() override;
  void Update() override;

  // Redraws from the controller's signal while on screen.
  void ConnectQuests(DailyQuestsController& quests);
  void UpdateChests();
  // Places the chests by the stars the file asks of them.
  void LayoutChests();
  // Every row and chest drawn again from the records (a new day rebuilt them).
  void RefreshAll();
  // Only one chest's bubble at a time.
  void HideBubblesExcept(const DailyQuestsChestButtonController* keep);
  DailyQuestCellController* Cell(const std::string& questID) const;

 private:
  void BuildCells();
  engine::TweenPtr starsTween;
};
