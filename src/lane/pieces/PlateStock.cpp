/*
 * Keeps a queue of plates, each with its remaining time, and one sushi number for the front plate.
 * `_init` loads them from the saved state; later changes alter the arrays, redraw the child plates
 * from them and save. Each `play_loop` first offers the front plate and its sushi to the lane
 * through the links, then handles a pending press as a drag. Plates that leave can be put back at
 * the front, which pushes the last one into a reserve that refills the queue later.
 */
#include "lane/pieces/PlateStock.h"

#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/PieceLibrary.h"
#include "lane/LaneSound.h"
#include "lane/pieces/SushiPlate.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/MCFactory.h"
#include "shell/Main.h"
#include "shell/MyFuncs.h"
#include "state/Pro.h"
#include "state/States.h"
#include "state/StatesManager.h"

namespace {

// The last plate given away, kept beside the trash bin's undo record it belongs to.
std::optional<PlateStock::GivenAway> g_givenAway;

} // namespace

void PlateStock::forgetGivenAway() { g_givenAway.reset(); }

PlateStock::PlateStock(StatesManager* stm, Pro* pro, std::function<double()> now)
    : stm_(stm), pro_(pro), now_(std::move(now))
{
    Main* m = Main::getInstance();
    if (!stm_ && m)
        stm_ = m->stm;
    if (!pro_ && m)
        pro_ = m->pro;
    if (!now_)
        now_ = &Main::gameTime;
    PieceLibrary::get().populate(*this, "PlateStock");
    stock0 = &rt::child<SushiPlate>(*this, "stock0");
    stock1 = &rt::child<SushiPlate>(*this, "stock1");
    stock2 = &rt::child<SushiPlate>(*this, "stock2");
    stock3 = &rt::child<SushiPlate>(*this, "stock3");
    stocks = {stock0, stock1, stock2, stock3};
    for (SushiPlate* s : stocks) {
        s->mouseEnabled = false;
        s->mouseChildren = false;
    }
    tapArea_mc = &rt::child(*this, "tapArea_mc");
    tapArea_mc->visible = false;
    // The shape is invisible but still defines where presses land, and the plates ignore the mouse
    // so that the stock itself receives them.
    hitArea = tapArea_mc;
    vib_.addTarget(stock0);
}

PlateStock::~PlateStock() = default;

double PlateStock::now() const { return now_(); }

void PlateStock::_init(Links links)
{
    links_ = std::move(links);
    // A given-away plate outlives the scene only together with the bin's undo record.
    if (!stm_ || !stm_->gomiData)
        g_givenAway.reset();
    if (stm_) {
        States& st = stm_->states();
        for (int32_t i = 0; i < PLATE_NUM_MAX; ++i) {
            // Saved lists with fewer than four entries leave the remaining places as they were,
            // plate 0 with no time in a new stock.
            if (st.plateStocks && i < static_cast<int32_t>(st.plateStocks->size()))
                plateNos_[i] = (*st.plateStocks)[i];
            if (st.plateStocksNokoriTime && i < static_cast<int32_t>(st.plateStocksNokoriTime->size()))
                nokoriTimes_[i] = (*st.plateStocksNokoriTime)[i];
        }
        sushiNo_ = st.stockOnSushiNo();
    }
    draw();
}

// Without its callbacks the stock can neither feed the lane nor start a drag.
void PlateStock::_remove() { links_ = {}; }

bool PlateStock::isExistSushi() const { return stock0->isExistSushi(); }

bool PlateStock::setSushi(int32_t sushiNo)
{
    // One sushi at a time: another is refused, with no sound or save, until the first has left.
    if (sushiNo_ > 0)
        return false;
    sushiNo_ = sushiNo;
    draw();
    LaneSound::playSE(LaneSound::SYSTEM_PUT_PLATE);
    save();
    return true;
}

void PlateStock::delTopSushi()
{
    sushiNo_ = -1;
    draw();
    save();
}

void PlateStock::delTopPlate()
{
    // Recorded before the shift overwrites the front place, because `backLastPlate` needs both the
    // number and the time.
    g_givenAway = GivenAway{plateNos_[0], nokoriTimes_[0]};
    for (int32_t i = 0; i < PLATE_NUM_MAX - 1; ++i) {
        plateNos_[i] = plateNos_[i + 1];
        nokoriTimes_[i] = nokoriTimes_[i + 1];
    }
    // Plates pushed out earlier return in reverse order; only when none are left is a new one
    // drawn, with the full time.
    if (!backPlates_.empty()) {
        Place p = backPlates_.back();
        backPlates_.pop_back();
        plateNos_[PLATE_NUM_MAX - 1] = p.plateNo;
        nokoriTimes_[PLATE_NUM_MAX - 1] = p.nokoriTime;
    } else {
        plateNos_[PLATE_NUM_MAX - 1] = getChusenPlateNo();
        nokoriTimes_[PLATE_NUM_MAX - 1] = RARE_TIME_FULL;
    }
    draw();
    save();
    vib_._reset();
}

// Gives a number above 0 only when neither the queue nor the lane holds such a plate; otherwise
// the answer is 0. The weight table decides the rest, and a negative index from it also becomes 0.
int32_t PlateStock::getChusenPlateNo() const
{
    for (int32_t p : plateNos_)
        if (p > 0)
            return 0;
    if (stm_) {
        const IntVector& lane = stm_->states().platesAtLane;
        if (lane)
            for (int32_t p : *lane)
                if (p > 0)
                    return 0;
    }
    if (!pro_)
        return 0;
    int32_t drawn = MyFuncs::getRandomIndex(pro_->getPlateWeightTable());
    return drawn < 0 ? 0 : drawn;
}

// Turns a, b, c, d into a, a, b, c and keeps d in `backPlates_`; the caller must then overwrite
// the front place.
void PlateStock::shiftBack()
{
    backPlates_.push_back({plateNos_[PLATE_NUM_MAX - 1], nokoriTimes_[PLATE_NUM_MAX - 1]});
    for (int32_t i = PLATE_NUM_MAX - 1; i > 0; --i) {
        plateNos_[i] = plateNos_[i - 1];
        nokoriTimes_[i] = nokoriTimes_[i - 1];
    }
}

bool PlateStock::backLastPlate()
{
    if (!g_givenAway)
        return false;
    shiftBack();
    plateNos_[0] = g_givenAway->plateNo;
    nokoriTimes_[0] = g_givenAway->nokoriTime;
    // Given back once only: a second undo must not conjure the same plate again.
    g_givenAway.reset();
    save();
    draw();
    return true;
}

void PlateStock::backPlate(int32_t plateNo, double plateRareTime)
{
    if (plateNo < 0)
        return;
    shiftBack();
    plateNos_[0] = plateNo;
    // The inverse of `getTopPlateRareTime`: a plate put down at 3,800,000 and returned at
    // 5,000,000 has used 1,200,000, so 600,000 of its 1,800,000 remain.
    nokoriTimes_[0] = RARE_TIME_FULL - (now() - plateRareTime);
    save();
    draw();
}

double PlateStock::getTopPlateRareTime() const
{
    if (plateNos_[0] <= 0)
        return 0;
    // Back-dates the put time by what is already used: at 5,000,000 with 600,000 left the result
    // is 3,800,000, so waiting here costs the plate nothing.
    return now() - RARE_TIME_FULL + nokoriTimes_[0];
}

bool PlateStock::addPlateToLane()
{
    if (dragging_ || !isExistSushi() || !links_.canAddPlate_stock || !links_.addPlate)
        return false;
    if (!links_.canAddPlate_stock())
        return false;
    // The lane must accept before anything is removed; a refusal leaves sushi and plate in place
    // for the next `play_loop`.
    if (!links_.addPlate(sushiNo_, plateNos_[0], -1, getTopPlateRareTime()))
        return false;
    delTopSushi();
    delTopPlate();
    return true;
}

void PlateStock::play_loop()
{
    addPlateToLane();
    vib_.play_loop();
    if (tapFlg_) {
        // Cleared even when no drag starts, so one press gives one attempt.
        tapFlg_ = false;
        if (isExistSushi() && sushiNo_ > 0 && links_.dragPlateStock_start &&
            links_.dragPlateStock_start(sushiNo_, plateNos_[0])) {
            // Holds back `addPlateToLane` until `resetCtrl`, so the dragged sushi cannot also go
            // onto the lane by itself.
            dragging_ = true;
            stock0->alpha = 0.5;
        }
    }
}

void PlateStock::dispCancel() { vib_._start(12, 2); }

void PlateStock::resetCtrl()
{
    dragging_ = false;
    stock0->alpha = 1;
}

void PlateStock::setTopPlateVisible(bool v)
{
    topPlateVisible_ = v;
    stock0->plate_mc->visible = v;
    stock0->time_gauge->visible = v && plateNos_[0] > 0;
}

void PlateStock::draw()
{
    for (int32_t i = 0; i < PLATE_NUM_MAX; ++i)
        stocks[i]->_set(plateNos_[i]);
    if (sushiNo_ <= 0) {
        stock0->delSushi();
    } else {
        MCFactory* f = MCFactory::getInstance();
        stock0->setSushi(f ? f->getMC_SUSHI(sushiNo_) : nullptr);
    }
    if (plateNos_[0] > 0)
        stock0->dispTimeLimit(nokoriTimes_[0], RARE_TIME_FULL);
    else
        stock0->time_gauge->visible = false;
    for (int32_t i = 1; i < PLATE_NUM_MAX; ++i)
        stocks[i]->time_gauge->visible = false;
    // A redraw must not bring back a front plate hidden through `setTopPlateVisible`.
    if (!topPlateVisible_)
        setTopPlateVisible(false);
}

void PlateStock::save()
{
    if (!stm_)
        return;
    States& st = stm_->states();
    // New vectors each time, so later changes to the queue do not reach the stored state before
    // the next save.
    st.plateStocks = std::make_shared<std::vector<int32_t>>(plateNos_.begin(), plateNos_.end());
    st.plateStocksNokoriTime = std::make_shared<std::vector<double>>(nokoriTimes_.begin(), nokoriTimes_.end());
    st.stockOnSushiNo(sushiNo_);
    stm_->save();
}
