#pragma once
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioTestSupport.h"
#include "sound/MySoundManager.h"
#include "sound/SoundLibrary.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nltest {

// Sounds made to order for a test, with every load recorded.
struct FakeLibrary : SoundLibrary {
    std::map<std::string, std::shared_ptr<const rt::SoundData>> sounds;
    std::vector<std::string> loads;
    std::shared_ptr<const rt::SoundData> load(const std::string& asset) override
    {
        loads.push_back(asset);
        auto it = sounds.find(asset);
        return it == sounds.end() ? nullptr : it->second;
    }
};

// An engine on a silent device whose voices move with a virtual stage's frames.
struct EngineFixture {
    VirtualStage vs;
    std::unique_ptr<rt::AudioDevice> device = rt::AudioDevice::openSilent();
    std::shared_ptr<FakeLibrary> lib = std::make_shared<FakeLibrary>();
    std::unique_ptr<MySoundManager> sm;
    bool chudan = false;

    EngineFixture()
    {
        lib->sounds["long"] = levelSound(60000, 0.5);
        lib->sounds["short"] = levelSound(300, 0.5);
        lib->sounds["second"] = levelSound(1000, 0.5);
        sm = std::make_unique<MySoundManager>(device.get(), lib);
        sm->isChudan = [this] { return chudan; };
    }
    void frames(int n, double fps = 24) { vs.frames(n, fps); }
    // Steps frames until `done` holds (at most `limit`), recording each new volume of `s`.
    template <class Done>
    std::vector<double> stepsUntil(MySound* s, Done done, int limit = 200)
    {
        std::vector<double> seen;
        int lastCnt = s->fadeCnt;
        for (int i = 0; i < limit && !done(); ++i) {
            frames(1);
            if (s->fadeCnt != lastCnt && s->playFlg == 1) {
                seen.push_back(s->soundTran);
                lastCnt = s->fadeCnt;
            }
        }
        return seen;
    }
    double gain(const MySound* s) const { return device->gain(s->soundChannel()); }
    double pos(const MySound* s) const { return device->positionMs(s->soundChannel()); }
};

} // namespace nltest
