#pragma once
// A small reward pop-up (the store's lucky chest): it shows an amount of gold and of gems, paid as
// they are (claimBtn) or twice over for a rewarded ad (claimX2Btn), then the home tab is chosen. A
// claim pays once however often it is tapped; an ad not watched to the end pays nothing and the
// pop-up stays. Shown and hidden with the view fade. A chest bought but not claimed when the game
// stopped is offered again on the next start.

#include "game/ui/framework/BaseView.h"

namespace engine {
class Text;
}

class RewardView : public BaseView {
 public:
  // Scene-set (the amounts are what the lucky chest pays unless InitValue changes them).
  int bonusCoinTotal = 400;  // paid as gold
  int bonusGemTotal = 5;
  engine::Text* coinValueTxt = nullptr;
  engine::Text* gemValueTxt = nullptr;
  engine::Text* rw1Txt = nullptr;
  engine::Text* rw2Txt = nullptr;
  engine::Text* claimTxt = nullptr;
  engine::Text* claimX2Txt = nullptr;

  void InitView() override;
  void SetLangText() override;
  void ShowView() override;

  void InitValue(int coins, int gems);
  void Claim();
  void ClaimX2();
  void ClaimX2CB();

  // A bought chest not yet claimed (stored with its price, cleared with its payment).
  static constexpr const char* kOwedKey = "LuckyChestUnclaimed";
  static bool Owed();
  static void SetOwed(bool owed);

 private:
  void Pay(int multiplier);
  bool claimed = true;  // nothing to pay until shown
};
