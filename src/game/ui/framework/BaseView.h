#pragma once
// A full-screen panel (or a toast) shown and hidden by fading its canvas group over 0.2 s of game
// time. While a fade runs, and while hidden, the view takes no taps: a half-visible view must not
// act on a tap meant for what is behind it. Fading never activates or deactivates the object;
// views that need that do it themselves.

#include <string>
#include <vector>

#include "engine/Signal.h"
#include "engine/scene/Component.h"
#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
}

class BaseView : public engine::Component {
 public:
  static constexpr float kFadeTime = 0.2f;

  BaseView();
  ~BaseView() override;

  engine::CanvasGroup* canvasGroup = nullptr;  // taken from the object (or added) when left unset
  bool isShow = false;  // true once a show has finished, false once a hide has finished
  // The connections the scene builder made for this view; they go with it.
  std::vector<engine::Connection> links;

  void Awake() override;

  virtual void InitView() = 0;
  // Re-reads every localised text (after the language changed).
  virtual void SetLangText() = 0;
  virtual void ShowView();
  // The content is ignored; kept for callers that pass one.
  void ShowView(const std::string& /*content*/) { ShowView(); }
  virtual void HideView();
  // Views with upgrade rows (Factory, the battle screen) re-read those texts here.
  virtual void SetLangUpgradeText() {}

  // On screen: the object is active and the view is neither hidden nor being hidden.
  bool IsShown() const;
  bool IsFading() const;

  // Every live view, for resolving a view by its address (UIManager::View).
  static const std::vector<BaseView*>& All();

 protected:
  void EnsureCanvasGroup();
  // Stops a running fade where it is.
  void StopFade();

 private:
  void Fade(float to, bool show);

  engine::TweenPtr fade;
  bool fadingIn = false;
};
