/*
 * Builds the player's card screen in code under the scene's "Canvas": set selectors, the equipped
 * row, the chest button, a scrolling inventory and four pop-ups. The builders create objects,
 * store pointers to them in a controller's public fields and tie taps to that controller's
 * methods, so the card rules themselves stay in the controllers. Cells come from two pool
 * templates registered here, which the controllers know by key. Build needs the battle screen and
 * the tab bar to be in the UIManager already, since it borrows parts of both. Two dump functions
 * report the screen and the card data as JSON.
 */
#include "game/scene/CardsScene.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/cards/CardsData.h"
#include "game/core/GameManager.h"
#include "game/scene/ShadedView.h"
#include "game/services/AdsControl.h"
#include "game/ui/home/BottomHomeTab.h"
#include "game/ui/framework/ClickButtonEffectMenu.h"
#include "game/ui/battle/GameView.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/cards/CardCellController.h"
#include "game/ui/cards/CardCell_InListController.h"
#include "game/ui/cards/CardViewInfoPopUpController.h"
#include "game/ui/cards/CardsBuyChestPopUpController.h"
#include "game/ui/cards/CardsButtonTabController.h"
#include "game/ui/cards/CardsListPopUpController.h"
#include "game/ui/cards/CardsOpenChestPopUpController.h"
#include "game/ui/cards/CardsViewController.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;

namespace {

// Pool keys. The same strings go into the view's and the list pop-up's template fields, so a key
// must be registered before either asks the pool for a cell.
constexpr const char* kCellTemplate = "Prefabs/CardCell";
constexpr const char* kListCellTemplate = "Prefabs/CardCell_InList";

// The card screen's layout, in px of the 720 x 1280 screen (y down). The top band is where the
// home currency bar shows the player's gems; at home the tab bar covers y 1150 and below.
constexpr float kBandH = UiKit::kTabBandHeight;
constexpr float kTitleY = UiKit::kTabTitleY, kTitleH = UiKit::kTabTitleHeight;
// The bands are stacked by hand: the selectors end at 182 + 76 = 258 and the row starts at 268,
// the row ends at 504 and the chest button starts at 516, that ends at 628 and the caption starts
// at 640. Making one taller means moving those below it.
constexpr float kSetsY = 182, kSetsH = 76;
constexpr float kRowY = 268, kRowH = 236;
constexpr float kChestY = 516, kChestH = 112;
constexpr float kInventoryCaptionY = 640, kInventoryY = 688;
// 130 px, the height the tab bar takes from the foot of the 1280 px screen.
constexpr float kTabBarRoom = 1280 - 1150;
// Set row cells and inventory cells share one template, scaled by the grid's cell size.
constexpr engine::Vector2 kRowCell{120, 180};
// The same 2:3 shape as kRowCell (120 / 180 = 152 / 228), so the template's fractions give the
// same proportions in both places. A cell size of another shape would stretch the hollow and the
// pills.
constexpr engine::Vector2 kInventoryCell{152, 228};
// The widths have to fit the screen: five row cells with 12 px gaps take 648 px of the 696 px
// panel, four inventory cells with 16 px gaps take 656 px of 720.
constexpr int kRowColumns = 5, kInventoryColumns = 4;

// For text that is filled in at run time. The kit's label is made first and its alignment
// overwritten afterwards.
Text* LeftLabel(GameObject* parent, const std::string& name, const std::string& text, int size, Color color, bool bold) {
  Text* label = UiKit::Label(parent, name, text, size, color, bold);
  label->options.align = engine::TextAlign::Left;
  return label;
}

// The counterpart of LeftLabel for fixed captions: it takes a localisation key where LeftLabel
// takes the text itself.
Text* LocalizedLeft(GameObject* parent, const std::string& name, const std::string& key, int size, Color color,
                    bool bold) {
  Text* label = UiKit::Localized(parent, name, key, size, color, bold);
  label->options.align = engine::TextAlign::Left;
  return label;
}

// A "!" badge at the top right of its holder; it never takes taps.
GameObject* Badge(GameObject* holder, const std::string& name, engine::Vector2 offset = {-6, 6}) {
  // The offset is measured from the holder's top right corner with y down: the default {-6, 6}
  // keeps the badge inside the corner, while {6, -6} pushes it 6 px out past both edges.
  GameObject* badge = UiKit::Badge(holder, name, 40);
  UiKit::Fixed(badge, {1, 0}, offset, {40, 40}, {1, 0});
  return badge;
}

// A pop-up over the card screen: a shade that takes every tap behind it, inactive until opened.
GameObject* PopUpRoot(GameObject* parent, const std::string& name, Color shade = UiKit::kShade) {
  // Switching the root off is left to the caller. The builders do it as their last step, after the
  // children are in place and the controller's fields are filled.
  GameObject* root = UiKit::Node(parent, name);
  UiKit::Stretch(root);
  root->AddComponent<Image>()->color = shade;
  return root;
}

UiKit::KitButton CloseButton(GameObject* parent, const std::string& name, std::function<void()> onClick) {
  UiKit::KitButton close = UiKit::RoundButton(parent, name, UiKit::ButtonStyle::Grey, "Sprites/UI/Icon_Close", "✕");
  // Placed 14 px beyond the card's top right corner, so it overlaps the edge and takes little room
  // from the title beside it.
  UiKit::Fixed(close.object, {1, 0}, {14, -14}, {80, 80}, {1, 0});
  close.button->AddListener(std::move(onClick));
  return close;
}

// A grid of cells inside a vertical scroll view that clips to its rect.
struct ScrollGrid {
  // Carries the mask and the scrolling. It has no rect of its own yet: the caller must place it
  // after the call.
  GameObject* viewport;
  // The parent for the spawned cells, and the content that the scroll view moves.
  GameObject* grid;
  // Returned so that a caller can pull in the clipping edge, as the inventory does for the tab
  // bar.
  engine::RectMask* mask;
};
// Makes two nested objects: a viewport that clips and scrolls, and a grid inside it that grows
// with its cells. The card list pop-up and the inventory share it and differ in cell size, columns
// and padding.
ScrollGrid BuildScrollGrid(GameObject* parent, const std::string& viewportName, const std::string& gridName,
                           engine::Vector2 cell, int columns, float spacing, float top) {
  GameObject* viewport = UiKit::Node(parent, viewportName);
  Image* catcher = viewport->AddComponent<Image>();
  // Invisible, but it gives drags that begin in the gaps between cells a graphic to land on.
  catcher->color = Color::Clear();
  auto* mask = viewport->AddComponent<engine::RectMask>();
  auto* scroll = viewport->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  GameObject* grid = UiKit::Node(viewport, gridName);
  // One gap fewer than there are columns: for the inventory 152 * 4 + 16 * 3 = 656, for the card
  // list 112 * 5 + 16 * 4 = 624.
  const float width = cell.x * static_cast<float>(columns) + spacing * static_cast<float>(columns - 1);
  // Anchored to the middle of the viewport's top edge with its pivot at the left, so shifting it
  // by half its width centres it: -328 for the 656 px inventory. The height starts at 0 and is
  // left to the layout.
  RectTransform* content = UiKit::Fixed(grid, {0.5f, 0}, {-width / 2, 0}, {width, 0}, {0, 0});
  auto* layout = grid->AddComponent<engine::GridLayoutGroup>();
  layout->cellSize = cell;
  layout->spacing = {spacing, spacing};
  layout->paddingTop = top;
  layout->constraintCount = columns;
  // Without this the content would keep its height of 0 and the scroll view would have no length
  // to scroll over.
  layout->fitHeight = true;
  scroll->content = content;
  scroll->viewport = RectTransform::Of(viewport);
  return {viewport, grid, mask};
}

// --- Templates --------------------------------------------------------------------------------

// One card cell, laid out in fractions so the set row's smaller cells and the inventory's share it.
GameObject* BuildCardCell(engine::Scene& scene) {
  // The cell holds three looks on top of each other: the empty hollow, the offer of a slot and the
  // owned card. None is switched off here, so a spawned cell needs its controller to choose one
  // before it makes sense on screen.
  GameObject* root = UiKit::TemplateRoot(scene, "CardCell");
  // The one tap surface of the cell. The panels above it have raycastTarget off, so a tap reaches
  // this root whichever look is showing.
  Image* hit = root->AddComponent<Image>();
  hit->color = Color::Clear();
  auto* controller = root->AddComponent<CardCellController>();
  // The raw pointer is fine to capture because the controller and the button are components of the
  // same object.
  root->AddComponent<engine::Button>()->AddListener([controller] { controller->Clicked(); });
  root->AddComponent<Quorvik::ClickButtonEffectMenu>()->percentToScaleDown = 6;

  // An empty slot: a dim card-shaped hollow.
  Image* empty = UiKit::Panel(root, "emptyCardHolder", UiKit::kPanelEdge, 16);
  empty->raycastTarget = false;
  UiKit::Frac(empty->gameObject(), {0.02f, 0.01f}, {0.98f, 0.86f});
  Image* hollow = UiKit::Panel(empty->gameObject(), "hollow", UiKit::kBackground, 13);
  hollow->raycastTarget = false;
  // The 3 px inset on all sides leaves a rim of the panel behind it visible, which is how the
  // outline is drawn. The selectors' off look is made the same way.
  UiKit::Stretch(hollow->gameObject(), 3, 3, 3, 3);
  Text* plus = UiKit::Label(hollow->gameObject(), "plus", "+", 56, UiKit::kPanelEdge, true);
  UiKit::Stretch(plus->gameObject());
  controller->emptyCardHolder = empty->gameObject();

  // The offer of the next slot: a padlock and the gem price on the hollow.
  GameObject* offer = UiKit::Node(root, "newSlotButton");
  UiKit::Stretch(offer);
  // Despite the name newSlotButton, this look gets no listener here. A tap on it goes through the
  // root's button to controller->Clicked(), like a tap on the other looks.
  GameObject* lock = UiKit::Lock(offer, "lock", UiKit::kGold);
  UiKit::Frac(lock, {0.32f, 0.14f}, {0.68f, 0.40f});
  Image* pill = UiKit::Panel(offer, "pricePill", UiKit::kGreen, 100);
  pill->raycastTarget = false;
  UiKit::Frac(pill->gameObject(), {0.04f, 0.56f}, {0.96f, 0.78f});
  Image* gem = UiKit::Icon(pill->gameObject(), "gemIcon", UiKit::CurrencyIcon(UiKit::Currency::Gem), UiKit::kGem,
                           UiKit::CurrencySymbol(UiKit::Currency::Gem));
  UiKit::Frac(gem->gameObject(), {0.04f, 0.1f}, {0.36f, 0.9f});
  controller->newSlotPriceTxt = UiKit::Outlined(UiKit::Label(pill->gameObject(), "newSlotPriceTxt", "", 28, UiKit::kText, true), 2);
  UiKit::Frac(controller->newSlotPriceTxt->gameObject(), {0.36f, 0}, {0.98f, 1});
  controller->newSlotButton = offer;

  // An owned card: its picture, levels at the top, copies at the foot, and the equipped mark.
  GameObject* active = UiKit::Node(root, "cardActiveHolder");
  UiKit::Stretch(active);
  controller->cardActiveHolder = active;
  Image* picture = UiKit::Panel(active, "cardImage", Color::White(), 0);
  picture->raycastTarget = false;
  picture->preserveAspect = true;
  // In a 120 x 180 row cell this is 120 x 156.6 px, close to the 3:4 shape BuildFace uses, so
  // preserveAspect leaves only a thin margin. The copies pill starts at 0.84 and overlaps the
  // picture's foot a little.
  UiKit::Frac(picture->gameObject(), {0, 0}, {1, 0.87f});
  controller->cardImage = picture;
  Image* stars = UiKit::Panel(active, "starsPill", UiKit::kShade, 100);
  stars->raycastTarget = false;
  UiKit::Frac(stars->gameObject(), {0.02f, 0.0f}, {0.66f, 0.15f});
  Image* star = UiKit::Icon(stars->gameObject(), "starIcon", "Sprites/UI/Icon_Star", UiKit::kGold, "★");
  UiKit::Frac(star->gameObject(), {0.03f, 0.1f}, {0.36f, 0.9f});
  controller->cardStarsTxt = UiKit::Label(stars->gameObject(), "cardStarsTxt", "", 28, UiKit::kGold, true);
  // The lower size limit matters in the set row: the pill is 0.64 * 120 = about 77 px wide there,
  // and the text gets 0.62 of that, about 48 px.
  controller->cardStarsTxt->options.minSize = 16;
  UiKit::Frac(controller->cardStarsTxt->gameObject(), {0.36f, 0}, {0.98f, 1});
  Image* copies = UiKit::Panel(active, "copiesPill", UiKit::kShade, 100);
  copies->raycastTarget = false;
  UiKit::Frac(copies->gameObject(), {0.1f, 0.84f}, {0.9f, 1});
  controller->cardsNumTxt = UiKit::Label(copies->gameObject(), "cardsNumTxt", "", 28, UiKit::kText, true);
  controller->cardsNumTxt->options.minSize = 16;
  UiKit::Stretch(controller->cardsNumTxt->gameObject(), 4, 0, 4, 0);
  Image* equipped = UiKit::Icon(active, "cardEquippedIcon", "Sprites/UI/Icon_Check", UiKit::kGreen, "✓");
  UiKit::Frac(equipped->gameObject(), {0.72f, 0.0f}, {1.0f, 0.19f});
  controller->cardEquippedIcon = equipped->gameObject();
  // Not equipped: no mark at all, the picture says enough.
  GameObject* unequipped = UiKit::Node(active, "cardUnequippedIcon");
  UiKit::Frac(unequipped, {0.72f, 0.0f}, {1.0f, 0.19f});
  // An object without a graphic still fills the field, so the controller has a pair to switch
  // between and need not treat this one as missing.
  controller->cardUnequippedIcon = unequipped;
  return root;
}

// Smaller than BuildCardCell on purpose of use: it has no button and no tap surface, just a
// picture over a status line, so cells in the list cannot be opened from here.
GameObject* BuildListCell(engine::Scene& scene) {
  GameObject* root = UiKit::TemplateRoot(scene, "CardCell_InList");
  auto* controller = root->AddComponent<CardCell_InListController>();
  Image* picture = UiKit::Panel(root, "cardImage", Color::White(), 0);
  picture->raycastTarget = false;
  picture->preserveAspect = true;
  UiKit::Frac(picture->gameObject(), {0, 0}, {1, 0.8f});
  controller->cardImage = picture;
  controller->cardStatusTxt = UiKit::Label(root, "cardStatusTxt", "", 28, UiKit::kCyan, true);
  controller->cardStatusTxt->options.minSize = 18;
  // A tenth wider than the cell to give the status more room. At 112 px that is 5.6 px over each
  // side, so two neighbours together use 11.2 px of the grid's 16 px gap and do not touch.
  UiKit::Frac(controller->cardStatusTxt->gameObject(), {-0.05f, 0.8f}, {1.05f, 1});
  return root;
}

// --- The card screen ----------------------------------------------------------------------------

void BuildSetSelectors(GameObject* root, CardsViewController* view) {
  // Three selectors and two gaps fill 3 * 216 + 2 * 12 = 672 px, which leaves 24 px at both sides
  // of the 720 px screen. They start at x 24, 252 and 480.
  constexpr float kW = 216, kGap = 12;
  for (int i = 0; i < 3; ++i) {
    // Sets are numbered from 1 in the object names, the localisation keys and
    // changeCardSetClicked, but from 0 in the view's arrays. The copy also gives each listener its
    // own number.
    const int setNum = i + 1;
    const std::string n = std::to_string(setNum);
    GameObject* selector = UiKit::Node(root, "changeCardSetClickedBtn_" + n);
    UiKit::At(selector, 24 + static_cast<float>(i) * (kW + kGap), kSetsY, kW, kSetsH);
    // The tap surface lies on the selector and not on either look, so the button keeps working
    // when the looks are swapped.
    selector->AddComponent<Image>()->color = Color::Clear();
    selector->AddComponent<engine::Button>()->AddListener([view, setNum] { view->changeCardSetClicked(setNum); });
    selector->AddComponent<Quorvik::ClickButtonEffectMenu>()->percentToScaleDown = 6;

    Image* on = UiKit::Panel(selector, "setOn", UiKit::kTeal, 22);
    on->raycastTarget = false;
    UiKit::Stretch(on->gameObject());
    Text* onText = UiKit::Localized(on->gameObject(), "label", "CARDS_SET_" + n, UiKit::kBodySize, UiKit::kText, true);
    UiKit::Stretch(onText->gameObject(), 8, 4, 8, 4);
    Image* off = UiKit::Panel(selector, "setOff", UiKit::kPanelEdge, 22);
    off->raycastTarget = false;
    UiKit::Stretch(off->gameObject());
    Image* offBody = UiKit::Panel(off->gameObject(), "body", UiKit::kPanel, 20);
    offBody->raycastTarget = false;
    UiKit::Stretch(offBody->gameObject(), 3, 3, 3, 3);
    Text* offText = UiKit::Localized(offBody->gameObject(), "label", "CARDS_SET_" + n, UiKit::kBodySize, UiKit::kTextDim, true);
    UiKit::Stretch(offText->gameObject(), 8, 4, 8, 4);
    // Fresh from the builder all three selectors show the "on" look. The view has to set each pair
    // in setOnLooks and setOffLooks, one on and the other off, once it knows the chosen set.
    off->gameObject()->SetActive(false);
    view->setOnLooks[static_cast<size_t>(i)] = on->gameObject();
    view->setOffLooks[static_cast<size_t>(i)] = off->gameObject();
    // Both looks of this selector are in the arrays already. The view gets its whole object too,
    // so it can act on the third selector as one piece.
    if (i == 2) view->thirdSelector = selector;
  }
}

void BuildSetRow(GameObject* root, CardsViewController* view) {
  GameObject* panel = UiKit::Card(root, "setPanel", 12, kRowY, 696, kRowH);
  Text* caption = LocalizedLeft(panel, "setCaption", "CARDS_EQUIPPED", UiKit::kSmallSize, UiKit::kTextDim, true);
  UiKit::At(caption->gameObject(), 22, 6, 640, 34);
  GameObject* holder = UiKit::Node(panel, "cardsInSetHolder");
  // 120 * 5 + 12 * 4 = 648, centred in 690, which is the panel's 696 less 6: the left edge lands
  // at 21. The other cards are laid out to the same reduced width, for example 24 + 586 + 24 = 634
  // in a card of 640.
  const float width = kRowCell.x * kRowColumns + 12 * (kRowColumns - 1);
  UiKit::At(holder, (690 - width) / 2, 42, width, kRowCell.y);
  auto* grid = holder->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = kRowCell;
  grid->spacing = {12, 12};
  grid->constraintCount = kRowColumns;
  // The holder's height is fixed at one row of 180 px. A sixth child would open a second row 192
  // px lower, starting at y 234 of a panel that is 236 high, so the set must stay within
  // kRowColumns cells.
  grid->fitHeight = false;
  view->cardsInSetHolder = holder;
}

void BuildChestButton(GameObject* root, CardsViewController* view) {
  UiKit::KitButton chest = UiKit::LocalizedButton(root, "cardsChestPopUpBtn", UiKit::ButtonStyle::Orange, "CARDS_CHESTS",
                                                  "Sprites/UI/Icon_Chest", "▣");
  UiKit::At(chest.object, 120, kChestY, 480, kChestH);
  chest.button->AddListener([view] { view->OpenChestPopUp(); });
  // Four badges built in this source share this object name: here, in the chest pop-up, in the
  // list pop-up and on the tab. Reach them through the controllers' fields, because a search by
  // name is ambiguous.
  view->unlockCardsNotificationObj = Badge(chest.object, "unlockCardsNotificationObj");
}

void BuildInventory(GameObject* root, CardsViewController* view) {
  Text* caption = LocalizedLeft(root, "inventoryCaption", "CARDS_INVENTORY", UiKit::kBodySize, UiKit::kText, true);
  UiKit::At(caption->gameObject(), 28, kInventoryCaptionY, 664, 44);
  ScrollGrid inventory = BuildScrollGrid(root, "inventoryView", "cardsInInventoryHolder", kInventoryCell,
                                         kInventoryColumns, 16, 4);
  // The viewport runs down to the screen's bottom edge, behind the tab bar. The mask set below,
  // and not the rect, keeps cells from showing there.
  UiKit::Stretch(inventory.viewport, 0, kInventoryY, 0, 0);
  view->cardsInInventoryHolder = inventory.grid;
  view->scrollContentRectMask = inventory.mask;
  // Cuts 130 px off the clipped area, which leaves 1280 - 688 - 130 = 462 px of visible inventory.
  view->scrollContentRectMask->bottom = kTabBarRoom;
  // The view keeps the same value for itself, so it can put the mask's inset back after using
  // another one where there is no tab bar.
  view->homeBottomInset = kTabBarRoom;

  Text* hint = UiKit::Localized(root, "noCardsHintObj", "CARDS_NO_CARDS", UiKit::kBodySize, UiKit::kTextDim, false);
  hint->options.wrap = true;
  // A child of the screen and not of the grid: as a grid child it would be laid out as a cell and
  // scroll away with the cards.
  UiKit::At(hint->gameObject(), 60, kInventoryY + 40, 600, 140);
  view->noCardsHintObj = hint->gameObject();
}

// --- Pop-ups ------------------------------------------------------------------------------------

CardsBuyChestPopUpController* BuildChestPopUp(GameObject* parent, CardsViewController* view) {
  // Builds the shop for chests: two offers made by one loop, and below them the way to the card
  // list. The links to the opening and list pop-ups are still missing when this returns; BuildView
  // fills them in.
  GameObject* root = PopUpRoot(parent, "cardsChestPopUp");
  auto* popUp = root->AddComponent<CardsBuyChestPopUpController>();
  popUp->cardsView = view;
  GameObject* c = UiKit::Card(root, "card", 40, 250, 640, 720);
  Text* title = UiKit::Outlined(UiKit::Localized(c, "titleTxt", "CARDS_CHEST_TITLE", UiKit::kHeadingSize, UiKit::kGold), 2);
  UiKit::At(title->gameObject(), 24, 26, 540, 56);

  struct Offer {
    const char* name;
    const char* key;
    const char* button;
    const char* price;
    // Both the left edge of the box and the test for which chest this is: below 100 means one
    // card, above means five. Moving a box across x = 100 would change its "x5" label, its price
    // field and the purchase it makes.
    float x;
  };
  const std::array<Offer, 2> offers{{{"chest_1", "CARDS_CHEST_1", "open_1_ChestBtn", "chest_1_PriceTxt", 24},
                                     {"chest_5", "CARDS_CHEST_5", "open_5_ChestBtn", "chest_5_PriceTxt", 326}}};
  // One pass for each box. The listeners capture popUp alone and never the loop's offer, since the
  // array is gone by the time a button is pressed.
  for (const Offer& offer : offers) {
    Image* box = UiKit::Panel(c, std::string(offer.name) + "Panel", UiKit::kPanelLight, 26);
    box->raycastTarget = false;
    UiKit::At(box->gameObject(), offer.x, 104, 286, 396);
    Image* icon = UiKit::Icon(box->gameObject(), "chestIcon", "Sprites/UI/Icon_Chest", UiKit::kGold, "▣");
    UiKit::At(icon->gameObject(), 53, 24, 180, 180);
    if (offer.x > 100) {
      // The five-card chest: a stack of cards behind the chest.
      Text* times = UiKit::Outlined(UiKit::Label(box->gameObject(), "timesTxt", "x5", UiKit::kHeadingSize, UiKit::kGold, true), 3);
      UiKit::At(times->gameObject(), 186, 20, 90, 60);
    }
    Text* label = UiKit::Localized(box->gameObject(), "label", offer.key, UiKit::kBodySize, UiKit::kText, true);
    UiKit::At(label->gameObject(), 10, 214, 266, 44);
    UiKit::KitButton buy = UiKit::Button(box->gameObject(), offer.button, UiKit::ButtonStyle::Green, "0",
                                         UiKit::CurrencyIcon(UiKit::Currency::Gem), UiKit::CurrencySymbol(UiKit::Currency::Gem));
    UiKit::At(buy.object, 18, 272, 250, UiKit::kButtonHeight);
    // The price label takes the name of the controller field that holds it, as the plain labels
    // do, so the two prices can be told apart in the object tree.
    buy.label->gameObject()->name = offer.price;
    if (offer.x < 100) {
      buy.button->AddListener([popUp] { popUp->open_1_Chest(); });
      popUp->chest_1_PriceTxt = buy.label;
    } else {
      buy.button->AddListener([popUp] { popUp->open_5_Chest(); });
      popUp->chest_5_PriceTxt = buy.label;
    }
  }

  UiKit::KitButton list = UiKit::LocalizedButton(c, "showListCardsClickedBtn", UiKit::ButtonStyle::Blue, "CARDS_LIST",
                                                 "Sprites/UI/Icon_Cards", "♠");
  UiKit::At(list.object, 110, 540, 414, UiKit::kButtonHeight);
  list.button->AddListener([popUp] { popUp->showListCardsClicked(); });
  popUp->unlockCardsNotificationObj = Badge(list.object, "unlockCardsNotificationObj");

  CloseButton(c, "closeClickedBtn", [popUp] { popUp->closeClicked(); });
  root->SetActive(false);
  return popUp;
}

// Builds one chest card with its back, its front and the info below, and returns the pointers by
// value for the controller to keep. Back and front fill the same rect and are both left on here,
// so turning a card is a matter of what the controller shows.
CardsOpenChestPopUpController::CardFace BuildFace(GameObject* parent, const std::string& prefix, float x, float y,
                                                  float w) {
  CardsOpenChestPopUpController::CardFace face;
  // Cards are 3:4, so the single face of 300 px is 400 high and the faces of the group, 180 px
  // wide, are 240 high.
  const float h = w * 4 / 3;
  face.root = UiKit::Node(parent, prefix);
  UiKit::At(face.root, x, y, w, h);
  Image* glow = UiKit::Panel(face.root, "glow", Color::Hex(0xFFF4B0, 0.18f), 28);
  glow->raycastTarget = false;
  // Negative insets let the glow reach 10 px past the card on all sides.
  UiKit::Stretch(glow->gameObject(), -10, -10, -10, -10);
  face.Back = UiKit::Panel(face.root, prefix + "_Back", Color::White(), 0);
  face.Back->raycastTarget = false;
  face.Back->preserveAspect = true;
  UiKit::Stretch(face.Back->gameObject());
  face.Image = UiKit::Panel(face.root, prefix + "_Image", Color::White(), 0);
  face.Image->raycastTarget = false;
  face.Image->preserveAspect = true;
  UiKit::Stretch(face.Image->gameObject());

  // As wide as the face and a little more: the faces of a row stand 30 px apart.
  const float infoW = w + 24;
  face.info = UiKit::Node(face.root, "info");
  // Hangs 8 px under the face, centred. For a 180 px face the info is 204 px wide, 12 px over at
  // both sides, which leaves 6 px of the 30 between neighbours. It ends 240 + 8 + 96 = 344 px
  // below the face's top, so a first row at 250 reaches 594 and clears the second at 620.
  UiKit::Fixed(face.info, {0.5f, 1}, {0, 8}, {infoW, 96}, {0.5f, 0});
  face.nameTxt = UiKit::Outlined(UiKit::Label(face.info, prefix + "_nameTxt", "", 28, UiKit::kText, true), 2);
  face.nameTxt->options.minSize = 18;
  UiKit::At(face.nameTxt->gameObject(), 0, 0, infoW, 40);
  // Two pills share the width with 8 px between them: for 204 px, copies take 0 to 98 and the
  // level takes 106 to 204.
  const float half = infoW / 2;
  Image* copies = UiKit::Panel(face.info, "copiesPill", UiKit::kShade, 100);
  copies->raycastTarget = false;
  UiKit::At(copies->gameObject(), 0, 46, half - 4, 44);
  face.collectedNumTxt = UiKit::Label(copies->gameObject(), prefix + "_collectedNumTxt", "", 28, UiKit::kText, true);
  face.collectedNumTxt->options.minSize = 16;
  UiKit::Stretch(face.collectedNumTxt->gameObject(), 4, 0, 4, 0);
  Image* levels = UiKit::Panel(face.info, "levelPill", UiKit::kShade, 100);
  levels->raycastTarget = false;
  UiKit::At(levels->gameObject(), half + 4, 46, half - 4, 44);
  Image* star = UiKit::Icon(levels->gameObject(), "starIcon", "Sprites/UI/Icon_Star", UiKit::kGold, "★");
  UiKit::At(star->gameObject(), 4, 6, 32, 32);
  face.levelNumTxt = UiKit::Label(levels->gameObject(), prefix + "_levelNumTxt", "", 28, UiKit::kGold, true);
  face.levelNumTxt->options.minSize = 16;
  // The left inset of 36 keeps the number clear of the star, which ends at 4 + 32 = 36.
  UiKit::Stretch(face.levelNumTxt->gameObject(), 36, 0, 4, 0);
  return face;
}

CardsOpenChestPopUpController* BuildOpenChestPopUp(GameObject* parent) {
  GameObject* root = PopUpRoot(parent, "CardsOpenChestPopUpController", Color::Hex(0x0F1329, 0.94f));
  auto* popUp = root->AddComponent<CardsOpenChestPopUpController>();
  Text* title = UiKit::Outlined(UiKit::Localized(root, "titleTxt", "CARDS_OPEN_TITLE", UiKit::kTitleSize, UiKit::kGold), 3);
  UiKit::At(title->gameObject(), 40, 150, 640, 70);

  GameObject* one = UiKit::Node(root, "oneCardHolder");
  UiKit::Stretch(one);
  // 210 + 300 + 210 = 720, so the single card stands in the middle of the screen.
  popUp->card_1_1 = BuildFace(one, "card_1_1", 210, 280, 300);
  popUp->oneCardHolder = one;

  GameObject* five = UiKit::Node(root, "fiveCardsHolder");
  UiKit::Stretch(five);
  constexpr float kW = 180, kTop = 250, kSecond = 620;
  // Three cards above and two below, both rows centred: the first spans 60 to 660, the second 165
  // to 555. With its info the second row ends at 620 + 344 = 964, above the close button at 1000.
  const std::array<std::pair<float, float>, 5> places{{{60, kTop}, {270, kTop}, {480, kTop}, {165, kSecond}, {375, kSecond}}};
  // The position in this array is also the index given to RevealFace, so the order of places
  // decides the order in which the cards turn. Object names count from 1, the index from 0.
  for (size_t i = 0; i < places.size(); ++i)
    popUp->card_5[i] = BuildFace(five, "card_5_" + std::to_string(i + 1), places[i].first, places[i].second, kW);
  popUp->fiveCardsHolder = five;

  UiKit::KitButton close = UiKit::LocalizedButton(root, "closeBtn", UiKit::ButtonStyle::Green, "CARDS_COLLECT");
  UiKit::At(close.object, 180, 1000, 360, UiKit::kButtonHeight);
  close.button->AddListener([popUp] { popUp->closePopUp(); });
  close.object->AddComponent<engine::CanvasGroup>();  // faded while the reveal runs
  popUp->closeBtn = close.button;

  // The reveal: each face turns in draw order, then the close button wakes up.
  auto* anim = root->AddComponent<engine::Animator>();
  using CC = CardsOpenChestPopUpController;
  // Makes the clip length and the timed events for a given number of faces, so both opening states
  // follow the same timing constants. The events copy the popUp pointer and the index, because
  // they run long after this builder has returned.
  auto reveal = [popUp](int faces) {
    std::vector<engine::Animator::Event> events;
    events.reserve(static_cast<size_t>(faces) + 1);
    for (int i = 0; i < faces; ++i)
      events.push_back({CC::kFirstFlip + CC::kFlipGap * static_cast<float>(i), [popUp, i] { popUp->RevealFace(i); }});
    // The last face starts after faces - 1 gaps; its turning time and 0.15 s more pass before the
    // button wakes. With one face there is no gap, with five there are four.
    const float end = CC::kFirstFlip + CC::kFlipGap * static_cast<float>(faces - 1) + CC::kFlipTime + 0.15f;
    events.push_back({end, [popUp] { popUp->activateCloseButton(); }});
    // The clip lasts 0.1 s longer than its last event, so the close button's event falls inside
    // the clip and not on its very end.
    return std::make_pair(end + 0.1f, events);
  };
  // Idle loops with no events and is where both openings start and end.
  anim->AddState({"Idle", 1, true, "", {}, {}});
  auto [oneLength, oneEvents] = reveal(1);
  anim->AddState({"Open_OneCard", oneLength, false, "", oneEvents, {}});
  auto [fiveLength, fiveEvents] = reveal(5);
  anim->AddState({"Open_FiveCards", fiveLength, false, "", fiveEvents, {}});
  // Each opening state is tied to a bool of its own name: true leads in from Idle, false leads
  // back. The two openings are not joined to each other, so a bool has to be cleared, and Idle
  // reached, before the next chest can play.
  anim->AddTransition({"Idle", "Open_OneCard", "Open_OneCard", false, true});
  anim->AddTransition({"Idle", "Open_FiveCards", "Open_FiveCards", false, true});
  anim->AddTransition({"Open_OneCard", "Idle", "Open_OneCard", false, false});
  anim->AddTransition({"Open_FiveCards", "Idle", "Open_FiveCards", false, false});
  popUp->animator = anim;
  root->SetActive(false);
  return popUp;
}

// Builds the overview of all cards with the progress to the next drop level. It takes the chest
// pop-up as a plain object, which therefore has to exist first.
CardsListPopUpController* BuildListPopUp(GameObject* parent, GameObject* chestPopUp) {
  GameObject* root = PopUpRoot(parent, "CardsListPopUpController");
  auto* popUp = root->AddComponent<CardsListPopUpController>();
  popUp->cardsBuyChestPopUpControllerInst = chestPopUp;
  popUp->cardListCellTemplate = kListCellTemplate;
  GameObject* c = UiKit::Card(root, "card", 16, 112, 688, 1030);
  Text* title = UiKit::Outlined(UiKit::Localized(c, "titleTxt", "CARDS_LIST_TITLE", UiKit::kHeadingSize, UiKit::kGold), 2);
  UiKit::At(title->gameObject(), 24, 22, 560, 56);

  // The next drop level: how far the points are, and its unlock.
  GameObject* progress = UiKit::Node(c, "unlockDescriptionObj");
  UiKit::At(progress, 20, 88, 642, 160);
  Text* des = LocalizedLeft(progress, "unlockDescriptionTxt", "CARDS_UNLOCK_DES", UiKit::kSmallSize, UiKit::kTextDim, false);
  des->options.wrap = true;
  UiKit::At(des->gameObject(), 4, 0, 400, 76);
  popUp->unlockCardsSlider = UiKit::ProgressBar(progress, "unlockCardsSlider", UiKit::kCyan, "Sprites/UI/BarFill_Blue");
  UiKit::At(popUp->unlockCardsSlider->gameObject(), 4, 90, 400, 44);
  popUp->unlockPointsTxt = UiKit::Outlined(UiKit::Label(popUp->unlockCardsSlider->gameObject(), "unlockPointsTxt", "", 28, UiKit::kText, true), 2);
  UiKit::Stretch(popUp->unlockPointsTxt->gameObject());

  UiKit::KitButton unlock = UiKit::Button(c, "unlockCardsLevelClickedBtn", UiKit::ButtonStyle::Orange, "0",
                                          UiKit::CurrencyIcon(UiKit::Currency::Gem), UiKit::CurrencySymbol(UiKit::Currency::Gem));
  UiKit::At(unlock.object, 438, 100, 226, UiKit::kButtonHeight);
  unlock.button->AddListener([popUp] { popUp->unlockCardsLevelClicked(); });
  unlock.label->gameObject()->name = "unlockGemsTxt";
  popUp->unlockGemsTxt = unlock.label;
  // The active and the inactive button fill the same rect (438, 100, 226 wide). Both are left on
  // here, so the controller must show one and hide the other.
  popUp->unlockCards_ActiveButton = unlock.object;
  popUp->unlockCardsNotificationObj = Badge(unlock.object, "unlockCardsNotificationObj", {6, -6});
  UiKit::KitButton locked = UiKit::LocalizedButton(c, "unlockCards_InactiveButton", UiKit::ButtonStyle::Grey, "CARDS_UNLOCK",
                                                   "Sprites/UI/Icon_Lock", "▲", UiKit::kBodySize);
  UiKit::At(locked.object, 438, 100, 226, UiKit::kButtonHeight);
  // No listener is attached and taps are turned off: this one just shows that the points are not
  // enough yet.
  locked.button->interactable = false;
  popUp->unlockCards_InactiveButton = locked.object;

  Text* all = UiKit::Localized(c, "allUnlockedDescriptionObj", "CARDS_ALL_UNLOCKED", UiKit::kBodySize, UiKit::kGreen, true);
  // Lies across the area of the progress block (y 88 to 248) and starts hidden. Showing it calls
  // for hiding that block and the unlock buttons, or they overlap.
  UiKit::At(all->gameObject(), 20, 120, 642, 80);
  popUp->allUnlockedDescriptionObj = all->gameObject();
  all->gameObject()->SetActive(false);

  // The cells are 112 x 188, not 2:3 like those of the screen, because the list template gives its
  // lowest fifth to the status line.
  ScrollGrid grid = BuildScrollGrid(c, "cardsGridView", "cardsGrid", {112, 188}, 5, 16, 8);
  // Starts 14 px below the progress block, which ends at 88 + 160 = 248, and stops 16 px above the
  // card's foot.
  UiKit::Stretch(grid.viewport, 0, 262, 0, 16);
  popUp->cardsGrid = grid.grid;

  CloseButton(c, "closeClickedBtn", [popUp] { popUp->closeClicked(); });
  root->SetActive(false);
  return popUp;
}

// Adds a panel that covers the whole info card and an animator that shows it for one level-up. The
// pop-up starts it through the animator; a tap or the end of the clip calls
// closeUpgradeCardAnimation.
void BuildLevelUpAnimation(engine::Scene& scene, GameObject* card, CardViewInfoPopUpController* popUp) {
  GameObject* panel = UiKit::Panel(card, "levelUpPanel", Color::Hex(0x141833), 36)->gameObject();
  UiKit::Stretch(panel);
  // The panel takes taps: the level-up is seen before the next one can be bought.
  panel->AddComponent<engine::Button>()->AddListener([popUp] { popUp->closeUpgradeCardAnimation(); });
  Image* burst = UiKit::Panel(panel, "burst", Color::Hex(0xF9C531, 0.28f), 1000);
  burst->raycastTarget = false;
  UiKit::At(burst->gameObject(), 120, 120, 400, 400);
  Text* title = UiKit::Outlined(UiKit::Localized(panel, "levelUpTitle", "CARD_LEVEL_UP_DONE", UiKit::kTitleSize, UiKit::kGold), 3);
  UiKit::At(title->gameObject(), 20, 40, 600, 70);
  popUp->cardImage_levelUp = UiKit::Panel(panel, "cardImage_levelUp", Color::White(), 0);
  popUp->cardImage_levelUp->raycastTarget = false;
  popUp->cardImage_levelUp->preserveAspect = true;
  UiKit::At(popUp->cardImage_levelUp->gameObject(), 200, 150, 240, 320);
  popUp->cardType_levelUp_Txt = UiKit::Label(panel, "cardType_levelUp_Txt", "", UiKit::kBodySize, UiKit::kText, true);
  UiKit::At(popUp->cardType_levelUp_Txt->gameObject(), 20, 490, 600, 40);
  popUp->cardName_levelUp_Txt = UiKit::Label(panel, "cardName_levelUp_Txt", "", UiKit::kHeadingSize, UiKit::kText, true);
  UiKit::At(popUp->cardName_levelUp_Txt->gameObject(), 20, 534, 600, 56);
  popUp->cardDescription_levelUp_Txt = UiKit::Label(panel, "cardDescription_levelUp_Txt", "", UiKit::kBodySize, UiKit::kCyan, false);
  popUp->cardDescription_levelUp_Txt->options.wrap = true;
  UiKit::At(popUp->cardDescription_levelUp_Txt->gameObject(), 40, 600, 560, 110);

  // The animator sits on the card and not on the panel, because its Idle state switches the panel
  // off and it has to go on running afterwards.
  auto* anim = card->AddComponent<engine::Animator>();
  // A pointer for the state's callback to copy. Capturing the reference parameter by reference
  // would tie the callback to this function's call.
  engine::Scene* s = &scene;
  GameObject* picture = popUp->cardImage_levelUp->gameObject();
  // Entering Idle is what hides the panel, so every way out of the level-up has to lead back to
  // this state.
  anim->AddState({"Idle", 1, true, "", {}, [panel] { ui::SetActive(panel, false); }});
  // The closing event comes at 1.5 s, just inside the 1.6 s clip, so the panel goes away without a
  // tap.
  anim->AddState({"Upgrade", 1.6f, false, "", {{1.5f, [popUp] { popUp->closeUpgradeCardAnimation(); }}}, [s, panel, picture] {
                    ui::SetActive(panel, true);
                    // A second level-up may begin while the first scale tween still runs. Without
                    // this, two tweens would write localScale of the same picture.
                    s->tweens().KillTarget(picture);
                    // The picture grows from 0.4 to full size in 0.45 s. OutBack carries it a
                    // little past 1 before it settles. SetTarget at the end of the chain is what
                    // lets KillTarget find this tween next time.
                    s->tweens()
                        .FromTo(0.4f, 1, 0.45f, [picture](float k) { picture->transform()->localScale = {k, k, 1}; })
                        ->SetEase(engine::Ease::OutBack)
                        ->SetUpdate(true)
                        ->SetTarget(picture);
                  }});
  // The bool "Upgrade" drives both ways. While it stays true the state is not left, so closing
  // means clearing it.
  anim->AddTransition({"Idle", "Upgrade", "Upgrade", false, true});
  anim->AddTransition({"Upgrade", "Idle", "Upgrade", false, false});
  popUp->animator = anim;
  // Hidden at once, without waiting for the animator to enter Idle for the first time.
  panel->SetActive(false);
}

CardViewInfoPopUpController* BuildInfoPopUp(engine::Scene& scene, GameObject* parent) {
  GameObject* root = PopUpRoot(parent, "CardViewInfoPopUpController");
  auto* popUp = root->AddComponent<CardViewInfoPopUpController>();
  GameObject* c = UiKit::Card(root, "card", 40, 150, 640, 950);

  popUp->cardImage = UiKit::Panel(c, "cardImage", Color::White(), 0);
  popUp->cardImage->raycastTarget = false;
  popUp->cardImage->preserveAspect = true;
  UiKit::At(popUp->cardImage->gameObject(), 24, 28, 240, 320);

  // The column right of the picture, which ends at 24 + 240 = 264. The pills below are 330 px wide
  // and end at 616 of the 640 px card.
  constexpr float kX = 286, kW = 300;
  popUp->cardTypeTxt = LeftLabel(c, "cardTypeTxt", "", UiKit::kBodySize, UiKit::kText, true);
  UiKit::At(popUp->cardTypeTxt->gameObject(), kX, 30, kW, 40);
  popUp->cardNameTxt = LeftLabel(c, "cardNameTxt", "", UiKit::kHeadingSize, UiKit::kText, true);
  popUp->cardNameTxt->options.wrap = true;
  UiKit::At(popUp->cardNameTxt->gameObject(), kX, 72, kW + 30, 100);

  // Builds one line of icon, caption and right-aligned value, and returns the value's label for
  // the controller to fill. That label gets the bare name and the pill around it the name with
  // "Pill" added.
  auto statRow = [c](const std::string& name, const std::string& key, float y, const std::string& icon,
                     const std::string& symbol, Color color) {
    Image* pill = UiKit::Panel(c, name + "Pill", UiKit::kPanelLight, 22);
    pill->raycastTarget = false;
    UiKit::At(pill->gameObject(), kX, y, 330, 56);
    Image* picture = UiKit::Icon(pill->gameObject(), "icon", icon, color, symbol);
    UiKit::At(picture->gameObject(), 8, 8, 40, 40);
    Text* caption = LocalizedLeft(pill->gameObject(), "caption", key, UiKit::kSmallSize, UiKit::kTextDim, true);
    UiKit::At(caption->gameObject(), 56, 4, 150, 48);
    Text* value = UiKit::Label(pill->gameObject(), name, "", UiKit::kBodySize, UiKit::kText, true);
    value->options.align = engine::TextAlign::Right;
    UiKit::At(value->gameObject(), 196, 4, 120, 48);
    return value;
  };
  popUp->cardLevelNumTxt = statRow("cardLevelNumTxt", "CARD_LEVEL", 180, "Sprites/UI/Icon_Star", "★", UiKit::kGold);
  popUp->cardsCollectedNumTxt = statRow("cardsCollectedNumTxt", "CARD_COPIES", 246, "Sprites/UI/Icon_Cards", "♠", UiKit::kCyan);

  Image* equipped = UiKit::Panel(c, "cardEquippedObj", UiKit::kGreen, 22);
  equipped->raycastTarget = false;
  UiKit::At(equipped->gameObject(), kX, 312, 330, 44);
  Text* equippedTxt = UiKit::Localized(equipped->gameObject(), "label", "CARD_IN_SET", UiKit::kSmallSize, UiKit::kText, true);
  UiKit::Stretch(equippedTxt->gameObject(), 8, 0, 8, 0);
  // The equipped and the unequipped strip share one rect, and both are on after building; the
  // controller has to pick one.
  popUp->cardEquippedObj = equipped->gameObject();
  Image* unequipped = UiKit::Panel(c, "cardUnequippedObj", UiKit::kPanel, 22);
  unequipped->raycastTarget = false;
  unequipped->outlineColor = UiKit::kPanelEdge;
  unequipped->outlineWidth = 3;
  UiKit::At(unequipped->gameObject(), kX, 312, 330, 44);
  Text* unequippedTxt =
      UiKit::Localized(unequipped->gameObject(), "label", "CARD_NOT_IN_SET", UiKit::kSmallSize, UiKit::kTextDim, true);
  UiKit::Stretch(unequippedTxt->gameObject(), 8, 0, 8, 0);
  popUp->cardUnequippedObj = unequipped->gameObject();

  popUp->cardDescriptionTxt = UiKit::Label(c, "cardDescriptionTxt", "", UiKit::kBodySize, UiKit::kText, false);
  popUp->cardDescriptionTxt->options.wrap = true;
  UiKit::At(popUp->cardDescriptionTxt->gameObject(), 28, 370, 580, 96);

  Image* values = UiKit::Panel(c, "valuesPanel", UiKit::kBackground, 26);
  values->raycastTarget = false;
  UiKit::At(values->gameObject(), 24, 478, 586, 112);
  Text* now = UiKit::Localized(values->gameObject(), "nowCaption", "CARD_NOW", UiKit::kSmallSize, UiKit::kTextDim, true);
  UiKit::At(now->gameObject(), 12, 8, 250, 34);
  // The current value stands left of the arrow and the next one right of it, edge to edge: 12 +
  // 250 = 262, then 262 + 60 = 322.
  popUp->currentUpgradeValTxt = UiKit::Label(values->gameObject(), "currentUpgradeValTxt", "", UiKit::kHeadingSize, UiKit::kCyan, true);
  UiKit::At(popUp->currentUpgradeValTxt->gameObject(), 12, 44, 250, 56);
  Text* arrow = UiKit::Label(values->gameObject(), "arrow", "»", UiKit::kHeadingSize, UiKit::kTextDim, true);
  UiKit::At(arrow->gameObject(), 262, 30, 60, 56);
  popUp->nextUpgradeValTxt = UiKit::Label(values->gameObject(), "nextUpgradeValTxt", "", UiKit::kBodySize, UiKit::kGreen, true);
  popUp->nextUpgradeValTxt->options.wrap = true;
  UiKit::At(popUp->nextUpgradeValTxt->gameObject(), 322, 14, 252, 86);

  UiKit::KitButton equip = UiKit::Button(c, "equipClickedBtn", UiKit::ButtonStyle::Blue, " ");
  UiKit::At(equip.object, 120, 612, 400, UiKit::kButtonHeight);
  // One button serves for equipping and taking off. Its label is kept in equipBtnTxt so that the
  // wording can follow the card's state.
  equip.button->AddListener([popUp] { popUp->equipClicked(); });
  equip.label->gameObject()->name = "equipBtnTxt";
  popUp->equipBtnTxt = equip.label;

  // Either the hint to collect more copies or the two ways to level up.
  Image* collect = UiKit::Panel(c, "infoCollectTextObj", UiKit::kPanelLight, 26);
  collect->raycastTarget = false;
  UiKit::At(collect->gameObject(), 24, 750, 586, 112);
  popUp->infoCollectTxt = UiKit::Label(collect->gameObject(), "infoCollectTxt", "", UiKit::kBodySize, UiKit::kTextDim, true);
  popUp->infoCollectTxt->options.wrap = true;
  UiKit::Stretch(popUp->infoCollectTxt->gameObject(), 16, 6, 16, 6);
  popUp->infoCollectTextObj = collect->gameObject();

  GameObject* upgrade = UiKit::Node(c, "upgradeCardHolder");
  // Covers y 740 to 890, over the collect hint at 750 to 862. Neither is switched off here, so the
  // controller must show just one of them.
  UiKit::At(upgrade, 24, 740, 586, 150);
  Text* levelUp = UiKit::Localized(upgrade, "caption", "CARD_LEVEL_UP", UiKit::kSmallSize, UiKit::kGold, true);
  UiKit::At(levelUp->gameObject(), 0, 0, 586, 34);
  UiKit::KitButton gems = UiKit::Button(upgrade, "upgradeCardClickedBtn", UiKit::ButtonStyle::Orange, "0",
                                        UiKit::CurrencyIcon(UiKit::Currency::Gem), UiKit::CurrencySymbol(UiKit::Currency::Gem));
  UiKit::At(gems.object, 0, 38, 284, UiKit::kButtonHeight);
  gems.button->AddListener([popUp] { popUp->upgradeCardClicked(); });
  gems.label->gameObject()->name = "upgradeGemsCostTxt";
  popUp->upgradeGemsCostTxt = gems.label;
  UiKit::KitButton ad = UiKit::LocalizedButton(upgrade, "upgaredeCardWithAdClickedBtn", UiKit::ButtonStyle::Green,
                                               "CARD_LEVEL_UP_AD", "Sprites/UI/Icon_Ad", "▶");
  UiKit::At(ad.object, 302, 38, 284, UiKit::kButtonHeight);
  // The payment comes back by another path: CardsScene::Build registers a reward callback that
  // calls upgradeCardWithAdApproved on this pop-up.
  ad.button->AddListener([popUp] { popUp->upgaredeCardWithAdClicked(); });
  popUp->upgradeCardHolder = upgrade;

  CloseButton(c, "closeClickedBtn", [popUp] { popUp->closeClicked(); });
  // Built after everything else on the card, the close button included, so that the panel lies on
  // top and takes the taps meant for the buttons below.
  BuildLevelUpAnimation(scene, c, popUp);
  root->SetActive(false);
  return popUp;
}

// Puts the whole screen together. The order of the calls is also the drawing order, so the pop-ups
// come after the parts of the screen they have to cover.
CardsViewController* BuildView(engine::Scene& scene, GameObject* canvas) {
  auto* view = ShadedView<CardsViewController>(canvas, "CardsViewController", false, UiKit::kBackground);
  GameObject* root = view->gameObject();
  view->cardCellTemplate = kCellTemplate;

  Image* band = UiKit::Panel(root, "topBand", UiKit::kPanel, 0);
  band->raycastTarget = false;
  band->color.a = 0.7f;
  UiKit::At(band->gameObject(), 0, 0, 720, kBandH);
  Image* icon = UiKit::Icon(root, "cardsIcon", "Sprites/UI/Icon_Cards", UiKit::kCyan, "♠");
  UiKit::At(icon->gameObject(), 20, kTitleY + 2, kTitleH - 4, kTitleH - 4);
  view->cardsMenuLabelTxt = LeftLabel(root, "cardsMenuLabelTxt", "", UiKit::kTitleSize, UiKit::kText, true);
  UiKit::At(view->cardsMenuLabelTxt->gameObject(), 92, kTitleY, 500, kTitleH);
  UiKit::KitButton close = UiKit::RoundButton(root, "closeBtn", UiKit::ButtonStyle::Grey, "Sprites/UI/Icon_Close", "✕");
  UiKit::At(close.object, 720 - 20 - 76, kTitleY - 6, 76, 76);
  close.button->AddListener([view] { view->closeClicked(); });
  view->closeBtn = close.object;
  // Hidden to begin with. The view holds the object in closeBtn and can show it when the screen
  // needs its own way out.
  close.object->SetActive(false);

  BuildSetSelectors(root, view);
  BuildSetRow(root, view);
  BuildChestButton(root, view);
  BuildInventory(root, view);

  // The pop-ups, over the screen in this order: chests, the card list, the opening, a card.
  CardsBuyChestPopUpController* chest = BuildChestPopUp(root, view);
  CardsListPopUpController* list = BuildListPopUp(root, chest->gameObject());
  CardsOpenChestPopUpController* opening = BuildOpenChestPopUp(root);
  CardViewInfoPopUpController* info = BuildInfoPopUp(scene, root);
  chest->cardsOpenChestPopUpControllerInst = opening;
  chest->cardsListPopUpControllerInst = list;
  view->cardsChestPopUp = chest->gameObject();
  view->cardsListPopUpControllerInst = list;
  view->cardsOpenChestPopUpControllerInst = opening;
  view->cardInfoPopUpControllerInst = info;
  // Switched off after everything is wired, so the screen stays unseen until it is opened.
  root->SetActive(false);
  return view;
}

// The Cards tab: its padlock until the cards are unlocked, then a badge when a drop level can be
// unlocked.
void BuildTabLooks(BottomHomeTab* tabs) {
  // Covers both a missing tab bar and a bar without a Cards tab. Either case is logged and
  // skipped, and the card screen built before it remains usable.
  GameObject* tab = tabs && tabs->cardsTab ? tabs->cardsTab->gameObject() : nullptr;
  if (!tab) {
    engine::Log::Error("CardsScene: the tab bar has no Cards tab; its looks are not built");
    return;
  }
  auto* looks = tab->AddComponent<CardsButtonTabController>();
  // The padlock belongs to the tab bar and is borrowed here, while the unlocked look is new and
  // made below.
  looks->lockedHolder = tabs->cardsLock;
  GameObject* unlocked = UiKit::Node(tab, "unlockedHolder");
  UiKit::Stretch(unlocked);
  looks->unlockedHolder = unlocked;
  GameObject* badge = Badge(unlocked, "unlockCardsNotificationObj", {-22, 20});
  looks->dropLevelBadge = badge;
  // The tab starts in its locked look; the unlocked holder, with the badge inside it, waits for
  // the controller.
  unlocked->SetActive(false);
}

// Over the battle screen (the screen also opens over a battle) and under what is drawn over it: the
// home currency bar and the pop-ups above it. The tab bar and the toast put themselves on top.
void PlaceOverBattleScreen(GameObject* canvas, GameObject* view) {
  static constexpr std::array<const char*, 3> kAbove{"mainMenuResourcesHolder", "BottomHomeTab", "TWUpView"};
  // Stays -1 when the canvas has no "GameView". Then no child counts as lying below the battle
  // screen, and any of the names in kAbove can set the target.
  int battleScreen = -1;
  for (engine::Transform* child : canvas->transform()->children())
    if (child->gameObject()->name == "GameView") battleScreen = child->GetSiblingIndex();
  // Begins at the view's own place, so the view can move down the order but never up. With none of
  // the names found it stays where it is.
  int target = view->transform()->GetSiblingIndex();
  for (engine::Transform* child : canvas->transform()->children()) {
    GameObject* o = child->gameObject();
    // A named child at or under the battle screen is passed over, since moving below it would put
    // the cards behind the battle screen.
    if (o == view || child->GetSiblingIndex() <= battleScreen) continue;
    for (const char* name : kAbove)
      if (o->name == name) target = std::min(target, child->GetSiblingIndex());
  }
  // Done after the loops, because it changes the child list they walk through. Example: with
  // GameView at 2, mainMenuResourcesHolder at 4, TWUpView at 6 and the view at 8, the target is 4;
  // the view takes that place and the other two are drawn over it.
  view->transform()->SetSiblingIndex(target);
}

}  // namespace

// Hands the pool the two builder functions under their keys; no cell is built by this call itself.
// It needs neither a canvas nor managers.
void CardsScene::RegisterTemplates() {
  engine::ObjectPool::RegisterTemplate(kCellTemplate, BuildCardCell);
  engine::ObjectPool::RegisterTemplate(kListCellTemplate, BuildListCell);
}

// Runs in a fixed order: templates, the view, its place among the siblings, then the links to the
// rest of the interface. Without a canvas it logs an error and leaves ui.cardsView as it was.
void CardsScene::Build(engine::Scene& scene, GameManager& gm, UIManager& ui) {
  (void)gm;
  GameObject* canvas = scene.FindObject("Canvas", true);
  if (!canvas) {
    engine::Log::Error("CardsScene: the scene has no \"Canvas\" object; the card screens are not built");
    return;
  }
  RegisterTemplates();
  CardsViewController* view = BuildView(scene, canvas);
  PlaceOverBattleScreen(canvas, view->gameObject());
  // The currency bar belongs to the battle screen. If ui.gameView is not set by now, the view's
  // field is left unset and nothing later in this function fills it.
  if (ui.gameView) view->mainMenuResourcesHolder = ui.gameView->mainMenuResourcesHolder;
  // The advertisement callback below finds the screen through this pointer when it fires.
  ui.cardsView = view;
  view->SetLangText();
  BuildTabLooks(ui.homeTab);

  GameObject* adsObject = scene.FindObject("AdsControl", true);
  if (auto* ads = adsObject ? adsObject->GetComponent<AdsControl>() : nullptr) {
    // Paid to the card shown when the advertisement ends, through the screen that holds it.
    ads->SetRewardCallback(AdsControl::REWARD_TYPE::UPGRADE_CARD_LEVEL, [] {
      GameManager* g = GameManager::instance;
      CardsViewController* cards = g && g->uiManager ? g->uiManager->cardsView : nullptr;
      if (cards && cards->cardInfoPopUpControllerInst) cards->cardInfoPopUpControllerInst->upgradeCardWithAdApproved();
    });
  } else {
    engine::Log::Warning("CardsScene: no advertisement dispatcher; a card level-up by advertisement pays nothing");
  }
}

void CardsScene::ViewStates(nlohmann::json& views) {
  // Goes through all registered views and picks this screen by its type. If none exists the key is
  // not written at all, which differs from false; with several, the last one visited wins.
  for (BaseView* view : BaseView::All())
    if (dynamic_cast<CardsViewController*>(view)) views["CardsViewController"] = view->IsShown();
}

// Gives the card data for a state dump. Without a CardsData instance the result is an empty object
// and none of the keys below are present.
nlohmann::json CardsScene::StateDump() {
  nlohmann::json cards = nlohmann::json::object();
  const CardsData* data = CardsData::instance;
  if (!data) return cards;
  // Made an object explicitly, because a default nlohmann::json is null: a player without cards
  // gets {} here. Cards not owned are left out, and two with the same cardItemName would share one
  // entry, the later replacing the earlier.
  nlohmann::json owned = nlohmann::json::object();
  for (const CardItemModel& card : data->cardItemsList)
    if (card.IsOwned()) owned[card.cardItemName] = {{"level", card.cardCurrentLevel}, {"copies", card.cardsCollectedCurrentNum}};
  cards["owned"] = owned;
  cards["set"] = data->currentSetChoosed;
  cards["equipped"] = data->GetCurrentSetCards();
  cards["slots"] = data->currentCardsSlots;
  cards["dropLevel"] = data->cardsToDropUnlockLevel;
  cards["dropPoints"] = data->cardsToDropUnlockPoints;
  return cards;
}
