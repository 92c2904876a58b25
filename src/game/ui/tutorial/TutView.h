#pragma once
// The small hint overlays outside the step chain: a title and a line of text in a dialog and a
// pointing hand. Hints 2-4 show for a few seconds, then hide and mark themselves shown for the
// rest of the session ("Tut2", "Tut3", "Tut4" are written when they close).

#include <array>
#include <functional>

#include "engine/scene/Routine.h"
#include "game/ui/framework/BaseView.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class GameManager;
class BottomHomeTab;
class GameView;

class TutView : public BaseView {
 public:
  static constexpr float kHintSeconds = 3;
  static constexpr float kTut2Delay = 2;

  engine::Text* text1 = nullptr;  // title
  engine::Text* text2 = nullptr;  // body
  engine::GameObject* dialog = nullptr;
  std::array<engine::GameObject*, 4> hands{};  // hand1 ... hand4
  std::array<int, 4> finishTut{};             // finishTut1 ... finishTut4; 1: already shown
  // Scene-set: true while a tutorial step or guide is on screen or on its way. A hint then does
  // not show (and is cut short), so a new player never sees two hands pointing two ways; it stays
  // due and shows on a later visit.
  std::function<bool()> holdWhile;

  void InitView() override;
  void SetLangText() override;

  void ShowTut1();
  void ShowTut2();
  void ShowTut3();
  void ShowTut4();

  // Hint 3 on every return home, hint 4 on the Factory tab, until each has been shown once; the
  // battle's settings button comes back home once hint 1 was shown.
  void ListenTo(GameManager& gm, BottomHomeTab& tabs, GameView* battleScreen);

 private:
  // Dialog (with its body key) or not, and which hand (1-4) is on.
  void Fill(bool withDialog, const char* bodyKey, int hand);
  engine::Routine ShowFor(int hint, float delay, bool withDialog, const char* bodyKey);
  bool Held() const { return holdWhile && holdWhile(); }

  const char* bodyKey = nullptr;
  engine::RoutineHandle running;
};
