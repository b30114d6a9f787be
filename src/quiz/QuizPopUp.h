#pragma once
#include "shell/PopUp.h"

#include <cstdint>
#include <memory>
#include <string>

namespace rt {
class MovieClip;
class Tween;
}
class ButtonManager;
class MyClickManager;
class SoundMaster_capsule;
class StatesManager;

// The common shape of the quiz popups: a fade of the whole popup, and the content (`_in` with
// `close_btn`) in a container that rises 200 px into place as it opens and sinks as it closes.
// Buttons only act while the popup is fully open, and only through a flag its step handles.
class QuizPopUp : public PopUp {
public:
    static constexpr double OPEN_SEC = 0.5;
    static constexpr double CLOSE_SEC = 0.3;
    static constexpr double SLIDE_Y = 200;

    QuizPopUp(Main* main, rt::DisplayObjectContainer* parent, const std::string& symbol);
    ~QuizPopUp() override;

    void _init() override;
    void _remove() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void _close(std::int32_t slideEndX = 0, std::int32_t slideEndY = 0) override;
    void play_loop() override;

    rt::Sprite& container() const { return *container_; }
    rt::MovieClip& in() const { return *_in; }

protected:
    // The popup's own button flags, handled after the close flag.
    virtual void handleFlags() {}
    // A "click" button with the press scale 0.9 that sets its flag while the popup is open.
    void registFlagButton(rt::DisplayObject& button, bool& flag);
    void playSE(std::int32_t id);
    // A new quiz screen, which shows the progress just saved.
    void toNewQuizScene();

    StatesManager* stm = nullptr;
    ButtonManager* buttonManager = nullptr;
    SoundMaster_capsule* soundMaster_capsule = nullptr;
    MyClickManager* myClickManager = nullptr;
    rt::Sprite* container_ = nullptr;
    rt::MovieClip* _in = nullptr;
    rt::DisplayObject* close_btn = nullptr;
    std::unique_ptr<rt::Tween> tween_open;
    std::unique_ptr<rt::Tween> tween_close;
    bool closeBtnFlg = false;
};
