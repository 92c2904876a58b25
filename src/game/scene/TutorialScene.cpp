#include "game/scene/TutorialScene.h"

#include <functional>
#include <memory>
#include <string>

#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/tutorial/TutorialController.h"
#include "game/tutorial/TutorialOverlay.h"
#include "game/tutorial/steps/TutorialSteps.h"
#include "game/ui/framework/UiKit.h"

namespace {

using engine::GameObject;

constexpr engine::Color kDim = engine::Color::Hex(0x05070F, 0.66f);
constexpr engine::Vector2 kDialogSize{620, 176};
constexpr engine::Vector2 kGiftDialogSize{620, 300};
constexpr engine::Vector2 kHandSize{96, 120};

struct StepOverlay {
  int step;
  std::string highlightPath;  // empty: the dialog's own button
  std::string hintKey;
  float dialogTop;  // negative: beside the highlight
  std::function<TutorialStepController*(GameObject*)> make;
};

template <typename T>
std::function<TutorialStepController*(GameObject*)> Make() {
  return [](GameObject* o) { return o->AddComponent<T>(); };
}

// The overlays, in step order: what each highlights and what its dialog says. The result screen's
// dialog goes to the top, clear of the wheel the step is about.
std::vector<StepOverlay> Overlays() {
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
  };
}

engine::Image* DimPanel(GameObject* parent, const std::string& name) {
  engine::Image* dim = UiKit::Panel(parent, name, kDim, 0);
  dim->raycastTarget = true;  // taps outside the highlight go nowhere
  return dim;
}

TutorialStepController* BuildOverlay(GameObject* canvas, const StepOverlay& entry) {
  GameObject* root = UiKit::Node(canvas, "TutorialStep_" + std::to_string(entry.step));
  UiKit::Stretch(root);
  TutorialStepController* step = entry.make(root);
  auto* overlay = root->AddComponent<TutorialOverlay>();
  overlay->step = step;
  overlay->highlightPath = entry.highlightPath;
  overlay->hintKey = entry.hintKey;
  overlay->dialogTop = entry.dialogTop;

  GameObject* visuals = UiKit::Node(root, "visuals");
  UiKit::Stretch(visuals);
  overlay->visuals = visuals;
  const char* dimNames[] = {"dimAbove", "dimBelow", "dimLeft", "dimRight"};
  for (size_t i = 0; i < overlay->dim.size(); ++i)
    overlay->dim[i] = engine::RectTransform::Of(DimPanel(visuals, dimNames[i])->gameObject());

  auto execute = [step] { step->ExecuteTutorialStep(); };
  const bool ownButton = entry.highlightPath.empty();
  if (!ownButton) {
    GameObject* highlight = UiKit::Node(visuals, "highlight");
    overlay->highlight = engine::RectTransform::Of(highlight);
    overlay->ring = UiKit::Panel(highlight, "ring", engine::Color::Clear(), UiKit::kRadius);
    overlay->ring->outlineColor = UiKit::kCyan;
    overlay->ring->outlineWidth = 6;
    overlay->ring->raycastTarget = false;
    UiKit::Stretch(overlay->ring->gameObject());
    // The step's control lies over the game's own, so a tap there runs the step, not the control.
    engine::Image* hit = UiKit::Panel(highlight, "executeTutorialStepBtn", engine::Color::Clear(), 0);
    UiKit::Stretch(hit->gameObject());
    hit->gameObject()->AddComponent<engine::Button>()->AddListener(execute);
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

  if (!ownButton) {
    engine::Image* hand = UiKit::Picture(visuals, "hand", TutorialOverlay::kHandSprite, engine::Color::White(), 0);
    hand->raycastTarget = false;
    hand->preserveAspect = true;
    overlay->hand = engine::RectTransform::Of(hand->gameObject());
    overlay->hand->sizeDelta = kHandSize;
    overlay->handImage = hand;
  }
  root->SetActive(false);
  return step;
}

}  // namespace

void TutorialScene::Build(engine::Scene& scene, TutorialController& controller) {
  GameObject* canvas = scene.CreateObject("TutorialCanvas");
  canvas->AddComponent<engine::Canvas>()->sortingOrder = kCanvasOrder;
  canvas->AddComponent<engine::RectTransform>()->SetStretch();

  engine::Image* blocker = UiKit::Panel(canvas, "tutorialBlockTouchObj", engine::Color::Clear(), 0);
  UiKit::Stretch(blocker->gameObject());
  blocker->raycastTarget = true;
  controller.tutorialBlockTouchObj = blocker->gameObject();

  controller.tutorialSteps.assign(kStepCount, nullptr);
  for (const StepOverlay& entry : Overlays())
    controller.tutorialSteps[static_cast<size_t>(entry.step)] = BuildOverlay(canvas, entry);
}
