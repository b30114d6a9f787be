#pragma once
#include "quiz/QuizPopUp.h"

// Announces a cleared course.
class QuizClearPop : public QuizPopUp {
public:
    QuizClearPop(Main* main, rt::DisplayObjectContainer* parent);
};
