#pragma once
#include "platform/DisplayObject.h"
#include "platform/EventDispatcher.h"

#include <string>
#include <vector>

class MyClickManager;

// A radio group of tab clips: the selected one shows one frame, the others another, and every
// selection (also of the tab already selected) dispatches "EVENT_UPDATE".
class Tab : public rt::EventDispatcher {
public:
    static constexpr int STAT_DEACTIVE = 0;
    static constexpr int STAT_ACTIVE = 1;
    const std::string EVENT_UPDATE = "EVENT_UPDATE";

    Tab(MyClickManager* myClickManager, std::vector<rt::DisplayObject*> buttons);

    void _init(int activeBtnFrameNo = 1, int deactiveBtnFrameNo = 2, int defaultButtonNo = 0);
    void _remove();
    void _active();
    void _deactive();
    rt::DisplayObject* activeBtn() const;
    int activeBtnNo() const { return selectBtnIndex_; }
    int stat() const { return stat_; }

private:
    void select(int index);

    MyClickManager* myClickManager_;
    std::vector<rt::WeakRef<rt::DisplayObject>> buttons_;
    int BUTTONS_NUM_ = 0;
    int ACTIVE_BTN_FRAME_NO_ = 1;
    int DEACTIVE_BTN_FRAME_NO_ = 2;
    int DEFAULT_BTN_NO_ = 0;
    int selectBtnIndex_ = 0;
    int stat_ = STAT_DEACTIVE;
};
