#pragma once
#include "quiz/QuizPopUp.h"

// Starts the current course over from question 1; its cleared flag stays.
class QuizResetPop : public QuizPopUp {
public:
    QuizResetPop(Main* main, rt::DisplayObjectContainer* parent);
    void _init() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;

protected:
    void handleFlags() override;

private:
    rt::DisplayObject* ok_btn = nullptr;
    rt::MovieClip* lv_mc = nullptr;
    bool okBtnFlg = false;
};
