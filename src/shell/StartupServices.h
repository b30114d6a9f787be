#pragma once
#include <functional>
#include <memory>
#include <string>

class AnalyticsService;
class AttributionService;
class OptInService;
class ShareService;

// The services of the layers above the shell that the start-up makes through the lifecycle
// service, in this order: the launch's attribution registration first thing (once the player has
// agreed to the consent popup; until then it waits for the agreement), then attribution,
// analytics, tracking permission and consent (handed the advertising-id callback) and sharing.
// The start-up fills them in before it starts; an empty factory makes nothing.
struct StartupServices {
    std::function<void()> registerAppForAdNetworkAttribution;
    std::function<std::unique_ptr<AttributionService>()> tenjin;
    std::function<std::unique_ptr<AnalyticsService>()> analytics;
    std::function<std::unique_ptr<OptInService>(std::function<void(const std::string& idfa)> idfaCompletionCallback)>
        optIn;
    std::function<std::unique_ptr<ShareService>()> share;
};
