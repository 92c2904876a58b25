#include "game/ui/framework/UIManager.h"

#include "engine/scene/GameObject.h"

#include "game/ui/framework/BaseView.h"
#include "game/ui/framework/Toast.h"

namespace {
void SetLang(BaseView* view) {
  if (view) view->SetLangText();
}
}  // namespace

// A view field points at a view object whose own class is the field's class, so its address is the
// object's address, which is what dynamic_cast<const void*> gives for each live view.
void UIManager::ShowOrSayComingSoon(BaseView* view) {
  if (view) view->ShowView();
  else Toast::ComingSoon();
}

void UIManager::ShowOrSayComingSoon(engine::GameObject* popUp) {
  if (popUp) popUp->SetActive(true);
  else Toast::ComingSoon();
}

BaseView* UIManager::Resolve(const void* address) {
  if (!address) return nullptr;
  for (BaseView* view : BaseView::All())
    if (dynamic_cast<const void*>(view) == address) return view;
  return nullptr;
}

void UIManager::InitView() { SetLangOfViews(false); }

void UIManager::UpdateLang() { SetLangOfViews(true); }

void UIManager::SetLangOfViews(bool upgradeRowsToo) {
  SetLang(View(homeView));
  SetLang(View(researchView));
  SetLang(View(cardsView));
  SetLang(View(homeTab));
  SetLang(View(factoryView));
  SetLang(View(storeView));
  SetLang(View(rewardView));
  SetLang(View(gameView));
  if (upgradeRowsToo) {
    if (BaseView* factory = View(factoryView)) factory->SetLangUpgradeText();
    if (BaseView* game = View(gameView)) game->SetLangUpgradeText();
  }
  SetLang(View(settingView));
}
