#include "game/ui/rewards/IdleReward.h"

#include <algorithm>
#include <limits>

#include "engine/Log.h"
#include "game/core/Common.h"
#include "game/core/DateTimeText.h"
#include "game/core/Numbers.h"
#include "game/core/StoredValues.h"
#include "game/ui/rewards/RewardClock.h"

float IdleReward::FilledSeconds(engine::UtcTime start, engine::UtcTime now) {
  const double elapsed = RewardClock::SecondsSince(start, now);
  return static_cast<float>(std::clamp(elapsed, 0.0, static_cast<double>(Common::CLAIM_TIMER)));
}

IdleReward::Amounts IdleReward::AmountsFor(float filledSeconds, float goldOffer) {
  const float f = std::clamp(filledSeconds, 0.0f, Common::CLAIM_TIMER) / Common::CLAIM_TIMER;
  // The offer grows with a stored level: held to int, as a plain cast past it is undefined.
  constexpr int kMost = std::numeric_limits<int>::max();
  return {Numbers::WholeIn(goldOffer * f, 0, kMost), Numbers::WholeIn(Common::CLAIM_GEMS * f, 0, kMost),
          Numbers::WholeIn(Common::CLAIM_CRYSTALS * f, 0, kMost)};
}

std::optional<engine::UtcTime> IdleReward::StoredStart() {
  std::optional<engine::UtcTime> start = StoredValues::GetDateTime(kStartKey);
  // An unreadable text reads as the smallest date-time (logged by the reader): a full bar for free.
  if (start && *start == DateTimeText::MinValue()) {
    engine::Log::Warning("\"{}\" is no date-time; the idle reward starts filling now", kStartKey);
    return std::nullopt;
  }
  return start;
}
