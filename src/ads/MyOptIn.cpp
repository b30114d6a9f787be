/*
 * Two conditions must both hold before the advertising id is looked up: no tracking question is
 * pending, which idfaOwed_ records, and the stored consent is 1. The constructor, the answer to
 * the tracking question and the agreement to the popup each call fetchIfAgreed, so whichever
 * condition is met last starts the lookup. The answer to the lookup comes back through onIdfa,
 * which keeps the id and passes it to the callback.
 */
#include "ads/MyOptIn.h"

#include "ads/AdManager.h"
#include "ads/ConsentPop.h"
#include "platform/Application.h"
#include "platform/services/TrackingService.h"
#include "shell/Main.h"
#include "shell/OSInfo.h"

namespace {
bool iosWithTrackingQuestion()
{
    if (!OSInfo::isIos())
        return false;
    bool ok = false;
    // The comparison stands on the left of && because it fills ok, which is read after it; a
    // result without ok counts as no question.
    return OSInfo::compCurrentOSVer(MyOptIn::IOS_TRACKING_VERSION, &ok) >= 0 && ok;
}
} // namespace

MyOptIn::MyOptIn(IdfaCallback idfaCompletionCallback, bool enableDebugLog)
    : BaseClass("OptIn", enableDebugLog), IDFACompletionCallback(std::move(idfaCompletionCallback))
{
    if (iosWithTrackingQuestion()) {
        // Leaving here keeps idfaOwed_ false, so even a player who has already agreed gets no
        // lookup until onStatusChange.
        if (rt::TrackingService::instance().status() == rt::TrackingAuthorisation::Undetermined) {
            shouldShowIDFADialog = true;
            return;
        }
        // Decided before the game ever asked (tracking switched off in the settings): no question
        // can come, so it counts as answered and the consent popup still opens at the title.
        if (getFromDB("idfaauthorized", SaveValue(0)).toInt() != 1)
            setForDB("idfaauthorized", SaveValue(1), true);
    }
    idfaOwed_ = true;
    fetchIfAgreed();
}

MyOptIn::~MyOptIn()
{
    // The handlers capture this, so they are removed before the object goes.
    stopListening(statusListener_);
    stopListening(completeListener_);
    stopListening(errorListener_);
}

void MyOptIn::stopListening(rt::ListenerId& id)
{
    rt::TrackingService::instance().removeEventListener(id);
    id = 0;
}

void MyOptIn::showOptInDialogs()
{
    if (!shouldShowIDFADialog)
        return;
    // Cleared before the request, so a second call asks nothing.
    shouldShowIDFADialog = false;
    dialogDisplayed = true;
    auto& tracking = rt::TrackingService::instance();
    // Listening starts before the request, so an answer given during the call itself is not
    // missed.
    statusListener_ =
        tracking.addEventListener(rt::TrackingService::STATUS_CHANGE, [this](rt::Event&) { onStatusChange(); }, *this);
    tracking.requestAuthorisation();
}

void MyOptIn::onStatusChange()
{
    stopListening(statusListener_);
    // The new status is not examined: a refusal makes the lookup due just as a permission does.
    // With consent already stored the fetch starts here; otherwise the popup opened below leads to
    // it through agree.
    idfaOwed_ = true;
    fetchIfAgreed();
    setForDB("idfaauthorized", SaveValue(1), true);
    showConsentDialog();
}

bool MyOptIn::consentGiven() { return getFromDB(CONSENT_KEY, SaveValue(0)).toInt() == 1; }

void MyOptIn::fetchIfAgreed()
{
    if (!idfaOwed_ || !consentGiven())
        return;
    // Cleared before the fetch, so a later agree does not start a second lookup.
    idfaOwed_ = false;
    fetchIDFA();
}

void MyOptIn::fetchIDFA()
{
    auto& tracking = rt::TrackingService::instance();
    completeListener_ = tracking.addEventListener(
        rt::TrackingService::IDENTIFIER_COMPLETE, [this](rt::Event& e) { onIdfa(e.text); }, *this);
    errorListener_ =
        tracking.addEventListener(rt::TrackingService::IDENTIFIER_ERROR, [this](rt::Event&) { onIdfa(""); }, *this);
    tracking.requestIdentifier();
}

void MyOptIn::onIdfa(const std::string& id)
{
    // Completion and error exclude each other: the first to arrive removes both listeners, so the
    // callback runs once for a lookup.
    stopListening(completeListener_);
    stopListening(errorListener_);
    _idfa = id;
    // The local copy keeps the function alive while it runs, even if the member is replaced
    // meanwhile.
    if (auto cb = IDFACompletionCallback)
        cb(*_idfa);
}

bool MyOptIn::showConsentDialog()
{
    // A stored 0 reads the same as no answer, so the popup opens for both; another value keeps it
    // closed.
    if (getFromDB(CONSENT_KEY, SaveValue(0)).toInt() != 0)
        return false;
    Main* m = Main::getInstance();
    if (!m)
        return false;
    // Only one popup at a time: a new one replaces one still up.
    if (ConsentPop* old = concentPop_.get())
        old->hide();
    // The popup belongs to Main and can outlive this object, so its buttons hold a weak reference
    // instead of this.
    rt::WeakRef<MyOptIn> self(this);
    auto& pop = m->addChild(std::make_unique<ConsentPop>(
        *m,
        [self] {
            if (auto* s = self.get())
                s->agree();
        },
        [self] {
            if (auto* s = self.get())
                s->disagree();
        }));
    concentPop_ = rt::WeakRef<ConsentPop>(&pop);
    pop.show();
    return true;
}

void MyOptIn::agree()
{
    // Stored before anything else, because fetchIfAgreed reads the consent back from the store.
    setForDB(CONSENT_KEY, SaveValue(1), true);
    if (Main* m = Main::getInstance(); m && m->adManager) {
        m->adManager->setConsent(true);
        m->adManager->showFooter();
    }
    if (ConsentPop* pop = concentPop_.get())
        pop->hide();
    // The launch's measurement starts in its start-up order: the registration, then the id.
    rt::WeakRef<MyOptIn> self(this);
    if (auto started = onConsent)
        started();
    // The callback may have destroyed this object; the weak reference tells before a member is
    // touched.
    if (self)
        fetchIfAgreed();
}

void MyOptIn::disagree()
{
    // The app ends after this frame; the answer is stored first, so the next start asks again.
    rt::Application::instance().exit(0);
    if (ConsentPop* pop = concentPop_.get())
        pop->hide();
    setForDB(CONSENT_KEY, SaveValue(0), true);
    if (Main* m = Main::getInstance()) {
        if (m->adManager)
            m->adManager->setConsent(false);
        m->sceneControlToTitleScene();
    }
}
