#pragma once
// Makes an online-only control invisible while the game is offline. Only its canvas group's alpha
// changes: the object stays active and its controls keep working, so nothing that refers to it
// breaks when the connection comes and goes.

#include "engine/scene/Component.h"

namespace engine {
class CanvasGroup;
}

class HideObjectIfNoInternet : public engine::Component {
 public:
  // The object's own canvas group, added when it has none.
  engine::CanvasGroup* canvasGroup = nullptr;

  void Awake() override;
  void OnDestroy() override;

 private:
  void OnInternetStatusChanged(bool isConnected);

  int subscription = 0;
};
