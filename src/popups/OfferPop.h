#pragma once
#include "popups/GamePop.h"

#include <string>

// An offer the scene pays for with a rewarded video: accepting it (`_in.ok_btn`) closes the popup
// and sends "EVENT_OK", on which the scene plays the video; closing it sends "EVENT_CANCEL". Both
// play the button sound.
class OfferPop : public GamePop {
public:
    static inline const std::string EVENT_OK = "EVENT_OK";
    static inline const std::string EVENT_CANCEL = "EVENT_CANCEL";

    OfferPop(Main* main, rt::DisplayObjectContainer* scene, const std::string& symbol);

    void _init() override;
    void play_loop() override;

private:
    bool closeBtnFlg_ = false;
    bool okBtnFlg_ = false;
};
