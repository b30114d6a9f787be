#pragma once
#include "platform/MovieClip.h"
#include "popups/IPopupBoards.h"

#include <string>

namespace rt {
class TextField;
}

// The fever score in the unit notation, laid out as the money board lays out money.
class FeverScoreBoard : public rt::MovieClip, public IFeverScoreBoard {
public:
    static constexpr double WIDTH_MAX = 387;
    static constexpr double MARK_MARGIN = 75;
    static constexpr const char* DECIMAL_COLOR = "#99D7F3";
    static constexpr const char* TANNI_COLOR = "#FFFFFF";

    FeverScoreBoard();
    void update(double money) override;
    double money() const { return money_; }

    rt::TextField* _text = nullptr;
    rt::DisplayObject* coin_mark = nullptr;

private:
    double money_ = 0;
    std::string shown_;
};
