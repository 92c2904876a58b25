#pragma once
// The turret-upgrade guide the home screen opens: how the Factory's permanent upgrades and the
// battle board's upgrades make the turret stronger. A plain view: it only shows, fades and closes.

#include "game/ui/framework/BaseView.h"

namespace engine {
class Text;
}

class TWUpView : public BaseView {
 public:
  engine::Text* titleTxt = nullptr;
  engine::Text* factoryTxt = nullptr;
  engine::Text* battleTxt = nullptr;

  void InitView() override {}
  void SetLangText() override;
  void ShowView() override;
};
