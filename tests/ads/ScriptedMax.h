#pragma once
#include "platform/services/ExtensionContext.h"

#include <map>
#include <string>
#include <vector>

namespace adstest {

// A native half of the mediation extension that a test scripts: it records every call, answers
// the ready queries as told, and sends the status messages the test asks for (they arrive on the
// next drain of the frame queue, as a native half's do).
class ScriptedMax : public rt::ExtensionNative {
public:
    struct Call {
        std::string function;
        rt::ExtensionArgs args;
    };

    rt::ExtensionValue call(const std::string& function, const rt::ExtensionArgs& args) override
    {
        calls.push_back({function, args});
        if (function == "TWKMaxIsReadyInterstitialAd")
            return interstitialLoaded;
        if (function == "TWKMaxIsReadyRewardedAd")
            return rewardedLoaded;
        if (function == "TWKMaxIsInitializedSdk")
            return true;
        if (function == "TWKMaxShowInterstitialAd" || function == "TWKMaxShowRewardedAd")
            return true;
        return {};
    }
    void send(const std::string& code, const std::string& unit, const std::string& more = "")
    {
        sendStatus(code, "AdUnitID:" + unit + more);
    }
    int count(const std::string& function) const
    {
        int n = 0;
        for (const auto& c : calls)
            n += c.function == function;
        return n;
    }
    std::vector<std::string> names() const
    {
        std::vector<std::string> v;
        for (const auto& c : calls)
            if (c.function.rfind("TWKMaxIsReady", 0) != 0)
                v.push_back(c.function);
        return v;
    }
    const Call* last(const std::string& function) const
    {
        for (auto it = calls.rbegin(); it != calls.rend(); ++it)
            if (it->function == function)
                return &*it;
        return nullptr;
    }

    bool interstitialLoaded = false;
    bool rewardedLoaded = false;
    std::vector<Call> calls;
};

// Installs a ScriptedMax under the extension's id for one test; the newest one built is `native`.
struct ScriptedMaxScope {
    ScriptedMax* native = nullptr;
    int built = 0;
    ScriptedMaxScope()
    {
        rt::ExtensionContext::installNative("jp.tarnwick.Max", [this] {
            auto n = std::make_unique<ScriptedMax>();
            native = n.get();
            ++built;
            return n;
        });
    }
    ~ScriptedMaxScope() { rt::ExtensionContext::restoreBuiltInNatives(); }
};

} // namespace adstest
