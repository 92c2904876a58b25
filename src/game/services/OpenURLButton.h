#pragma once
// A button that opens a web address (the store page, a privacy notice) in the system's browser.

#include <string>

#include "engine/scene/Component.h"

class OpenURLButton : public engine::Component {
 public:
  // Set by the scene for each button.
  std::string urlToOpen = "https://example.com/";

  void OpenURL();
};
