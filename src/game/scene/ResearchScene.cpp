/*
 * Assembles the research screen from engine objects and wires it to the lab, the tab bar and the
 * rewarded advertisement. Build looks up the canvas and the lab and gives up with a logged error
 * if either is missing. It then registers the slot and row builders under the names handed to the
 * view, builds the view, places it among the canvas children and connects it to the lab. The
 * builders store their widgets in the controllers' fields, so the controllers fill and switch
 * parts made here. ViewStates and Dump build nothing; they read the view list and the lab for the
 * state dump.
 */
#include "game/scene/ResearchScene.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "engine/Log.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/research/ResearchLabData.h"
#include "game/services/AdsControl.h"
#include "game/ui/home/BottomHomeTab.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/framework/LocalizedLabel.h"
#include "game/ui/research/ResearchButtonTabController.h"
#include "game/ui/research/ResearchHomeButtonNotificationController.h"
#include "game/ui/research/ResearchSlotController.h"
#include "game/ui/research/ResearchUpgradeItemController.h"
#include "game/ui/research/ResearchViewController.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;

namespace {

// The research screen's layout, in px of the 720 x 1280 screen (y down). The top band is where the
// home currency bar shows the player's crystals; at home the tab bar covers y 1150 and below.
constexpr float kBandH = UiKit::kTabBandHeight;
constexpr float kTitleY = UiKit::kTabTitleY, kTitleH = UiKit::kTabTitleHeight;
// The slot strip ends at 180 + 250 = 430, which leaves a 12 px gap before the list at 442. Nothing
// derives one from the other, so a taller or lower strip means moving kListY too.
constexpr float kSlotsY = 180, kSlotsH = 250;
constexpr float kListY = 442;
// Equals 1280 - 1150, the height the tab bar covers at home. The view gets it as homeBottomRoom,
// because the list viewport itself runs down to the bottom of the screen.
constexpr float kTabBarRoom = 130;
constexpr float kMargin = 12;
// The row width is 720 - 2 * 12 = 696, which is also what three slots take: 3 * 224 + 2 * 12. The
// strip and the rows therefore line up on both margins.
constexpr float kRowW = 720 - 2 * kMargin, kRowH = 128;
// Three slots across; more scroll sideways.
constexpr float kSlotW = 224, kSlotGap = 12;
// Shared by the buy button and the researching marker, and subtracted from the row's text width,
// so a wider button narrows the names and values.
constexpr float kButtonW = 226;

// Takes finished text, for captions that are filled in through a controller's field; LocalizedLeft
// takes a string key instead. Both make a kit label and then override its alignment.
Text* LeftLabel(GameObject* parent, const std::string& name, const std::string& text, int size, Color color, bool bold) {
  Text* label = UiKit::Label(parent, name, text, size, color, bold);
  label->options.align = engine::TextAlign::Left;
  return label;
}

Text* LocalizedLeft(GameObject* parent, const std::string& name, const std::string& key, int size, Color color) {
  Text* label = UiKit::Localized(parent, name, key, size, color, true);
  label->options.align = engine::TextAlign::Left;
  return label;
}

// A panel with a lighter edge, as the Factory's cards; returns the edge (the object) and the body.
std::pair<Image*, Image*> EdgedPanel(GameObject* parent, const std::string& name, Color edge, Color body) {
  // The edge is simply the outer panel showing around the body, which is inset by 3 px per side.
  // Recolouring the returned outer image changes the frame and leaves the body alone, which is how
  // a slot marks a running research. Both parts ignore raycasts, so they take no touches from what
  // lies behind.
  Image* outer = UiKit::Panel(parent, name, edge, 26);
  outer->raycastTarget = false;
  UiKit::Stretch(outer->gameObject());
  Image* inner = UiKit::Panel(outer->gameObject(), "body", body, 24);
  inner->raycastTarget = false;
  UiKit::Stretch(inner->gameObject(), 3, 3, 3, 3);
  return {outer, inner};
}

// --- The slot template --------------------------------------------------------------------------

GameObject* BuildSlot(engine::Scene& scene) {
  // Builds three looks on one root: free and running inside unlockedSlot, and lockedSlot beside
  // it. They cover the same area, so showing the right one is a matter of switching objects. The
  // template leaves here as an unlocked, free slot.
  GameObject* root = UiKit::TemplateRoot(scene, "ResearchSlot");
  UiKit::At(root, 0, 0, kSlotW, kSlotsH);
  auto* slot = root->AddComponent<ResearchSlotController>();
  constexpr float kInner = kSlotW - 24;

  // Unlocked: free, or running with the item, its values, the countdown over the fill and the
  // advertisement that shortens it.
  GameObject* unlocked = UiKit::Node(root, "unlockedSlot");
  UiKit::Stretch(unlocked);
  Image* edge = EdgedPanel(unlocked, "frame", UiKit::kPanelEdge, UiKit::kPanel).first;
  slot->unlockedSlot = unlocked;
  slot->slotNameTxt_Unlocked = LeftLabel(unlocked, "slotNameTxt_Unlocked", "", UiKit::kSmallSize, UiKit::kTextDim, true);
  UiKit::At(slot->slotNameTxt_Unlocked->gameObject(), 16, 8, kInner, 34);

  GameObject* free = UiKit::Node(unlocked, "freeSlot");
  UiKit::Stretch(free);
  Image* flask = UiKit::Icon(free, "freeIcon", "Sprites/UI/Icon_Research", UiKit::kPanelLight, "+");
  flask->color.a = 0.55f;
  // Centred by hand: 224 / 2 - 34 = 78, which puts half of the icon's 68 px on either side of the
  // slot's middle.
  UiKit::At(flask->gameObject(), kSlotW / 2 - 34, 50, 68, 68);
  Text* freeTxt = UiKit::Localized(free, "freeSlotTxt", "RESEARCH_SLOT_FREE", UiKit::kBodySize, UiKit::kText, true);
  UiKit::At(freeTxt->gameObject(), 12, 126, kInner, 40);
  Text* hint = UiKit::Localized(free, "freeSlotHint", "RESEARCH_SLOT_HINT", UiKit::kSmallSize - 2, UiKit::kTextDim, false);
  hint->options.wrap = true;
  hint->options.valign = engine::TextVAlign::Top;
  UiKit::At(hint->gameObject(), 12, 170, kInner, 68);

  GameObject* running = UiKit::Node(unlocked, "runningSlot");
  UiKit::Stretch(running);
  slot->researchIcon = UiKit::Icon(running, "researchIcon", "Sprites/UI/Icon_Research", UiKit::kPanelLight, "");
  UiKit::At(slot->researchIcon->gameObject(), 12, 44, 58, 58);
  slot->researchItemNameTxt = LeftLabel(running, "researchItemNameTxt", "", UiKit::kSmallSize - 2, UiKit::kText, true);
  slot->researchItemNameTxt->options.wrap = true;
  slot->researchItemNameTxt->options.valign = engine::TextVAlign::Middle;
  UiKit::At(slot->researchItemNameTxt->gameObject(), 78, 42, kSlotW - 88, 62);
  // Now and after: the arrow in the middle, the values leaning on it.
  constexpr float kHalf = kSlotW / 2;
  // With kHalf = 112 the current value ends at 8 + 90 = 98, the arrow covers 98 to 126 and the
  // next value starts at 126. Right and left alignment then keep even short values against the
  // arrow.
  slot->researchCurrentLevelTxt = UiKit::Label(running, "researchCurrentLevelTxt", "", UiKit::kSmallSize, UiKit::kText, false);
  slot->researchCurrentLevelTxt->options.align = engine::TextAlign::Right;
  UiKit::At(slot->researchCurrentLevelTxt->gameObject(), 8, 106, kHalf - 22, 34);
  Text* arrow = UiKit::Label(running, "arrow", "→", UiKit::kSmallSize, UiKit::kTextDim, true);
  UiKit::At(arrow->gameObject(), kHalf - 14, 106, 28, 34);
  slot->researchNextLevelTxt = LeftLabel(running, "researchNextLevelTxt", "", UiKit::kSmallSize, UiKit::kGreen, true);
  UiKit::At(slot->researchNextLevelTxt->gameObject(), kHalf + 14, 106, kHalf - 22, 34);

  Image* track = UiKit::Panel(running, "timerBar", UiKit::kInk, 18);
  track->raycastTarget = false;
  UiKit::At(track->gameObject(), 12, 144, kInner, 38);
  // A child of the track, inset by 3 px, that grows through fillAmount and not by resizing. The
  // countdown text is added to the track after it and so is drawn on top.
  Image* fill = UiKit::Panel(track->gameObject(), "timerFillImage", UiKit::kTeal, 16);
  fill->raycastTarget = false;
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Horizontal;
  fill->fillAmount = 0;
  UiKit::Stretch(fill->gameObject(), 3, 3, 3, 3);
  slot->timerFillImage = fill;
  slot->timerTxt = UiKit::Outlined(UiKit::Label(track->gameObject(), "timerTxt", "00:00:00", UiKit::kSmallSize, UiKit::kText, true), 2);
  UiKit::Stretch(slot->timerTxt->gameObject(), 4, 0, 4, 0);

  UiKit::KitButton ad = UiKit::Button(running, "watchAdToReduceTimerBtn", UiKit::ButtonStyle::Blue, " ", "Sprites/UI/Icon_Ad",
                                      "▶", UiKit::kSmallSize);
  UiKit::At(ad.object, 12, 188, kInner, 56);
  // The listener holds the controller made in this same call. Button and controller hang under one
  // root, so they share a lifetime and the captured pointer stays valid while the button exists.
  ad.button->AddListener([slot] { slot->WatchAdToReduceTimer(); });
  // The icon a little smaller and further left than the kit's, to leave the caption its room.
  UiKit::Fixed(ad.icon->gameObject(), {0, 0.5f}, {10, -4}, {40, 40}, {0, 0.5f});
  // The icon ends at 10 + 40 = 50, exactly where the caption begins.
  UiKit::Stretch(ad.label->gameObject(), 50, 4, 8, 12);
  slot->watchAdToReduceTimerTxt = ad.label;
  slot->watchAdToReduceTimerTxt->options.outline = 2;
  slot->watchAdButton = ad.object;
  // Off to match the free look the slot starts in, before the animator has entered a state.
  running->SetActive(false);

  // The running look: the item's parts in place of the free slot's, and a cyan frame.
  auto* anim = root->AddComponent<engine::Animator>();
  // Captures by value, because the animator states keep this function after BuildSlot has
  // returned. Free and running are switched in opposite directions in one place, so the two cannot
  // drift into showing together.
  auto look = [free, running, edge](bool on) {
    free->SetActive(!on);
    running->SetActive(on);
    edge->color = on ? UiKit::kCyan : UiKit::kPanelEdge;
  };
  anim->AddState({"Idle", 0.2f, false, "", {}, [look] { look(false); }});
  anim->AddState({"Researching", 0.2f, false, "", {}, [look] { look(true); }});
  // One flag, "Researching", drives both directions: true leads to the running look and false back
  // to Idle. The controller reaches the animator through slotAnimation.
  anim->AddTransition({"", "Researching", "Researching", false, true});
  anim->AddTransition({"", "Idle", "Researching", false, false});
  slot->slotAnimation = anim;

  // Locked: the next slot, for gems.
  GameObject* locked = UiKit::Node(root, "lockedSlot");
  UiKit::Stretch(locked);
  // The returned pair is dropped because, unlike the unlocked frame, this one is not recoloured
  // later.
  EdgedPanel(locked, "frame", UiKit::kPanelLight, Color::Hex(0x171A36));
  slot->slotNameTxt_Locked = LeftLabel(locked, "slotNameTxt_Locked", "", UiKit::kSmallSize, UiKit::kTextDim, true);
  UiKit::At(slot->slotNameTxt_Locked->gameObject(), 16, 8, kInner, 34);
  UiKit::Fixed(UiKit::Lock(locked, "lock", UiKit::kTextDim), {0.5f, 0}, {0, 82}, {54, 64});
  Text* unlockHint = UiKit::Localized(locked, "unlockSlotTxt", "RESEARCH_SLOT_UNLOCK", UiKit::kSmallSize - 2, UiKit::kTextDim, true);
  unlockHint->options.wrap = true;
  UiKit::At(unlockHint->gameObject(), 12, 118, kInner, 64);
  // The caption is a placeholder; the price goes in through buySlotGemsTxt. The button has the
  // same rectangle as the advertisement button, which belongs to the other look, so the two do not
  // meet on screen.
  UiKit::KitButton buy = UiKit::Button(locked, "buySlotBtn", UiKit::ButtonStyle::Green, " ",
                                       UiKit::CurrencyIcon(UiKit::Currency::Gem), UiKit::CurrencySymbol(UiKit::Currency::Gem),
                                       UiKit::kHeadingSize - 6);
  UiKit::At(buy.object, 12, 188, kInner, 56);
  UiKit::Fixed(buy.icon->gameObject(), {0, 0.5f}, {14, -4}, {44, 44}, {0, 0.5f});
  UiKit::Stretch(buy.label->gameObject(), 60, 4, 10, 12);
  buy.button->AddListener([slot] { slot->BuySlot(); });
  slot->buySlotGemsTxt = buy.label;
  slot->lockedSlot = locked;
  // Locked starts off while unlocked is on. Code that turns one on must turn the other off, as
  // both fill the whole slot.
  locked->SetActive(false);
  return root;
}

// --- The item row template ----------------------------------------------------------------------

GameObject* BuildRow(engine::Scene& scene) {
  // A row has icon, text and button columns from left to right. The parts that depend on the
  // research's state (arrow, maximum marker, buy button, researching marker) are handed to the
  // controller as objects to switch.
  GameObject* root = UiKit::TemplateRoot(scene, "ResearchItem");
  UiKit::At(root, 0, 0, kRowW, kRowH);
  auto* row = root->AddComponent<ResearchUpgradeItemController>();
  Image* back = UiKit::Panel(root, "background", UiKit::kPanel, 22);
  back->raycastTarget = false;
  UiKit::Stretch(back->gameObject());

  Image* iconBack = UiKit::Panel(root, "iconBack", UiKit::kInk, 1000);
  iconBack->raycastTarget = false;
  UiKit::At(iconBack->gameObject(), 12, 14, 100, 100);
  row->researchIcon = UiKit::Icon(iconBack->gameObject(), "researchIcon", "Sprites/UI/Icon_Research", UiKit::kPanelLight, "⚗");
  UiKit::Stretch(row->researchIcon->gameObject(), 10, 10, 10, 10);

  // The width is 696 - 226 - 126 - 20 = 324, so the text column runs from 126 to 450 and stops 8
  // px short of the button, which starts at 696 - 226 - 12 = 458.
  const float textX = 126, textW = kRowW - kButtonW - textX - 20;
  row->researchNameTxt = LeftLabel(root, "researchNameTxt", "", UiKit::kBodySize, UiKit::kText, true);
  UiKit::At(row->researchNameTxt->gameObject(), textX, 14, textW, 44);
  row->researchCurrentValueTxt = LeftLabel(root, "researchCurrentValueTxt", "", UiKit::kBodySize, UiKit::kText, false);
  UiKit::At(row->researchCurrentValueTxt->gameObject(), textX, 66, 118, 44);
  Text* arrow = UiKit::Label(root, "nextValueArrow", "→", UiKit::kBodySize, UiKit::kTextDim, true);
  UiKit::At(arrow->gameObject(), textX + 118, 66, 32, 44);
  row->nextValueArrow = arrow->gameObject();
  row->researchNextValueTxt = LeftLabel(root, "researchNextValueTxt", "", UiKit::kBodySize, UiKit::kGreen, true);
  UiKit::At(row->researchNextValueTxt->gameObject(), textX + 152, 66, textW - 152, 44);
  // The marker covers 248 to 356, on top of the arrow (244 to 276) and the next value (from 278).
  // It stands in for them, so it starts hidden and has to be shown with those two switched off.
  Image* max = UiKit::Panel(root, "maxLevelObj", UiKit::kGold, 18);
  max->raycastTarget = false;
  UiKit::At(max->gameObject(), textX + 122, 70, 108, 38);
  Text* maxTxt = UiKit::Localized(max->gameObject(), "maxTxt", "RESEARCH_MAX_LEVEL", 24, UiKit::kInk, true);
  UiKit::Stretch(maxTxt->gameObject(), 6, 2, 6, 2);
  max->gameObject()->SetActive(false);
  row->maxLevelObj = max->gameObject();

  // The buy button: the crystal price over the duration of the research.
  UiKit::KitButton buy = UiKit::Button(root, "buyResearchBtn", UiKit::ButtonStyle::Green, "");
  // The price and time labels inside end at 64 + 150 = 214 and 60 + 154 = 214, which keeps 12 px
  // free at the button's right edge.
  UiKit::At(buy.object, kRowW - kButtonW - 12, 10, kButtonW, kRowH - 20);
  buy.button->AddListener([row] { row->BuyResearch(); });
  row->buyButtonBackground = buy.background;
  Image* crystal = UiKit::Icon(buy.object, "crystalIcon", UiKit::CurrencyIcon(UiKit::Currency::Crystal), UiKit::kCrystal,
                               UiKit::CurrencySymbol(UiKit::Currency::Crystal));
  UiKit::At(crystal->gameObject(), 16, 8, 46, 46);
  row->researchCrystalsCostTxt = UiKit::Outlined(UiKit::Label(buy.object, "researchCrystalsCostTxt", "", 34, UiKit::kText, true), 2);
  UiKit::At(row->researchCrystalsCostTxt->gameObject(), 64, 6, kButtonW - 76, 50);
  Image* clock = UiKit::Icon(buy.object, "timerIcon", "Sprites/UI/Icon_Timer", UiKit::kText, "◷");
  UiKit::At(clock->gameObject(), 20, 58, 36, 36);
  row->researchTimerTxt = UiKit::Outlined(UiKit::Label(buy.object, "researchTimerTxt", "", UiKit::kSmallSize, UiKit::kText, true), 2);
  UiKit::At(row->researchTimerTxt->gameObject(), 60, 56, kButtonW - 72, 40);
  // Listing the button object is enough: its icons and labels are children and disappear with it.
  row->hideWhileResearchingObjs = {buy.object};

  // While researching: a marker in the button's place.
  Image* researching = UiKit::Panel(root, "researchingObj", UiKit::kPanelLight, 22);
  researching->raycastTarget = false;
  // Same rectangle as the buy button, so swapping one for the other leaves the rest of the row
  // unchanged.
  UiKit::At(researching->gameObject(), kRowW - kButtonW - 12, 10, kButtonW, kRowH - 20);
  Image* busyIcon = UiKit::Icon(researching->gameObject(), "busyIcon", "Sprites/UI/Icon_Timer", UiKit::kCyan, "◷");
  UiKit::At(busyIcon->gameObject(), kButtonW / 2 - 22, 10, 44, 44);
  Text* busy = UiKit::Localized(researching->gameObject(), "researchingTxt", "RESEARCH_IN_PROGRESS", UiKit::kSmallSize, UiKit::kCyan, true);
  UiKit::At(busy->gameObject(), 8, 58, kButtonW - 16, 36);
  researching->gameObject()->SetActive(false);
  row->showWhileResearchingObjs = {researching->gameObject()};
  return root;
}

// --- The view ----------------------------------------------------------------------------------

GameObject* SectionHeader(GameObject* parent, const std::string& name, const std::string& key, const std::string& icon,
                          const std::string& symbol, Color color) {
  // The header gets no position of its own here; the view receives it in sectionHeaders. Its parts
  // reach down to the rule's lower edge at 60 + 2 = 62 px, the room to leave before the first row.
  GameObject* header = UiKit::Node(parent, name);
  Image* badge = UiKit::Icon(header, "icon", icon, color, symbol);
  UiKit::At(badge->gameObject(), 4, 12, 44, 44);
  Text* label = LocalizedLeft(header, "label", key, UiKit::kHeadingSize - 6, color);
  UiKit::At(label->gameObject(), 58, 8, kRowW - 70, 50);
  Image* rule = UiKit::Panel(header, "rule", UiKit::kPanelEdge, 0);
  rule->raycastTarget = false;
  UiKit::At(rule->gameObject(), 0, 60, kRowW, 2);
  return header;
}

// Builds the fixed frame of the screen and returns its controller without any slots or rows, which
// come later from the two templates. Creation order matters, since later children are drawn over
// earlier ones: top band, title and close button, then the two viewports.
ResearchViewController* BuildView(GameObject* canvas) {
  GameObject* root = UiKit::Node(canvas, "ResearchViewController");
  UiKit::Stretch(root);
  auto* group = UiKit::Group(root, false);
  // Covers the whole screen and, unlike the decorative panels, is not taken out of raycasts, so
  // touches stop here instead of reaching the screen underneath.
  Image* background = root->AddComponent<Image>();
  background->color = UiKit::kBackground;
  auto* view = root->AddComponent<ResearchViewController>();
  view->canvasGroup = group;
  // The view gets the template names together with the very sizes the templates are built with. If
  // a size changed on one side alone, slots and rows would overlap or drift apart.
  view->slotTemplate = ResearchScene::kSlotTemplate;
  view->itemRowTemplate = ResearchScene::kRowTemplate;
  view->homeBottomRoom = kTabBarRoom;
  view->rowHeight = kRowH;
  view->slotWidth = kSlotW;
  view->slotGap = kSlotGap;
  view->slotMargin = kMargin;

  Image* band = UiKit::Panel(root, "topBand", UiKit::kPanel, 0);
  band->raycastTarget = false;
  band->color.a = 0.7f;
  UiKit::At(band->gameObject(), 0, 0, 720, kBandH);

  Image* icon = UiKit::Icon(root, "researchIcon", "Sprites/UI/Icon_Research", UiKit::kCrystal, "⚗");
  UiKit::At(icon->gameObject(), 20, kTitleY + 2, kTitleH - 4, kTitleH - 4);
  view->researchLabelTxt = LeftLabel(root, "researchLabelTxt", "", UiKit::kTitleSize, UiKit::kText, true);
  // The title box ends at 92 + 508 = 600, 12 px before the close button at 720 - 24 - 84 = 612.
  UiKit::At(view->researchLabelTxt->gameObject(), 92, kTitleY, 720 - 92 - 120, kTitleH);
  UiKit::KitButton close = UiKit::RoundButton(root, "closeBtn", UiKit::ButtonStyle::Grey, "Sprites/UI/Icon_Close", "✕");
  UiKit::At(close.object, 720 - 24 - 84, kTitleY - 10, 84, 84);
  close.button->AddListener([view] { view->closeClicked(); });
  view->closeBtn = close.object;
  close.object->SetActive(false);

  // The slots: a strip that scrolls sideways once they pass the screen's width.
  GameObject* slotsViewport = UiKit::Node(root, "researchSlotsViewport");
  UiKit::At(slotsViewport, 0, kSlotsY, 720, kSlotsH);
  Image* slotsCatcher = slotsViewport->AddComponent<Image>();
  // Fully transparent, but present so that a drag starting in a gap between slots still hits the
  // viewport and scrolls the strip. The mask clips the slots that pass its edges.
  slotsCatcher->color = Color::Clear();
  slotsViewport->AddComponent<engine::RectMask>();
  auto* slotsScroll = slotsViewport->AddComponent<engine::ScrollRect>();
  slotsScroll->horizontal = true;
  slotsScroll->vertical = false;
  GameObject* slots = UiKit::Node(slotsViewport, "researchSlotsHolder");
  // The strip starts as wide as its viewport, which leaves nothing to scroll. Three slots just
  // fill it: 12 + 3 * 224 + 2 * 12 + 12 = 720. A fourth adds 236, 956 in total, and the content
  // has to be widened to match before it can scroll.
  slotsScroll->content = UiKit::Fixed(slots, {0, 0}, {0, 0}, {720, kSlotsH}, {0, 0});
  slotsScroll->viewport = RectTransform::Of(slotsViewport);
  view->researchSlotsHolder = slots;

  // The items: three sections in one list that scrolls up and down.
  GameObject* listViewport = UiKit::Node(root, "researchListViewport");
  // Inset by kListY at the top and by nothing elsewhere, so the list reaches the screen's bottom
  // edge, behind the tab bar at home.
  RectTransform* listRect = UiKit::Stretch(listViewport, 0, kListY, 0, 0);
  Image* listCatcher = listViewport->AddComponent<Image>();
  listCatcher->color = Color::Clear();
  view->scrollContentRectMask = listViewport->AddComponent<engine::RectMask>();
  auto* listScroll = listViewport->AddComponent<engine::ScrollRect>();
  listScroll->horizontal = false;
  listScroll->vertical = true;
  GameObject* content = UiKit::Node(listViewport, "researchListContent");
  // The height is 0 until rows are laid out. The view and the ScrollRect share this one rect, so a
  // height set through the view is also the height that scrolls.
  view->scrollContent = UiKit::Fixed(content, {0, 0}, {kMargin, 0}, {kRowW, 0}, {0, 0});
  listScroll->content = view->scrollContent;
  listScroll->viewport = listRect;

  // The order is general, attack, defense, as in the holders below and the lab's columns in Dump.
  // A braced list is evaluated left to right, so the headers are also created in that order; keep
  // these places in step.
  view->sectionHeaders = {
      SectionHeader(content, "generalHeader", "RESEARCH_GENERAL", "Sprites/UI/Icon_Settings", "⚙", UiKit::kCyan),
      SectionHeader(content, "attackHeader", "TAB_ATTACK", "Sprites/UpgradeIcons/ATK", "⚔", UiKit::kOrange),
      SectionHeader(content, "defenseHeader", "TAB_DEFENSE", "Sprites/UpgradeIcons/HP", "♥", UiKit::kGreen)};
  view->generalResearchHolder = UiKit::Node(content, "generalResearchHolder");
  view->attackResearchHolder = UiKit::Node(content, "attackResearchHolder");
  view->defenseResearchHolder = UiKit::Node(content, "defenseResearchHolder");
  return view;
}

// The tab's looks and badge. The badge lives in the unlocked look, so it never shows on a lock.
void BuildTab(BottomHomeTab* tabs) {
  // Either the tab bar or its research tab may be absent. The tab then gets no looks and no badge,
  // but the screen, already built and handed to the UI manager, stays in place.
  GameObject* tab = tabs && tabs->researchTab ? tabs->researchTab->gameObject() : nullptr;
  if (!tab) {
    engine::Log::Error("ResearchScene: the tab bar has no research tab; its badge is not built");
    return;
  }
  auto* looks = tab->AddComponent<ResearchButtonTabController>();
  GameObject* unlocked = UiKit::Node(tab, "unlockedHolder");
  UiKit::Stretch(unlocked);
  unlocked->SetActive(false);
  looks->unlockedHolder = unlocked;
  // The lock already belongs to the tab bar; the unlocked look alone is created here, and it
  // starts off.
  looks->lockedHolder = tabs->researchLock;

  GameObject* holder = UiKit::Node(unlocked, "ResearchHomeButtonNotificationController");
  UiKit::Stretch(holder);
  // The controller sits on the holder and not on the badge, so switching the badge off leaves the
  // controller's own object active.
  auto* badge = holder->AddComponent<ResearchHomeButtonNotificationController>();
  badge->notification = UiKit::Badge(holder, "notification", 36);
  UiKit::Fixed(badge->notification, {0.5f, 0}, {34, 26}, {36, 36});
}

// Over the battle screen (the screen opens during a battle) and under the home currency bar built
// right after it, which shows the player's crystals on the screen. The tab bar and the toast raise
// themselves above the screens when they start.
void PlaceOverTheBattleScreen(GameObject* canvas, GameObject* view) {
  // Taking the bar's index pushes the bar one place on: with the bar at 5 and the new view last,
  // the view becomes 5 and the bar 6, drawn above it. The loop must end right after the move,
  // because the move reorders the list being walked. Without such a bar the view stays where it
  // was created, as the last child.
  for (engine::Transform* child : canvas->transform()->children())
    if (child->gameObject()->name == "mainMenuResourcesHolder") {
      view->transform()->SetSiblingIndex(child->GetSiblingIndex());
      return;
    }
}

}  // namespace

void ResearchScene::Build(engine::Scene& scene, GameManager& gm, UIManager& ui) {
  GameObject* canvas = scene.FindObject("Canvas", true);
  if (!canvas) {
    engine::Log::Error("ResearchScene: the scene has no \"Canvas\" object; the research screen is not built");
    return;
  }
  // Checked before the first object is created, so a failed build leaves the canvas and
  // ui.researchView untouched.
  auto* lab = scene.FindComponent<ResearchLabData>("ResearchLabData");
  if (!lab) {
    engine::Log::Error("ResearchScene: the scene has no ResearchLabData; the research screen is not built");
    return;
  }
  engine::ObjectPool::RegisterTemplate(kSlotTemplate, BuildSlot);
  engine::ObjectPool::RegisterTemplate(kRowTemplate, BuildRow);

  ResearchViewController* view = BuildView(canvas);
  PlaceOverTheBattleScreen(canvas, view->gameObject());
  // Optional: without a HomeView the field keeps its initial value and the screen is built all the
  // same.
  if (GameObject* home = scene.FindObject("HomeView", true)) view->settingsButton = home->Find("settingsButton");
  // The lab and the captions are set before the view is published in ui.researchView, so code that
  // reaches it from there finds it connected.
  view->ConnectLab(*lab);
  view->SetLangText();
  // Hidden screens are switched off; the rows are built the first time it opens.
  view->gameObject()->SetActive(false);
  ui.researchView = view;
  BuildTab(ui.homeTab);

  if (auto* ads = scene.FindComponent<AdsControl>("AdsControl"))
    ads->SetRewardCallback(AdsControl::REWARD_TYPE::RESEARCH_REDUCE_TIME, [] {
      // The view is looked up when the reward arrives and not captured now, so a manager or screen
      // that is absent at that moment turns the reward into a no-op.
      GameManager* g = GameManager::instance;
      if (g && g->uiManager && g->uiManager->researchView) g->uiManager->researchView->ReduceTimeForSlot();
    });
  else
    engine::Log::Warning("ResearchScene: no AdsControl; the research slots offer no advertisement");
  (void)gm;
}

// Picks the research view out of the global view list by type. If the list has none, the key is
// left out of the dump and not set to false.
void ResearchScene::ViewStates(nlohmann::json& views) {
  for (BaseView* view : BaseView::All())
    if (dynamic_cast<ResearchViewController*>(view)) views["ResearchViewController"] = view->IsShown();
}

nlohmann::json ResearchScene::Dump() {
  nlohmann::json d = nlohmann::json::object();
  const ResearchLabData* lab = ResearchLabData::instance;
  // Without a lab the dump is an empty object, so a reader must expect the keys to be absent.
  if (!lab) return d;
  d["slotsOwned"] = lab->currentResearchSlots;
  d["maxSlots"] = lab->maxResearchSlots;
  d["running"] = lab->GetRunningResearchCount();
  nlohmann::json slots = nlohmann::json::array();
  // Running researches fill the slots from the first on, in the order of researchTimersData. With
  // 3 slots owned and 2 running, slots 1 and 2 carry an item and slot 3 keeps the empty name and
  // 0. Slot numbers in the dump start at 1, the indices at 0.
  for (int i = 0; i < lab->currentResearchSlots; ++i) {
    nlohmann::json slot = {{"slot", i + 1}, {"item", ""}, {"remaining", 0}};
    if (i < lab->GetRunningResearchCount()) {
      // Relies on researchTimersData holding at least as many entries as the running count.
      const std::string& name = lab->researchTimersData[static_cast<size_t>(i)].first;
      slot["item"] = name;
      // Minutes become seconds, rounded up: 0.505 minutes is 30.3 seconds and is dumped as 31. A
      // research with time left therefore reads at least 1.
      slot["remaining"] = static_cast<long long>(std::ceil(lab->GetRemainingResearchMinutes(name) * 60.0f));
    }
    slots.push_back(slot);
  }
  d["slots"] = slots;
  nlohmann::json levels = nlohmann::json::object();
  // The three columns are merged into one map keyed by item name, so names must differ across
  // columns; a repeated one would overwrite the earlier level.
  for (const auto* column : {&lab->GenerealResearchItems, &lab->AttackResearchItems, &lab->DefenseResearchItems})
    for (const auto& item : *column) levels[item->researchItemName] = item->researchItemLevel;
  d["levels"] = levels;
  return d;
}
