/*
 * Builds the quests pop-up under the home view and ties it to the quest and achievement
 * controllers. Build needs ui.homeView to be set first; it registers the three cell templates,
 * builds a hidden pop-up with a daily tab, an achievements tab and a reward pop-up over both, then
 * connects the tabs to whichever controllers the scene holds. Taps run from the buttons to the
 * view components, while the result of a reward ad comes back through a callback set on
 * AdsControl. ViewStates and Dump only read: they find views by object name and the controllers by
 * their static instances, so the names given to the nodes here matter there too.
 */
#include "game/scene/QuestsScene.h"

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/core/DateTimeText.h"
#include "game/core/GameManager.h"
#include "game/quests/AchievementsController.h"
#include "game/quests/DailyQuestsController.h"
#include "game/services/AdsControl.h"
#include "game/services/HideObjectIfNoInternet.h"
#include "game/ui/framework/ClickButtonEffectMenu.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/home/HomeView.h"
#include "game/ui/quests/AchievementCellController.h"
#include "game/ui/quests/AchievementRewardCellController.h"
#include "game/ui/quests/AchievementsButtonNotificationController.h"
#include "game/ui/quests/AchievementsMultiplierPopUpController.h"
#include "game/ui/quests/AchievementsPopUpController.h"
#include "game/ui/quests/DailyQuestCellController.h"
#include "game/ui/quests/DailyQuestsChestButtonController.h"
#include "game/ui/quests/DailyQuestsPopUpController.h"
#include "game/ui/quests/QuestIcons.h"
#include "game/ui/quests/QuestsPopUpController.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;

namespace {

// The pop-up's layout, in px of the 720 x 1280 screen (y down): a card between the home currency
// bar with its settings button (to y 192) and the tab bar (from y 1150), the tab buttons along its
// top, the content below.
constexpr float kCardX = 16, kCardY = 204, kCardW = 688, kCardH = 938;
// The card's inner panel is 6 px smaller than the card both ways: 688 x 938 gives 682 x 932.
// Children are laid out against these inner sizes, so a change to the card's edge has to be
// carried over here.
constexpr float kInnerW = kCardW - 6, kInnerH = kCardH - 6;  // UiKit::Card's panel
constexpr float kMargin = 14;
// 682 less a margin of 14 on both sides gives 654 px, the width shared by the rows, the star
// section and the scroll viewports.
constexpr float kRowW = kInnerW - 2 * kMargin;
constexpr float kTabY = 20, kTabW = 290, kTabH = 92;
constexpr float kContentY = 128;
// What is left under the tab buttons, with 12 px free at the bottom: 932 - 128 - 12 = 792. Both
// tabs get this height.
constexpr float kContentH = kInnerH - kContentY - 12;
// The daily tab: the time left, the star bar with the chests, the rows.
constexpr float kTimeH = 50;
constexpr float kStarsY = 58, kStarsH = 150;
// The star bar, in coordinates of the star section and not of the card. BuildDailyTab hands the
// same x and width to the pop-up controller, so the chests and the bar are placed on one scale.
constexpr float kBarX = 116, kBarY = 76, kBarW = 486, kBarH = 32;
constexpr float kChest = 84;
// The rows start 14 px below the star section: 58 + 150 + 14 = 222, which leaves 792 - 222 = 570
// px for the scrolling list.
constexpr float kDailyListY = kStarsY + kStarsH + 14;
constexpr float kDailyRowH = 120, kAchievementRowH = 176, kRowGap = 12;
constexpr float kClaimW = 150, kClaimH = 84;
constexpr float kRewardCellW = 160, kRewardCellH = 38;
// The bubble has to hold a heading and three reward lines; the last line ends at y 200, so a
// fourth line would need more than these 214 px.
constexpr float kBubbleW = 250, kBubbleH = 214;

// The picture a goal shows when its own is missing.
constexpr const char* kGoalFallbackIcon = "Sprites/UI/Icon_Quest";

// Sets the alignment after UiKit::Label has made the text, for labels that sit beside an icon or
// start a row.
Text* LeftLabel(GameObject* parent, const std::string& name, const std::string& text, int size, Color color, bool bold) {
  Text* label = UiKit::Label(parent, name, text, size, color, bold);
  label->options.align = engine::TextAlign::Left;
  label->options.valign = engine::TextVAlign::Middle;
  return label;
}

// Takes a decorative image out of hit testing, so that it can't take a tap or drag meant for the
// control around or behind it. It returns the same image so the call can wrap the one that creates
// it.
Image* Inert(Image* image) {
  image->raycastTarget = false;
  return image;
}

// An icon on a dark disc: the goal's picture in the rows.
Image* IconWell(GameObject* parent, float x, float y, float size, const std::string& name) {
  // The corner radius of 1000 is far more than half of the sizes used here (96 and 108), which is
  // what turns the square panel into a disc.
  Image* well = Inert(UiKit::Panel(parent, name + "Well", UiKit::kInk, 1000));
  UiKit::At(well->gameObject(), x, y, size, size);
  Image* icon = UiKit::Icon(well->gameObject(), name, kGoalFallbackIcon, UiKit::kPanelLight, "★");
  // The inset is 8% on each side, so the picture scales with the well: in a well of 96 px it is
  // about 7.7 px, leaving a picture of about 80.6 px.
  UiKit::Stretch(icon->gameObject(), size * 0.08f, size * 0.08f, size * 0.08f, size * 0.08f);
  return icon;
}

// A progress bar with its "3/5" written over the middle.
std::pair<engine::Slider*, Text*> BarWithText(GameObject* parent, float x, float y, float w, float h,
                                               const std::string& fillSprite, Color fill) {
  engine::Slider* bar = UiKit::ProgressBar(parent, "progressBar", fill, fillSprite);
  UiKit::At(bar->gameObject(), x, y, w, h);
  // The text is a child of the bar and is created after it, so it lies over the fill; the outline
  // keeps it readable on both the filled and the empty part. It starts empty, and the cell gets
  // the pointer to write the progress into.
  Text* text = UiKit::Outlined(UiKit::Label(bar->gameObject(), "progressTxt", "", UiKit::kSmallSize - 4, UiKit::kText, true), 2);
  UiKit::Stretch(text->gameObject(), 6, 0, 6, 0);
  return {bar, text};
}

// Makes and places the button but adds no listener: the daily cell and the achievement cell each
// connect their own claim method to the result.
UiKit::KitButton ClaimButton(GameObject* parent, float x, float y) {
  UiKit::KitButton claim = UiKit::LocalizedButton(parent, "claimButton", UiKit::ButtonStyle::Green, "ACHIEVE_CLAIM", "", "",
                                                  UiKit::kBodySize + 2);
  UiKit::At(claim.object, x, y, kClaimW, kClaimH);
  return claim;
}

// Takes the same x and y as the claim button and centres a 64 px tick in the button's area: (150 -
// 64) / 2 = 43 px in and (84 - 64) / 2 = 10 px down. The tick shares the button's place, so it
// starts hidden and the cell is given the object to switch it.
GameObject* DoneMark(GameObject* parent, float x, float y) {
  Image* tick = UiKit::Icon(parent, "doneMark", "Sprites/UI/Icon_Check", UiKit::kGreen, "✓");
  UiKit::At(tick->gameObject(), x + (kClaimW - 64) / 2, y + (kClaimH - 64) / 2, 64, 64);
  tick->gameObject()->SetActive(false);
  return tick->gameObject();
}

// --- Templates ---------------------------------------------------------------------------------

GameObject* BuildDailyCell(engine::Scene& scene) {
  GameObject* root = UiKit::TemplateRoot(scene, "DailyQuestCell");
  UiKit::At(root, 0, 0, kRowW, kDailyRowH);
  auto* cell = root->AddComponent<DailyQuestCellController>();
  UiKit::Stretch(Inert(UiKit::Panel(root, "background", UiKit::kPanelLight, 22))->gameObject());

  cell->dailyQuestIcon = IconWell(root, 12, 12, 96, "dailyQuestIcon");
  // The claim button stands 12 px from the right edge: 654 - 150 - 12 = 492. The widths of the
  // texts are worked out from this, so a wider button narrows them instead of covering them.
  const float textX = 122, claimX = kRowW - kClaimW - 12;
  cell->dailyQuestDescriptionTxt = LeftLabel(root, "dailyQuestDescriptionTxt", "", UiKit::kBodySize - 2, UiKit::kText, true);
  // Quest descriptions come in different lengths and languages, so the text may shrink to fit its
  // single 46 px line, but not below size 20.
  cell->dailyQuestDescriptionTxt->options.bestFit = true;
  cell->dailyQuestDescriptionTxt->options.minSize = 20;
  UiKit::At(cell->dailyQuestDescriptionTxt->gameObject(), textX, 10, claimX - textX - 10, 46);
  // The bar is created with the cell's own normal fill sprite, so the sprite's name is kept in one
  // place, in the cell class. The fill image is also stored on the cell two lines down, apart from
  // the slider.
  auto [bar, progress] = BarWithText(root, textX, 66, 250, 38, cell->progressBarFillNormal, UiKit::kBlue);
  cell->progressBar = bar;
  cell->progressBarFill = bar->fillImage;
  cell->progressTxt = progress;
  Image* star = UiKit::Icon(root, "starIcon", "Sprites/UI/Icon_Star", UiKit::kGold, "★");
  UiKit::At(star->gameObject(), textX + 262, 64, 42, 42);
  cell->starsRewardIcon = star->gameObject();
  cell->starsRewardTxt = LeftLabel(root, "starsRewardTxt", "", UiKit::kBodySize, UiKit::kGold, true);
  // The reward text gets what remains before the claim button: it starts at 122 + 308 = 430 and is
  // 492 - 122 - 314 = 56 px wide, so it ends at 486, 6 px short of the button.
  UiKit::At(cell->starsRewardTxt->gameObject(), textX + 308, 64, claimX - textX - 314, 42);

  UiKit::KitButton claim = ClaimButton(root, claimX, (kDailyRowH - kClaimH) / 2);
  // The listener holds a plain pointer to the cell. The button is a child of the cell's own root,
  // so the two belong to the same object tree.
  claim.button->AddListener([cell] { cell->ClaimDailyQuest(); });
  cell->claimButton = claim.button;
  cell->claimButtonImage = claim.background;
  cell->doneMark = DoneMark(root, claimX, (kDailyRowH - kClaimH) / 2);
  return root;
}

// Builder for one reward in an achievement row: a square icon as high as the cell (38 px), then
// the amount from x 44 in the remaining 116 px. The gold icon is just a starting picture for the
// cell to work from.
GameObject* BuildRewardCell(engine::Scene& scene) {
  GameObject* root = UiKit::TemplateRoot(scene, "AchievementRewardCell");
  UiKit::At(root, 0, 0, kRewardCellW, kRewardCellH);
  auto* cell = root->AddComponent<AchievementRewardCellController>();
  cell->rewardIcon = UiKit::Icon(root, "rewardIcon", UiKit::CurrencyIcon(UiKit::Currency::Gold), UiKit::kGrey, "");
  UiKit::At(cell->rewardIcon->gameObject(), 0, 0, kRewardCellH, kRewardCellH);
  cell->rewardAmountTxt = UiKit::FitAmount(LeftLabel(root, "rewardAmountTxt", "", UiKit::kSmallSize, UiKit::kText, true));
  UiKit::At(cell->rewardAmountTxt->gameObject(), kRewardCellH + 6, 0, kRewardCellW - kRewardCellH - 6, kRewardCellH);
  return root;
}

GameObject* BuildAchievementCell(engine::Scene& scene) {
  GameObject* root = UiKit::TemplateRoot(scene, "AchievementCell");
  UiKit::At(root, 0, 0, kRowW, kAchievementRowH);
  auto* cell = root->AddComponent<AchievementCellController>();
  // An achievement can have several rewards, so the row holds no fixed reward fields. It gets the
  // name of the reward template and its width instead, together with the empty rewardsHolder
  // below. The template must be registered under this same name, as Build does.
  cell->rewardCellTemplate = QuestsScene::kRewardCellTemplate;
  cell->rewardCellWidth = kRewardCellW;
  UiKit::Stretch(Inert(UiKit::Panel(root, "background", UiKit::kPanelLight, 22))->gameObject());

  cell->achievementIcon = IconWell(root, 14, 12, 108, "achievementIcon");
  cell->tierTxt = UiKit::Label(root, "tierTxt", "", UiKit::kSmallSize - 4, UiKit::kCyan, true);
  UiKit::At(cell->tierTxt->gameObject(), 4, 126, 128, 40);
  // The same columns as in the daily row, but with a larger icon: the text starts at 138 and is
  // 492 - 138 - 12 = 342 px wide. The bar and the rewards use this full width, as no star reward
  // stands beside them.
  const float textX = 138, claimX = kRowW - kClaimW - 12, textW = claimX - textX - 12;
  cell->achievementDescriptionTxt = LeftLabel(root, "achievementDescriptionTxt", "", UiKit::kBodySize - 2, UiKit::kText, true);
  cell->achievementDescriptionTxt->options.bestFit = true;
  cell->achievementDescriptionTxt->options.minSize = 20;
  UiKit::At(cell->achievementDescriptionTxt->gameObject(), textX, 10, textW, 46);
  auto [bar, progress] = BarWithText(root, textX, 62, textW, 38, cell->progressBarFillNormal, UiKit::kGold);
  cell->progressBar = bar;
  cell->progressBarFill = bar->fillImage;
  cell->progressTxt = progress;
  cell->rewardsTxt = LeftLabel(root, "rewardsTxt", "", UiKit::kSmallSize - 4, UiKit::kTextDim, true);
  UiKit::At(cell->rewardsTxt->gameObject(), textX, 106, textW, 26);
  // An empty node at the height of one reward cell, 342 px wide, so two cells of 160 px fit side
  // by side with 22 px to spare.
  GameObject* rewards = UiKit::Node(root, "rewardsHolder");
  UiKit::At(rewards, textX, 132, textW, kRewardCellH);
  cell->rewardsHolder = rewards;

  // Centres the button in the taller row: (176 - 84) / 2 = 46. The tick takes the same value so
  // that it lands on the button's place.
  const float claimY = (kAchievementRowH - kClaimH) / 2;
  UiKit::KitButton claim = ClaimButton(root, claimX, claimY);
  claim.button->AddListener([cell] { cell->ClaimAchievement(); });
  cell->claimButton = claim.button;
  cell->claimButtonImage = claim.background;
  cell->doneMark = DoneMark(root, claimX, claimY);
  return root;
}

// --- The pop-up ---------------------------------------------------------------------------------

// One look of a tab button: lit (the tab on screen) or dim; both switch to their tab when tapped.
GameObject* TabLook(GameObject* parent, const std::string& name, bool active, const std::string& key,
                    const std::string& icon, const std::string& symbol, float x, std::function<void()> onClick) {
  Image* face = UiKit::Panel(parent, name, active ? UiKit::kTeal : UiKit::kPanelLight, 24);
  UiKit::At(face->gameObject(), x, kTabY, kTabW, kTabH);
  // The lit and the dim look of a tab have the same place and size. They differ in face colour,
  // outline, icon strength and label colour, so swapping one object for the other doesn't move
  // anything.
  if (active) {
    face->outlineColor = UiKit::kCyan;
    face->outlineWidth = 3;
  }
  auto* button = face->gameObject()->AddComponent<engine::Button>();
  button->AddListener(std::move(onClick));
  face->gameObject()->AddComponent<Quorvik::ClickButtonEffectMenu>();
  Image* glyph = UiKit::Icon(face->gameObject(), "icon", icon, UiKit::kGold, symbol);
  UiKit::At(glyph->gameObject(), 16, 16, 60, 60);
  if (!active) glyph->color.a = 0.6f;
  Text* localized = UiKit::Localized(face->gameObject(), "labelTxt", key, UiKit::kBodySize, active ? UiKit::kText : UiKit::kTextDim, true);
  // The label starts right of the icon, at x 84, and has 290 - 96 = 194 px. Translated tab names
  // can be longer than that, so the text may shrink down to size 20.
  localized->options.align = engine::TextAlign::Left;
  localized->options.bestFit = true;
  localized->options.minSize = 20;
  localized->options.valign = engine::TextVAlign::Middle;
  UiKit::At(localized->gameObject(), 84, 10, kTabW - 96, kTabH - 20);
  return face->gameObject();
}

// A scrolling list: the viewport at (x, y, w, h) of parent and the content the rows go into.
std::pair<GameObject*, RectTransform*> ScrollList(GameObject* parent, const std::string& name, const std::string& holderName,
                                                  float y, float h) {
  GameObject* viewport = UiKit::Node(parent, name);
  RectTransform* viewportRect = UiKit::At(viewport, kMargin, y, kRowW, h);
  // The clear image draws nothing but gives the viewport a surface for input, so a drag that
  // starts in a gap between rows can still reach the list.
  viewport->AddComponent<Image>()->color = Color::Clear();
  // Cuts off rows that stick out of the viewport; without it they would be drawn over the star
  // section or past the card.
  viewport->AddComponent<engine::RectMask>();
  auto* scroll = viewport->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  GameObject* content = UiKit::Node(viewport, holderName);
  // The content starts with the full row width and a height of 0. The caller stores the returned
  // rect on its pop-up controller, next to the row height and gap, because the height depends on
  // the number of rows.
  RectTransform* contentRect = UiKit::Fixed(content, {0, 0}, {0, 0}, {kRowW, 0}, {0, 0});
  scroll->content = contentRect;
  scroll->viewport = viewportRect;
  return {content, contentRect};
}

// Builds one chest with its three looks, its star target and its info bubble. chestNum counts from
// 0, as the quests controller does, while the object's name counts from 1: chest 0 is
// "DailyQuestsChest:1".
DailyQuestsChestButtonController* BuildChest(GameObject* section, DailyQuestsPopUpController* popUp, int chestNum) {
  // Placed by the pop-up when it opens, from the stars the file asks of it.
  GameObject* root = UiKit::Node(section, "DailyQuestsChest:" + std::to_string(chestNum + 1));
  UiKit::At(root, 0, 0, kChest, kChest);
  // A clear image over the whole 84 px square makes the full area tappable, not just the drawn
  // parts of the chest.
  root->AddComponent<Image>()->color = Color::Clear();
  auto* button = root->AddComponent<engine::Button>();
  root->AddComponent<Quorvik::ClickButtonEffectMenu>();
  auto* chest = root->AddComponent<DailyQuestsChestButtonController>();
  chest->chestNum = chestNum;
  chest->popUp = popUp;
  button->AddListener([chest] { chest->OnClick(); });

  // Idle: the closed chest, dimmed, with a lock.
  GameObject* idle = UiKit::Node(root, "chestIdleStateObject");
  UiKit::Stretch(idle);
  Image* idleChest = UiKit::Icon(idle, "chest", "Sprites/UI/Icon_Chest", UiKit::kGold, "▣");
  UiKit::Stretch(idleChest->gameObject(), 6, 6, 6, 6);
  idleChest->color = Color{0.55f, 0.55f, 0.65f, 1};
  UiKit::Fixed(UiKit::Lock(idle, "lock", UiKit::kTextDim), {1, 1}, {-2, -2}, {28, 32}, {1, 1});
  chest->chestIdleStateObject = idle;
  // Claimable: the chest bright on a glowing disc.
  GameObject* ready = UiKit::Node(root, "chestCompletedStateObject");
  UiKit::Stretch(ready);
  Image* glow = Inert(UiKit::Panel(ready, "glow", UiKit::kGold, 1000));
  // The glow is made see-through and reaches 6 px past the chest on each side, 96 px in all. As
  // the first child of this look it is drawn behind the chest.
  glow->color.a = 0.35f;
  UiKit::Stretch(glow->gameObject(), -6, -6, -6, -6);
  Image* readyChest = UiKit::Icon(ready, "chest", "Sprites/UI/Icon_Chest", UiKit::kGold, "▣");
  UiKit::Stretch(readyChest->gameObject(), 4, 4, 4, 4);
  chest->chestCompletedStateObject = ready;
  // Opened: the open chest with a tick.
  GameObject* opened = UiKit::Node(root, "chestOpenStateObject");
  UiKit::Stretch(opened);
  Image* openChest = UiKit::Icon(opened, "chest", "Sprites/UI/Icon_ChestOpen", UiKit::kGold, "▢");
  UiKit::Stretch(openChest->gameObject(), 6, 6, 6, 6);
  Image* tick = UiKit::Icon(opened, "tick", "Sprites/UI/Icon_Check", UiKit::kGreen, "✓");
  UiKit::Fixed(tick->gameObject(), {1, 1}, {-2, -2}, {34, 34}, {1, 1});
  chest->chestOpenStateObject = opened;

  // The stars it needs, under it.
  Text* target = UiKit::Label(root, "targetStarsTxt", "", UiKit::kSmallSize - 4, UiKit::kTextDim, true);
  // The label is 16 px wider than the chest and starts 8 px to its left, so its middle stays under
  // the chest's middle.
  UiKit::At(target->gameObject(), -8, kChest + 2, kChest + 16, 30);
  chest->targetStarsTxt = target;

  // What the chest holds, in a bubble under it.
  Image* bubble = UiKit::Panel(root, "chestInfoBubbleObject", UiKit::kPanelEdge, 22);
  // The x of 0 is a placeholder. A bubble of 250 px is much wider than the 84 px chest and could
  // stick out of the section, so the pop-up controller gets the bubble and section sizes in
  // BuildDailyTab.
  UiKit::At(bubble->gameObject(), 0, kChest + 40, kBubbleW, kBubbleH);
  // The bubble has a button of its own, so a tap on it closes it instead of counting as a tap on
  // something it covers.
  bubble->gameObject()->AddComponent<engine::Button>()->AddListener([chest] { chest->hideChestInfoBubble(); });
  Image* inner = Inert(UiKit::Panel(bubble->gameObject(), "body", UiKit::kInk, 20));
  UiKit::Stretch(inner->gameObject(), 3, 3, 3, 3);
  chest->chestNeedsTxt = UiKit::Label(bubble->gameObject(), "needsTxt", "", UiKit::kSmallSize - 4, UiKit::kTextDim, true);
  UiKit::At(chest->chestNeedsTxt->gameObject(), 12, 10, kBubbleW - 24, 36);
  struct Line {
    const char* name;
    UiKit::Currency currency;
    Text** field;
  };
  // Each line carries the address of the chest's field it fills, so one loop can build the lines
  // and store the labels. The pointers are used only inside this function, while the chest is sure
  // to exist.
  const std::array<Line, 3> lines{{{"goldRewardTxt", UiKit::Currency::Gold, &chest->goldRewardTxt},
                                   {"gemRewardTxt", UiKit::Currency::Gem, &chest->gemRewardTxt},
                                   {"crystalRewardTxt", UiKit::Currency::Crystal, &chest->crystalRewardTxt}}};
  for (size_t i = 0; i < lines.size(); ++i) {
    // The lines are 52 px apart, at y 52, 104 and 156. With icons of 44 px the last one ends at
    // 200, inside the 214 px bubble.
    const float y = 52 + static_cast<float>(i) * 52;
    Image* icon = UiKit::Icon(bubble->gameObject(), std::string(lines[i].name) + "Icon", UiKit::CurrencyIcon(lines[i].currency),
                              UiKit::CurrencyColor(lines[i].currency), UiKit::CurrencySymbol(lines[i].currency));
    UiKit::At(icon->gameObject(), 30, y, 44, 44);
    Text* amount = UiKit::FitAmount(LeftLabel(bubble->gameObject(), lines[i].name, "0", UiKit::kBodySize, UiKit::kText, true));
    UiKit::At(amount->gameObject(), 88, y, kBubbleW - 104, 44);
    *lines[i].field = amount;
  }
  bubble->gameObject()->SetActive(false);
  chest->chestInfoBubbleObject = bubble->gameObject();
  return chest;
}

// Builds the daily tab and passes its layout numbers to the controller, because the rows and the
// chests get their final places at run time and not here.
DailyQuestsPopUpController* BuildDailyTab(GameObject* card) {
  GameObject* root = UiKit::Node(card, "DailyQuestsPopUpController");
  UiKit::At(root, 0, kContentY, kInnerW, kContentH);
  auto* popUp = root->AddComponent<DailyQuestsPopUpController>();
  popUp->dailyQuestCellTemplate = QuestsScene::kDailyCellTemplate;
  popUp->rowHeight = kDailyRowH;
  popUp->rowGap = kRowGap;

  Image* clock = UiKit::Icon(root, "timerIcon", "Sprites/UI/Icon_Timer", UiKit::kCyan, "◷");
  UiKit::At(clock->gameObject(), kMargin + 8, 4, 42, 42);
  popUp->dailyQuestsTimeLeftTxt = LeftLabel(root, "dailyQuestsTimeLeftTxt", "", UiKit::kBodySize, UiKit::kCyan, true);
  UiKit::At(popUp->dailyQuestsTimeLeftTxt->gameObject(), kMargin + 62, 0, kRowW - 70, kTimeH);

  // The rows, under the star section so a chest's bubble is drawn over them.
  auto [rows, content] = ScrollList(root, "dailyQuestsViewport", "dailyQuestsHolder", kDailyListY, kContentH - kDailyListY);
  popUp->dailyQuestsHolder = rows;
  popUp->dailyQuestsContent = content;

  // The section must be created after the list: later siblings are drawn on top, and the bubbles
  // hang out of the section over the rows.
  GameObject* section = Inert(UiKit::Panel(root, "dailyQuestsStars", UiKit::kPanelLight, 24))->gameObject();
  UiKit::At(section, kMargin, kStarsY, kRowW, kStarsH);
  Image* star = UiKit::Icon(section, "starIcon", "Sprites/UI/Icon_Star", UiKit::kGold, "★");
  UiKit::At(star->gameObject(), 22, 16, 64, 64);
  popUp->dailyQuestsStarsCollectedTxt = UiKit::Outlined(UiKit::FitAmount(UiKit::Label(section, "dailyQuestsStarsCollectedTxt", "0", UiKit::kHeadingSize, UiKit::kGold, true)), 2);
  UiKit::At(popUp->dailyQuestsStarsCollectedTxt->gameObject(), 8, 82, 92, 46);
  engine::Slider* bar = UiKit::ProgressBar(section, "dailyQuestsStarsSlider", UiKit::kGold, "Sprites/UI/BarFill_Gold");
  UiKit::At(bar->gameObject(), kBarX, kBarY, kBarW, kBarH);
  popUp->dailyQuestsStarsSlider = bar;

  // The chest's middle sits 14 px above the bar's middle, which leaves room for the star target
  // below: 76 + 16 - 42 - 14 = 36.
  const float chestTop = kBarY + kBarH / 2 - kChest / 2 - 14;
  popUp->chestBarX = kBarX;
  popUp->chestBarWidth = kBarW;
  popUp->chestTop = chestTop;
  popUp->chestSize = kChest;
  // The bubble's top in section coordinates: 36 + 84 + 40 = 160, just under the 150 px section.
  // The 40 repeats the offset used in BuildChest, so change the two together.
  popUp->bubbleTop = chestTop + kChest + 40;
  popUp->bubbleWidth = kBubbleW;
  popUp->bubbleHeight = kBubbleH;
  popUp->sectionWidth = kRowW;
  // Built in order, so a chest's index in this list equals its chestNum.
  for (int n = 0; n < DailyQuestsController::chestsCount; ++n)
    popUp->dailyQuestsChestButtonControllers.push_back(BuildChest(section, popUp, n));
  return popUp;
}

AchievementsPopUpController* BuildAchievementsTab(GameObject* card) {
  GameObject* root = UiKit::Node(card, "AchievementsPopUpController");
  UiKit::At(root, 0, kContentY, kInnerW, kContentH);
  auto* popUp = root->AddComponent<AchievementsPopUpController>();
  popUp->achievementCellTemplate = QuestsScene::kAchievementCellTemplate;
  popUp->rowHeight = kAchievementRowH;
  popUp->rowGap = kRowGap;
  // This tab has nothing above its rows, so the list takes the full 792 px.
  auto [rows, content] = ScrollList(root, "achievementsViewport", "achievementsHolder", 0, kContentH);
  popUp->achievementsHolder = rows;
  popUp->achievementsContent = content;
  return popUp;
}

AchievementsMultiplierPopUpController* BuildMultiplierPopUp(GameObject* parent) {
  GameObject* root = UiKit::Node(parent, "AchievementsMultiplierPopUpController");
  UiKit::Stretch(root);
  // The shade fills the whole screen behind the card and, being an ordinary image with hit testing
  // left on, keeps taps from reaching the tabs below.
  root->AddComponent<Image>()->color = UiKit::kShade;
  auto* popUp = root->AddComponent<AchievementsMultiplierPopUpController>();
  constexpr float kW = 600, kH = 470;
  GameObject* c = UiKit::Card(root, "card", (720 - kW) / 2, 400, kW, kH);
  Text* title = UiKit::Outlined(UiKit::Localized(c, "titleTxt", "ACHIEVE_REWARD_TX", UiKit::kHeadingSize, UiKit::kGold), 2);
  UiKit::At(title->gameObject(), 24, 24, kW - 120, 56);

  GameObject* row = UiKit::Node(c, "rewardsRow");
  UiKit::At(row, 0, 100, kW - 6, 132);
  // The holders are all created at x 0 in this row. The controller gets the row's rect as well as
  // the holders, so it can spread out just those that a reward uses.
  popUp->rewardsRow = RectTransform::Of(row);
  struct Holder {
    const char* name;
    const char* text;
    UiKit::Currency currency;
  };
  const std::array<Holder, 3> holders{{{"goldRewardHolder", "goldRewardTxt", UiKit::Currency::Gold},
                                       {"gemRewardHolder", "gemRewardTxt", UiKit::Currency::Gem},
                                       {"crystalRewardHolder", "crystalRewardTxt", UiKit::Currency::Crystal}}};
  for (const Holder& h : holders) {
    Image* panel = Inert(UiKit::Panel(row, h.name, UiKit::kPanelLight, 24));
    // The width is read from the controller instead of a constant here, so the panels built now
    // match the width that the controller works with later.
    UiKit::At(panel->gameObject(), 0, 0, popUp->holderWidth, 132);
    Image* icon = UiKit::Icon(panel->gameObject(), "icon", UiKit::CurrencyIcon(h.currency), UiKit::CurrencyColor(h.currency),
                              UiKit::CurrencySymbol(h.currency));
    UiKit::At(icon->gameObject(), (popUp->holderWidth - 64) / 2, 10, 64, 64);
    Text* amount = UiKit::Outlined(UiKit::FitAmount(UiKit::Label(panel->gameObject(), h.text, "0", UiKit::kHeadingSize - 4, UiKit::kText, true)), 2);
    UiKit::At(amount->gameObject(), 8, 78, popUp->holderWidth - 16, 46);
    // Stores the panel and its amount in the fields for their currency. The last branch takes
    // whatever is neither gold nor gems, so a fourth entry in the array would overwrite the
    // crystal fields unless it got its own branch.
    if (h.currency == UiKit::Currency::Gold) {
      popUp->goldRewardHolder = panel->gameObject();
      popUp->goldRewardTxt = amount;
    } else if (h.currency == UiKit::Currency::Gem) {
      popUp->gemRewardHolder = panel->gameObject();
      popUp->gemRewardTxt = amount;
    } else {
      popUp->crystalRewardHolder = panel->gameObject();
      popUp->crystalRewardTxt = amount;
    }
  }

  Text* hint = UiKit::Localized(c, "hintTxt", "DAILY_GIFT_REWARD_TX", UiKit::kSmallSize, UiKit::kTextDim, false);
  UiKit::At(hint->gameObject(), 24, 248, kW - 54, 40);
  // Two equal buttons with gaps of 28 px left, between and right in the 594 px panel: (594 - 84) /
  // 2 = 255. The second one starts at 56 + 255 = 311 and ends at 566.
  const float buttonW = (kW - 6 - 3 * 28) / 2;
  UiKit::KitButton twice = UiKit::LocalizedButton(c, "claimRewardDoubleBtn", UiKit::ButtonStyle::Orange, "DAILY_GIFT_CLAIM_VIDEO",
                                                  "Sprites/UI/Icon_Ad", "▶", UiKit::kBodySize + 4);
  UiKit::At(twice.object, 28, 306, buttonW, UiKit::kButtonHeight);
  // This is the first half of the doubled claim. The second half, CollectDoubleRewardApproved, is
  // called from the reward callback that Build sets on AdsControl.
  twice.button->AddListener([popUp] { popUp->CollectDoubleReward(); });
  // Doubling depends on a video ad, so this button goes away without a connection, while the
  // normal claim beside it stays.
  twice.object->AddComponent<HideObjectIfNoInternet>();
  UiKit::KitButton once = UiKit::LocalizedButton(c, "claimRewardNormalBtn", UiKit::ButtonStyle::Green, "ACHIEVE_CLAIM", "", "",
                                                 UiKit::kBodySize + 4);
  UiKit::At(once.object, 28 * 2 + buttonW, 306, buttonW, UiKit::kButtonHeight);
  once.button->AddListener([popUp] { popUp->CollectNormalReward(); });

  UiKit::KitButton close = UiKit::RoundButton(c, "closePopUpBtn", UiKit::ButtonStyle::Grey, "Sprites/UI/Icon_Close", "✕");
  UiKit::Fixed(close.object, {1, 0}, {14, -14}, {80, 80}, {1, 0});
  close.button->AddListener([popUp] { popUp->OnClickClose(); });
  // Hidden only after all children are built and all fields are set, so the controller finds
  // everything in place when it is first shown.
  root->SetActive(false);
  return popUp;
}

QuestsPopUpController* BuildPopUp(GameObject* home) {
  GameObject* root = UiKit::Node(home, "QuestsPopUpController");
  UiKit::Stretch(root);
  root->AddComponent<Image>()->color = UiKit::kShade;
  auto* popUp = root->AddComponent<QuestsPopUpController>();
  GameObject* card = UiKit::Card(root, "questsCard", kCardX, kCardY, kCardW, kCardH);

  // The tabs start at x 14 and 14 + 290 + 12 = 316. The second one ends at 606 of the 682 px,
  // which leaves the right corner to the close button.
  const float dailyX = kMargin, achievementsX = kMargin + kTabW + 12;
  auto daily = [popUp] { popUp->OnClickDailyQuestsTab(); };
  auto achievements = [popUp] { popUp->OnClickAchievementsTab(); };
  // Each tab has two looks made with the same position and handler, and the pop-up controller gets
  // all four objects to pick from. The dim looks matter most for the taps, since they are how the
  // player reaches the other tab.
  popUp->dailyQuestsActiveTabBtn =
      TabLook(card, "dailyQuestsActiveTabBtn", true, "QUESTS_TAB_DAILY", "Sprites/UI/Icon_Quest", "✎", dailyX, daily);
  popUp->dailyQuestsInActiveTabBtn =
      TabLook(card, "dailyQuestsInActiveTabBtn", false, "QUESTS_TAB_DAILY", "Sprites/UI/Icon_Quest", "✎", dailyX, daily);
  popUp->achievementsActiveTabBtn = TabLook(card, "achievementsActiveTabBtn", true, "QUESTS_TAB_ACHIEVEMENTS",
                                            "Sprites/UI/Icon_Achievements", "★", achievementsX, achievements);
  popUp->achievementsInActiveTabBtn = TabLook(card, "achievementsInActiveTabBtn", false, "QUESTS_TAB_ACHIEVEMENTS",
                                              "Sprites/UI/Icon_Achievements", "★", achievementsX, achievements);
  Image* rule = Inert(UiKit::Panel(card, "tabRule", UiKit::kPanelEdge, 0));
  UiKit::At(rule->gameObject(), kMargin, kContentY - 12, kRowW, 3);

  DailyQuestsPopUpController* dailyTab = BuildDailyTab(card);
  AchievementsPopUpController* achievementsTab = BuildAchievementsTab(card);
  // The pop-up switches the tabs as plain objects. Build gets the controllers back from these two
  // holders with GetComponent, so both must stay the objects that carry the tab components.
  popUp->dailyQuestsHolder = dailyTab->gameObject();
  popUp->achievementHolder = achievementsTab->gameObject();

  UiKit::KitButton close = UiKit::RoundButton(card, "closePopUpBtn", UiKit::ButtonStyle::Grey, "Sprites/UI/Icon_Close", "✕");
  UiKit::Fixed(close.object, {1, 0}, {10, -10}, {80, 80}, {1, 0});
  close.button->AddListener([popUp] { popUp->OnClickClose(); });

  // Over both tabs, so it covers the list it was opened from.
  achievementsTab->achievementsMultiplierPopUpInst = BuildMultiplierPopUp(root);
  root->SetActive(false);
  return popUp;
}

// The badge on the achievements button, at its top right corner.
void BuildBadge(GameObject* button, AchievementsController* achievements, DailyQuestsController* quests) {
  GameObject* holder = UiKit::Node(button, "AchievementsButtonNotificationController");
  UiKit::Stretch(holder);
  auto* badge = holder->AddComponent<AchievementsButtonNotificationController>();
  badge->notificationIcon = UiKit::Badge(holder, "notificationIcon", 40);
  UiKit::Fixed(badge->notificationIcon, {1, 0}, {6, -6}, {40, 40}, {1, 0});
  badge->Connect(achievements, quests);
}

// Adds an icon entry for each achievement that has none yet. It can run again after every change
// of the list without making duplicates, keeps entries that are already there, and adds one entry
// when an id occurs twice. Entries whose id has left the list are not removed.
void AddAchievementIcons(AchievementsController& achievements) {
  for (const AchievementItemModel& achievement : achievements.achievementItemsList) {
    const std::string& id = achievement.achievementID;
    const bool known = std::any_of(achievements.achievementIconsList.begin(), achievements.achievementIconsList.end(),
                                   [&id](const AchievementItemVisual& visual) { return visual.achievementID == id; });
    if (!known) achievements.achievementIconsList.push_back({id, QuestIcons::ForId(id)});
  }
}

}  // namespace

void QuestsScene::Build(engine::Scene& scene, GameManager& gm, UIManager& ui) {
  (void)gm;
  HomeView* home = ui.homeView;
  // Everything here hangs under the home view, so without it nothing is done, not even the
  // template registration. The home side must therefore be built before this.
  if (!home) {
    engine::Log::Error("QuestsScene: no home view; the quests pop-up is not built");
    return;
  }
  // Either controller may be missing from the scene. The pop-up is still built then, and only the
  // parts that need the missing controller are left unconnected.
  auto* achievements = scene.FindComponent<AchievementsController>("AchievementsController");
  auto* quests = scene.FindComponent<DailyQuestsController>("DailyQuestsController");
  // Registered before the tabs are connected to their controllers, since the tabs ask for their
  // rows by these names.
  engine::ObjectPool::RegisterTemplate(kDailyCellTemplate, BuildDailyCell);
  engine::ObjectPool::RegisterTemplate(kAchievementCellTemplate, BuildAchievementCell);
  engine::ObjectPool::RegisterTemplate(kRewardCellTemplate, BuildRewardCell);

  if (achievements) {
    // The icons by id and by reward type; the ids come from the file, which Awake has not read yet.
    achievements->rewardItemVisualsList = {
        {ACHIEVEMENT_REWARD_TYPE::GOLD, UiKit::CurrencyIcon(UiKit::Currency::Gold)},
        {ACHIEVEMENT_REWARD_TYPE::GEMS, UiKit::CurrencyIcon(UiKit::Currency::Gem)},
        {ACHIEVEMENT_REWARD_TYPE::CRYSTALS, UiKit::CurrencyIcon(UiKit::Currency::Crystal)}};
    // Awake reads the file after this builder: the icons by id follow the list whenever it changes.
    ui.links.push_back(achievements->achievementsChanged.Connect([achievements] { AddAchievementIcons(*achievements); }));
  }

  QuestsPopUpController* popUp = BuildPopUp(home->gameObject());
  home->questsPopUp = popUp->gameObject();
  // Goes through the holders that BuildPopUp has just filled in, so both components exist at this
  // point.
  auto* dailyTab = popUp->dailyQuestsHolder->GetComponent<DailyQuestsPopUpController>();
  auto* achievementsTab = popUp->achievementHolder->GetComponent<AchievementsPopUpController>();
  home->AchievementsPopUpControllerInst = achievementsTab;
  // Connected last, when the rows' holders, the chests and the reward pop-up have all been set on
  // the tabs.
  if (quests) dailyTab->ConnectQuests(*quests);
  if (achievements) achievementsTab->ConnectAchievements(*achievements);
  if (home->achievementsButton) BuildBadge(home->achievementsButton, achievements, quests);
  else engine::Log::Warning("QuestsScene: the home view has no achievements button; the quests badge is not built");

  if (auto* ads = scene.FindComponent<AdsControl>("AdsControl"))
    ads->SetRewardCallback(AdsControl::REWARD_TYPE::ACHIEVEMENT_DOUBLE_REWARD, [] {
      GameManager* g = GameManager::instance;
      HomeView* h = g && g->uiManager ? g->uiManager->homeView : nullptr;
      AchievementsPopUpController* list = h ? h->AchievementsPopUpControllerInst : nullptr;
      if (list && list->achievementsMultiplierPopUpInst) list->achievementsMultiplierPopUpInst->CollectDoubleRewardApproved();
    });
  else
    engine::Log::Warning("QuestsScene: no AdsControl; an achievement cannot be doubled");
}

void QuestsScene::ViewStates(nlohmann::json& views) {
  engine::Scene* scene = engine::Scene::current();
  if (!scene) return;
  // These must match the node names given in the builders above; a renamed node would be reported
  // as not on screen.
  for (const char* name : {"QuestsPopUpController", "DailyQuestsPopUpController", "AchievementsPopUpController",
                           "AchievementsMultiplierPopUpController"}) {
    GameObject* o = scene->FindObject(name, true);
    // True only if the view and all its parents are active, so a tab that is switched on inside a
    // closed pop-up counts as off. A view that isn't found is false as well, and its key is still
    // written.
    views[name] = o != nullptr && o->activeInHierarchy();
  }
}

// Collects the quest state for reading from outside and changes nothing. A group whose controller
// doesn't exist is left out, so a missing key means "no controller", while an empty list means
// "nothing there".
nlohmann::json QuestsScene::Dump() {
  nlohmann::json d = nlohmann::json::object();
  if (const DailyQuestsController* quests = DailyQuestsController::instance) {
    // The period's calendar day, as the stored start writes it.
    const std::string start = DateTimeText::Format(quests->currentDailyQuestStartTime);
    // Keeps the text before the first space, which drops the time. If there is no space, find
    // gives npos and substr returns the whole text.
    d["day"] = start.substr(0, start.find(' '));
    d["stars"] = quests->CurrentDailyQuestStars;
    d["secondsLeft"] = quests->GetSecondsUntilReset();
    // Created as an explicit array and object, so that with no quests they are written as [] and
    // {} and not as null.
    nlohmann::json claimable = nlohmann::json::array();
    nlohmann::json progress = nlohmann::json::object();
    for (const DailyQuestItemModel& quest : quests->dailyQuestsItemsList) {
      if (quest.IsClaimable()) claimable.push_back(quest.questID);
      // Keyed by id, so if an id occurred twice the later quest's value would stand.
      progress[quest.questID] = quest.dailyQuestProgress;
    }
    d["claimable"] = claimable;
    d["progress"] = progress;
    nlohmann::json chests = nlohmann::json::array();
    // Entry n belongs to the chest with chestNum n, so the order here is the order of the chests
    // on the bar.
    for (int n = 0; n < DailyQuestsController::chestsCount; ++n) chests.push_back(quests->IsChestClaimed(n));
    d["chests"] = chests;
  }
  if (const AchievementsController* achievements = AchievementsController::instance) {
    nlohmann::json claimable = nlohmann::json::array();
    nlohmann::json levels = nlohmann::json::object();
    for (const AchievementItemModel& achievement : achievements->achievementItemsList) {
      if (achievement.IsClaimable()) claimable.push_back(achievement.achievementID);
      levels[achievement.achievementID] = {{"level", achievement.achievementLevel},
                                           {"progress", achievement.achievementCurrentLevelProgress},
                                           {"finished", achievement.isAchievementFinished}};
    }
    d["achievementsClaimable"] = claimable;
    d["achievements"] = levels;
  }
  if (engine::Scene* scene = engine::Scene::current())
    if (GameObject* badge = scene->FindObject("AchievementsButtonNotificationController", true))
      if (GameObject* icon = badge->Find("notificationIcon")) d["badge"] = icon->activeSelf();
  return d;
}
