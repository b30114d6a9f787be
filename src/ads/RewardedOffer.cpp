/*
 * play either reports at once that no video is ready or hands the ad manager one callback that
 * carries both actions. When the result word arrives, outcomeOf maps it to an outcome and the
 * callback runs at most one action. An empty action is skipped.
 */
#include "ads/RewardedOffer.h"

#include "ads/AdManager.h"
#include "ads/VideoAdResult.h"

namespace RewardedOffer {

Outcome outcomeOf(const std::string& result)
{
    if (result == VideoAdResult::FINISHED)
        return Outcome::Grant;
    if (result == VideoAdResult::CANCELED)
        return Outcome::Nothing;
    // "failed", "timeout" and any word this game does not know.
    return Outcome::FailNotice;
}

void play(AdManager& ads, const std::string& eventName, rt::Owner owner, std::function<void()> grant,
          std::function<void()> openFailNotice)
{
    if (!ads.isReadyRewardedAd()) {
        if (openFailNotice)
            openFailNotice();
        return;
    }
    ads.playRewardedAd(eventName, [owner, grant = std::move(grant), fail = std::move(openFailNotice)](const std::string& r) {
        // Checked before either action runs, since both may refer to things the owner holds.
        if (!owner.alive())
            return;
        switch (outcomeOf(r)) {
        case Outcome::Grant:
            if (grant)
                grant();
            break;
        case Outcome::FailNotice:
            if (fail)
                fail();
            break;
        case Outcome::Nothing:
            break;
        }
    });
}

} // namespace RewardedOffer
