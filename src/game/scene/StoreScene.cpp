/*
 * Builds the store screen with its two cards, free gems and lucky chest, and the ways into it: a
 * marker on the home tab and a button on the battle screen. Build makes the view first, moves it
 * below the overlays, then hooks it to the game's signals: saving stores the gem timer, and the
 * end of start-up shows or hides the battle button and reopens an unclaimed chest reward. Taps
 * call StoreView directly, while the free gems are paid through the advertisement callback. The
 * reward view, home tab, battle view and home settings button are looked up during Build, so they
 * must exist by then.
 */
#include "game/scene/StoreScene.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/NumberFormat.h"
#include "game/services/AdsControl.h"
#include "game/services/AudioManager.h"
#include "game/services/HideObjectIfNoInternet.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/battleend/RewardView.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/home/BottomHomeTab.h"
#include "game/ui/store/FreeGemsTimer.h"
#include "game/ui/store/StoreButtonNotificationController.h"
#include "game/ui/store/StoreView.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;

namespace {

// The store's layout, in px of the 720 x 1280 screen (y down), as the other tab screens: the top
// band under the home currency bar, the title row, then the cards. At home the tab bar covers y 1150
// and below.
constexpr float kBandH = UiKit::kTabBandHeight;
// Taken from UiKit like the band height, so a change there moves this title row too.
constexpr float kTitleY = UiKit::kTabTitleY, kTitleH = UiKit::kTabTitleHeight;
constexpr float kListY = 196;
// The tab bar's share of the screen: 1280 - 1150 = 130 px, handed to the view as homeBottomRoom.
constexpr float kTabBarRoom = 130;
constexpr float kMargin = 12;
// 720 - 2 * 12 = 696 px wide. Two cards and the gap make the list 2 * 400 + 24 = 824 px high.
constexpr float kCardW = 720 - 2 * kMargin, kCardH = 400, kCardGap = 24;
constexpr float kButtonW = 300;

Text* LeftLabel(GameObject* parent, const std::string& name, const std::string& text, int size, Color color, bool bold) {
  Text* label = UiKit::Label(parent, name, text, size, color, bold);
  label->options.align = engine::TextAlign::Left;
  return label;
}

// The card's edge at (0, y) of the list and its body.
GameObject* StoreCard(GameObject* content, const std::string& name, float y, Color edge) {
  GameObject* body = UiKit::Card(content, name, 0, y, kCardW, kCardH);
  // Card returns the inner body, so the edge colour is set on the image of the body's parent. If
  // there is no such parent or image, the card keeps its default edge.
  if (auto* frame = body->parent() ? body->parent()->GetComponent<Image>() : nullptr) frame->color = edge;
  return body;
}

// A picture with a soft glow behind it.
void Showpiece(GameObject* card, const std::string& name, const std::string& sprite, Color glow, const std::string& symbol) {
  // The corner radius is far larger than the 200 px panel, which makes it a disc. Halo and icon
  // share the centre (136, 192): 36 + 100 = 56 + 80 and 92 + 100 = 112 + 80.
  Image* halo = UiKit::Panel(card, name + "Glow", glow, 1000);
  halo->raycastTarget = false;
  halo->color.a = 0.18f;
  UiKit::At(halo->gameObject(), 36, 92, 200, 200);
  Image* icon = UiKit::Icon(card, name, sprite, glow, symbol);
  UiKit::At(icon->gameObject(), 56, 112, 160, 160);
}

void BuildFreeGems(GameObject* content, StoreView* view) {
  GameObject* card = StoreCard(content, "freeGemsCard", 0, UiKit::kGem);
  view->freeGemsTxt = LeftLabel(card, "freeGemsTxt", "", UiKit::kHeadingSize, UiKit::kText, true);
  UiKit::At(view->freeGemsTxt->gameObject(), 28, 22, kCardW - 120, 56);
  Showpiece(card, "gemIcon", UiKit::CurrencyIcon(UiKit::Currency::Gem), UiKit::kGem, UiKit::CurrencySymbol(UiKit::Currency::Gem));

  // Amount and payout should come from the one constant, so the number isn't typed here.
  Text* amount = LeftLabel(card, "freeGemsAmountTxt", "x" + std::to_string(StoreView::kFreeGems), UiKit::kTitleSize + 12,
                           UiKit::kGem, true);
  UiKit::Outlined(amount, 3);
  UiKit::At(amount->gameObject(), 256, 116, 200, 84);
  view->gemsTxt = LeftLabel(card, "gemsTxt", "", UiKit::kBodySize, UiKit::kTextDim, true);
  UiKit::At(view->gemsTxt->gameObject(), 260, 198, 200, 44);

  // Ready: the advertisement button. Waiting: the countdown in its place.
  UiKit::KitButton get = UiKit::Button(card, "getFreeGemsBtn", UiKit::ButtonStyle::Blue, " ", "Sprites/UI/Icon_Ad", "▶",
                                       UiKit::kHeadingSize - 4);
  // x is 696 - 300 - 28 = 368 and y is 400 - 112 - 28 = 260, which leaves 28 px to the card's
  // right and bottom edges. The countdown panel below uses the same rectangle, so both must be
  // moved together.
  UiKit::At(get.object, kCardW - kButtonW - 28, kCardH - 112 - 28, kButtonW, 112);
  get.button->AddListener([view] { view->GetFreeGems(); });
  get.object->AddComponent<HideObjectIfNoInternet>();
  // The view gets the label to fill in and the whole button object to show or hide.
  view->getTxt = get.label;
  view->moreGemBtn = get.object;

  Image* wait = UiKit::Panel(card, "freeGemsTimerHolder", UiKit::kInk, 22);
  wait->raycastTarget = false;
  UiKit::At(wait->gameObject(), kCardW - kButtonW - 28, kCardH - 112 - 28, kButtonW, 112);
  Text* next = UiKit::Localized(wait->gameObject(), "nextFreeGemsTxt", "STORE_NEXT_FREE", UiKit::kSmallSize - 4,
                                UiKit::kTextDim, true);
  UiKit::At(next->gameObject(), 12, 6, kButtonW - 24, 38);
  Image* clock = UiKit::Icon(wait->gameObject(), "timerIcon", "Sprites/UI/Icon_Timer", UiKit::kText, "◷");
  UiKit::At(clock->gameObject(), 22, 48, 48, 48);
  view->retriveTimerTxt = UiKit::Outlined(UiKit::Label(wait->gameObject(), "retriveTimerTxt", "04:00:00", UiKit::kHeadingSize - 2,
                                                      UiKit::kText, true), 2);
  UiKit::At(view->retriveTimerTxt->gameObject(), 76, 44, kButtonW - 92, 58);
  // Starts hidden because it lies exactly over the button. The view is handed the countdown text
  // but not this holder, so check StoreView before changing the nesting or the name.
  wait->gameObject()->SetActive(false);

  // The marker of the ready gems, on the card's corner as on the tab.
  view->freeGemsNotification = UiKit::Badge(card, "freeGemsNotification", 48);
  UiKit::At(view->freeGemsNotification, kCardW - 72, 20, 48, 48);
}

void BuildLuckyChest(GameObject* content, StoreView* view, const RewardView* reward) {
  // Starts at y 400 + 24 = 424, right below the free gems card. A card put between them has to
  // move this one and enlarge the content size in BuildView.
  GameObject* card = StoreCard(content, "luckyChestCard", kCardH + kCardGap, UiKit::kGold);
  view->luckyChestTxt = LeftLabel(card, "luckyChestTxt", "", UiKit::kHeadingSize, UiKit::kText, true);
  UiKit::At(view->luckyChestTxt->gameObject(), 28, 22, kCardW - 56, 56);
  Showpiece(card, "chestIcon", "Sprites/UI/Icon_Chest", UiKit::kGold, "▣");

  Text* info = UiKit::Localized(card, "luckyChestInfoTxt", "LUCKY_CHEST_INFO", UiKit::kSmallSize, UiKit::kTextDim, false);
  info->options.align = engine::TextAlign::Left;
  UiKit::At(info->gameObject(), 256, 96, kCardW - 256 - 28, 40);
  // What the chest holds, as the pop-up pays it.
  const std::pair<UiKit::Currency, int> goods[] = {{UiKit::Currency::Gold, reward ? reward->bonusCoinTotal : 0},
                                                   {UiKit::Currency::Gem, reward ? reward->bonusGemTotal : 0}};
  // The chips stand at x 256 and 256 + 196 + 12 = 464; the second ends at 660, inside the 696 px
  // card.
  float x = 256;
  for (const auto& [currency, count] : goods) {
    UiKit::CurrencyChip chip = UiKit::Chip(card, currency == UiKit::Currency::Gold ? "chestGoldChip" : "chestGemChip", currency);
    UiKit::At(chip.object, x, 146, 196, UiKit::kChipHeight);
    // The amounts are read once, while the store is built. With no reward view both chips show
    // zero, and later changes to the totals would not reach them.
    chip.amount->text = NumberFormat::Amount(count);
    // Called after the text is set, since the fit depends on the amount's length.
    UiKit::FitAmount(chip.amount);
    x += 196 + 12;
  }

  UiKit::KitButton open = UiKit::Button(card, "openChestBtn", UiKit::ButtonStyle::Green,
                                        std::to_string(StoreView::kLuckyChestPrice), UiKit::CurrencyIcon(UiKit::Currency::Gem),
                                        UiKit::CurrencySymbol(UiKit::Currency::Gem), UiKit::kHeadingSize);
  UiKit::At(open.object, kCardW - kButtonW - 28, kCardH - 112 - 28, kButtonW, 112);
  open.button->AddListener([view] { view->OpenChest(); });
}

StoreView* BuildView(GameObject* canvas, const RewardView* reward) {
  GameObject* root = UiKit::Node(canvas, "StoreView");
  UiKit::Stretch(root);
  auto* group = UiKit::Group(root, false);
  Image* background = root->AddComponent<Image>();
  background->color = UiKit::kBackground;
  auto* view = root->AddComponent<StoreView>();
  view->canvasGroup = group;
  // Only the room is passed on; the viewport itself is built down to the bottom of the screen.
  view->homeBottomRoom = kTabBarRoom;

  Image* band = UiKit::Panel(root, "topBand", UiKit::kPanel, 0);
  band->raycastTarget = false;
  band->color.a = 0.7f;
  UiKit::At(band->gameObject(), 0, 0, 720, kBandH);
  Image* icon = UiKit::Icon(root, "storeIcon", "Sprites/UI/Icon_Store", UiKit::kGold, "$");
  UiKit::At(icon->gameObject(), 20, kTitleY + 2, kTitleH - 4, kTitleH - 4);
  Text* title = UiKit::Localized(root, "storeTitleTxt", "TAB_STORE", UiKit::kTitleSize, UiKit::kText, true);
  title->options.align = engine::TextAlign::Left;
  UiKit::At(title->gameObject(), 92, kTitleY, 720 - 92 - 120, kTitleH);
  UiKit::KitButton close = UiKit::RoundButton(root, "closeBtn", UiKit::ButtonStyle::Grey, "Sprites/UI/Icon_Close", "✕");
  UiKit::At(close.object, 720 - 24 - 84, kTitleY - 10, 84, 84);
  close.button->AddListener([view] { view->closeClicked(); });
  view->closeBtn = close.object;
  // Off from the start: at home the tab bar leads away from the store, so the view gets the object
  // to switch on when it is needed.
  close.object->SetActive(false);

  GameObject* viewport = UiKit::Node(root, "storeScrollViewport");
  RectTransform* viewportRect = UiKit::Stretch(viewport, 0, kListY, 0, 0);
  Image* catcher = viewport->AddComponent<Image>();
  // Invisible, but it gives the viewport a surface for touches, so a drag that starts in the gap
  // between the cards can still scroll.
  catcher->color = Color::Clear();
  view->scrollContentRectMask = viewport->AddComponent<engine::RectMask>();
  auto* scroll = viewport->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  GameObject* content = UiKit::Node(viewport, "storeScrollContent");
  // Anchored and pivoted at the top left, 12 px in, so card positions count down from the top of
  // the list. The height is fixed for two cards.
  view->scrollContent = UiKit::Fixed(content, {0, 0}, {kMargin, 0}, {kCardW, 2 * kCardH + kCardGap}, {0, 0});
  scroll->content = view->scrollContent;
  scroll->viewport = viewportRect;

  BuildFreeGems(content, view);
  BuildLuckyChest(content, view, reward);
  return view;
}

void BuildTabMarker(BottomHomeTab* tabs) {
  GameObject* tab = tabs && tabs->storeTab ? tabs->storeTab->gameObject() : nullptr;
  if (!tab) {
    engine::Log::Error("StoreScene: the tab bar has no store tab; its marker is not built");
    return;
  }
  // Dump finds the marker by the path "StoreButtonNotificationController/notification", so these
  // two names must stay as they are.
  GameObject* holder = UiKit::Node(tab, "StoreButtonNotificationController");
  UiKit::Stretch(holder);
  auto* marker = holder->AddComponent<StoreButtonNotificationController>();
  marker->notification = UiKit::Badge(holder, "notification", 36);
  // Measured from the middle of the tab's top edge, 34 px right and 26 px down, so it keeps its
  // place beside the icon at any tab width.
  UiKit::Fixed(marker->notification, {0.5f, 0}, {34, 26}, {36, 36});
}

// Over the battle screen (the store opens during a battle) and under the home currency bar, which
// shows the player's gems on it, and under the reward pop-up the lucky chest opens.
void PlaceUnderOverlays(GameObject* canvas, GameObject* view) {
  // Stays -1 while neither overlay is found; the view then keeps the place it was created in.
  int below = -1;
  for (engine::Transform* child : canvas->transform()->children()) {
    const std::string& name = child->gameObject()->name;
    if (name == "mainMenuResourcesHolder" || name == "RewardView") {
      const int index = child->GetSiblingIndex();
      // The lower of the two indexes counts, as the store must lie under both. With the bar at 5
      // and the reward view at 8, a store at 12 moves to 5, and the two shift up to 6 and 9.
      below = below < 0 ? index : std::min(below, index);
    }
  }
  if (below >= 0) view->transform()->SetSiblingIndex(below);
}

// The battle screen's store button, left of its research button; hidden from a new player, as the
// battle's settings button is.
void BuildBattleButton(GameManager& gm, UIManager& ui, StoreView* view) {
  GameObject* research = ui.gameView ? ui.gameView->researchButtonIngame : nullptr;
  // The research button serves as the model for place and parent, so without it no battle store
  // button is built and the rest of the store goes on working.
  if (!research || !research->parent()) return;
  UiKit::KitButton store = UiKit::Button(research->parent(), "storeButtonIngame", UiKit::ButtonStyle::Green, "",
                                         "Sprites/UI/Icon_Store", "$");
  const RectTransform* at = RectTransform::Of(research);
  RectTransform* rt = RectTransform::Of(store.object);
  // Anchors, pivot and size are copied first so that the position below is measured from the same
  // point as the research button's. With a width of 100 px the store ends up 2 * (100 + 8) = 216
  // px to its left.
  rt->anchorMin = at->anchorMin;
  rt->anchorMax = at->anchorMax;
  rt->pivot = at->pivot;
  rt->sizeDelta = at->sizeDelta;
  // The research, cards and extra-gold buttons stand one step apart; the store takes the next step.
  rt->anchoredPosition = {at->anchoredPosition.x - 2 * (at->sizeDelta.x + 8), at->anchoredPosition.y};
  store.button->AddListener([view] {
    AudioManager::Play(&AudioManager::btnClickSfx);
    view->ShowView();
  });
  GameObject* button = store.object;
  // The connection is kept in the store view's links, though it switches a button that lives on
  // the battle screen.
  view->links.push_back(gm.startupFinished.Connect([button](bool newPlayer) { button->SetActive(!newPlayer); }));
}

}  // namespace

void StoreScene::Build(engine::Scene& scene, GameManager& gm, UIManager& ui) {
  GameObject* canvas = scene.FindObject("Canvas", true);
  if (!canvas) {
    engine::Log::Error("StoreScene: the scene has no \"Canvas\" object; the store is not built");
    return;
  }
  // The reward view is passed in for the chest's amounts, so it has to be built before the store.
  StoreView* view = BuildView(canvas, ui.rewardView);
  // Runs after the overlays are on the canvas; one added later would not be counted.
  PlaceUnderOverlays(canvas, view->gameObject());
  // The home screen's settings button (the battle screen has its own).
  if (GameObject* home = scene.FindObject("HomeView", true)) view->settingsButton = home->Find("settingsButton");
  // Texts are set before the object is switched off and published to the UIManager.
  view->SetLangText();
  view->gameObject()->SetActive(false);
  ui.storeView = view;
  BuildTabMarker(ui.homeTab);
  BuildBattleButton(gm, ui, view);
  // Every save first lets the view store its gem timer, so the countdown can go on after a
  // restart.
  view->links.push_back(gm.saving.Connect([view] { view->SaveTimer(); }));
  // A lucky chest bought before the game stopped, and never claimed, is offered again at home.
  if (RewardView* reward = ui.rewardView)
    view->links.push_back(gm.startupFinished.Connect([reward](bool newPlayer) {
      // A new player is skipped; for others the pop-up opens only if a reward is still owed.
      if (!newPlayer && RewardView::Owed()) reward->ShowView();
    }));

  if (auto* ads = scene.FindComponent<AdsControl>("AdsControl"))
    ads->SetRewardCallback(AdsControl::REWARD_TYPE::GEMS_REWARD, [] {
      // Looks the view up when the reward arrives instead of capturing it, and does nothing if the
      // game manager, its UI manager or the store is gone by then.
      GameManager* g = GameManager::instance;
      if (g && g->uiManager && g->uiManager->storeView) g->uiManager->storeView->GetFreeGemsCB();
    });
  else
    engine::Log::Warning("StoreScene: no AdsControl; the store offers no free gems");
}

void StoreScene::ViewStates(nlohmann::json& views) {
  // Without a StoreView in the list the key is left out instead of being set to false.
  for (BaseView* view : BaseView::All())
    if (dynamic_cast<StoreView*>(view)) views["StoreView"] = view->IsShown();
}

void StoreScene::Dump(engine::Scene& scene, nlohmann::json& d) {
  // Rounded up, so 0.2 seconds left still reads 1 and the dump shows 0 only once the wait is over.
  d["freeGemsSeconds"] = static_cast<long long>(std::ceil(FreeGemsTimer::SecondsLeftNow()));
  GameObject* marker = scene.FindPath("StoreButtonNotificationController/notification");
  // Asks for the whole chain of parents, so it is false while the tab bar is hidden even if the
  // badge itself is on, and also when no marker was built.
  d["freeGemsMarker"] = marker && marker->activeInHierarchy();
}
