#pragma once
// Starts the social service: initialises it (or, when it already is, just activates the app), and
// once it is up activates the app and switches on automatic app events and advertiser-id collection.

#include <memory>

#include "engine/scene/Component.h"

class FacebookController : public engine::Component {
 public:
  static inline FacebookController* instance = nullptr;

  void Awake() override;
  void OnDestroy() override;

 private:
  void InitCallback();
  void OnHideUnity(bool isGameShown);

  std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
