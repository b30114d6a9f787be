#pragma once
#include "platform/DisplayObject.h"
#include "shell/AltEvent.h"

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

// A damped shake of registered clips around their rest positions: amplitude level squared,
// decaying to e^-1 over the shake, a 6-frame horizontal and a 4-frame vertical wave.
class VibEffectManager {
public:
    static constexpr std::int32_t STAT_OFF = 0;
    static constexpr std::int32_t STAT_ON = 1;
    const AltEvent EVENT_COMPLETE = AltEvent::COMPLETE;

    void _remove();
    void addTarget(rt::DisplayObject* target);
    void play_loop();
    void _start(std::int32_t frame, std::int32_t vibLevel, bool verticalFlg = true, bool horizontalFlg = true);
    void _reset();
    bool _isPlaying() const { return stat_ == STAT_ON; }
    void addAltEventListener(AltEvent e, std::function<void()> fn);

private:
    std::int32_t stat_ = STAT_OFF;
    std::vector<rt::WeakRef<rt::DisplayObject>> targets_;
    std::vector<double> targetsStdPosX_;
    std::vector<double> targetsStdPosY_;
    std::int32_t cnt_ = 0;
    std::int32_t cntMax_ = 0;
    std::int32_t vibLevel_ = 0;
    bool verticalFlg_ = true;
    bool horizontalFlg_ = true;
    std::map<AltEvent, std::function<void()>> altEventFunctions_;
};
