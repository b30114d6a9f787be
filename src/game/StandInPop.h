#pragma once
#include "shell/PopUp.h"

#include <cstdint>
#include <string>

namespace rt {
class MovieClip;
class TextField;
}

// The stand-in of a main-game popup whose own class has not been built yet: it opens and closes
// like every main-game popup, shows its class name (and a detail line), and a tap closes it: on
// its OK button with "EVENT_OK", anywhere else with "EVENT_CANCEL". So nothing it stands for can
// leave the scene's input blocked.
class StandInPopBase : public PopUp {
public:
    static inline const std::string EVENT_OK = "EVENT_OK";
    static inline const std::string EVENT_CANCEL = "EVENT_CANCEL";
    static constexpr double OPEN_SEC = 0.5;
    static constexpr double CLOSE_SEC = 0.3;

    StandInPopBase(Main* main, rt::DisplayObjectContainer* parent, std::string popName);
    ~StandInPopBase() override;

    void _init() override;
    void _remove() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void play_loop() override;

    const std::string& popName() const { return popName_; }
    // The line under the name: what the scene handed the popup (a rank, a sushi, an amount).
    virtual std::string detail() const { return ""; }

    rt::MovieClip* ok_btn = nullptr;
    rt::MovieClip* cancel_area = nullptr;
    rt::TextField* name_text = nullptr;
    rt::TextField* detail_text = nullptr;

    void _close(std::int32_t slideEndX = 0, std::int32_t slideEndY = 0) override;

protected:
    // Runs as the popup opens, before its texts are drawn.
    virtual void onOpen() {}
    // Runs as the popup starts closing, before the scene's closing hooks.
    virtual void onClose() {}
    // Runs when the player answers, before the answer's event is sent.
    virtual void onAnswer(bool ok) { (void)ok; }

private:
    void answer(const std::string& eventType);

    std::string popName_;
    bool okFlg_ = false;
    bool cancelFlg_ = false;
};

// One stand-in class per popup class: `Traits` names it (`NAME`) and carries the fields the
// scene hands it; `detail()`, `onOpen(main)`, `onClose(main)` and `onAnswer(main, parent, ok)`
// of the traits are used when they exist (the least a stand-in does so that it is not asked
// again and again).
template <class Traits>
class StandInPop final : public StandInPopBase, public Traits {
public:
    StandInPop(Main* main, rt::DisplayObjectContainer* parent) : StandInPopBase(main, parent, Traits::NAME) {}

    std::string detail() const override
    {
        if constexpr (requires(const Traits& t) { t.detail(); })
            return Traits::detail();
        else
            return "";
    }

protected:
    void onOpen() override
    {
        if constexpr (requires(Traits& t, Main* m) { t.onOpen(m); })
            Traits::onOpen(main);
    }
    void onClose() override
    {
        if constexpr (requires(Traits& t, Main* m) { t.onClose(m); })
            Traits::onClose(main);
    }
    void onAnswer(bool ok) override
    {
        if constexpr (requires(Traits& t, Main* m, rt::DisplayObjectContainer* p) { t.onAnswer(m, p, ok); })
            Traits::onAnswer(main, parentObj, ok);
    }
};
