/*
 * Keeps one clip of a group on the active frame and the rest on the other. _init() must come
 * first, as it sets the count that select() clamps against and makes the first selection.
 * _active() then routes clicks through the click manager to select(), and _deactive() takes them
 * off again.
 */
#include "shell/Tab.h"

#include "shell/ClipControl.h"
#include "shell/MyClickManager.h"

Tab::Tab(MyClickManager* myClickManager, std::vector<rt::DisplayObject*> buttons) : myClickManager_(myClickManager)
{
    for (auto* b : buttons)
        buttons_.emplace_back(b);
}

void Tab::_init(int activeBtnFrameNo, int deactiveBtnFrameNo, int defaultButtonNo)
{
    if (buttons_.empty())
        return;
    BUTTONS_NUM_ = static_cast<int>(buttons_.size());
    // With three buttons a default of 5 becomes 2, and a negative one becomes 0.
    if (defaultButtonNo > BUTTONS_NUM_ - 1)
        defaultButtonNo = BUTTONS_NUM_ - 1;
    if (defaultButtonNo < 0)
        defaultButtonNo = 0;
    DEFAULT_BTN_NO_ = defaultButtonNo;
    ACTIVE_BTN_FRAME_NO_ = activeBtnFrameNo;
    DEACTIVE_BTN_FRAME_NO_ = deactiveBtnFrameNo;
    select(DEFAULT_BTN_NO_);
}

void Tab::select(int index)
{
    if (index > BUTTONS_NUM_ - 1)
        index = BUTTONS_NUM_ - 1;
    if (index < 0)
        index = 0;
    selectBtnIndex_ = index;
    // All clips are reset first and the chosen one set afterwards, so the previous selection needs
    // no tracking. The event goes out last, when activeBtnNo() already gives the new index.
    for (auto& b : buttons_)
        if (auto* o = b.get())
            ClipControl::goStop(*o, DEACTIVE_BTN_FRAME_NO_);
    if (auto* o = buttons_[static_cast<std::size_t>(index)].get())
        ClipControl::goStop(*o, ACTIVE_BTN_FRAME_NO_);
    dispatchEvent(EVENT_UPDATE);
}

void Tab::_remove()
{
    if (!myClickManager_)
        return;
    for (auto& b : buttons_)
        if (auto* o = b.get())
            myClickManager_->removeEventListener(*o);
}

void Tab::_active()
{
    stat_ = STAT_ACTIVE;
    if (!myClickManager_)
        return;
    std::weak_ptr<void> life = lifeToken();
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        rt::DisplayObject* o = buttons_[i].get();
        if (!o)
            continue;
        // The life token is tested before any member is touched, since the callback may outlast
        // this tab.
        myClickManager_->addEventListener(*o, [this, life](rt::Event& e) {
            if (life.expired() || BUTTONS_NUM_ == 0)
                return;
            select(myClickManager_->getKey(e));
        });
        // The key is the clip's position in buttons_, the index select() expects; destroyed clips
        // are skipped but keep their place.
        myClickManager_->setKey(*o, static_cast<int>(i));
    }
}

void Tab::_deactive()
{
    stat_ = STAT_DEACTIVE;
    _remove();
}

rt::DisplayObject* Tab::activeBtn() const
{
    if (buttons_.empty())
        return nullptr;
    return buttons_[static_cast<std::size_t>(selectBtnIndex_)].get();
}
