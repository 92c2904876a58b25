#pragma once
// The one place game code shows a short message (a toast): it goes to the toast view when one is
// on the scene and is remembered for the state dump either way.

#include <functional>
#include <string>

class Toast {
 public:
  // Shows text (already localised by the caller).
  static void Show(const std::string& text);
  // For a control whose screen this build does not have yet: says so rather than doing nothing.
  static void ComingSoon();
  static const std::string& Last();
  // The toast view registers itself here; null unregisters.
  static void SetPresenter(std::function<void(const std::string&)> presenter);
  static void Reset();
};
