#pragma once
#include "platform/Object.h"

#include <functional>
#include <string>

class AdManager;

// The one rule of every rewarded-video offer: with no video ready the failure notice opens at once
// and no video is asked for; otherwise the video plays and its result grants the reward
// ("finished"), opens the notice ("failed", "timeout") or does nothing ("canceled"). Both
// actions are dropped once `owner` is gone.
namespace RewardedOffer {

void play(AdManager& ads, const std::string& eventName, rt::Owner owner, std::function<void()> grant,
          std::function<void()> openFailNotice);

// What a result word does for an offer.
enum class Outcome { Grant, FailNotice, Nothing };
Outcome outcomeOf(const std::string& result);

} // namespace RewardedOffer
