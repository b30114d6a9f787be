#pragma once
#include "popups/GamePop.h"

#include <string>

// The offer to end the fever's one-hour wait at once for a video. It only asks: accepting or
// declining closes it and says which; the scene plays the video.
class FeverRewardPop : public GamePop {
public:
    static inline const std::string EVENT_OK = "EVENT_OK";
    static inline const std::string EVENT_CANCEL = "EVENT_CANCEL";

    FeverRewardPop(Main* main, rt::DisplayObjectContainer* scene);

    void _init() override;
    void play_loop() override;

private:
    bool closeBtnFlg_ = false;
    bool okBtnFlg_ = false;
};
