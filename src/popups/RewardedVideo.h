#pragma once
#include "platform/Object.h"

#include <functional>
#include <optional>
#include <string>
#include <cstdint>
#include <typeindex>

class PopUpManager;

// One rewarded offer and the rule every offer follows. The video plays only when one is ready;
// otherwise the failure notice opens. Of the result words only "finished" grants the reward, and
// once per showing; "failed", "timeout" and any word we do not know open the failure notice;
// "canceled" grants nothing and leaves the offer usable. While a video runs the offer takes no
// second request. A result whose offer has gone, or that is no longer wanted (the popup closed
// or was opened anew meanwhile), is dropped.
class RewardedVideo : public rt::Object {
public:
    explicit RewardedVideo(std::string adEventName);

    // The failure notice every offer opens, a popup class registered with the scene's manager.
    template <class T>
    static void setFailNotice()
    {
        failNotice() = std::type_index(typeid(T));
    }
    static void clearFailNotice() { failNotice().reset(); }

    struct Request {
        // Where the failure notice opens.
        PopUpManager* popupManager = nullptr;
        // Asked when the result comes: false drops it.
        std::function<bool()> stillWanted;
        std::function<void()> reward;
    };
    // True when a video was started; false when one is running already, the offer has paid in
    // this showing, or no video was ready (the notice opened).
    bool play(Request request);

    // A new showing: the offer may pay again and a result still on its way is dropped.
    void reset();
    bool waiting() const { return waiting_; }
    bool granted() const { return granted_; }
    const std::string& adEventName() const { return adEventName_; }

private:
    static std::optional<std::type_index>& failNotice();
    void result(const std::string& word, std::uint64_t showing, const rt::WeakRef<PopUpManager>& manager,
                const Request& request);
    static void openFailNotice(const rt::WeakRef<PopUpManager>& manager);

    std::string adEventName_;
    std::uint64_t showing_ = 0;
    bool waiting_ = false;
    bool granted_ = false;
};
