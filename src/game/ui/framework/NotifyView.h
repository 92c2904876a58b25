#pragma once
// The toast: a short message that fades in, stays a second of game time and fades out. The game
// shows one through Toast::Show, which this view serves while it is on the scene. A new message
// while one is up replaces the text; the view still fades out a second after the first one.

#include <string>

#include "game/ui/framework/BaseView.h"

namespace engine {
class Text;
}

class NotifyView : public BaseView {
 public:
  static constexpr float kShowSeconds = 1;

  engine::Text* contentTxt = nullptr;

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void InitView() override {}
  void SetLangText() override {}

  void InitContent(const std::string& text);
  void ShowView() override;

 private:
  engine::Routine HideLater();
};
