#pragma once

// What the title asks of the consent service: the consent dialog, when the consent is still to
// be asked. Until the consent popup lands nobody provides one, and the title goes on as after a
// false answer.
class ConsentService {
public:
    virtual ~ConsentService() = default;
    // True when the dialog opened (it shows the banner itself once the player agrees); false
    // when the consent was given before and no dialog is needed.
    virtual bool showConsentDialog() = 0;
};
