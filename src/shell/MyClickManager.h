#pragma once
#include "platform/Event.h"
#include "platform/EventDispatcher.h"
#include "platform/Object.h"
#include "shell/StagePress.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rt {
class DisplayObject;
class Stage;
}

// Pointer callbacks on display objects: one record per object, callbacks of the kinds click,
// click2, down, up, down-up, move, out and over. Every kind but move runs 1 ms after its pointer
// event, never inside the platform's dispatch; move is polled once a frame while pressed. A
// deferred callback whose object has died or left the stage meanwhile is dropped. A press that
// lands in a popup reaches nothing outside that popup: no press or roll-over callback there.
class MyClickManager : public rt::Object {
public:
    using Callback = std::function<void(rt::Event&)>;

    explicit MyClickManager(double commonDownMeido = 0);
    ~MyClickManager() override;

    void addEventListener(rt::DisplayObject& obj, Callback func1);
    void addEventListener2(rt::DisplayObject& obj, Callback func1);
    void addEventListenerDown(rt::DisplayObject& obj, Callback func1);
    void addEventListenerUP(rt::DisplayObject& obj, Callback func1);
    void addEventListenerDownUp(rt::DisplayObject& obj, Callback func1, Callback func2);
    void addEventListenerMove(rt::DisplayObject& obj, Callback func1);
    void addEventListenerOut(rt::DisplayObject& obj, Callback func1);
    void addEventListenerOver(rt::DisplayObject& obj, Callback func1);

    void setKey(rt::DisplayObject& obj, int key);
    void setKeySUB(rt::DisplayObject& obj, int key);
    int getKey(const rt::Event& e) const;
    int getKeySUB(const rt::Event& e) const;

    bool downCancel(rt::DisplayObject& obj);
    bool is_down(rt::DisplayObject& obj) const;
    rt::DisplayObject* searchUpErrorMC() const;
    void moveTimerStopAll();
    void removeEventListener(rt::DisplayObject& obj);
    void removeEventListenerAll(rt::DisplayObject& target);
    bool hitCheck(rt::DisplayObject& obj) const;
    void setDefaultMeido(rt::DisplayObject& obj, double l);
    void setDownMeido(rt::DisplayObject& obj, double l);
    void setClickFlg(rt::DisplayObject& obj, bool clickFlg);
    bool getClickFlg(rt::DisplayObject& obj) const;

    double commonDownMeido() const { return commonDownMeido_; }

    // The presses of the stage, numbered. A scene that reads the pointer's position to find its
    // presses takes one only when it is free and landed inside the scene (see StagePress::isFree):
    // a press that a popup or a button took, or an old one, never starts anything there.
    std::uint64_t pressNo() const { return stagePress_.no(); }
    bool isFreePress(const rt::DisplayObject& area, std::uint64_t seenPressNo);

private:
    struct MyClick;
    using RecordPtr = std::shared_ptr<MyClick>;

    RecordPtr findRecord(const rt::DisplayObject* obj) const;
    RecordPtr record(rt::DisplayObject& obj);
    void attach(const RecordPtr& r);
    void strip(MyClick& r);
    void onPress(const RecordPtr& r, rt::Event& e);
    void onRelease(const RecordPtr& r, rt::Event& e);
    void onMouseOut(const RecordPtr& r, rt::Event& e);
    void onMouseOver(const RecordPtr& r, rt::Event& e);
    void onRollOut(const RecordPtr& r, rt::Event& e);
    void startMovePoll(const RecordPtr& r);
    void stopMovePoll(MyClick& r);
    void pollMove(const RecordPtr& r);
    void applyMeido(MyClick& r, double l);
    void showFrame(MyClick& r, int frame);
    void later(const RecordPtr& r, const Callback& fn, const rt::Event& e);
    void purgeDead();
    static rt::Stage* stageOf(const rt::DisplayObject& o);

    bool isButton(const rt::DisplayObject& obj) const;

    double commonDownMeido_;
    std::vector<RecordPtr> myClickArr_;
    StagePress stagePress_;
};
