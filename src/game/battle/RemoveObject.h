#pragma once
// Returns its object to the object pool: called from the end of effect animations, or by itself
// removeAfter seconds (scaled time) after each spawn when the effect has no animation to end it.

#include "engine/scene/Component.h"

class RemoveObject : public engine::Component {
 public:
  float removeAfter = 0;  // 0: only when Remove is called

  void OnEnable() override;
  void Remove();

 private:
  engine::Routine RemoveLater();
};
