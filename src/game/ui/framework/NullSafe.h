#pragma once
// The small writes every screen makes to parts it may lack: a view built without an optional part
// leaves its pointer null, and switching or writing a part that is already so touches nothing
// (switching an object on that is on would not run its hooks again anyway, but it costs a walk).

#include <string>

#include "engine/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

namespace ui {

inline void SetActive(engine::GameObject* object, bool active) {
  if (object && object->activeSelf() != active) object->SetActive(active);
}

inline void SetText(engine::Text* text, const std::string& value) {
  if (text && text->text != value) text->text = value;
}

// The current language's text of key.
inline void SetLocalizedText(engine::Text* text, const std::string& key) {
  if (text) text->text = engine::Localization::Get(key);
}

}  // namespace ui
