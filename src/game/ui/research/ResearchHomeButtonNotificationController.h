#pragma once
// The badge on the research tab: on while research is unlocked, a slot is free and a research can
// be started with the crystals owned. Each column in turn (general, attack, defence) offers its
// first affordable item that is not yet complete; the first column that has one decides, and the badge stays off when that
// item is already researching.

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

class ResearchHomeButtonNotificationController : public engine::Component {
 public:
  engine::GameObject* notification = nullptr;

  void Update() override;
  // Whether the badge should show now.
  static bool ShouldNotify();
};
