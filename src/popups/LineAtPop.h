#pragma once
#include "popups/NoticePop.h"

// The invitation to follow the publisher's social account; its button opens the account page in
// the browser and closes the popup. Any scene with a popup manager can register it (the main game
// reserves it at the fifth login, the title opens it from its button).
class LineAtPop : public NoticePop {
public:
    LineAtPop(Main* main, rt::DisplayObjectContainer* scene);

    void _init() override;
    void play_loop() override;

private:
    bool followBtnFlg_ = false;
};
