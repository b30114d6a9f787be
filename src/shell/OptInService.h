#pragma once
#include <functional>

// What the shell asks of the tracking-permission and consent service: the scene controller asks
// the tracking question once the title is left, the title opens the consent popup, and the
// lifecycle skips the resume interstitial that follows the question and starts the install
// measurement once the player agrees.
class OptInService {
public:
    // The app-wide key of the player's answer: 1 once they agreed, for good.
    static constexpr const char* CONSENT_KEY = "consentAccepted";

    virtual ~OptInService() = default;
    // The tracking question is still due in this run.
    virtual bool shouldShowOptInDialogs() const = 0;
    virtual void showOptInDialogs() = 0;
    // Opens the consent popup while the player has not agreed; false (and nothing shown) after.
    virtual bool showConsentDialog() = 0;

    // Set when the tracking question was shown; the next resume the system causes clears it and
    // shows no resume interstitial.
    bool dialogDisplayed = false;
    // Called when the player agrees, after the answer is stored and before the advertising id is
    // asked for.
    std::function<void()> onConsent;
};
