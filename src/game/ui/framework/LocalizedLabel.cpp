/*
 * Fills text components from localisation keys, one label at a time or for a whole subtree.
 */
#include "game/ui/framework/LocalizedLabel.h"

#include <vector>

#include "engine/Localization.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"

void LocalizedLabel::Refresh() {
  engine::Text* target = text ? text : gameObject()->GetComponent<engine::Text>();
  // An empty key leaves the existing text alone.
  if (target && !key.empty()) target->text = engine::Localization::Get(key);
}

void LocalizedLabel::RefreshAll(engine::GameObject* root) {
  if (!root) return;
  std::vector<LocalizedLabel*> labels;
  // The true argument includes inactive children, so hidden panels have the right language when
  // they open.
  root->GetComponentsInChildren<LocalizedLabel>(labels, true);
  for (LocalizedLabel* label : labels) label->Refresh();
}

LocalizedLabel* LocalizedLabel::Attach(engine::Text* text, const std::string& key) {
  if (!text) return nullptr;
  auto* label = text->gameObject()->AddComponent<LocalizedLabel>();
  // Key and text must be set before Refresh reads them.
  label->key = key;
  label->text = text;
  label->Refresh();
  return label;
}
