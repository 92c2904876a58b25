#pragma once
// The root every full-screen view over a shade starts with: an interface object named after the
// view's class, stretched over its parent, carrying the view, its canvas group and the shade that
// takes every tap behind the view's own controls.

#include <string>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/ui/framework/UiKit.h"

template <typename View>
View* ShadedView(engine::GameObject* parent, const std::string& name, bool visible,
                 engine::Color shade = UiKit::kShade) {
  engine::GameObject* root = UiKit::Node(parent, name);
  UiKit::Stretch(root);
  auto* view = root->AddComponent<View>();
  view->canvasGroup = UiKit::Group(root, visible);
  root->AddComponent<engine::Image>()->color = shade;
  return view;
}
