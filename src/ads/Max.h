#pragma once
#include "ads/MaxEvent.h"
#include "platform/Object.h"
#include "platform/services/ExtensionContext.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace jp::tarnwick {

// The script side of the mediation extension "jp.tarnwick.Max": every call passes through to the
// native half by its function name, queries answer what the native half returns, and its status
// messages come back as MaxEvents. On a device that is neither iOS nor Android there is no
// context: calls do nothing, queries answer false and no event arrives.
class Max : public rt::Object {
public:
    static constexpr const char* EXTENSION_ID = "jp.tarnwick.Max";
    using Listener = std::function<void(const MaxEvent&)>;

    // Throws when the platform cannot open the context on a supported device.
    Max();
    ~Max() override;

    static bool isSupported();
    // The version in the installed extension's descriptor; "" when it cannot be read.
    static std::string extensionVersion();

    void addEventListener(const std::string& word, Listener fn);
    void dispose();
    bool hasContext() const { return context_ != nullptr; }

    void initialize(bool verboseLogging = false);
    bool isInitializedSdk();
    bool isMuted();
    void mute();
    void unmute();
    void showMediationDebugger();
    void enableCreativeDebugger();
    void disableCreativeDebugger();

    void initInterstitialAd(const std::string& adUnitId);
    bool isReadyInterstitialAd();
    void loadInterstitialAd();
    bool showInterstitialAd();

    void initRewardedAd(const std::string& adUnitId);
    bool isReadyRewardedAd();
    void loadRewardedAd();
    bool showRewardedAd();

    void createBanner(const std::string& adUnitId, const MaxAdViewPosition& position);
    void showBanner(const std::string& adUnitId);
    void hideBanner(const std::string& adUnitId);
    void destroyBanner(const std::string& adUnitId);

    void createMRec(const std::string& adUnitId);
    void showMRec(const std::string& adUnitId, double width, std::int32_t centerX, std::int32_t centerY);
    void hideMRec(const std::string& adUnitId);
    void destroyMRec(const std::string& adUnitId);

    // A status message as its event: the level text "Key:value, Key:value" read into the six
    // fields; none for a message without a code.
    static std::unique_ptr<MaxEvent> convertEvent(const rt::StatusEvent* message);
    // The level text's pieces, after the white space around its commas and one comma at either
    // end are gone; runs of commas separate.
    static std::vector<std::string> splitEventMessage(const std::string& level);

    // The native half of the open context, for tests that steer a stand-in.
    rt::ExtensionNative* native() const { return context_ ? context_->native() : nullptr; }

private:
    rt::ExtensionValue call(const char* function, const rt::ExtensionArgs& args = {});
    bool ask(const char* function);
    void onStatus(const rt::StatusEvent& e);

    std::unique_ptr<rt::ExtensionContext> context_;
    std::map<std::string, std::vector<Listener>> listeners_;
};

} // namespace jp::tarnwick
