/*
 * Builds the Factory screen, a FactoryView with its header, stats, four tabs and one unlock panel
 * per tab, and hangs it on the scene's "Canvas". Build runs the steps in order: it makes sure the
 * row template is registered, creates the view tree, moves it below the overlays, publishes it in
 * the UIManager and then connects it to the game's signals. The helpers write the objects they
 * create into the view's own fields, so the view is the state they share. The tab bar must already
 * be in ui.homeTab, or the notification badge is skipped with a logged error.
 */
#include "game/scene/FactoryScene.h"

#include <array>
#include <functional>
#include <string>

#include "engine/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/ObjectPool.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/scene/BattleScreenScene.h"
#include "game/scene/UpgradeScreenParts.h"
#include "game/ui/home/BottomHomeTab.h"
#include "game/upgrades/factory/CheckFactoryNotificationController.h"
#include "game/ui/framework/ClickButtonEffectMenu.h"
#include "game/upgrades/factory/FactoryView.h"
#include "game/upgrades/factory/LockedContentController.h"
#include "game/ui/framework/UIManager.h"
#include "game/ui/framework/UiKit.h"
#include "game/ui/battle/UpgradeItem.h"
#include "game/upgrades/DataManager.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Vector2;

namespace {

// The Factory's layout, in px of the 720 x 1280 screen (y down). The top band is where the home
// currency bar shows the player's gold; the tab bar of the home screens covers y 1150 and below.
constexpr float kMargin = 12;
constexpr float kBandH = UiKit::kTabBandHeight;
constexpr float kTitleY = UiKit::kTabTitleY, kTitleH = UiKit::kTabTitleHeight;
constexpr float kStatsY = 178, kStatsH = 54;
constexpr float kTabsY = 240, kTabsH = 104;
// The bands stack with 8 px between them: stats end at 232, tabs run from 240 to 344, and pages
// from 352 to 1142, which stays 8 px clear of the tab bar at 1150. Changing one height means
// moving those below it.
constexpr float kPagesY = 352, kPagesH = 790;
constexpr float kRowW = UpgradeScreenParts::kRowW;
constexpr float kPanelH = 250, kPanelGap = 10;
constexpr float kButtonW = 216;
constexpr int kPreviewSlots = 4;  // more than any tier holds
constexpr float kSlot = 56;

Text* LeftLabel(GameObject* parent, const std::string& name, int size, Color color, bool bold) {
  Text* text = UiKit::Label(parent, name, "", size, color, bold);
  text->options.align = engine::TextAlign::Left;
  return text;
}

// The Factory's tabs: a gold strip under the chosen tab, the label lit gold.
constexpr UpgradeScreenParts::TabLook kFactoryTabLook{
    .height = kTabsH, .idle = {6, 8, 6, 4}, .chosen = {6, 4, 6, 4},
    .strip = UiKit::kGold, .stripAnchor = {0.5f, 1}, .stripPosition = {0, -3}, .stripSize = {100, 5},
    .iconY = 38, .chosenIconY = 34, .labelY = 79, .labelH = 30, .chosenLabel = UiKit::kGold};

// References to the view's own pointers, so creating a label in BuildUnlockPanel also fills the
// matching FactoryView field. Passing the struct by value is enough, as a copy still refers to the
// same fields.
struct PanelTexts {
  Text*& name;
  Text*& des;
  Text*& price;
  Text*& button;
};

// The unlock panel docked under a tab's list: the tier's number, name and what it brings, its lines
// (locked until bought) and the price button.
void BuildUnlockPanel(GameObject* page, const std::string& prefix, std::function<void()> onUnlock, PanelTexts texts,
                      FactoryView::UnlockPanelParts& parts) {
  GameObject* panel = UiKit::Panel(page, prefix + "Panel", UiKit::kPanelEdge, 26)->gameObject();
  UiKit::At(panel, kMargin, kPagesH - kPanelH, kRowW, kPanelH);
  // Inset by 3 px on each side, so the outer panel shows around it as a 3 px border.
  Image* body = UiKit::Panel(panel, "body", UiKit::kPanelLight, 24);
  body->raycastTarget = false;
  UiKit::Stretch(body->gameObject(), 3, 3, 3, 3);

  // Leaves a 4 px gap before the button: the text starts at 24 and ends at kRowW - 240, while the
  // button starts at kRowW - 236.
  const float textW = kRowW - kButtonW - 48;
  parts.tierTxt = LeftLabel(panel, prefix + "Tier", UiKit::kSmallSize, UiKit::kCyan, true);
  UiKit::At(parts.tierTxt->gameObject(), 24, 12, textW, 36);
  texts.name = LeftLabel(panel, prefix + "Name", UiKit::kHeadingSize - 4, UiKit::kGold, true);
  UiKit::At(texts.name->gameObject(), 24, 48, textW, 46);
  texts.des = LeftLabel(panel, prefix + "Des", UiKit::kSmallSize, UiKit::kText, false);
  texts.des->options.wrap = true;
  texts.des->options.valign = engine::TextVAlign::Top;
  // Wrapped text has 68 px here, from y 98 to 166. The preview slots start at 250 - 56 - 18 = 176,
  // so a taller box would run into them.
  UiKit::At(texts.des->gameObject(), 24, 98, textW, 68);

  for (int i = 0; i < kPreviewSlots; ++i) {
    GameObject* slot = UiKit::Panel(panel, "lockedItem", UiKit::kBackground, 1000)->gameObject();
    // Slots advance by 68 px, which puts them at x 24, 92, 160 and 228.
    UiKit::At(slot, 24 + static_cast<float>(i) * (kSlot + 12), kPanelH - kSlot - 18, kSlot, kSlot);
    Image* icon = UiKit::Panel(slot, "icon", Color::White(), 0);
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    UiKit::Stretch(icon->gameObject(), 7, 7, 7, 7);
    // Dimmed, with a padlock: the line comes with the tier.
    Image* veil = UiKit::Panel(slot, "veil", Color::Hex(0x0F1329, 0.45f), 1000);
    // The veil covers the whole slot, so it must let taps through to the slot beneath, which
    // carries the press effect and the LockedContentController.
    veil->raycastTarget = false;
    UiKit::Stretch(veil->gameObject());
    UiKit::Fixed(UiKit::Lock(slot, "lock", UiKit::kText), {1, 1}, {-10, -10}, {22, 26});
    slot->AddComponent<Quorvik::ClickButtonEffectMenu>()->percentToScaleDown = 8;
    LockedContentController::Attach(slot);
    // Stored from left to right, so an index in previewSlots is also the position on screen.
    parts.previewSlots.push_back(slot);
  }

  UiKit::KitButton unlock = UiKit::Button(panel, prefix + "Btn", UiKit::ButtonStyle::Orange, "");
  UiKit::At(unlock.object, kRowW - kButtonW - 20, 22, kButtonW, kPanelH - 44);
  unlock.button->AddListener(std::move(onUnlock));
  parts.buttonFace = unlock.background;
  texts.button = UiKit::Label(unlock.object, prefix + "Text", "", UiKit::kHeadingSize, UiKit::kText, true);
  texts.button->options.outline = 2;
  // Label and price centred on the face, above the button's lip.
  const float faceH = kPanelH - 44 - 8, top = (faceH - 134) / 2;
  // The label and the price pill form a block 134 px high (the pill starts 70 px down and is 64
  // high). With faceH = 250 - 44 - 8 = 198, top is 32: the label takes 32 to 88 and the pill 102
  // to 166.
  UiKit::At(texts.button->gameObject(), 10, top, kButtonW - 20, 56);
  Image* pricePill = UiKit::Panel(unlock.object, "pricePill", UiKit::kShade, 100);
  // The pill lies on the button, so it must not catch the tap that buys the tier.
  pricePill->raycastTarget = false;
  UiKit::At(pricePill->gameObject(), 14, top + 70, kButtonW - 28, 64);
  Image* gold = UiKit::Icon(pricePill->gameObject(), "goldIcon", UiKit::CurrencyIcon(UiKit::Currency::Gold), UiKit::kGold,
                            UiKit::CurrencySymbol(UiKit::Currency::Gold));
  UiKit::At(gold->gameObject(), 6, 7, 50, 50);
  texts.price = UiKit::Label(pricePill->gameObject(), prefix + "Price", "", 32, UiKit::kText, true);
  UiKit::FitAmount(texts.price);
  // The left inset of 58 clears the gold icon, which ends at 6 + 50 = 56.
  UiKit::Stretch(texts.price->gameObject(), 58, 4, 10, 4);
}

// Returns the view with its parts created but most texts still empty, and with no signals
// connected; Build does the rest.
FactoryView* BuildView(engine::Scene& scene, GameObject* canvas) {
  GameObject* root = UiKit::Node(canvas, "FactoryView");
  UiKit::Stretch(root);
  auto* group = UiKit::Group(root, false);
  Image* background = root->AddComponent<Image>();
  background->color = UiKit::kBackground;
  auto* view = root->AddComponent<FactoryView>();
  view->canvasGroup = group;
  view->itemTemplate = BattleScreenScene::kFactoryRowTemplate;

  Image* band = UiKit::Panel(root, "topBand", UiKit::kPanel, 0);
  band->raycastTarget = false;
  band->color.a = 0.7f;
  UiKit::At(band->gameObject(), 0, 0, 720, kBandH);

  // A header: the Factory's icon and its name, from the left edge.
  Image* factoryIcon = UiKit::Icon(root, "factoryIcon", "Sprites/UI/Icon_Factory", UiKit::kGold, "⚒");
  UiKit::At(factoryIcon->gameObject(), 20, kTitleY + 2, kTitleH - 4, kTitleH - 4);
  view->factoryTxt = LeftLabel(root, "factoryTxt", UiKit::kTitleSize, UiKit::kText, true);
  UiKit::At(view->factoryTxt->gameObject(), 92, kTitleY, 720 - 92 - 24, kTitleH);
  UpgradeScreenParts::BuildStats(root, kStatsY, kStatsH, *view);

  GameObject* tabs = UiKit::Node(root, "factoryTabs");
  UiKit::At(tabs, 0, kTabsY, 720, kTabsH);
  // The tab and unlock callbacks keep this bare pointer, so they must not run after the view is
  // destroyed.
  FactoryView* v = view;
  UpgradeScreenParts::BuildTabs(scene, tabs, kFactoryTabLook,
                                {"clickAtkTabBtn", "clickDefenseTabBtn", "clickResourceTabBtn", "clickAlliesTabBtn"},
                                *view, [v](FactoryView::Tab tab) { v->ShowTab(tab); });

  // Each tab's page: the list of rows, and under it the unlock panel.
  GameObject* pages = UiKit::Node(root, "pages");
  UiKit::At(pages, 0, kPagesY, 720, kPagesH);
  struct Panel {
    const char* prefix;
    std::function<void()> onUnlock;
    PanelTexts texts;
    FactoryView::UnlockPanelParts& parts;
  };
  // The order must follow the values of FactoryView::Tab, because the page callback uses the tab
  // as an index. A swapped entry would put one tab's texts and unlock action on another tab's
  // page.
  const std::array<Panel, 4> panels{
      {{"unlockAtk", [v] { v->UnlockAtk(); }, {v->unlockAtkName, v->unlockAtkDes, v->unlockAtkPrice, v->unlockAtkText},
        v->atkUnlockParts},
       {"unlockHp", [v] { v->UnlockHp(); }, {v->unlockHpName, v->unlockHpDes, v->unlockHpPrice, v->unlockHpText},
        v->hpUnlockParts},
       {"unlockResource", [v] { v->UnlockResource(); },
        {v->unlockResourceName, v->unlockResourceDes, v->unlockResourcePrice, v->unlockResourceText},
        v->resourceUnlockParts},
       {"unlockAllies", [v] { v->UnlockAllies(); },
        {v->unlockAlliesName, v->unlockAlliesDes, v->unlockAlliesPrice, v->unlockAlliesText}, v->alliesUnlockParts}}};
  // The reserved height is 250 + 10 = 260 px, leaving 530 of the page's 790 for the list. The
  // callback captures the local panels array by reference, so it is only valid while BuildPages is
  // running.
  UpgradeScreenParts::BuildPages(scene, pages, *view, UpgradeItem::TYPE::FACTORY, kPanelH + kPanelGap, "alliesObjectRoot",
                                 [&panels](FactoryView::Tab tab, const UpgradeScreenParts::Page& page) {
                                   const Panel& panel = panels[static_cast<size_t>(tab)];
                                   panel.parts.listViewport = page.viewport;
                                   // Must equal the height passed to BuildPages above, so the view
                                   // knows how much of the page the panel takes.
                                   panel.parts.panelRoom = kPanelH + kPanelGap;
                                   BuildUnlockPanel(page.page, panel.prefix, panel.onUnlock, panel.texts, panel.parts);
                                 });
  return view;
}

// The badge sits at the top right of the Factory tab's icon and never takes the tab's taps.
void BuildBadge(BottomHomeTab* tabs) {
  GameObject* tab = tabs && tabs->factoryTab ? tabs->factoryTab->gameObject() : nullptr;
  if (!tab) {
    engine::Log::Error("FactoryScene: the tab bar has no Factory tab; the Factory badge is not built");
    return;
  }
  GameObject* holder = UiKit::Node(tab, "CheckFactoryNotificationController");
  UiKit::Stretch(holder);
  auto* check = holder->AddComponent<CheckFactoryNotificationController>();
  check->typeOfUpgradesToCheck = {UpgradeItemModel::TYPE::ATK, UpgradeItemModel::TYPE::HP, UpgradeItemModel::TYPE::COIN,
                                  UpgradeItemModel::TYPE::SATELLITE};
  check->notificationObj = UiKit::Badge(holder, "notificationObj", 36);
  // Measured from the top centre of the tab: 34 px to the right and 26 px down.
  UiKit::Fixed(check->notificationObj, {0.5f, 0}, {34, 26}, {36, 36});
}

// Under the home currency bar, the tab bar, the toast and the home pop-ups, wherever they were built.
void PlaceUnderOverlays(GameObject* canvas, GameObject* view) {
  static constexpr std::array<const char*, 4> kAbove{"mainMenuResourcesHolder", "BottomHomeTab", "NotifyView", "TWUpView"};
  // Starting from the view's own index means the view can only move down. With the view at 9 and
  // overlays at 3 and 5, the target is 3; if none of the names is found, the view stays where it
  // is. Only direct children of the canvas are compared.
  int target = view->transform()->GetSiblingIndex();
  for (engine::Transform* child : canvas->transform()->children()) {
    GameObject* o = child->gameObject();
    if (o == view) continue;
    for (const char* name : kAbove)
      if (o->name == name) target = std::min(target, child->GetSiblingIndex());
  }
  view->transform()->SetSiblingIndex(target);
}

}  // namespace

void FactoryScene::Build(engine::Scene& scene, GameManager& gm, UIManager& ui) {
  GameObject* canvas = scene.FindObject("Canvas", true);
  if (!canvas) {
    engine::Log::Error("FactoryScene: the scene has no \"Canvas\" object; the Factory is not built");
    return;
  }
  // The row template is shared by name with the battle screen, so it is registered here only if
  // nobody has done so yet. The builder captures nothing and uses the scene it is handed, so it
  // does not depend on this one.
  if (!engine::ObjectPool::HasTemplate(BattleScreenScene::kFactoryRowTemplate))
    engine::ObjectPool::RegisterTemplate(BattleScreenScene::kFactoryRowTemplate, [](engine::Scene& s) {
      return BattleScreenScene::BuildUpgradeRow(s, UpgradeItem::TYPE::FACTORY);
    });
  FactoryView* view = BuildView(scene, canvas);
  PlaceUnderOverlays(canvas, view->gameObject());
  ui.factoryView = view;
  // Called after BuildView because the labels were created with empty strings and their pointers
  // are set by then.
  view->SetLangText();
  BuildBadge(ui.homeTab);
  // The connections are kept in the view's links because the lambdas hold a bare pointer to it.
  // Without a dataManager this refresh is not connected, but the backHome one still is.
  if (gm.dataManager) view->links.push_back(gm.dataManager->valuesChanged.Connect([view] { view->updateData(); }));
  // The pills show the permanent stats: the battle just left must not linger in them.
  view->links.push_back(gm.backHome.Connect([view] { view->UpdateTextInBar(); }));
}

// Adds no "FactoryView" key when no such view exists. If there are several, the last one in
// BaseView::All() decides the value.
void FactoryScene::ViewStates(nlohmann::json& views) {
  for (BaseView* view : BaseView::All())
    if (dynamic_cast<FactoryView*>(view)) views["FactoryView"] = view->IsShown();
}
