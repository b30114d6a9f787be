#include "ads/AdManager.h"

#include "ads/VideoAdResult.h"
#include "platform/Clock.h"
#include "platform/Scheduler.h"
#include "platform/Stage.h"

namespace {
long long epochSeconds() { return static_cast<long long>(rt::clock().epochMs() / 1000); }
} // namespace

AdManager::AdManager() : lastCMTime_(epochSeconds()), lastRewardVideoTime_(lastCMTime_) {}

void AdManager::useJishaZengamen(double haikeiAlpha)
{
    isUseJishaZengamen_ = true;
    jishaZengamenHaikeiAlpha_ = haikeiAlpha;
}

void AdManager::useInterAdMC(InterAdHook start, InterAdHook end)
{
    interAdStartCallback_ = std::move(start);
    interAdEndCallback_ = std::move(end);
}

void AdManager::setHouchiOn(bool on, double) { houchiOn_ = on; }

void AdManager::setIDFA(const std::string& idfa)
{
    if (hasIdfa_ && idfa == idfa_)
        return;
    idfa_ = idfa;
    hasIdfa_ = true;
}

void AdManager::reset() { zengamenCnt = 0; }

bool AdManager::_start_interAdMC(const std::string&) { return false; }

void AdManager::playInterstitial(const std::string&, ResultCallback cb, const std::string& interAdType)
{
    interAdIsVideo_ = true;
    interAdType_ = interAdType;
    if (interAdStartCallback_)
        interAdStartCallback_(true, interAdType);
    if (cb)
        cb(VideoAdResult::FAILED);
}

void AdManager::playRewardedAd(const std::string&, ResultCallback cb)
{
    if (!cb)
        return;
    rt::Stage* stage = rt::Stage::current();
    deliverLater(std::move(cb), VideoAdResult::FAILED, stage ? stage->frameCount() : 0);
}

void AdManager::deliverLater(ResultCallback cb, std::string result, uint64_t callFrame)
{
    rt::Scheduler::instance().setTimeout(
        [this, cb = std::move(cb), result = std::move(result), callFrame]() mutable {
            rt::Stage* stage = rt::Stage::current();
            if (stage && stage->frameCount() == callFrame) {
                deliverLater(std::move(cb), std::move(result), callFrame); // still the frame of the call
                return;
            }
            lastRewardVideoTime_ = epochSeconds();
            cb(result);
        },
        0, *this);
}

void AdManager::useJishaWall(std::shared_ptr<rt::BitmapData>, std::shared_ptr<rt::BitmapData>,
                             std::shared_ptr<rt::BitmapData>)
{
    isUseJishaWall_ = true;
}

int AdManager::getLastRewardVideoSec() const { return static_cast<int>(epochSeconds() - lastRewardVideoTime_); }

void AdManager::callInterAdEndCallback()
{
    if (interAdEndCallback_ && !interAdType_.empty())
        interAdEndCallback_(interAdIsVideo_, interAdType_);
    interAdType_.clear();
}

void AdManager::resetInterAdCondition()
{
    sceneChangeCount_ = 0;
    lastCMTime_ = epochSeconds();
}

int AdManager::getLastInterSec() const { return static_cast<int>(epochSeconds() - lastCMTime_); }
