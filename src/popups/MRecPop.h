#pragma once
#include "popups/GamePop.h"
#include "popups/PageMRec.h"

#include <cstdint>
#include <string>

// A popup that carries the page MRec: its clip places it (`call_dispAd`), it follows the popup
// to the back and to the front, the bottom banner comes back as the popup closes, and the close
// button shows only a number of the popup's own steps after the member starts its delay
// (`startCloseDelay`), so the count stands still while another popup is in front.
class MRecPop : public GamePop {
public:
    MRecPop(Main* main, rt::DisplayObjectContainer* parent, const std::string& symbol, GamePopShape shape,
            std::int32_t closeDelaySteps);

    void _open(std::int32_t slideStartX = 0, std::int32_t slideStartY = 0) override;
    void _close(std::int32_t slideEndX = 0, std::int32_t slideEndY = 0) override;
    void play_loop() override;
    void toSaizenmen() override { mrec.toFront(); }
    void call_toHaimen() override { mrec.toBack(); }
    // The clip's call with the placeholder the MRec is centred on.
    void call_dispAd(rt::DisplayObject& target) { mrec.dispAd(target); }

    const PageMRec& pageMRec() const { return mrec; }
    bool closeDelayRunning() const { return closeDelayRunning_; }

protected:
    void call_opened() override;
    void call_closed() override;
    void startCloseDelay();

    PageMRec mrec{*this};
    rt::DisplayObject& closeBtn;
    bool closeBtnFlg = false;

private:
    std::int32_t closeDelaySteps_;
    std::int32_t closeDelayCnt_ = 0;
    bool closeDelayRunning_ = false;
};
