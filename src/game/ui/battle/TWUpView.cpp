#include "game/ui/battle/TWUpView.h"

#include "engine/Localization.h"
#include "engine/ui/Text.h"

void TWUpView::SetLangText() {
  if (titleTxt) titleTxt->text = engine::Localization::Get("TWUP_TITLE");
  if (factoryTxt) factoryTxt->text = engine::Localization::Get("TWUP_FACTORY");
  if (battleTxt) battleTxt->text = engine::Localization::Get("TWUP_BATTLE");
}

// Texts are read when shown, so a language chosen since start-up applies.
void TWUpView::ShowView() {
  SetLangText();
  BaseView::ShowView();
}
