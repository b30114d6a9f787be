#pragma once
#include "platform/Event.h"
#include "platform/EventDispatcher.h"
#include "platform/Object.h"

#include <functional>
#include <string>
#include <vector>

namespace rt {
class DisplayObject;
class Stage;
}
class MyClickManager;

// Buttons on top of the pointer manager: a button shrinks to its press scale while pressed, a
// tap only marks it, and the manager's own frame handler runs the handler of at most one tapped
// button per frame.
class ButtonManager : public rt::Object {
public:
    using Handler = std::function<void(rt::Event&)>;
    static constexpr int NO_KEY = 99999;

    explicit ButtonManager(MyClickManager* myClickManager);
    ~ButtonManager() override;

    // Starts the per-frame dispatch on the given stage (the current one when none is given).
    void _init(rt::Stage* stage = nullptr);
    void regist(rt::DisplayObject* buttonMC, Handler event_function, const std::string& mouseEventType = "click",
                double scale = 1, double meido = 0, int key = NO_KEY);
    void removeEventListenerMC(rt::DisplayObject* target);
    void removeEventListenerAll(rt::DisplayObject* target);
    int getKey(const rt::Event& e) const;

    bool isRegistered(const rt::DisplayObject& b) const;

private:
    struct Button {
        rt::WeakRef<rt::DisplayObject> mc;
        Handler function;
        std::string mouseEventType;
        bool tapFlg = false;
        rt::Event buttonEvent;
        bool buttonDownFlg = false;
        double effectScale = 1;
        double stdScaleX = 1;
        double stdScaleY = 1;
    };
    Button* find(const rt::DisplayObject* b);
    void onPress(rt::DisplayObject* b, rt::Event& e);
    void onRelease(rt::DisplayObject* b, rt::Event& e);
    void onFrame();

    MyClickManager* myClickManager_;
    std::vector<Button> buttons_;
    rt::ListenerId frameHandler_ = 0;
    rt::WeakRef<rt::Stage> stage_;
};
