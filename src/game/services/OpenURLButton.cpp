/*
 * Hands the button's address to the engine's opener.
 */
#include "game/services/OpenURLButton.h"

#include "engine/services/UrlOpener.h"

void OpenURLButton::OpenURL() {
  engine::UrlOpener::Open(urlToOpen);
}
