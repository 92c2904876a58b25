#pragma once
// What the two upgrade screens, the battle board and the Factory, build alike: the four tab buttons
// with their idle and chosen looks, the tabs' scrolling pages of upgrade rows, and the turret's three
// stat pills. Each screen passes its own measures and colours; the parts land in its UpgradeTabs.

#include <array>
#include <functional>
#include <string>

#include "engine/math/Vector.h"
#include "game/ui/battle/UpgradeItem.h"
#include "game/ui/battle/UpgradeTabs.h"

namespace engine {
class GameObject;
class RectTransform;
class Scene;
class Text;
}  // namespace engine

class UpgradeScreenParts {
 public:
  // The rows of both screens: as wide as the screen less its margins.
  static constexpr float kRowW = 696, kRowH = 104, kRowGap = 8;

  struct Insets {
    float left, top, right, bottom;
  };

  // How a screen draws its tab buttons (px of a tab, y down from its top).
  struct TabLook {
    float height;
    Insets idle, chosen;  // the idle and the chosen panel inside the tab
    engine::Color strip;  // the chosen panel's accent strip
    engine::Vector2 stripAnchor, stripPosition, stripSize;
    float iconY, chosenIconY;  // the icon rises when its tab is chosen
    float labelY, labelH;
    engine::Color chosenLabel;
  };

  // The four tab buttons across holder, named names[tab]; each is a quarter of the bar with its idle
  // and chosen looks, and an animator whose bool "Active" lifts the icon and lights the label. A tap
  // calls onClick with the tab.
  static void BuildTabs(engine::Scene& scene, engine::GameObject* holder, const TabLook& look,
                        const std::array<const char*, 4>& names, UpgradeTabs& tabs,
                        const std::function<void(UpgradeTabs::Tab)>& onClick);

  struct Page {
    engine::GameObject* page;
    engine::RectTransform* viewport;  // the list's
  };

  // The four tabs' pages over pages, hidden, in tab order: each a clipped, scrolling list ending
  // bottomRoom px above the page's foot, whose content is the rows' layout root; the root holds the
  // first row, of the given kind. The allies tab's root is named alliesRootName. eachPage, when set,
  // adds the screen's own parts to a page as soon as it is built.
  static void BuildPages(engine::Scene& scene, engine::GameObject* pages, UpgradeTabs& tabs, UpgradeItem::TYPE rows,
                         float bottomRoom, const char* alliesRootName,
                         const std::function<void(UpgradeTabs::Tab, const Page&)>& eachPage = nullptr);

  // The turret's attack, health and attack speed: three pills across the screen, height px tall at y.
  static void BuildStats(engine::GameObject* parent, float y, float height, UpgradeTabs& tabs);
};
