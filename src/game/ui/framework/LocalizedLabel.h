#pragma once
// A fixed label of the battle screens that reads its text from the localisation table: set once
// when built and again whenever the screen re-reads its texts after a language change.

#include <string>

#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

class LocalizedLabel : public engine::Component {
 public:
  std::string key;
  engine::Text* text = nullptr;  // the label's text (on the same object when null)

  void Refresh();
  // Every label under root, shown or not.
  static void RefreshAll(engine::GameObject* root);
  // Puts a label on the text's object and fills it.
  static LocalizedLabel* Attach(engine::Text* text, const std::string& key);
};
