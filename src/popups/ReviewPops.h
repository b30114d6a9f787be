#pragma once
#include "popups/GamePop.h"
#include "popups/NoticePop.h"

#include <string>

// The store-review prompts. They only show and report; the scene decides when they open, what an
// answer changes, and closes the two question popups (they have no close button of their own).

// "Do you enjoy the game?" with three answers.
class ReviewPop : public GamePop {
public:
    static inline const std::string EVENT_GOOD = "EVENT_GOOD";
    static inline const std::string EVENT_NOTBAD = "EVENT_NOTBAD";
    static inline const std::string EVENT_BAD = "EVENT_BAD";

    ReviewPop(Main* main, rt::DisplayObjectContainer* scene);
    void _init() override;
    void play_loop() override;

private:
    bool goodBtnFlg_ = false;
    bool notbadBtnFlg_ = false;
    bool badBtnFlg_ = false;
};

// "Would you rate it in the store?", yes or not now.
class Review2Pop : public GamePop {
public:
    static inline const std::string EVENT_OK = "EVENT_OK";
    static inline const std::string EVENT_CANCEL = "EVENT_CANCEL";

    Review2Pop(Main* main, rt::DisplayObjectContainer* scene);
    void _init() override;
    void play_loop() override;

private:
    bool okBtnFlg_ = false;
    bool cancelBtnFlg_ = false;
};

// The thanks; the scene hooks its closing to close both question popups.
class ReviewThanksPop : public NoticePop {
public:
    ReviewThanksPop(Main* main, rt::DisplayObjectContainer* scene);
};
