/*
 * Puts the reward features into the scene: the wave prize pop-up and its cell template, the idle
 * reward bar with its claim pop-up, and the extra gold pop-up with the looks of its two buttons.
 * Build needs the canvas; the idle bar and the button looks are added where the home or battle
 * view offers a place for them. The builders store their widgets in the controllers' fields, and
 * Build links the results to the UI manager, the save signal and the advertisement rewards. The
 * pop-ups are left switched off. ViewStates and Dump read the state back through
 * GameManager::instance.
 */
#include "game/scene/RewardsScene.h"

#include <functional>
#include <string>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/services/AdsControl.h"
#include "game/services/HideObjectIfNoInternet.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/framework/ClickButtonEffectMenu.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/home/HomeView.h"
#include "game/ui/home/WorldTileController.h"
#include "game/ui/rewards/BattleBonusGoldPopUpController.h"
#include "game/ui/rewards/ExtraGoldButtonInGameController.h"
#include "game/ui/rewards/ExtraGoldButtonMainMenuController.h"
#include "game/ui/rewards/ExtraGoldPeriod.h"
#include "game/ui/rewards/IdleRewardBar.h"
#include "game/ui/rewards/TimeRewardHomeMenuPopUpController.h"
#include "game/ui/rewards/WavePrizeCellController.h"
#include "game/ui/rewards/WavesRewardsPopUpController.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::Text;

namespace {

// The pop-ups' card, in px of the 720 x 1280 screen (y down).
constexpr float kCardX = 60, kCardW = 600;

// The shade fills the whole parent behind the card, darkening the screen below and catching
// touches that miss the card. The root comes back active, so the caller has to switch it off.
GameObject* PopUpRoot(GameObject* parent, const std::string& name) {
  GameObject* root = UiKit::Node(parent, name);
  UiKit::Stretch(root);
  root->AddComponent<Image>()->color = UiKit::kShade;
  return root;
}

// Pinned to the card's top right corner and pushed 14 px outwards both ways, so the button
// overhangs the card. The callback is taken by value and moved on, so the button ends up holding
// it.
void CloseButton(GameObject* card, std::function<void()> onClick) {
  UiKit::KitButton close = UiKit::RoundButton(card, "closePopUpBtn", UiKit::ButtonStyle::Grey, "Sprites/UI/Icon_Close", "✕");
  UiKit::Fixed(close.object, {1, 0}, {14, -14}, {80, 80}, {1, 0});
  close.button->AddListener(std::move(onClick));
}

// The width passed in is the card's, from which 24 px go on either side: a 600 px card gives a
// title box of 552.
Text* Title(GameObject* card, const std::string& key, float width) {
  Text* title = UiKit::Outlined(UiKit::Localized(card, "titleTxt", key, UiKit::kHeadingSize, UiKit::kGold), 2);
  UiKit::At(title->gameObject(), 24, 26, width - 48, 56);
  return title;
}

// Renames the kit's amount label after the field it feeds, so that the amounts of several chips on
// one card can be told apart by name. The height is the kit's; the caller chooses place and width.
UiKit::CurrencyChip AmountChip(GameObject* parent, const std::string& name, UiKit::Currency currency, const std::string& amountName,
                               float x, float y, float w) {
  UiKit::CurrencyChip chip = UiKit::Chip(parent, name, currency);
  UiKit::At(chip.object, x, y, w, UiKit::kChipHeight);
  chip.amount->gameObject()->name = amountName;
  return chip;
}

// A small red "!" in a corner: there is something to take.
// On the top right corner, or the bottom right where a caption sits over the top.
GameObject* Badge(GameObject* parent, float size, bool onBottom) {
  GameObject* badge = UiKit::Badge(parent, "notificationObj", size);
  // Anchor and pivot are the same corner, so the badge's own corner lies 4 px outside the
  // parent's. A 24 px badge thus covers 20 px of the button and sticks out by 4.
  if (onBottom) UiKit::Fixed(badge, {1, 1}, {4, 4}, {size, size}, {1, 1});
  else UiKit::Fixed(badge, {1, 0}, {4, -4}, {size, size}, {1, 0});
  badge->SetActive(true);
  return badge;
}

// --- Wave prizes -------------------------------------------------------------------------------

GameObject* BuildPrizeCell(engine::Scene& scene) {
  // The root carries the controller and the button, and the visuals hang below it. Reached, gift
  // and tick are separate overlays, so a wave's state is shown by switching objects, without
  // repainting the cell.
  GameObject* root = UiKit::TemplateRoot(scene, "WavePrizeCell");
  auto* cell = root->AddComponent<WavePrizeCellController>();
  // The path on to the next cell, behind the cells: a dim track, lit once this wave is reached.
  GameObject* link = UiKit::Node(root, "pathLink");
  UiKit::Fixed(link, {1, 0.5f}, {0, 4}, {26, 8});
  Image* track = UiKit::Panel(link, "track", UiKit::kPanelEdge, 100);
  track->raycastTarget = false;
  UiKit::Stretch(track->gameObject());
  // Covers the track exactly, so lighting the path takes no more than showing this panel.
  Image* lit = UiKit::Panel(link, "lit", UiKit::kTeal, 100);
  lit->raycastTarget = false;
  UiKit::Stretch(lit->gameObject());
  cell->pathLink = link;
  cell->pathLinkLit = lit;

  // The whole cell takes the finger.
  Image* catcher = root->AddComponent<Image>();
  // Invisible but still a raycast target, while the images below opt out, so a tap on the edge,
  // the body or the gift ends at this one button.
  catcher->color = Color::Clear();
  auto* button = root->AddComponent<engine::Button>();
  button->AddListener([cell] { cell->clickMe(); });
  root->AddComponent<Quorvik::ClickButtonEffectMenu>();
  Image* edge = UiKit::Panel(root, "cellEdge", UiKit::kPanelEdge, 16);
  UiKit::Fixed(edge->gameObject(), {0.5f, 0.5f}, {0, 4}, {54, 54});
  edge->raycastTarget = false;
  Image* body = UiKit::Panel(edge->gameObject(), "body", UiKit::kPanel, 14);
  body->raycastTarget = false;
  UiKit::Stretch(body->gameObject(), 3, 3, 3, 3);
  // Has the same inset as the plain body and is created after it, so it hides the body when shown.
  // The wave number is added later still and stays readable over both.
  Image* reached = UiKit::Panel(edge->gameObject(), "completedLevelBackground", UiKit::kTeal, 14);
  reached->raycastTarget = false;
  UiKit::Stretch(reached->gameObject(), 3, 3, 3, 3);
  cell->completedLevelBackground = reached;
  cell->waveNumberTxt = UiKit::Outlined(UiKit::Label(edge->gameObject(), "waveNumberTxt", "", 26, UiKit::kText, true), 2);
  UiKit::Stretch(cell->waveNumberTxt->gameObject(), 2, 2, 2, 2);

  Image* gift = UiKit::Icon(edge->gameObject(), "prizeAvailableObject", "Sprites/UI/Icon_Gift", UiKit::kGold, "♦");
  gift->raycastTarget = false;
  UiKit::Fixed(gift->gameObject(), {1, 0}, {10, -12}, {32, 32}, {1, 0});
  cell->prizeAvailableObject = gift->gameObject();
  // Gift and tick use the same corner with the same offset, so at most one of them should be
  // visible. Both leave this builder switched on; the controller reaches them through
  // prizeAvailableObject and collectedObject.
  Image* tick = UiKit::Icon(edge->gameObject(), "collectedObject", "Sprites/UI/Icon_Check", UiKit::kGreen, "✓");
  tick->raycastTarget = false;
  UiKit::Fixed(tick->gameObject(), {1, 0}, {10, -12}, {30, 30}, {1, 0});
  cell->collectedObject = tick->gameObject();
  return root;
}

// Offers two ways to take a prize side by side: plain on the left, doubled for gems on the right.
// The buttons leave equal gaps across the card: 24 + 264 + 24 + 264 + 24 = 600.
WavesRewardsPopUpController* BuildPrizePopUp(GameObject* canvas) {
  GameObject* root = PopUpRoot(canvas, "WavesRewardsPopUpController");
  auto* popUp = root->AddComponent<WavesRewardsPopUpController>();
  GameObject* c = UiKit::Card(root, "card", kCardX, 420, kCardW, 400);
  popUp->titleTxt = Title(c, "WAVE_PRIZE_TITLE", kCardW);
  Image* gift = UiKit::Icon(c, "prizeIcon", "Sprites/UI/Icon_Gift", UiKit::kGold, "♦");
  UiKit::At(gift->gameObject(), 40, 104, 120, 120);
  UiKit::CurrencyChip gold = AmountChip(c, "prizeChip", UiKit::Currency::Gold, "prizeTxt", 180, 132, 360);
  popUp->prizeTxt = gold.amount;

  UiKit::KitButton collect = UiKit::LocalizedButton(c, "collectPrizeBtn", UiKit::ButtonStyle::Green, "WAVE_PRIZE_COLLECT");
  UiKit::At(collect.object, 24, 256, 264, UiKit::kButtonHeight);
  collect.button->AddListener([popUp] { popUp->collectPrize(); });

  // The doubled prize over its button, which shows its price in gems.
  popUp->doubledPrizeTxt = UiKit::Outlined(UiKit::Label(c, "doubledPrizeTxt", "", 30, UiKit::kGold, true), 2);
  UiKit::At(popUp->doubledPrizeTxt->gameObject(), 312, 218, 264, 34);
  UiKit::KitButton gems = UiKit::Button(c, "collectPrizeWithDiamondsBtn", UiKit::ButtonStyle::Blue, "USE 0",
                                        UiKit::CurrencyIcon(UiKit::Currency::Gem), UiKit::CurrencySymbol(UiKit::Currency::Gem),
                                        UiKit::kBodySize);
  UiKit::At(gems.object, 312, 256, 264, UiKit::kButtonHeight);
  gems.button->AddListener([popUp] { popUp->collectPrizeWithDiamonds(); });
  gems.label->gameObject()->name = "diamondsTxt";
  // The "USE 0" caption is a placeholder; the price in gems is written through this field.
  popUp->diamondsTxt = gems.label;
  Text* plain = UiKit::Outlined(UiKit::Label(c, "plainPrizeTxt", "x1", 30, UiKit::kText, true), 2);
  UiKit::At(plain->gameObject(), 24, 218, 264, 34);

  CloseButton(c, [popUp] { popUp->closePopUp(); });
  // Switched off last, after the fields are filled, so the first opening finds the widgets in
  // place.
  root->SetActive(false);
  return popUp;
}

// --- Idle reward ---------------------------------------------------------------------------------

// The bar over the home screen's holder (640 x 78): the chest, what a claim pays now over the
// filling bar with its time, the claim button, and over that the "ready" hint.
IdleRewardBar* BuildIdleBar(GameObject* holder, HomeView* home) {
  // The edge panel doubles as the bar's root, carrying the controller and the widgets. Its 640 px
  // are split into the chest (10 to 74), the amounts and slider (84 to 458) and the claim button
  // (470 to 634).
  Image* edge = UiKit::Panel(holder, "idleRewardBar", UiKit::kPanelEdge, 22);
  UiKit::Stretch(edge->gameObject());
  edge->raycastTarget = false;
  GameObject* bar = edge->gameObject();
  auto* idle = bar->AddComponent<IdleRewardBar>();
  Image* body = UiKit::Panel(bar, "body", UiKit::kPanel, 20);
  body->raycastTarget = false;
  UiKit::Stretch(body->gameObject(), 3, 3, 3, 3);

  Image* chest = UiKit::Icon(bar, "chestIcon", "Sprites/UI/Icon_Chest", UiKit::kGold, "▣");
  chest->raycastTarget = false;
  UiKit::At(chest->gameObject(), 10, 7, 64, 64);

  // Ties a currency's label and place to the IdleRewardBar field that receives it. The pointer to
  // member lets one loop lay out the three amounts and store each label in its own field.
  struct Amount {
    const char* name;
    UiKit::Currency currency;
    float x;
    Text* IdleRewardBar::*field;
  };
  const Amount amounts[] = {{"goldTxt", UiKit::Currency::Gold, 84, &IdleRewardBar::goldTxt},
                            {"gemsTxt", UiKit::Currency::Gem, 214, &IdleRewardBar::gemsTxt},
                            {"crystalsTxt", UiKit::Currency::Crystal, 318, &IdleRewardBar::crystalsTxt}};
  for (const Amount& a : amounts) {
    Image* icon = UiKit::Icon(bar, std::string(a.name) + "Icon", UiKit::CurrencyIcon(a.currency), UiKit::CurrencyColor(a.currency),
                              UiKit::CurrencySymbol(a.currency));
    icon->raycastTarget = false;
    UiKit::At(icon->gameObject(), a.x, 6, 30, 30);
    Text* text = UiKit::FitAmount(UiKit::Label(bar, a.name, "0", 26, UiKit::kText, true));
    text->options.align = engine::TextAlign::Left;
    // Gold gets 92 px and the others 66. Two letters are tested because "gemsTxt" starts with g as
    // well, so renaming goldTxt would shrink its box. The columns just fit: the gold text ends at
    // 84 + 34 + 92 = 210, before the gem icon at 214, and the gem text at 214 + 34 + 66 = 314,
    // before the crystal icon at 318.
    UiKit::At(text->gameObject(), a.x + 34, 4, a.name[0] == 'g' && a.name[1] == 'o' ? 92 : 66, 34);
    idle->*(a.field) = text;
  }

  engine::Slider* slider = UiKit::ProgressBar(bar, "timerSlider", UiKit::kGold, "Sprites/UI/BarFill_Gold");
  UiKit::At(slider->gameObject(), 84, 42, 374, 28);
  idle->timerSlider = slider;
  idle->rwTimerTxt = UiKit::Outlined(UiKit::Label(slider->gameObject(), "rwTimerTxt", "", 22, UiKit::kText, true), 2);
  UiKit::Stretch(idle->rwTimerTxt->gameObject());

  UiKit::KitButton claim = UiKit::LocalizedButton(bar, "claimRWBtn", UiKit::ButtonStyle::Green, "ACHIEVE_CLAIM", "", "", UiKit::kBodySize);
  UiKit::At(claim.object, 470, 6, 164, 66);
  // The claim goes to the home view and not to the bar's controller. Build takes the holder from
  // under that same view, so the captured pointer lasts as long as the button.
  claim.button->AddListener([home] { home->ClaimRW(); });

  // The hint rides over the claim button, above the bar, while the bar is full.
  Image* hint = UiKit::Panel(holder, "claimHint", UiKit::kGold, 100);
  hint->raycastTarget = false;
  // With y from -38 to -4 the hint floats just above the bar's top edge. It is a child of the
  // holder and not of the bar, so it has to be switched through claimHint; hiding the bar alone
  // would leave it up.
  UiKit::At(hint->gameObject(), 330, -38, 310, 34);
  idle->claimTxt = UiKit::Label(hint->gameObject(), "claimTxt", "", 22, UiKit::kInk, true);
  UiKit::Stretch(idle->claimTxt->gameObject(), 8, 0, 8, 0);
  idle->claimHint = hint->gameObject();
  hint->gameObject()->SetActive(false);
  return idle;
}

TimeRewardHomeMenuPopUpController* BuildIdlePopUp(GameObject* canvas, IdleRewardBar* bar) {
  GameObject* root = PopUpRoot(canvas, "TimeRewardHomeMenuPopUpController");
  auto* popUp = root->AddComponent<TimeRewardHomeMenuPopUpController>();
  // The pop-up needs its bar, so the bar must be built first. Build sets the opposite link, from
  // bar to pop-up, once this function has returned.
  popUp->bar = bar;
  GameObject* c = UiKit::Card(root, "card", kCardX, 360, kCardW, 540);
  Title(c, "IDLE_REWARD_TITLE", kCardW);
  Text* info = UiKit::Localized(c, "infoTxt", "IDLE_REWARD_INFO", 26, UiKit::kTextDim, false);
  info->options.wrap = true;
  UiKit::At(info->gameObject(), 24, 84, kCardW - 48, 64);
  Image* chest = UiKit::Icon(c, "chestIcon", "Sprites/UI/Icon_Chest", UiKit::kGold, "▣");
  UiKit::At(chest->gameObject(), 40, 164, 140, 140);
  popUp->goldRewardTxt = AmountChip(c, "goldChip", UiKit::Currency::Gold, "goldRewardTxt", 200, 160, 360).amount;
  // The gem and crystal chips share the span of the gold chip above, 200 to 372 and 388 to 560,
  // with 16 px between them.
  popUp->gemRewardTxt = AmountChip(c, "gemChip", UiKit::Currency::Gem, "gemRewardTxt", 200, 236, 172).amount;
  popUp->crystalRewardTxt = AmountChip(c, "crystalChip", UiKit::Currency::Crystal, "crystalRewardTxt", 388, 236, 172).amount;

  UiKit::KitButton normal = UiKit::LocalizedButton(c, "claimRewardNormalBtn", UiKit::ButtonStyle::Green, "ACHIEVE_CLAIM");
  UiKit::At(normal.object, 24, 360, 264, UiKit::kButtonHeight);
  normal.button->AddListener([popUp] { popUp->claimRewardNormal(); });
  UiKit::KitButton twice = UiKit::LocalizedButton(c, "claimRewardDoubleBtn", UiKit::ButtonStyle::Orange, "DAILY_GIFT_CLAIM_VIDEO",
                                                  "Sprites/UI/Icon_Ad", "▶");
  UiKit::At(twice.object, 312, 360, 264, UiKit::kButtonHeight);
  twice.button->AddListener([popUp] { popUp->claimRewardDouble(); });
  // The doubled claim depends on an advertisement, so this button carries the no-internet
  // component. The plain claim does not, and stays available offline.
  twice.object->AddComponent<HideObjectIfNoInternet>();

  CloseButton(c, [popUp] { popUp->closePopUp(); });
  root->SetActive(false);
  return popUp;
}

// --- Extra gold ----------------------------------------------------------------------------------

BattleBonusGoldPopUpController* BuildExtraGoldPopUp(GameObject* canvas) {
  GameObject* root = PopUpRoot(canvas, "BattleBonusGoldPopUpController");
  // Inactive from the start: its opening hooks (the battle's pause) run when a player opens it.
  root->SetActive(false);
  // Keep this below the SetActive call. The other two pop-ups add their controller to an active
  // root and switch it off at the end, which would not do here.
  auto* popUp = root->AddComponent<BattleBonusGoldPopUpController>();
  GameObject* c = UiKit::Card(root, "card", kCardX, 360, kCardW, 520);
  Title(c, "EXTRA_GOLD_TITLE", kCardW);
  Image* gold = UiKit::Icon(c, "goldIcon", UiKit::CurrencyIcon(UiKit::Currency::Gold), UiKit::kGold, "+");
  UiKit::At(gold->gameObject(), (kCardW - 150) / 2, 96, 150, 150);
  Text* plus = UiKit::Outlined(UiKit::Label(c, "bonusTxt", "+10%", 48, UiKit::kGold, true), 3);
  // The coin covers x 225 to 375 and the label's box 310 to 510, starting 50 px above the coin's
  // foot, so the two overlap at the coin's lower right.
  UiKit::At(plus->gameObject(), (kCardW - 200) / 2 + 110, 196, 200, 60);

  // The offer and the boosted state take the same rectangle at y 270, so one of them may show at a
  // time. The pop-up starts with the offer, as boostedHolder is switched off below.
  GameObject* offer = UiKit::Node(c, "watchAdBtnHolder");
  UiKit::At(offer, 0, 270, kCardW, 230);
  popUp->watchAdInfoTxt = UiKit::Label(offer, "watchAdInfoTxt", "", UiKit::kBodySize, UiKit::kText, true);
  popUp->watchAdInfoTxt->options.wrap = true;
  UiKit::At(popUp->watchAdInfoTxt->gameObject(), 24, 0, kCardW - 48, 76);
  UiKit::KitButton watch = UiKit::LocalizedButton(offer, "watchAdClickedBtn", UiKit::ButtonStyle::Green, "EXTRA_GOLD_WATCH",
                                                  "Sprites/UI/Icon_Ad", "▶");
  UiKit::At(watch.object, 120, 96, kCardW - 240, UiKit::kButtonHeight);
  watch.button->AddListener([popUp] { popUp->watchAdClicked(); });
  watch.object->AddComponent<HideObjectIfNoInternet>();
  popUp->watchAdBtnHolder = offer;

  GameObject* boosted = UiKit::Node(c, "boostedHolder");
  UiKit::At(boosted, 0, 270, kCardW, 230);
  popUp->boostedGoldInfoTxt = UiKit::Label(boosted, "boostedGoldInfoTxt", "", UiKit::kBodySize, UiKit::kText, true);
  UiKit::At(popUp->boostedGoldInfoTxt->gameObject(), 24, 0, kCardW - 48, 50);
  Image* pill = UiKit::Panel(boosted, "timerPill", UiKit::kShade, 100);
  pill->raycastTarget = false;
  // The pill is 600 - 300 = 300 px wide from 150 and so centred on the card. Inside it the time
  // starts at 76, past the clock that ends at 14 + 56 = 70.
  UiKit::At(pill->gameObject(), 150, 64, kCardW - 300, 90);
  Image* clock = UiKit::Icon(pill->gameObject(), "timerIcon", "Sprites/UI/Icon_Timer", UiKit::kCyan, "◷");
  UiKit::At(clock->gameObject(), 14, 17, 56, 56);
  popUp->boostedGoldTimerTxt = UiKit::Label(pill->gameObject(), "boostedGoldTimerTxt", "", UiKit::kHeadingSize, UiKit::kCyan, true);
  UiKit::Stretch(popUp->boostedGoldTimerTxt->gameObject(), 76, 4, 16, 4);
  popUp->boostedHolder = boosted;
  boosted->SetActive(false);

  CloseButton(c, [popUp] { popUp->closePopUp(); });
  return popUp;
}

// The caption and the time left sit over the foot of a round button; the badge on its corner
// (never both the badge and the time left: one is for an offer, the other for a running boost).
struct ButtonLooks {
  // Carries the parts a button's controller needs back to Build. The objects themselves stay in
  // the button's hierarchy; these are plain pointers to them.
  Text* caption;
  Text* timer;
  GameObject* badge;
};
// On the battle screen the caption ("+10%" while running) stays over the top, above the timer.
ButtonLooks DressExtraGoldButton(GameObject* button, float size, bool captionOnTop) {
  // captionOnTop moves two things at once: the caption goes to the top and the badge to the bottom
  // corner, so they do not collide. With false, caption and timer pill share the foot of the
  // button, and showing the time there means clearing the caption.
  GameObject* labels = UiKit::Node(button, "labels");
  UiKit::Stretch(labels);
  Text* caption = UiKit::Outlined(UiKit::Label(labels, "extraGoldTxt", "", 22, UiKit::kGold, true), 3);
  if (captionOnTop) UiKit::Fixed(caption->gameObject(), {0.5f, 0}, {0, 4}, {size + 56, 30});
  else UiKit::Fixed(caption->gameObject(), {0.5f, 1}, {0, -2}, {size + 56, 30});
  Image* pill = UiKit::Panel(labels, "extraGoldTimer", UiKit::kShade, 100);
  pill->raycastTarget = false;
  UiKit::Fixed(pill->gameObject(), {0.5f, 1}, {0, -2}, {size + 40, 32});
  Text* timer = UiKit::Label(pill->gameObject(), "extraGoldTimerTxt", "", 22, UiKit::kCyan, true);
  UiKit::Stretch(timer->gameObject(), 4, 0, 4, 0);
  // Off until there is a time to show. ButtonLooks carries the text but not this pill, so showing
  // the time means switching on the text's parent.
  pill->gameObject()->SetActive(false);
  // The badge scales with the button: 104 px at home gives 31.2 and 80 px in battle gives 24.
  return {caption, timer, Badge(button, size * 0.3f, captionOnTop)};
}

void RegisterAdRewards(engine::Scene& scene) {
  GameObject* adsObject = scene.FindObject("AdsControl", true);
  auto* ads = adsObject ? adsObject->GetComponent<AdsControl>() : nullptr;
  if (!ads) {
    engine::Log::Error("RewardsScene: no AdsControl on the scene; the extra gold and the doubled idle reward pay nothing");
    return;
  }
  // Both callbacks capture nothing and look up their target when the reward arrives. If the
  // pop-up, the manager or the home view is absent at that moment, the reward does nothing.
  ads->SetRewardCallback(AdsControl::REWARD_TYPE::BONUS_GOLD, [] {
    if (BattleBonusGoldPopUpController::instance) BattleBonusGoldPopUpController::instance->ActivateBonusGold();
  });
  ads->SetRewardCallback(AdsControl::REWARD_TYPE::HOME_TIMER_REWARD_DOUBLE, [] {
    GameManager* gm = GameManager::instance;
    // Passing true is what makes this the doubled claim.
    if (gm && gm->uiManager && gm->uiManager->homeView) gm->uiManager->homeView->ClaimHomeTimerReward(true);
  });
}

}  // namespace

void RewardsScene::Build(engine::Scene& scene, GameManager& gm, UIManager& ui) {
  GameObject* canvas = scene.FindObject("Canvas", true);
  if (!canvas) {
    engine::Log::Error("RewardsScene: the scene has no \"Canvas\" object; the rewards are not built");
    return;
  }
  engine::ObjectPool::RegisterTemplate(kCellTemplate, BuildPrizeCell);
  WavesRewardsPopUpController* prizePopUp = BuildPrizePopUp(canvas);
  ui.wavesRewardsPopUp = prizePopUp;

  HomeView* home = ui.homeView;
  // The idle reward needs both the home view and its holder. If either is absent, the bar, its
  // pop-up and the save hook are skipped without a message, while the prizes and the extra gold
  // are still built.
  GameObject* holder = home ? home->gameObject()->Find("idleRewardHolder") : nullptr;
  if (home && holder) {
    // The order is fixed: the bar first, because the pop-up takes it as an argument, then the link
    // back. The pointers stored here in the home view and the UI manager are the ones Dump and
    // ViewStates read.
    home->idleRewardBar = BuildIdleBar(holder, home);
    TimeRewardHomeMenuPopUpController* idlePopUp = BuildIdlePopUp(canvas, home->idleRewardBar);
    home->idleRewardBar->claimPopUp = idlePopUp->gameObject();
    ui.homeTimerMultiplierPopUpInst = idlePopUp->gameObject();
    // Stores the idle timer whenever the game saves. The connection is kept in ui.links, and the
    // raw home pointer inside it must stay valid for as long as the signal can fire.
    ui.links.push_back(gm.saving.Connect([home] { home->SaveTimer(); }));
  }

  BattleBonusGoldPopUpController* extraGold = BuildExtraGoldPopUp(canvas);
  ui.battleBonusGoldPopUpInst = extraGold->gameObject();
  // Either button may be absent, and its dressing is then skipped. The pop-up is built before this
  // and does not depend on them.
  if (home && home->extraGoldBtn) {
    ButtonLooks looks = DressExtraGoldButton(home->extraGoldBtn, 104, false);
    auto* button = home->extraGoldBtn->AddComponent<ExtraGoldButtonMainMenuController>();
    button->extraGoldTxt = looks.caption;
    button->extraGoldTimerTxt = looks.timer;
    button->notificationObj = looks.badge;
  }
  if (GameView* game = ui.gameView; game && game->extraGoldBtn) {
    ButtonLooks looks = DressExtraGoldButton(game->extraGoldBtn, 80, true);
    auto* button = game->extraGoldBtn->AddComponent<ExtraGoldButtonInGameController>();
    // The battle button's caption goes to multiplierTxt, where the home button's goes to
    // extraGoldTxt: the same kind of label in two different controllers.
    button->multiplierTxt = looks.caption;
    button->extraGoldTimerTxt = looks.timer;
    button->notificationObj = looks.badge;
  }

  // A collected prize moves its world's path on.
  ui.links.push_back(prizePopUp->prizeCollected.Connect([home](int world) {
    // The world index comes with the signal and is checked before use: with 5 tiles, 0 to 4 pass,
    // while -1 and 5 return. The negative test has to come before the cast to size_t, which would
    // turn -1 into a huge index. An entry in the list may be null as well.
    if (!home || world < 0 || world >= static_cast<int>(home->worldTilesControllerList.size())) return;
    if (WorldTileController* tile = home->worldTilesControllerList[static_cast<size_t>(world)])
      tile->calculateCurrentRewardsPath(world);
  }));
  RegisterAdRewards(scene);
}

// Writes nothing without a UI manager. With one it writes three keys, and a pop-up that was not
// built reads false.
void RewardsScene::ViewStates(nlohmann::json& views) {
  const GameManager* gm = GameManager::instance;
  const UIManager* ui = gm ? gm->uiManager : nullptr;
  if (!ui) return;
  // activeInHierarchy takes the parents into account, so a pop-up under a switched-off parent
  // counts as not shown.
  auto shown = [](const GameObject* o) { return o && o->activeInHierarchy(); };
  views["WavesRewardsPopUpController"] = ui->wavesRewardsPopUp && shown(ui->wavesRewardsPopUp->gameObject());
  views["TimeRewardHomeMenuPopUpController"] = shown(ui->homeTimerMultiplierPopUpInst);
  views["BattleBonusGoldPopUpController"] = shown(ui->battleBonusGoldPopUpInst);
}

// Unlike ViewStates, this gives the same four keys with or without a manager; the fill and the
// seconds then fall back to 0 and the prize map stays empty.
nlohmann::json RewardsScene::Dump() {
  nlohmann::json d = nlohmann::json::object();
  GameManager* gm = GameManager::instance;
  // Tests manager, UI manager and home view in turn before reading the bar. The bar itself may
  // still be null, as Build creates it only where the holder was found.
  const IdleRewardBar* bar = gm && gm->uiManager && gm->uiManager->homeView ? gm->uiManager->homeView->idleRewardBar : nullptr;
  d["idleFill"] = bar ? bar->Fill() : 0.0f;
  d["extraGoldSeconds"] = gm ? ExtraGoldPeriod::SecondsLeft(*gm) : 0;
  // Starts as an object, so with no collected prizes it is dumped as {} and not as null.
  nlohmann::json prizes = nlohmann::json::object();
  if (gm)
    for (const auto& [world, waves] : gm->worlds_Dict_CollectedPrizesNum) prizes[world] = waves;
  d["wavePrizes"] = prizes;
  return d;
}
