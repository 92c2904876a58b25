/*
 * Builds the tutorial's two canvases from tables: the hint view with its four hands, and above it
 * the touch blocker, one overlay per step and one per guide. Each step row becomes a root object
 * with a step controller and a TutorialOverlay; the overlay is given its dims, dialog and, where
 * it has them, ring and hand, and the tutorial controller's list is given the step. Guides go
 * through the same builder without a step controller, so their hole leaves the game's control
 * tappable. The hints listen to the game only if the UIManager already has its tab bar when Build
 * runs.
 */
#include "game/scene/TutorialScene.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/tutorial/steps/TutorialSteps.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/tutorial/TutView.h"
#include "game/upgrades/factory/FactoryView.h"

namespace {

using engine::GameObject;

constexpr engine::Color kDim = engine::Color::Hex(0x05070F, 0.66f);
constexpr engine::Vector2 kDialogSize{620, 176};
constexpr engine::Vector2 kGiftDialogSize{620, 300};
constexpr engine::Vector2 kHandSize{96, 120};

// The step names its control itself: rows and cells a screen makes at run time.
constexpr const char* kFromStep = "@step";

// One row of the step table. The guides borrow this form with an empty make, so make may be called
// only when no guide is passed.
struct StepOverlay {
  int step;
  std::string highlightPath;  // empty: the dialog's own button
  std::string hintKey;
  // Zero or more is a fixed top: 24 for the result screen, 880 for the wave prize.
  float dialogTop;  // negative: beside the highlight
  std::function<TutorialStepController*(GameObject*)> make;
};

// Wraps AddComponent for one controller type in a common signature, so rows with different types
// fit one table. T must convert to TutorialStepController*, and no component is made until
// BuildOverlay calls the function.
template <typename T>
std::function<TutorialStepController*(GameObject*)> Make() {
  return [](GameObject* o) { return o->AddComponent<T>(); };
}

// The overlays, in step order: what each highlights and what its dialog says. The result screen's
// dialog goes to the top, clear of the wheel the step is about; the wave prize's under the pop-up,
// clear of the prize.
std::vector<StepOverlay> Overlays() {
  // The first value is an index into the controller's list, so it must stay unique and below
  // kStepCount: the rows run from 0 to 31 for a count of 32. An empty path, as in step 6, gives
  // the dialog its own button; kFromStep, as in step 9, leaves the target to the step controller.
  return {
      {0, "HomeView/battleButton", "TUT_STEP_0", -1, Make<TutorialStep_0_Controller>()},
      {1, "GameView/UpgradeItem:ATK", "TUT_STEP_1", -1, Make<TutorialStep_1_Controller>()},
      {2, "GameView/gameSpeedBtn", "TUT_STEP_2", -1, Make<TutorialStep_2_Controller>()},
      {3, "RetriveView/rewardBtn", "TUT_STEP_3", -1, Make<TutorialStep_3_Controller>()},
      {4, "ResultView/multiplyWithAdClickedBtn", "TUT_STEP_4", 24, Make<TutorialStep_4_Controller>()},
      {5, "factoryTab", "TUT_STEP_5", -1, Make<TutorialStep_5_Controller>()},
      {6, "", "TUT_STEP_6", -1, Make<TutorialStep_6_Controller>()},
      {7, "FactoryView/unlockAtkBtn", "TUT_STEP_7", -1, Make<TutorialStep_7_Controller>()},
      {8, "FactoryView/UpgradeItem:ATK", "TUT_STEP_8", -1, Make<TutorialStep_8_Controller>()},
      {9, kFromStep, "TUT_STEP_9", -1, Make<TutorialStep_9_Controller>()},
      {10, "WavesRewardsPopUpController/collectPrizeWithDiamondsBtn", "TUT_STEP_10", 880, Make<TutorialStep_10_Controller>()},
      {11, "HomeView/claimRWBtn", "TUT_STEP_11", -1, Make<TutorialStep_11_Controller>()},
      {12, "HomeView/battleButton", "TUT_STEP_12", -1, Make<TutorialStep_12_Controller>()},
      {13, "HomeView/achievementsButton", "TUT_STEP_13", -1, Make<TutorialStep_13_Controller>()},
      {14, kFromStep, "TUT_STEP_14", -1, Make<TutorialStep_14_Controller>()},
      {15, "AchievementsMultiplierPopUpController/claimRewardDoubleBtn", "TUT_STEP_15", -1,
       Make<TutorialStep_15_Controller>()},
      {16, "HomeView/extraGoldBtn", "TUT_STEP_16", -1, Make<TutorialStep_16_Controller>()},
      {17, "BattleBonusGoldPopUpController/watchAdClickedBtn", "TUT_STEP_17", -1, Make<TutorialStep_17_Controller>()},
      {18, "HomeView/battleButton", "TUT_STEP_18", -1, Make<TutorialStep_18_Controller>()},
      {19, "GameView/cardsButtonIngame", "TUT_STEP_19", -1, Make<TutorialStep_19_Controller>()},
      {20, "CardsViewController/cardsChestPopUpBtn", "TUT_STEP_20", -1, Make<TutorialStep_20_Controller>()},
      {21, "cardsChestPopUp/open_5_ChestBtn", "TUT_STEP_21", -1, Make<TutorialStep_21_Controller>()},
      {22, kFromStep, "TUT_STEP_22", -1, Make<TutorialStep_22_Controller>()},
      {23, "CardViewInfoPopUpController/equipClickedBtn", "TUT_STEP_23", -1, Make<TutorialStep_23_Controller>()},
      {24, kFromStep, "TUT_STEP_24", -1, Make<TutorialStep_24_Controller>()},
      {25, "", "TUT_STEP_25", -1, Make<TutorialStep_25_Controller>()},
      {26, "GameView/researchButtonIngame", "TUT_STEP_26", -1, Make<TutorialStep_26_Controller>()},
      {27, "", "TUT_STEP_27", -1, Make<TutorialStep_27_Controller>()},
      {28, kFromStep, "TUT_STEP_28", -1, Make<TutorialStep_28_Controller>()},
      {29, kFromStep, "TUT_STEP_29", -1, Make<TutorialStep_29_Controller>()},
      {30, "", "TUT_STEP_30", -1, Make<TutorialStep_30_Controller>()},
      {31, "", "TUT_STEP_31", -1, Make<TutorialStep_31_Controller>()},
  };
}

// The guides between steps: the control the player taps for the next step's trigger, which takes
// the tap itself. The Factory's way home is shown only when the prize path has the step's prize.
struct Guide {
  int step;
  std::string name;
  std::string highlightPath;
  std::string hintKey;
  std::function<bool()> when;
};

// The condition keeps a pointer to ui and is evaluated later, so ui must outlive the guides, and a
// factoryView set after this call is still picked up.
std::vector<Guide> Guides(UIManager& ui) {
  UIManager* u = &ui;
  auto prizeWaiting = [u] {
    const GameManager* gm = GameManager::instance;
    // The pointers and the list are tested before use, as the condition may run when there is no
    // view or game. The first entry must be above 2: 2 fails, 3 passes.
    return u->factoryView && u->factoryView->IsShown() && gm && !gm->bestWaveList.empty() && gm->bestWaveList[0] > 2;
  };
  return {
      {9, "TutorialGuide_Home", "homeTab", "TUT_GUIDE_HOME", prizeWaiting},
      {16, "TutorialGuide_QuestsClose", "QuestsPopUpController/closePopUpBtn", "TUT_GUIDE_QUESTS_CLOSE", {}},
      {22, "TutorialGuide_Collect", "CardsOpenChestPopUpController/closeBtn", "TUT_GUIDE_COLLECT", {}},
      {24, "TutorialGuide_InfoClose", "CardViewInfoPopUpController/closeClickedBtn", "TUT_GUIDE_INFO_CLOSE", {}},
      {26, "TutorialGuide_CardsClose", "CardsViewController/closeBtn", "TUT_GUIDE_CARDS_CLOSE", {}},
  };
}

engine::Image* DimPanel(GameObject* parent, const std::string& name) {
  engine::Image* dim = UiKit::Panel(parent, name, kDim, 0);
  dim->raycastTarget = true;  // taps outside the highlight go nowhere
  return dim;
}

// A step's overlay, or with guide a guide's (no step, no control of its own over the game's).
TutorialOverlay* BuildOverlay(GameObject* canvas, const StepOverlay& entry, const Guide* guide = nullptr) {
  GameObject* root = UiKit::Node(canvas, guide ? guide->name : "TutorialStep_" + std::to_string(entry.step));
  UiKit::Stretch(root);
  // A guide's row has an empty make, and calling an empty std::function throws, so the guide case
  // is sorted out first. From here on a null step marks a guide.
  TutorialStepController* step = guide ? nullptr : entry.make(root);
  auto* overlay = root->AddComponent<TutorialOverlay>();
  if (guide) {
    overlay->guideFor = guide->step;
    overlay->guideWhile = guide->when;
  }
  overlay->step = step;
  // The "@step" marker becomes a flag and the path is cleared, so the marker itself is never
  // stored as a path.
  overlay->targetFromStep = entry.highlightPath == kFromStep;
  overlay->highlightPath = overlay->targetFromStep ? "" : entry.highlightPath;
  overlay->hintKey = entry.hintKey;
  overlay->dialogTop = entry.dialogTop;

  GameObject* visuals = UiKit::Node(root, "visuals");
  UiKit::Stretch(visuals);
  // The visible parts hang under this child, so they can be hidden while root stays active, which
  // a guide needs in order to show itself.
  overlay->visuals = visuals;
  // The index carries the meaning: dim[0] lies above the highlight, 1 below, 2 left, 3 right. The
  // loop runs over the overlay's array, which must not be longer than these four names.
  const char* dimNames[] = {"dimAbove", "dimBelow", "dimLeft", "dimRight"};
  for (size_t i = 0; i < overlay->dim.size(); ++i)
    overlay->dim[i] = engine::RectTransform::Of(DimPanel(visuals, dimNames[i])->gameObject());

  // For a guide step is null, so this listener must not be attached there: the button on the
  // highlight is made only with a step, and the guides in the table all name a highlight, so they
  // need no button in the dialog.
  auto execute = [step] { step->ExecuteTutorialStep(); };
  // Asked only after targetFromStep and highlightPath are filled in above, since they decide
  // whether there is a highlight.
  const bool ownButton = overlay->OwnButton();
  if (!ownButton) {
    GameObject* highlight = UiKit::Node(visuals, "highlight");
    overlay->highlight = engine::RectTransform::Of(highlight);
    overlay->ring = UiKit::Panel(highlight, "ring", engine::Color::Clear(), UiKit::kRadius);
    overlay->ring->outlineColor = UiKit::kCyan;
    overlay->ring->outlineWidth = 6;
    overlay->ring->raycastTarget = false;
    UiKit::Stretch(overlay->ring->gameObject());
    // The step's control lies over the game's own, so a tap there runs the step, not the control.
    // A guide's hole stays open: the tap reaches the game's control.
    if (step) {
      // The clear image gives the button an area to be tapped; stretched over the highlight, it
      // follows that wherever it is placed.
      engine::Image* hit = UiKit::Panel(highlight, "executeTutorialStepBtn", engine::Color::Clear(), 0);
      UiKit::Stretch(hit->gameObject());
      hit->gameObject()->AddComponent<engine::Button>()->AddListener(execute);
    }
  }

  engine::Image* dialog = UiKit::Panel(visuals, "dialog", UiKit::kPanel);
  dialog->outlineColor = UiKit::kCyan;
  dialog->outlineWidth = 4;
  dialog->raycastTarget = true;
  overlay->dialog = engine::RectTransform::Of(dialog->gameObject());
  overlay->dialog->sizeDelta = ownButton ? kGiftDialogSize : kDialogSize;
  overlay->hintText = UiKit::Label(dialog->gameObject(), "hintText", "", UiKit::kBodySize, UiKit::kText, true);
  overlay->hintText->options.wrap = true;
  if (ownButton) {
    // The text is 620 - 60 = 560 wide and hangs from one edge of the dialog, the button from the
    // opposite one, so a lower kGiftDialogSize would push them together.
    UiKit::Fixed(overlay->hintText->gameObject(), {0.5f, 0}, {0, 86}, {kGiftDialogSize.x - 60, 140});
    UiKit::KitButton button = UiKit::Button(dialog->gameObject(), "executeTutorialStepBtn", UiKit::ButtonStyle::Green,
                                            " ", "Sprites/UI/Icon_Gift", "★");
    UiKit::Fixed(button.object, {0.5f, 1}, {0, -82}, {320, UiKit::kButtonHeight});
    button.button->AddListener(execute);
    overlay->ownButtonText = button.label;
    overlay->ownButtonKey = "TUT_GIFT_BUTTON";
  } else {
    UiKit::Stretch(overlay->hintText->gameObject(), 30, 16, 30, 16);
  }

  // An overlay with its own button gets no hand, just as it got no highlight or ring above, so
  // code using these fields must allow for their absence.
  if (!ownButton) {
    engine::Image* hand = UiKit::Picture(visuals, "hand", TutorialOverlay::kHandSprite, engine::Color::White(), 0);
    hand->raycastTarget = false;
    hand->preserveAspect = true;
    overlay->hand = engine::RectTransform::Of(hand->gameObject());
    overlay->hand->sizeDelta = kHandSize;
    overlay->handImage = hand;
  }
  // A guide's object stays active: it shows itself when it is due.
  if (!guide) root->SetActive(false);
  return overlay;
}

// The hint view: a dialog at the top and four hands, each resting on what its hint is about (the
// battle button, the speed button, the first world's prize path, the Factory's upgrade tabs). It
// takes no taps.
TutView* BuildHints(engine::Scene& scene) {
  GameObject* canvas = scene.CreateObject("TutViewCanvas");
  canvas->AddComponent<engine::Canvas>()->sortingOrder = TutorialScene::kHintCanvasOrder;
  canvas->AddComponent<engine::RectTransform>()->SetStretch();
  GameObject* root = UiKit::Node(canvas, "TutView");
  UiKit::Stretch(root);
  auto* group = root->AddComponent<engine::CanvasGroup>();
  group->alpha = 0;
  group->interactable = false;
  group->blocksRaycasts = false;
  auto* view = root->AddComponent<TutView>();
  view->canvasGroup = group;

  engine::Image* dialog = UiKit::Panel(root, "dialog", UiKit::kPanel);
  dialog->outlineColor = UiKit::kCyan;
  dialog->outlineWidth = 4;
  dialog->raycastTarget = false;
  UiKit::At(dialog->gameObject(), 50, 150, 620, 170);
  view->dialog = dialog->gameObject();
  view->text1 = UiKit::Outlined(UiKit::Label(dialog->gameObject(), "text1", "", UiKit::kHeadingSize, UiKit::kGold, true), 2);
  UiKit::At(view->text1->gameObject(), 20, 12, 580, 50);
  view->text2 = UiKit::Label(dialog->gameObject(), "text2", "", UiKit::kBodySize, UiKit::kText, true);
  view->text2->options.wrap = true;
  UiKit::At(view->text2->gameObject(), 30, 66, 560, 92);

  // Fingertip positions (the hand's top centre), in screen px.
  const std::array<engine::Vector2, 4> tips{{{360, 1060}, {640, 215}, {360, 760}, {130, 330}}};
  // The order of the tips is the order of the hands, hand1 to hand4, and follows the list above
  // this function: battle, speed, prize path, upgrade tabs.
  for (size_t i = 0; i < tips.size(); ++i) {
    engine::Image* hand = UiKit::Picture(root, "hand" + std::to_string(i + 1), TutorialOverlay::kHandSprite,
                                         engine::Color::White(), 0);
    hand->raycastTarget = false;
    hand->preserveAspect = true;
    // The position is the picture's left edge, so half its width comes off the tip: x 360 gives
    // 360 - 48 = 312. The y stays, as the fingertip is at the top.
    UiKit::At(hand->gameObject(), tips[i].x - kHandSize.x / 2, tips[i].y, kHandSize.x, kHandSize.y);
    hand->gameObject()->SetActive(false);
    view->hands[i] = hand->gameObject();
  }
  return view;
}

}  // namespace

void TutorialScene::Build(engine::Scene& scene, TutorialController& controller, GameManager& gm, UIManager& ui) {
  TutView* hints = BuildHints(scene);
  ui.tutView = hints;
  hints->InitView();
  // homeTab is dereferenced here, so without a tab bar the hints are still built but listen to
  // nothing.
  if (ui.homeTab) hints->ListenTo(gm, *ui.homeTab, ui.gameView);

  GameObject* canvas = scene.CreateObject("TutorialCanvas");
  canvas->AddComponent<engine::Canvas>()->sortingOrder = kCanvasOrder;
  canvas->AddComponent<engine::RectTransform>()->SetStretch();

  // Made before the overlays, so that they come later among the canvas's children.
  engine::Image* blocker = UiKit::Panel(canvas, "tutorialBlockTouchObj", engine::Color::Clear(), 0);
  UiKit::Stretch(blocker->gameObject());
  blocker->raycastTarget = true;
  controller.tutorialBlockTouchObj = blocker->gameObject();

  TutorialController* tutorial = &controller;
  // The hints are held while the blocker is up, a step is shown (0 counts as a step) or a guide is
  // shown. The function is called after Build has returned, so it keeps the controller's address,
  // which must stay valid as long as the hint view uses it.
  hints->holdWhile = [tutorial] {
    return (tutorial->tutorialBlockTouchObj && tutorial->tutorialBlockTouchObj->activeSelf()) ||
           tutorial->ShownStep() >= 0 || !tutorial->ShownGuide().empty();
  };

  // Filled with nulls first, so that the loop can set entries by step number whatever the order of
  // the rows.
  controller.tutorialSteps.assign(kStepCount, nullptr);
  for (const StepOverlay& entry : Overlays())
    controller.tutorialSteps[static_cast<size_t>(entry.step)] = BuildOverlay(canvas, entry)->step;
  // The guide is put into a step row just for this call: -1 sets the dialog beside the highlight,
  // and make stays empty. The row is temporary, so BuildOverlay must keep no pointer to it.
  for (const Guide& guide : Guides(ui))
    controller.guides.push_back(BuildOverlay(canvas, {guide.step, guide.highlightPath, guide.hintKey, -1, {}}, &guide));
}
