#pragma once
// The tab bar at the bottom of the home screens: Factory, Home, Store, Research and Cards. A tab
// shows its view and hides the other four. Research and Cards stay locked (a toast says so) until
// battles unlock them; the tab still becomes the current one, but the screen does not change.

#include <array>
#include <string>

#include "engine/math/Vector.h"
#include "game/ui/framework/BaseView.h"

namespace engine {
class Animator;
class Image;
class Text;
}  // namespace engine

enum class BottomTab { Factory = 0, Home = 1, Store = 2, Research = 3, Cards = 4 };

class BottomHomeTab : public BaseView {
 public:
  // The player chose a tab (by tapping it or as a screen asked).
  engine::Signal<BottomTab> tabChosen;

  static constexpr int kTabCount = 5;

  engine::Image* factoryTab = nullptr;
  engine::Image* cardsTab = nullptr;
  engine::Image* homeTab = nullptr;
  engine::Image* storeTab = nullptr;
  engine::Image* researchTab = nullptr;
  // Each with a bool "Active": the chosen tab's icon rises and grows.
  engine::Animator* factoryAnim = nullptr;
  engine::Animator* cardsAnim = nullptr;
  engine::Animator* homeAnim = nullptr;
  engine::Animator* storeAnim = nullptr;
  engine::Animator* researchAnim = nullptr;
  // Tab backgrounds; an empty sprite draws the flat colour instead.
  std::string tabOn, tabOff;
  engine::Color tabOnColor = engine::Color::Clear(), tabOffColor = engine::Color::Clear();
  engine::Text* factoryTxt = nullptr;
  engine::Text* battleTxt = nullptr;
  engine::Text* storeTxt = nullptr;
  engine::Text* researchTxt = nullptr;
  engine::Text* cardsTxt = nullptr;
  // The padlocks shown on Research and Cards while they are locked.
  engine::GameObject* researchLock = nullptr;
  engine::GameObject* cardsLock = nullptr;
  BottomTab currentTab = BottomTab::Home;

  void Start() override;
  void Update() override;
  void InitView() override {}
  void SetLangText() override;

  void ChooseFactory();
  void ChooseHome();
  void ChooseStore();
  void ChooseResearch();
  void ChooseCards();

  // Marks tab as the current one on the bar alone (no sound, no view change).
  void Highlight(BottomTab tab);

 private:
  void Choose(BottomTab tab);
  // Keeps the bar drawn above the five tab views, wherever they were built.
  void PlaceAboveTabViews();
  engine::Image* TabImage(BottomTab tab) const;
  engine::Animator* TabAnim(BottomTab tab) const;
  BaseView* TabView(BottomTab tab) const;
};
