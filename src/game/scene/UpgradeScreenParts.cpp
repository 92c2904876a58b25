/*
 * Builds the pieces of an upgrade screen: four tabs, a scrolling page for each, and three stat
 * pills. The Tab value is the index that ties a tab's texts, names and page together, and what is
 * built is handed to UpgradeTabs, through PartsOf or directly, for the code that switches tabs.
 * Clicks go to the caller's handler; nothing here chooses a tab. A tab's animator reacts to its
 * "Active" flag by moving the icon and recolouring icon and label.
 */
#include "game/scene/UpgradeScreenParts.h"

#include <array>
#include <utility>

#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/scene/BattleScreenScene.h"
#include "game/ui/framework/ClickButtonEffectMenu.h"
#include "game/ui/framework/UiKit.h"

using engine::Color;
using engine::GameObject;
using engine::Image;
using engine::RectTransform;
using Tab = UpgradeTabs::Tab;

namespace {

// A tab's label (its localisation key) and icon (sprite, and the symbol drawn when it is missing),
// and the name its two looks take ("Off" and "On" appended).
struct TabText {
  const char* lookName;
  const char* key;
  const char* icon;
  const char* symbol;
};
// Indexed by the Tab value, so the rows must follow the enum's order; a swapped row would give a
// tab another tab's label and icon.
constexpr std::array<TabText, 4> kTabTexts{{{"atkTab", "TAB_ATTACK", "Sprites/UpgradeIcons/ATK", "⚔"},
                                            {"defenseTab", "TAB_DEFENSE", "Sprites/UpgradeIcons/HP", "♥"},
                                            {"resourceTab", "TAB_RESOURCE", "Sprites/UpgradeIcons/KILLS_GOLD_BONUS", "$"},
                                            {"alliesTab", "TAB_ALLIES", "Sprites/UpgradeIcons/FIREBALL_COUNT", "✦"}}};

void BuildTab(engine::Scene& scene, GameObject* holder, const UpgradeScreenParts::TabLook& look, const TabText& tab,
              const char* name, int slot, std::function<void()> onClick, UpgradeTabs::Parts parts) {
  // A quarter of the 720 width, 180, so slot 2 starts at x 360.
  constexpr float kTabW = 720.0f / 4;
  GameObject* button = UiKit::Node(holder, name);
  UiKit::At(button, kTabW * static_cast<float>(slot), 0, kTabW, look.height);
  // The clear image gives the button its tap area, since the two looks drawn over it have
  // raycastTarget off.
  Image* hit = button->AddComponent<Image>();
  hit->color = Color::Clear();
  button->AddComponent<engine::Button>()->AddListener(std::move(onClick));
  button->AddComponent<Quorvik::ClickButtonEffectMenu>()->percentToScaleDown = 6;

  Image* offLook = UiKit::Panel(button, std::string(tab.lookName) + "Off", UiKit::kPanel, 22);
  offLook->raycastTarget = false;
  UiKit::Stretch(offLook->gameObject(), look.idle.left, look.idle.top, look.idle.right, look.idle.bottom);
  Image* onLook = UiKit::Panel(button, std::string(tab.lookName) + "On", UiKit::kPanelLight, 22);
  onLook->raycastTarget = false;
  UiKit::Stretch(onLook->gameObject(), look.chosen.left, look.chosen.top, look.chosen.right, look.chosen.bottom);
  Image* strip = UiKit::Panel(onLook->gameObject(), "strip", look.strip, 3);
  strip->raycastTarget = false;
  UiKit::Fixed(strip->gameObject(), look.stripAnchor, look.stripPosition, look.stripSize);
  // The tab starts unchosen. The animator states below don't touch the two looks, so whoever
  // switches tabs must swap them through parts.on and parts.off.
  onLook->gameObject()->SetActive(false);

  Image* icon = UiKit::Icon(button, "icon", tab.icon, UiKit::kPanelLight, tab.symbol);
  RectTransform* iconRect = UiKit::Fixed(icon->gameObject(), {0.5f, 0}, {0, look.iconY}, {52, 52});
  engine::Text* label = UiKit::Localized(button, "label", tab.key, 26, UiKit::kTextDim);
  label->options.minSize = 18;
  UiKit::Fixed(label->gameObject(), {0.5f, 0}, {0, look.labelY}, {kTabW - 12, look.labelH});

  auto* anim = button->AddComponent<engine::Animator>();
  engine::Scene* s = &scene;
  // Copied by value because show runs long after this call, when the look passed in may be gone.
  const float idleY = look.iconY, chosenY = look.chosenIconY;
  const Color chosenLabel = look.chosenLabel;
  auto show = [s, iconRect, icon, label, idleY, chosenY, chosenLabel](bool chosen) {
    // Drops a tween still running on the icon, so two quick switches don't leave two tweens
    // writing the same y. The new one starts from the y reached so far, while the colours change
    // at once.
    s->tweens().KillTarget(iconRect->gameObject());
    s->tweens()
        .To([iconRect] { return iconRect->anchoredPosition.y; }, [iconRect](float y) { iconRect->anchoredPosition.y = y; },
            chosen ? chosenY : idleY, 0.16f)
        ->SetUpdate(true)
        ->SetTarget(iconRect->gameObject());
    icon->color = chosen ? Color::White() : Color{0.66f, 0.72f, 0.84f, 1};
    label->color = chosen ? chosenLabel : UiKit::kTextDim;
  };
  show(false);
  anim->AddState({"Idle", 0.16f, false, "", {}, [show] { show(false); }});
  anim->AddState({"Active", 0.16f, false, "", {}, [show] { show(true); }});
  // Both transitions hang on the one flag: true leads to Active, false to Idle, and entering the
  // state runs show.
  anim->AddTransition({"", "Active", "Active", false, true});
  anim->AddTransition({"", "Idle", "Active", false, false});
  parts.on = onLook->gameObject();
  parts.off = offLook->gameObject();
  parts.animator = anim;
}

UpgradeScreenParts::Page BuildPage(engine::Scene& scene, GameObject* pages, const char* viewName, const char* rootName,
                                   UpgradeItem::TYPE rows, float bottomRoom, UpgradeTabs::Parts parts) {
  constexpr float kRowW = UpgradeScreenParts::kRowW, kRowH = UpgradeScreenParts::kRowH;
  GameObject* page = UiKit::Node(pages, viewName);
  UiKit::Stretch(page);
  parts.view = UiKit::Group(page, false);
  GameObject* viewport = UiKit::Node(page, "viewport");
  RectTransform* viewportRect = UiKit::Stretch(viewport, 0, 0, 0, bottomRoom);
  // A clear image over the whole viewport lets a drag that starts in a gap between rows scroll
  // too.
  Image* catcher = viewport->AddComponent<Image>();
  catcher->color = Color::Clear();
  viewport->AddComponent<engine::RectMask>();
  auto* scroll = viewport->AddComponent<engine::ScrollRect>();
  scroll->horizontal = false;
  scroll->vertical = true;
  GameObject* root = UiKit::Node(viewport, rootName);
  parts.root = root;
  // Centres the column, with (720 - kRowW) / 2 left on each side. The height starts at 0 and comes
  // from the grid's fitHeight below, which the scrolling needs to know how far it can go.
  RectTransform* content = UiKit::Fixed(root, {0, 0}, {(720 - kRowW) / 2, 0}, {kRowW, 0}, {0, 0});
  auto* grid = root->AddComponent<engine::GridLayoutGroup>();
  grid->cellSize = {kRowW, kRowH};
  grid->spacing = {0, UpgradeScreenParts::kRowGap};
  grid->constraintCount = 1;
  grid->fitHeight = true;
  scroll->content = content;
  scroll->viewport = viewportRect;
  parts.firstRow = BattleScreenScene::BuildUpgradeRow(scene, rows);
  parts.firstRow->transform()->SetParent(root->transform());
  return {page, viewportRect};
}

}  // namespace

void UpgradeScreenParts::BuildTabs(engine::Scene& scene, GameObject* holder, const TabLook& look,
                                   const std::array<const char*, 4>& names, UpgradeTabs& tabs,
                                   const std::function<void(Tab)>& onClick) {
  for (Tab tab : UpgradeTabs::kTabs) {
    const int slot = static_cast<int>(tab);
    // Each listener holds its own copy of onClick and its tab, so the caller's function object may
    // go away, but whatever it refers to must outlive the buttons.
    BuildTab(scene, holder, look, kTabTexts[static_cast<size_t>(slot)], names[static_cast<size_t>(slot)], slot,
             [onClick, tab] { onClick(tab); }, tabs.PartsOf(tab));
  }
}

void UpgradeScreenParts::BuildPages(engine::Scene& scene, GameObject* pages, UpgradeTabs& tabs, UpgradeItem::TYPE rows,
                                    float bottomRoom, const char* alliesRootName,
                                    const std::function<void(Tab, const Page&)>& eachPage) {
  const std::array<std::pair<const char*, const char*>, 4> names{{{"attackView", "attackObjectRoot"},
                                                                  {"hpView", "hpObjectRoot"},
                                                                  {"resourceView", "coinObjectRoot"},
                                                                  {"alliesView", alliesRootName}}};
  for (Tab tab : UpgradeTabs::kTabs) {
    const auto i = static_cast<size_t>(tab);
    const Page page = BuildPage(scene, pages, names[i].first, names[i].second, rows, bottomRoom, tabs.PartsOf(tab));
    // Runs once the page and its first row exist, so the caller can add to the page or adjust its
    // viewport; an empty function is skipped.
    if (eachPage) eachPage(tab, page);
  }
}

void UpgradeScreenParts::BuildStats(GameObject* parent, float y, float height, UpgradeTabs& tabs) {
  struct Stat {
    const char* name;
    const char* icon;
    const char* symbol;
    Color color;
    // A reference to the pointer inside UpgradeTabs, so the loop's assignment stores the label in
    // tabs itself, even though the array is const.
    engine::Text*& text;
  };
  const std::array<Stat, 3> stats{
      {{"attackValueTxt", "Sprites/UpgradeIcons/ATK", "⚔", UiKit::kOrange, tabs.attackValueTxt},
       {"hpValueTxt", "Sprites/UpgradeIcons/HP", "♥", UiKit::kGem, tabs.hpValueTxt},
       {"attackSpeedValueTxt", "Sprites/UpgradeIcons/ATK_SPEED", "»", UiKit::kCyan, tabs.attackSpeedValueTxt}}};
  constexpr float kMargin = 12, kIcon = 42;
  // Three pills between four margins: (720 - 48) / 3 = 224, which puts them at x 12, 248 and 484,
  // the last ending at 708.
  const float statW = (720 - 4 * kMargin) / 3;
  for (size_t i = 0; i < stats.size(); ++i) {
    Image* pill = UiKit::Panel(parent, std::string(stats[i].name) + "Pill", UiKit::kPanel, 22);
    pill->raycastTarget = false;
    UiKit::At(pill->gameObject(), kMargin + static_cast<float>(i) * (statW + kMargin), y, statW, height);
    Image* icon = UiKit::Icon(pill->gameObject(), "icon", stats[i].icon, stats[i].color, stats[i].symbol);
    UiKit::At(icon->gameObject(), 8, (height - kIcon) / 2, kIcon, kIcon);
    stats[i].text = UiKit::Label(pill->gameObject(), stats[i].name, "0", 28, UiKit::kText, true);
    stats[i].text->options.align = engine::TextAlign::Left;
    // The icon ends at 8 + 42 = 50, so the text starts at 60 and, 224 - 70 = 154 wide, stops 10
    // short of the pill's edge.
    UiKit::At(stats[i].text->gameObject(), 60, 4, statW - 70, height - 8);
  }
}
