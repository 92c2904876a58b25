#include "game/scene/FactoryScene.h"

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
#include "engine/ui/Text.h"
#include "game/core/GameHooks.h"
#include "game/core/GameManager.h"
#include "game/scene/BattleScreenScene.h"
#include "game/ui/BottomHomeTab.h"
#include "game/ui/CheckFactoryNotificationController.h"
#include "game/ui/ClickButtonEffectMenu.h"
#include "game/ui/FactoryView.h"
#include "game/ui/LockedContentController.h"
#include "game/ui/UIManager.h"
#include "game/ui/UiKit.h"
#include "game/ui/UpgradeItem.h"
#include "game/ui/battle/LocalizedLabel.h"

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
constexpr float kBandH = 104;
constexpr float kTitleY = 110, kTitleH = 62;
constexpr float kStatsY = 178, kStatsH = 54;
constexpr float kTabsY = 240, kTabsH = 104;
constexpr float kPagesY = 352, kPagesH = 790;
constexpr float kRowW = 696, kRowH = 104, kRowGap = 8;
constexpr float kPanelH = 250, kPanelGap = 10;
constexpr float kButtonW = 216;
constexpr int kPreviewSlots = 4;  // more than any tier holds
constexpr float kSlot = 56;

RectTransform* At(GameObject* o, float x, float y, float w, float h) { return UiKit::Fixed(o, {0, 0}, {x, y}, {w, h}, {0, 0}); }

engine::CanvasGroup* Group(GameObject* o, bool visible) {
  auto* group = o->AddComponent<engine::CanvasGroup>();
  group->alpha = visible ? 1.0f : 0.0f;
  group->interactable = visible;
  group->blocksRaycasts = visible;
  return group;
}

Text* Localized(GameObject* parent, const std::string& name, const std::string& key, int size, Color color,
                bool bold = true) {
  Text* text = UiKit::Label(parent, name, "", size, color, bold);
  LocalizedLabel::Attach(text, key);
  return text;
}

Text* LeftLabel(GameObject* parent, const std::string& name, int size, Color color, bool bold) {
  Text* text = UiKit::Label(parent, name, "", size, color, bold);
  text->options.align = engine::TextAlign::Left;
  return text;
}

void Chain(std::function<void()>& hook, std::function<void()> mine) {
  std::function<void()> before = hook;
  hook = [before, mine] {
    if (before) before();
    mine();
  };
}

struct TabSpec {
  const char* name;
  const char* key;
  const char* icon;
  const char* symbol;
};

// A tab button: the idle and chosen looks and an animator whose "Active" lifts the icon and lights
// the label, as on the battle board.
void BuildTab(engine::Scene& scene, GameObject* holder, const TabSpec& layout, const std::string& lookName, int slot,
              std::function<void()> onClick, GameObject*& on, GameObject*& off, engine::Animator*& animator) {
  constexpr float kTabW = 720.0f / 4;
  GameObject* tab = UiKit::Node(holder, layout.name);
  At(tab, kTabW * static_cast<float>(slot), 0, kTabW, kTabsH);
  Image* hit = tab->AddComponent<Image>();
  hit->color = Color::Clear();
  auto* button = tab->AddComponent<engine::Button>();
  button->AddListener(std::move(onClick));
  tab->AddComponent<Quorvik::ClickButtonEffectMenu>()->percentToScaleDown = 6;

  Image* offLook = UiKit::Panel(tab, lookName + "Off", UiKit::kPanel, 22);
  offLook->raycastTarget = false;
  UiKit::Stretch(offLook->gameObject(), 6, 8, 6, 4);
  Image* onLook = UiKit::Panel(tab, lookName + "On", UiKit::kPanelLight, 22);
  onLook->raycastTarget = false;
  UiKit::Stretch(onLook->gameObject(), 6, 4, 6, 4);
  Image* strip = UiKit::Panel(onLook->gameObject(), "strip", UiKit::kGold, 3);
  strip->raycastTarget = false;
  UiKit::Fixed(strip->gameObject(), {0.5f, 1}, {0, -3}, {100, 5});
  onLook->gameObject()->SetActive(false);

  Image* icon = UiKit::Icon(tab, "icon", layout.icon, UiKit::kPanelLight, layout.symbol);
  RectTransform* iconRect = UiKit::Fixed(icon->gameObject(), {0.5f, 0}, {0, 38}, {52, 52});
  Text* label = Localized(tab, "label", layout.key, 26, UiKit::kTextDim);
  label->options.minSize = 18;
  UiKit::Fixed(label->gameObject(), {0.5f, 0}, {0, 79}, {kTabW - 12, 30});

  auto* anim = tab->AddComponent<engine::Animator>();
  engine::Scene* s = &scene;
  auto look = [s, iconRect, icon, label](bool chosen) {
    s->tweens().KillTarget(iconRect->gameObject());
    s->tweens()
        .To([iconRect] { return iconRect->anchoredPosition.y; }, [iconRect](float y) { iconRect->anchoredPosition.y = y; },
            chosen ? 34.0f : 38.0f, 0.16f)
        ->SetUpdate(true)
        ->SetTarget(iconRect->gameObject());
    icon->color = chosen ? Color::White() : Color{0.66f, 0.72f, 0.84f, 1};
    label->color = chosen ? UiKit::kGold : UiKit::kTextDim;
  };
  look(false);
  anim->AddState({"Idle", 0.16f, false, "", {}, [look] { look(false); }});
  anim->AddState({"Active", 0.16f, false, "", {}, [look] { look(true); }});
  anim->AddTransition({"", "Active", "Active", false, true});
  anim->AddTransition({"", "Idle", "Active", false, false});
  on = onLook->gameObject();
  off = offLook->gameObject();
  animator = anim;
}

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
  At(panel, kMargin, kPagesH - kPanelH, kRowW, kPanelH);
  Image* body = UiKit::Panel(panel, "body", UiKit::kPanelLight, 24);
  body->raycastTarget = false;
  UiKit::Stretch(body->gameObject(), 3, 3, 3, 3);

  const float textW = kRowW - kButtonW - 48;
  parts.tierTxt = LeftLabel(panel, prefix + "Tier", UiKit::kSmallSize, UiKit::kCyan, true);
  At(parts.tierTxt->gameObject(), 24, 12, textW, 36);
  texts.name = LeftLabel(panel, prefix + "Name", UiKit::kHeadingSize - 4, UiKit::kGold, true);
  At(texts.name->gameObject(), 24, 48, textW, 46);
  texts.des = LeftLabel(panel, prefix + "Des", UiKit::kSmallSize, UiKit::kText, false);
  texts.des->options.wrap = true;
  texts.des->options.valign = engine::TextVAlign::Top;
  At(texts.des->gameObject(), 24, 98, textW, 68);

  for (int i = 0; i < kPreviewSlots; ++i) {
    GameObject* slot = UiKit::Panel(panel, "lockedItem", UiKit::kBackground, 1000)->gameObject();
    At(slot, 24 + static_cast<float>(i) * (kSlot + 12), kPanelH - kSlot - 18, kSlot, kSlot);
    Image* icon = UiKit::Panel(slot, "icon", Color::White(), 0);
    icon->raycastTarget = false;
    icon->preserveAspect = true;
    UiKit::Stretch(icon->gameObject(), 7, 7, 7, 7);
    // Dimmed, with a padlock: the line comes with the tier.
    Image* veil = UiKit::Panel(slot, "veil", Color::Hex(0x0F1329, 0.45f), 1000);
    veil->raycastTarget = false;
    UiKit::Stretch(veil->gameObject());
    UiKit::Fixed(UiKit::Lock(slot, "lock", UiKit::kText), {1, 1}, {-10, -10}, {22, 26});
    slot->AddComponent<Quorvik::ClickButtonEffectMenu>()->percentToScaleDown = 8;
    LockedContentController::Attach(slot);
    parts.previewSlots.push_back(slot);
  }

  UiKit::KitButton unlock = UiKit::Button(panel, prefix + "Btn", UiKit::ButtonStyle::Orange, "");
  At(unlock.object, kRowW - kButtonW - 20, 22, kButtonW, kPanelH - 44);
  unlock.button->AddListener(std::move(onUnlock));
  parts.buttonFace = unlock.background;
  texts.button = UiKit::Label(unlock.object, prefix + "Text", "", UiKit::kHeadingSize, UiKit::kText, true);
  texts.button->options.outline = 2;
  // Label and price centred on the face, above the button's lip.
  const float faceH = kPanelH - 44 - 8, top = (faceH - 134) / 2;
  At(texts.button->gameObject(), 10, top, kButtonW - 20, 56);
  Image* pricePill = UiKit::Panel(unlock.object, "pricePill", UiKit::kShade, 100);
  pricePill->raycastTarget = false;
  At(pricePill->gameObject(), 14, top + 70, kButtonW - 28, 64);
  Image* gold = UiKit::Icon(pricePill->gameObject(), "goldIcon", UiKit::CurrencyIcon(UiKit::Currency::Gold), UiKit::kGold,
                            UiKit::CurrencySymbol(UiKit::Currency::Gold));
  At(gold->gameObject(), 6, 7, 50, 50);
  texts.price = UiKit::Label(pricePill->gameObject(), prefix + "Price", "", 32, UiKit::kText, true);
  texts.price->options.minSize = 20;
  UiKit::Stretch(texts.price->gameObject(), 58, 4, 10, 4);
}

struct PageSpec {
  const char* view;
  const char* root;
  const char* panelPrefix;
};

// One tab's page: a clipped, scrolling list of rows whose content is the rows' layout root, and the
// unlock panel under it.
void BuildPage(engine::Scene& scene, GameObject* pages, const PageSpec& layout, std::function<void()> onUnlock,
               PanelTexts texts, engine::CanvasGroup*& view, GameObject*& root, GameObject*& firstRow,
               FactoryView::UnlockPanelParts& parts) {
  GameObject* page = UiKit::Node(pages, layout.view);
  UiKit::Stretch(page);
  view = Group(page, false);
  GameObject* viewport = UiKit::Node(page, "viewport");
  parts.listViewport = UiKit::Stretch(viewport, 0, 0, 0, kPanelH + kPanelGap);
  parts.panelRoom = kPanelH + kPanelGap;
  Image* catcher = viewport->AddComponent<Image>();
  catcher->color = Color::Clear();
  viewport->AddComponent<engine::RectMask>();
  auto* scroll = viewport->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  root = UiKit::Node(viewport, layout.root);
  RectTransform* content = UiKit::Fixed(root, {0, 0}, {(720 - kRowW) / 2, 0}, {kRowW, 0}, {0, 0});
  auto* grid = root->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {kRowW, kRowH};
  grid->spacing = {0, kRowGap};
  grid->constraintCount = 1;
  grid->fitHeight = true;
  scroll->content = content;
  scroll->viewport = RectTransform::Of(viewport);
  firstRow = BattleScreenScene::BuildUpgradeRow(scene, UpgradeItem::TYPE::FACTORY);
  firstRow->transform()->SetParent(root->transform());
  BuildUnlockPanel(page, layout.panelPrefix, std::move(onUnlock), texts, parts);
}

void BuildStats(GameObject* root, FactoryView* view) {
  struct Stat {
    const char* name;
    const char* icon;
    const char* symbol;
    Color color;
  };
  const std::array<Stat, 3> stats{{{"attackValueTxt", "Sprites/UpgradeIcons/ATK", "⚔", UiKit::kOrange},
                                   {"hpValueTxt", "Sprites/UpgradeIcons/HP", "♥", UiKit::kGem},
                                   {"attackSpeedValueTxt", "Sprites/UpgradeIcons/ATK_SPEED", "»", UiKit::kCyan}}};
  std::array<Text*, 3> texts{};
  const float statW = (720 - 4 * kMargin) / 3;
  for (size_t i = 0; i < stats.size(); ++i) {
    Image* pill = UiKit::Panel(root, std::string(stats[i].name) + "Pill", UiKit::kPanel, 22);
    pill->raycastTarget = false;
    At(pill->gameObject(), kMargin + static_cast<float>(i) * (statW + kMargin), kStatsY, statW, kStatsH);
    Image* icon = UiKit::Icon(pill->gameObject(), "icon", stats[i].icon, stats[i].color, stats[i].symbol);
    At(icon->gameObject(), 8, 6, 42, 42);
    texts[i] = LeftLabel(pill->gameObject(), stats[i].name, 28, UiKit::kText, true);
    texts[i]->text = "0";
    At(texts[i]->gameObject(), 60, 4, statW - 70, kStatsH - 8);
  }
  view->attackValueTxt = texts[0];
  view->hpValueTxt = texts[1];
  view->attackSpeedValueTxt = texts[2];
}

FactoryView* BuildView(engine::Scene& scene, GameObject* canvas) {
  GameObject* root = UiKit::Node(canvas, "FactoryView");
  UiKit::Stretch(root);
  auto* group = Group(root, false);
  Image* background = root->AddComponent<Image>();
  background->color = UiKit::kBackground;
  auto* view = root->AddComponent<FactoryView>();
  view->canvasGroup = group;
  view->itemTemplate = BattleScreenScene::kFactoryRowTemplate;

  Image* band = UiKit::Panel(root, "topBand", UiKit::kPanel, 0);
  band->raycastTarget = false;
  band->color.a = 0.7f;
  At(band->gameObject(), 0, 0, 720, kBandH);

  // A header: the Factory's icon and its name, from the left edge.
  Image* factoryIcon = UiKit::Icon(root, "factoryIcon", "Sprites/UI/Icon_Factory", UiKit::kGold, "⚒");
  At(factoryIcon->gameObject(), 20, kTitleY + 2, kTitleH - 4, kTitleH - 4);
  view->factoryTxt = LeftLabel(root, "factoryTxt", UiKit::kTitleSize, UiKit::kText, true);
  At(view->factoryTxt->gameObject(), 92, kTitleY, 720 - 92 - 24, kTitleH);
  BuildStats(root, view);

  GameObject* tabs = UiKit::Node(root, "factoryTabs");
  At(tabs, 0, kTabsY, 720, kTabsH);
  FactoryView* v = view;
  BuildTab(scene, tabs, {"clickAtkTabBtn", "TAB_ATTACK", "Sprites/UpgradeIcons/ATK", "⚔"}, "atkTab", 0,
           [v] { v->ClickAtkTab(); }, view->atkTabOn, view->atkTabOff, view->atkTabAnimator);
  BuildTab(scene, tabs, {"clickDefenseTabBtn", "TAB_DEFENSE", "Sprites/UpgradeIcons/HP", "♥"}, "defenseTab", 1,
           [v] { v->ClickDefenseTab(); }, view->defenseTabOn, view->defenseTabOff, view->defenseTabAnimator);
  BuildTab(scene, tabs, {"clickResourceTabBtn", "TAB_RESOURCE", "Sprites/UpgradeIcons/KILLS_GOLD_BONUS", "$"}, "resourceTab",
           2, [v] { v->ClickResourceTab(); }, view->resourceTabOn, view->resourceTabOff, view->resourceTabAnimator);
  BuildTab(scene, tabs, {"clickAlliesTabBtn", "TAB_ALLIES", "Sprites/UpgradeIcons/FIREBALL_COUNT", "✦"}, "alliesTab", 3,
           [v] { v->ClickAlliesTab(); }, view->alliesTabOn, view->alliesTabOff, view->alliesTabAnimator);

  GameObject* pages = UiKit::Node(root, "pages");
  At(pages, 0, kPagesY, 720, kPagesH);
  BuildPage(scene, pages, {"attackView", "attackObjectRoot", "unlockAtk"}, [v] { v->UnlockAtk(); },
            {view->unlockAtkName, view->unlockAtkDes, view->unlockAtkPrice, view->unlockAtkText}, view->attackView,
            view->attackObjectRoot, view->itemAttackObject, view->atkUnlockParts);
  BuildPage(scene, pages, {"hpView", "hpObjectRoot", "unlockHp"}, [v] { v->UnlockHp(); },
            {view->unlockHpName, view->unlockHpDes, view->unlockHpPrice, view->unlockHpText}, view->hpView,
            view->hpObjectRoot, view->itemHpObject, view->hpUnlockParts);
  BuildPage(scene, pages, {"resourceView", "coinObjectRoot", "unlockResource"}, [v] { v->UnlockResource(); },
            {view->unlockResourceName, view->unlockResourceDes, view->unlockResourcePrice, view->unlockResourceText},
            view->resourceView, view->coinObjectRoot, view->itemResourceObject, view->resourceUnlockParts);
  BuildPage(scene, pages, {"alliesView", "alliesObjectRoot", "unlockAllies"}, [v] { v->UnlockAllies(); },
            {view->unlockAlliesName, view->unlockAlliesDes, view->unlockAlliesPrice, view->unlockAlliesText},
            view->alliesView, view->alliesObjectRoot, view->itemAlliesObject, view->alliesUnlockParts);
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
  Image* ring = UiKit::Panel(holder, "notificationObj", UiKit::kInk, 1000);
  ring->raycastTarget = false;
  UiKit::Fixed(ring->gameObject(), {0.5f, 0}, {34, 26}, {36, 36});
  Image* dot = UiKit::Panel(ring->gameObject(), "dot", UiKit::kGem, 1000);
  dot->raycastTarget = false;
  UiKit::Stretch(dot->gameObject(), 3, 3, 3, 3);
  Text* mark = UiKit::Label(ring->gameObject(), "mark", "!", 26, UiKit::kText, true);
  UiKit::Stretch(mark->gameObject(), 0, 0, 0, 2);
  check->notificationObj = ring->gameObject();
  ring->gameObject()->SetActive(false);
}

// Under the home currency bar, the tab bar, the toast and the home pop-ups, wherever they were built.
void PlaceUnderOverlays(GameObject* canvas, GameObject* view) {
  static constexpr std::array<const char*, 4> kAbove{"mainMenuResourcesHolder", "BottomHomeTab", "NotifyView", "TWUpView"};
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
  if (!engine::ObjectPool::HasTemplate(BattleScreenScene::kFactoryRowTemplate))
    engine::ObjectPool::RegisterTemplate(BattleScreenScene::kFactoryRowTemplate, [](engine::Scene& s) {
      return BattleScreenScene::BuildUpgradeRow(s, UpgradeItem::TYPE::FACTORY);
    });
  FactoryView* view = BuildView(scene, canvas);
  PlaceUnderOverlays(canvas, view->gameObject());
  ui.factoryView = view;
  view->SetLangText();
  BuildBadge(ui.homeTab);
  Chain(GameHooks::refreshUpgradeViews, [view] { view->updateData(); });
  (void)gm;
}

void FactoryScene::ViewStates(nlohmann::json& views) {
  for (BaseView* view : BaseView::All())
    if (dynamic_cast<FactoryView*>(view)) views["FactoryView"] = view->IsShown();
}
