#pragma once
#include "quiz/QuizPopUp.h"

// Starts every course over, uncleared, and selects the first course.
class QuizAllResetPop : public QuizPopUp {
public:
    QuizAllResetPop(Main* main, rt::DisplayObjectContainer* parent);
    void _init() override;

protected:
    void handleFlags() override;

private:
    rt::DisplayObject* ok_btn = nullptr;
    bool okBtnFlg = false;
};
