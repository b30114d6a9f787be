/*
 * Ties the MRec and the bottom banner to the popup's opening and closing, and holds back the close
 * button. Each opening hides the button and resets the count; once startCloseDelay is called,
 * play_loop counts steps until the button shows.
 */
#include "popups/MRecPop.h"

#include "popups/PopupAds.h"

MRecPop::MRecPop(Main* m, rt::DisplayObjectContainer* parent, const std::string& symbol, GamePopShape shape,
                 std::int32_t closeDelaySteps)
    : GamePop(m, parent, symbol, std::move(shape)), closeBtn(part("close_btn")), closeDelaySteps_(closeDelaySteps)
{
    closeBtn.visible = false;
}

void MRecPop::_open(std::int32_t slideStartX, std::int32_t slideStartY)
{
    GamePop::_open(slideStartX, slideStartY);
    mrec.onOpen();
    closeBtn.visible = false;
    // Drops a count still running from the last showing, which would otherwise bring the button up
    // early.
    closeDelayRunning_ = false;
    closeDelayCnt_ = 0;
}

void MRecPop::call_opened()
{
    GamePop::call_opened();
    mrec.onOpened();
}

void MRecPop::_close(std::int32_t slideEndX, std::int32_t slideEndY)
{
    GamePop::_close(slideEndX, slideEndY);
    PopupAds::get().showFooter();
}

void MRecPop::call_closed()
{
    // Before the front passes on: the next popup may put up an MRec of its own.
    mrec.onClosed();
    GamePop::call_closed();
}

void MRecPop::startCloseDelay()
{
    closeDelayRunning_ = true;
    closeDelayCnt_ = 0;
}

void MRecPop::play_loop()
{
    GamePop::play_loop();
    if (!closeDelayRunning_)
        return;
    // With a delay of 3, three steps raise the count to 3 and the fourth shows the button; with 0
    // the first step shows it.
    if (closeDelayCnt_ < closeDelaySteps_) {
        ++closeDelayCnt_;
        return;
    }
    closeBtn.visible = true;
    closeDelayRunning_ = false;
}
