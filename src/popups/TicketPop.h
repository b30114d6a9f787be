#pragma once
#include "popups/GamePop.h"
#include "popups/OnceASecond.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

class HolderPicture;
class TicketKakuninPop;
namespace rt {
class MovieClip;
class TextField;
}

// The tickets held: one row per type (rice, rare plate, fill) with its name, description, count
// and a button, dimmed while none is held; the fill row also while every lane slot is taken.
// Choosing a row asks for confirmation (the child popup); once its use effect has run, the list
// reports the ticket's event and closes. The scene spends the ticket; the popups never do.
class TicketPop : public GamePop {
public:
    static constexpr std::int32_t LIST_NUM = 3;
    static inline const std::string EVENT_SHARI_TICKET = "EVENT_SHARI_TICKET";
    static inline const std::string EVENT_RAREPLATE_TICKET = "EVENT_RAREPLATE_TICKET";
    static inline const std::string EVENT_FILL_TICKET = "EVENT_FILL_TICKET";
    static const std::array<std::string, LIST_NUM> EVENTS;

    TicketPop(Main* main, rt::DisplayObjectContainer* scene);
    ~TicketPop() override;

    void _init() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void play_loop() override;

    TicketKakuninPop& kakuninPop() const { return kakunin_; }
    rt::DisplayObject& rowButton(std::int32_t type) const { return *rowBtns_[static_cast<std::size_t>(type)]; }

private:
    void updateFill();
    void choose(std::int32_t type);
    void onUsed();

    TicketKakuninPop& kakunin_;
    std::array<rt::DisplayObject*, LIST_NUM> rowBtns_{};
    std::array<std::unique_ptr<HolderPicture>, LIST_NUM> icons_;
    rt::DisplayObject& fillNotice_;
    OnceASecond perSecond_;
    bool closeBtnFlg_ = false;
    std::array<bool, LIST_NUM> rowBtnFlgs_{};
};

// Asks whether to use one ticket: its picture, name, description and count. OK plays the use
// effect over everything; 24 steps later it reports and closes. Once OK was pressed nothing else
// is taken. For the fill ticket, OK is dimmed while the lane is full.
class TicketKakuninPop : public GamePop {
public:
    static constexpr std::int32_t USED_EFF_FRAMES = 24;
    // The step of the use effect that plays its sound.
    static constexpr std::int32_t USED_SE_FRAME = 5;
    static inline const std::string EVENT_USE_BTN = "EVENT_USE_BTN";

    TicketKakuninPop(Main* main, rt::DisplayObjectContainer* owner);
    ~TicketKakuninPop() override;

    std::int32_t ticketType = -1;

    void _init() override;
    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void play_loop() override;

    bool usedFlg() const { return usedFlg_; }
    rt::MovieClip& useEffect() const { return ticketUseEff_; }

private:
    void updateFill();

    rt::MovieClip& ticketUseEff_;
    rt::DisplayObject& icon_;
    rt::DisplayObject& okBtn_;
    rt::DisplayObject& notice_;
    std::unique_ptr<HolderPicture> iconPicture_;
    std::unique_ptr<HolderPicture> effectPicture_;
    OnceASecond perSecond_;
    std::int32_t usedCnt_ = 0;
    bool usedFlg_ = false;
    bool closeBtnFlg_ = false;
    bool okBtnFlg_ = false;
};
