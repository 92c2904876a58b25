/*
 * Shows one research item and lets the player start its next level. createMe binds the item and
 * writes its texts; showInfo writes them again on enable, after a purchase and when a research
 * ends. Update watches the lab and the crystals each frame but touches the scene only on a change,
 * using isResearchingShowed and shownFace to remember what is displayed.
 */
#include "game/ui/research/ResearchUpgradeItemController.h"

#include "engine/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/GlobalVars.h"
#include "game/research/ResearchLabData.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/research/ResearchViewController.h"

void ResearchUpgradeItemController::OnEnable() {
  // The row can be enabled before createMe has given it an item; until then there is nothing to
  // write.
  if (isCreated) showInfo();
}

void ResearchUpgradeItemController::createMe(ResearchLabItemModel* _item) {
  item = _item;
  if (!item) return;
  SetLangText();
  const std::string sprite = "Sprites/ResearchIcons/" + item->researchItemName;
  if (researchIcon && UiKit::HasSprite(sprite)) researchIcon->sprite = sprite;
  showInfo();
  // Set last, so Update leaves the row alone until its texts are in place.
  isCreated = true;
}

void ResearchUpgradeItemController::SetLangText() {
  if (item) ui::SetText(researchNameTxt, engine::Localization::Get("LAB_" + item->researchItemName));
}

void ResearchUpgradeItemController::showInfo() {
  if (!item) return;
  const std::string& name = item->researchItemName;
  ui::SetText(researchCurrentValueTxt, ResearchLabData::getResearchValueAsText(item->currentValue, name));
  if (item->IsComplete()) {
    ui::SetText(researchNextValueTxt, "");
    ui::SetText(researchTimerTxt, "00:00:00");
    ui::SetText(researchCrystalsCostTxt, "MAX");
    ui::SetActive(maxLevelObj, true);
    ui::SetActive(nextValueArrow, false);
    if (buyButtonBackground) buyButtonBackground->sprite = grayButtonSprite;
    // Records the grey face just set, so Update does not take it for a change. For an item that
    // can still be bought, the face is left to Update.
    shownFace = 0;
    return;
  }
  ui::SetText(researchNextValueTxt, ResearchLabData::getResearchValueAsText(item->nextValue, name));
  ui::SetText(researchCrystalsCostTxt, Quorvik::GlobalVars::floatToString(item->researchItemCrystalsCost));
  ui::SetText(researchTimerTxt, Quorvik::GlobalVars::minutesToTimer(item->researchItemTime));
  ui::SetActive(maxLevelObj, false);
  ui::SetActive(nextValueArrow, true);
}

bool ResearchUpgradeItemController::ShowsBuyable() const { return shownFace == 1; }

void ResearchUpgradeItemController::ApplyResearchingLook(bool researching) {
  for (engine::GameObject* o : hideWhileResearchingObjs) ui::SetActive(o, !researching);
  for (engine::GameObject* o : showWhileResearchingObjs) ui::SetActive(o, researching);
}

void ResearchUpgradeItemController::Update() {
  if (!isCreated || !item) return;
  const ResearchLabData* lab = ResearchLabData::instance;
  isResearching = lab && lab->IsResearching(item->researchItemName);
  // Only the start and the end of a research switch the objects; frames in between fall through
  // both branches.
  if (isResearching && !isResearchingShowed) {
    ApplyResearchingLook(true);
    isResearchingShowed = true;
  } else if (!isResearching && isResearchingShowed) {
    ApplyResearchingLook(false);
    showInfo();  // the level has risen
    isResearchingShowed = false;
  }
  const GameManager* gm = GameManager::instance;
  const float crystals = gm ? static_cast<float>(gm->currentCrystal) : 0.0f;
  // A price equal to the crystals owned is affordable: a cost of 50 with 50 crystals gives 1, with
  // 49 it gives 0. A complete item gives 0 whatever its cost.
  const int face = item->IsComplete() || item->researchItemCrystalsCost > crystals ? 0 : 1;
  // The initial -1 matches neither face, so the first pass sets the sprite.
  if (face != shownFace && buyButtonBackground) {
    buyButtonBackground->sprite = face == 1 ? greenButtonSprite : grayButtonSprite;
    shownFace = face;
  }
}

void ResearchUpgradeItemController::BuyResearch() {
  AudioManager::Play(&AudioManager::btnClickSfx);
  ResearchLabData* lab = ResearchLabData::instance;
  // A refused start leaves the row as it was.
  if (!item || !lab || !lab->TryStartResearch(*item)) return;
  // The slot row follows the lab's researchStarted signal; the row's own texts are written again.
  showInfo();
  // Run at once so that the researching look and the button face change with the tap instead of on
  // the next frame.
  Update();
}
