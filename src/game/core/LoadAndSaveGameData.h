#pragma once
// Scene component that restores the player's settings (among them the battle speed) as soon as the
// scene starts, and lets buttons and other components load or save them.

#include "engine/scene/Component.h"

class LoadAndSaveGameData : public engine::Component {
 public:
  void Start() override;

  void loadGameData();
  void saveGameData();
};
