/*
 * Runs one rewarded offer through three states: idle, waiting for a video's result, and granted.
 * play starts the wait, result ends it and may grant, and reset returns to idle.
 */
#include "popups/RewardedVideo.h"

#include "ads/VideoAdResult.h"
#include "popups/PopupAds.h"
#include "shell/PopUpManager.h"

RewardedVideo::RewardedVideo(std::string adEventName) : adEventName_(std::move(adEventName)) {}

std::optional<std::type_index>& RewardedVideo::failNotice()
{
    static std::optional<std::type_index> cls;
    return cls;
}

void RewardedVideo::openFailNotice(const rt::WeakRef<PopUpManager>& manager)
{
    // Until setFailNotice has been called there is no class to open, and a failure passes
    // silently.
    if (PopUpManager* m = manager.get(); m && failNotice())
        m->openPopUp(*failNotice());
}

bool RewardedVideo::play(Request request)
{
    if (waiting_ || granted_)
        return false;
    PopupAds& ads = PopupAds::get();
    rt::WeakRef<PopUpManager> manager(request.popupManager);
    if (!ads.isReadyRewardedAd()) {
        openFailNotice(manager);
        return false;
    }
    // Set before the advert call, so that a result delivered during that call is accepted.
    waiting_ = true;
    rt::WeakRef<RewardedVideo> self(this);
    std::uint64_t showing = showing_;
    // The manager is held weakly: the result may come after the scene has gone.
    request.popupManager = nullptr;
    ads.playRewardedAd(adEventName_, [self, showing, manager, request](const std::string& word) {
        if (RewardedVideo* v = self.get())
            v->result(word, showing, manager, request);
    });
    return true;
}

void RewardedVideo::result(const std::string& word, std::uint64_t showing, const rt::WeakRef<PopUpManager>& manager,
                           const Request& request)
{
    if (showing != showing_ || !waiting_)
        return;
    // The wait ends before the word is judged, so a cancelled or failed video can be asked for
    // again.
    waiting_ = false;
    if (request.stillWanted && !request.stillWanted())
        return;
    if (word == VideoAdResult::CANCELED)
        return;
    if (word != VideoAdResult::FINISHED) {
        openFailNotice(manager);
        return;
    }
    // Set before the reward runs, so a play call made from inside it is refused.
    granted_ = true;
    if (request.reward)
        request.reward();
}

void RewardedVideo::reset()
{
    // A video started in showing 3 reports 3; after this step showing_ is 4 and the result is
    // ignored.
    ++showing_;
    waiting_ = false;
    granted_ = false;
}
