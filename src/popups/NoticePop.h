#pragma once
#include "popups/GamePop.h"

#include <string>

// A popup of the common shape whose one control is its close button: closing plays the button
// sound. Members add what they show.
class NoticePop : public GamePop {
public:
    NoticePop(Main* main, rt::DisplayObjectContainer* parent, const std::string& symbol, Shape shape = {});

    void _init() override;
    void play_loop() override;

private:
    bool closeBtnFlg_ = false;
};
