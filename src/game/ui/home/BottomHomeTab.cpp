/*
 * Drives the home screens' tab bar by turning a tab choice into one visible view, one highlighted
 * tab and one signal. The public choose methods all go through Choose, which checks the lock,
 * swaps the views, updates the bar and then emits tabChosen. Views are looked up through the game
 * manager's UI manager on each use, so nothing here keeps a view pointer. Highlight can also be
 * called alone when only the bar has to change.
 */
#include "game/ui/home/BottomHomeTab.h"

#include <algorithm>

#include "engine/Localization.h"
#include "engine/anim/Animator.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/services/AudioManager.h"
#include "game/ui/framework/NullSafe.h"
#include "game/ui/home/HomeView.h"
#include "game/ui/framework/Toast.h"
#include "game/ui/framework/UIManager.h"

namespace {
UIManager* Ui() { return GameManager::instance ? GameManager::instance->uiManager : nullptr; }

}  // namespace

// The first selection takes the same path as a tap, so it also plays the click sound and emits
// tabChosen.
void BottomHomeTab::Start() {
  PlaceAboveTabViews();
  ChooseHome();
}

// The locked tabs switch their own looks (ResearchButtonTabController, CardsButtonTabController).
void BottomHomeTab::Update() {}

void BottomHomeTab::SetLangText() {
  ui::SetLocalizedText(factoryTxt, "TAB_FACTORY");
  ui::SetLocalizedText(battleTxt, "TAB_HOME");
  ui::SetLocalizedText(storeTxt, "TAB_STORE");
  ui::SetLocalizedText(researchTxt, "TAB_RESEARCH");
  ui::SetLocalizedText(cardsTxt, "TAB_CARDS");
}

void BottomHomeTab::ChooseFactory() { Choose(BottomTab::Factory); }
void BottomHomeTab::ChooseHome() { Choose(BottomTab::Home); }
void BottomHomeTab::ChooseStore() { Choose(BottomTab::Store); }
void BottomHomeTab::ChooseResearch() { Choose(BottomTab::Research); }
void BottomHomeTab::ChooseCards() { Choose(BottomTab::Cards); }

void BottomHomeTab::Choose(BottomTab tab) {
  // Set before the lock checks, so a refused Research or Cards tab still ends up in currentTab,
  // while the highlight and tabChosen are skipped.
  currentTab = tab;
  const GameManager* gm = GameManager::instance;
  if (tab == BottomTab::Research && !(gm && gm->isResearchUnlocked)) {
    Toast::Show("Play more Battles to Unlock Research!");
    return;
  }
  if (tab == BottomTab::Cards && !(gm && gm->isCardsUnlocked)) {
    Toast::Show("Play more Battles to Unlock Cards!");
    return;
  }
  AudioManager::Play(&AudioManager::btnClickSfx);
  BaseView* chosen = TabView(tab);
  if (!chosen) {
    // A screen this build does not have yet: hiding the others would leave the bare battlefield.
    Toast::ComingSoon();
    return;
  }
  // The chosen view is shown before the others are hidden, and listeners of tabChosen run last,
  // when views and bar already agree.
  chosen->ShowView();
  for (int i = 0; i < kTabCount; ++i) {
    auto other = static_cast<BottomTab>(i);
    if (other == tab) continue;
    if (BaseView* view = TabView(other)) view->HideView();
  }
  Highlight(tab);
  tabChosen.Emit(tab);
}

void BottomHomeTab::Highlight(BottomTab tab) {
  currentTab = tab;
  for (int i = 0; i < kTabCount; ++i) {
    auto t = static_cast<BottomTab>(i);
    bool on = t == tab;
    if (engine::Image* image = TabImage(t)) {
      image->sprite = on ? tabOn : tabOff;
      image->color = on ? tabOnColor : tabOffColor;
    }
    // Set for each tab, not just the new one, so the previously chosen icon gets Active = false
    // and drops back.
    if (engine::Animator* anim = TabAnim(t)) anim->SetBool("Active", on);
  }
}

void BottomHomeTab::PlaceAboveTabViews() {
  engine::GameObject* parent = gameObject()->parent();
  if (!parent) return;
  int above = -1;
  for (int i = 0; i < kTabCount; ++i) {
    BaseView* view = TabView(static_cast<BottomTab>(i));
    // Sibling indexes compare only under one parent, so a view built elsewhere is left out.
    if (view && view->gameObject()->parent() == parent)
      above = std::max(above, view->transform()->GetSiblingIndex());
  }
  int mine = transform()->GetSiblingIndex();
  // The bar only ever moves up: at index 2 with the highest view at 5 it takes index 5, and at 6
  // it stays.
  if (above > mine) transform()->SetSiblingIndex(above);
}

engine::Image* BottomHomeTab::TabImage(BottomTab tab) const {
  switch (tab) {
    case BottomTab::Factory: return factoryTab;
    case BottomTab::Home: return homeTab;
    case BottomTab::Store: return storeTab;
    case BottomTab::Research: return researchTab;
    case BottomTab::Cards: return cardsTab;
  }
  return nullptr;
}

engine::Animator* BottomHomeTab::TabAnim(BottomTab tab) const {
  switch (tab) {
    case BottomTab::Factory: return factoryAnim;
    case BottomTab::Home: return homeAnim;
    case BottomTab::Store: return storeAnim;
    case BottomTab::Research: return researchAnim;
    case BottomTab::Cards: return cardsAnim;
  }
  return nullptr;
}

// Returns null without a game manager or UI manager, which Choose answers with the coming-soon
// toast before it hides anything.
BaseView* BottomHomeTab::TabView(BottomTab tab) const {
  UIManager* ui = Ui();
  if (!ui) return nullptr;
  switch (tab) {
    case BottomTab::Factory: return UIManager::View(ui->factoryView);
    case BottomTab::Home: return ui->homeView;
    case BottomTab::Store: return UIManager::View(ui->storeView);
    case BottomTab::Research: return UIManager::View(ui->researchView);
    case BottomTab::Cards: return UIManager::View(ui->cardsView);
  }
  return nullptr;
}
