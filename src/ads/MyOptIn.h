#pragma once
#include "platform/EventDispatcher.h"
#include "ads/BaseClass.h"
#include "shell/OptInService.h"

#include <functional>
#include <optional>
#include <string>

class ConsentPop;

// Tracking permission and consent. The advertising id is fetched only once the player has agreed
// to the consent popup, and on iOS 14.5 and later, while the system's tracking question is
// unanswered, only after that question too, asked once the player first leaves the title. The id
// (or "" after a failed lookup) goes to the callback once. Agreeing lets the install measurement
// and the adverts start; refusing ends the app, and nothing is fetched.
class MyOptIn : public BaseClass, public OptInService {
public:
    using IdfaCallback = std::function<void(const std::string& idfa)>;
    static constexpr const char* IOS_TRACKING_VERSION = "14.5";

    explicit MyOptIn(IdfaCallback idfaCompletionCallback, bool enableDebugLog = false);
    ~MyOptIn() override;

    bool shouldShowOptInDialogs() const override { return shouldShowIDFADialog; }
    void showOptInDialogs() override;
    bool showConsentDialog() override;

    // Null until the lookup answered, then the id or "".
    const std::optional<std::string>& idfa() const { return _idfa; }
    // The consent popup made last, while it is up.
    ConsentPop* concentPop() const { return concentPop_.get(); }

private:
    void onStatusChange();
    static bool consentGiven();
    // Fetches the id when it is owed (no question due) and the player has agreed.
    void fetchIfAgreed();
    void fetchIDFA();
    void onIdfa(const std::string& id);
    void agree();
    void disagree();
    void stopListening(rt::ListenerId& id);

    bool shouldShowIDFADialog = false;
    bool idfaOwed_ = false;
    std::optional<std::string> _idfa;
    IdfaCallback IDFACompletionCallback;
    rt::WeakRef<ConsentPop> concentPop_;
    rt::ListenerId statusListener_ = 0, completeListener_ = 0, errorListener_ = 0;
};
