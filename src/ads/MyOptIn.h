#pragma once
#include "platform/EventDispatcher.h"
#include "shell/BaseClass.h"
#include "shell/OptInService.h"

#include <functional>
#include <optional>
#include <string>

class ConsentPop;

// Tracking permission and consent. On iOS 14.5 and later, while the system's tracking question is
// unanswered, the advertising id waits for that question, asked once the player first leaves the
// title; everywhere else the id is fetched at once. Either way the id (or "" after a failed
// lookup) goes to the callback once. The consent popup asks the player to agree; agreeing lets the
// adverts start, refusing ends the app.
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
    void fetchIDFA();
    void onIdfa(const std::string& id);
    void agree();
    void disagree();
    void stopListening(rt::ListenerId& id);

    bool shouldShowIDFADialog = false;
    std::optional<std::string> _idfa;
    IdfaCallback IDFACompletionCallback;
    rt::WeakRef<ConsentPop> concentPop_;
    rt::ListenerId statusListener_ = 0, completeListener_ = 0, errorListener_ = 0;
};
