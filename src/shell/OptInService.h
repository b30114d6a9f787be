#pragma once

// What the shell asks of the tracking-permission and consent service: the scene controller asks
// the tracking question once the title is left, the title opens the consent popup, and the
// lifecycle skips the resume interstitial that follows the question.
class OptInService {
public:
    virtual ~OptInService() = default;
    // The tracking question is still due in this run.
    virtual bool shouldShowOptInDialogs() const = 0;
    virtual void showOptInDialogs() = 0;
    // Opens the consent popup while the player has not agreed; false (and nothing shown) after.
    virtual bool showConsentDialog() = 0;

    // Set when the tracking question was shown; the next resume the system causes clears it and
    // shows no resume interstitial.
    bool dialogDisplayed = false;
};
