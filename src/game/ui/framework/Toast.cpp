/*
 * Keeps the last message and one optional presenter as file-wide state. Show records and logs the
 * text before passing it on, so Last is current even without a presenter.
 */
#include "game/ui/framework/Toast.h"

#include "engine/Localization.h"
#include "engine/Log.h"

namespace {
std::string lastText;
std::function<void(const std::string&)> present;
}  // namespace

void Toast::Show(const std::string& text) {
  lastText = text;
  engine::Log::Info("toast: {}", text);
  if (present) present(text);
}

void Toast::ComingSoon() { Show(engine::Localization::Get("COMING_SOON")); }

const std::string& Toast::Last() { return lastText; }

void Toast::SetPresenter(std::function<void(const std::string&)> presenter) { present = std::move(presenter); }

void Toast::Reset() {
  lastText.clear();
  present = nullptr;
}
