#pragma once
// The research screen: the row of research slots (running researches with their countdowns, and
// the next slot for gems) above the lab's items in three sections, general, attack and defence,
// one row per item, all in one scrolling list. It opens from the tab bar at home and from the
// battle screen; over a battle it holds the battle while open and shows its close button. The
// rows are built once, the first time the screen opens; the slot row is rebuilt whenever the lab
// starts or finishes a research or gains a slot (the lab's signals).

#include <string>
#include <vector>

#include "engine/Signal.h"
#include "game/ui/framework/BaseView.h"

namespace engine {
class GameObject;
class RectMask;
class RectTransform;
class Text;
}  // namespace engine
class ResearchLabData;
class ResearchSlotController;
class ResearchUpgradeItemController;

class ResearchViewController : public BaseView {
 public:
  // Scene-set.
  engine::Text* researchLabelTxt = nullptr;
  engine::GameObject* researchSlotsHolder = nullptr;
  engine::GameObject* generalResearchHolder = nullptr;
  engine::GameObject* attackResearchHolder = nullptr;
  engine::GameObject* defenseResearchHolder = nullptr;
  std::string slotTemplate = "Prefabs/ResearchSlot_Prefab";
  std::string itemRowTemplate = "Prefabs/ResearchItem_Prefab";
  engine::GameObject* closeBtn = nullptr;
  engine::RectMask* scrollContentRectMask = nullptr;
  engine::GameObject* settingsButton = nullptr;  // the home screen's, when it has one
  // The scrolling list and the heading of each section (general, attack, defence), laid out by the
  // screen once the rows exist; the list leaves homeBottomRoom free under its last row at home,
  // where the tab bar covers the bottom of the screen.
  engine::RectTransform* scrollContent = nullptr;
  std::vector<engine::GameObject*> sectionHeaders;
  float homeBottomRoom = 130;
  float rowHeight = 128, rowGap = 10, headerHeight = 64, sectionGap = 18;
  float slotWidth = 300, slotGap = 16, slotMargin = 12;

  // Set by code.
  std::vector<ResearchSlotController*> researchSlots;
  std::vector<ResearchUpgradeItemController*> researchRows;
  bool isInitDone = false;
  int adCalledForSlotNum = -1;
  std::string adCalledForItemName;  // the research the pending advertisement was asked for

  // Listens to the lab's signals (called by the scene builder, before the scene begins).
  void ConnectLab(ResearchLabData& lab);

  void Start() override {}
  void Update() override {}
  void InitView() override;
  void SetLangText() override;
  void ShowView() override;
  void HideView() override;
  void closeClicked();

  void initialiseResearchSlots();
  void showTimersInSlots();
  void BuySlot();
  void AdCalledForResearch(int _slotNum);
  // The advertisement's reward: shortens the research of the slot it was asked for.
  void ReduceTimeForSlot();

  ResearchUpgradeItemController* Row(const std::string& itemName) const;

 private:
  void BuildColumn(engine::GameObject* holder, ResearchLabData& lab, int column);
  void LayoutList();
  void LayoutSlots();
  void SlotsChanged();

  ResearchLabData* lab = nullptr;
  engine::ScopedConnections labConnections;
  bool slotsDirty = false;
  bool pausedBattle = false;
  double lastSlotPurchase = -1e9;  // real seconds; a second tap on the next slot's button waits
};
