#pragma once
// Builds the card screens into the scene's "Canvas": the card screen (CardsViewController) with
// its set row, set selectors and inventory; its four pop-ups (chests, chest opening, the list of
// every card, a card's information); the cell templates ("Prefabs/CardCell",
// "Prefabs/CardCell_InList"); the Cards tab's locked and unlocked looks; and the advertisement
// reward UPGRADE_CARD_LEVEL.
//
// Build it after the home side (the tab bar and the toast), the battle screen (the home currency
// bar) and the battle-end screens (the advertisement dispatcher): the card screen goes under the
// currency bar, the tab bar and the toast.

#include <nlohmann/json.hpp>

namespace engine {
class Scene;
}
class GameManager;
class UIManager;

class CardsScene {
 public:
  static void Build(engine::Scene& scene, GameManager& gm, UIManager& ui);
  static void RegisterTemplates();
  // {"CardsViewController": on screen} (the state dump's "views").
  static void ViewStates(nlohmann::json& views);
  // The state dump's "cards": owned cards with level and copies, the selected set and its cards,
  // the slots, the drop level and its points.
  static nlohmann::json StateDump();
};
