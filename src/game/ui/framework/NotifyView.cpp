/*
 * Ties the toast view to Toast: Awake registers a callback that sets the text before showing,
 * ShowView schedules the hide, and OnDestroy unregisters.
 */
#include "game/ui/framework/NotifyView.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "game/ui/framework/Toast.h"

void NotifyView::Awake() {
  BaseView::Awake();
  Toast::SetPresenter([this](const std::string& text) {
    InitContent(text);
    ShowView();
  });
}

// Above every other panel built into the same canvas, whenever they were built.
void NotifyView::Start() { transform()->SetAsLastSibling(); }

// The registered callback holds this, so it must not outlive the view.
void NotifyView::OnDestroy() { Toast::SetPresenter(nullptr); }

void NotifyView::InitContent(const std::string& text) {
  if (contentTxt) contentTxt->text = text;
}

void NotifyView::ShowView() {
  BaseView::ShowView();
  if (gameObject()->activeInHierarchy()) StartRoutine(HideLater());
}

engine::Routine NotifyView::HideLater() {
  co_await engine::WaitForSeconds(kShowSeconds);
  HideView();
}
