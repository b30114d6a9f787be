/*
 * Holds the last plate thrown away in the gomiData record so that it can be taken back, and moves
 * the bin between two places. suteru replaces the record and saves; play_loop drops it once the
 * kind of place it came from has no room, then shows or hides the plate and the cancel sign to
 * match. _init has to run before any move or room check, because it supplies both positions and
 * the lists that play_loop reads.
 */
#include "lane/Gomibako.h"

#include "lane/Base.h"
#include "lane/Lane.h"
#include "lane/LaneSound.h"
#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/PieceLibrary.h"
#include "lane/pieces/PlateStock.h"
#include "lane/pieces/SushiPlate.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/MCFactory.h"
#include "shell/Main.h"
#include "state/StatesManager.h"

#include <algorithm>

namespace {

void playFrom2(rt::MovieClip* clip)
{
    if (clip)
        clip->gotoAndPlay(2);
}

} // namespace

Gomibako::Gomibako(StatesManager& stm, MCFactory& mcFactory, const std::string& symbol)
    : stm_(stm), mcFactory_(mcFactory)
{
    PieceLibrary::get().populate(*this, symbol);
    gotoAndStop(1);
    int32_t look = stm_.states().settingGomibakoNo();
    // NOTE: 0 or below keeps the bucket the layout holds; there is no "GOMIBAKO0".
    type_ = look <= 0 ? TYPE_BAKETSU : std::min(look, TYPE_NUM - 1);
    _in = &rt::child<rt::MovieClip>(*this, "_in");
    if (type_ != TYPE_BAKETSU) {
        // The new clip takes over the old one's name, place and lowest layer. The position is
        // copied before removeChild, since the old clip may not outlive that call.
        std::unique_ptr<rt::MovieClip> made = PieceLibrary::get().create("GOMIBAKO" + std::to_string(type_));
        made->name = "_in";
        made->x = _in->x;
        made->y = _in->y;
        removeChild(*_in);
        _in = &addChildAt(std::move(made), 0);
    }
    // Comes after the swap, because these parts are looked up inside the chosen look.
    takeLookParts();
    cancel_btn = &rt::child(*this, "cancel_btn");
    sara_fukidashi = &rt::child<rt::MovieClip>(*this, "sara_fukidashi");
    sara_text = &rt::child<rt::TextField>(*sara_fukidashi, "_in._text");
    tap_area = &rt::child(*this, rt::TAP_AREA);
    ng_mark = &rt::child(*this, "ng_mark");

    _in->mouseEnabled = false;
    _in->mouseChildren = false;
    cancel_btn->mouseEnabled = false;
    sushi_mc->mouseEnabled = false;
    sara_fukidashi->mouseEnabled = false;
    sara_fukidashi->mouseChildren = false;
    ng_mark->visible = false;
    cancel_btn->visible = false;
    update();
}

Gomibako::~Gomibako() = default;

void Gomibako::takeLookParts()
{
    inner = &rt::child<rt::MovieClip>(*_in, "_in");
    auto& holder = rt::child<rt::DisplayObjectContainer>(*inner, "sushi_mc");
    sushi_mc = &holder;
    sushiPlate = &rt::child<SushiPlate>(holder, "sushiPlate");
    // Other looks have no indicator, and update() skips the null.
    indicator = type_ == TYPE_BAKETSU ? &rt::child(*inner, "_in") : nullptr;
}

// Takes the current place as position 1 and position2's as the other. The lists are kept by
// pointer, so play_loop sees their live content, and the lane and the base have to outlive their
// use here.
void Gomibako::_init(Lane& lane, Base& base, PlateStock* plateStock, const rt::DisplayObject& position2)
{
    lane_ = &lane;
    base_ = &base;
    plateStock_ = plateStock;
    sushisAtLane_ = &lane.sushiNos;
    sushisAtBase_ = &base.gridStats();
    stdX_ = static_cast<int32_t>(x);
    stdY_ = static_cast<int32_t>(y);
    stdX2_ = static_cast<int32_t>(position2.x);
    stdY2_ = static_cast<int32_t>(position2.y);
    stat_ = STAT_POSITION1;
    if (stm_.gomiData) {
        showRecordPlate();
        if (type_ == TYPE_BLACKHOLE)
            playFrom2(inner);
    }
}

void Gomibako::showRecordPlate()
{
    const GomiData& g = *stm_.gomiData;
    sushiPlate->_set(g.plateNo());
    sushiPlate->setSushi(mcFactory_.getMC_SUSHI(g.sushiNo()));
}

// Turns the time left back into a put time, reversing the sum in suteru: with 4000 ms left when
// thrown, the plate has 4000 ms left again now, so time in the bin does not count.
double Gomibako::putTimeFromNokori(double nokoriMs)
{
    return Main::gameTime() - Pro::PLATE_RARE_SECONDS * 1000.0 + nokoriMs;
}

bool Gomibako::suteru(const SushiPlate& gomi, int32_t gomiType, int32_t index, double lastPutTime)
{
    switch (type_) {
    case TYPE_BLACKHOLE:
        playFrom2(inner);
        LaneSound::playSE(LaneSound::SYSTEM_GOMI1);
        break;
    case TYPE_NEKO:
        playFrom2(inner);
        LaneSound::playSE(LaneSound::SYSTEM_GOMI2);
        break;
    default:
        playFrom2(_in);
        LaneSound::playSE(LaneSound::SYSTEM_GOMI);
        break;
    }
    cancel_btn->visible = true;
    // The time left is stored instead of the put time, which would go on ageing in the bin. It is
    // negative once the limit has passed.
    double nokori = Pro::PLATE_RARE_SECONDS * 1000.0 - (Main::gameTime() - lastPutTime);
    // This replaces an earlier record, so only the latest plate can come back.
    stm_.gomiData.emplace(gomiType, gomi.sushiNo(), gomi.plateNo(), index, nokori);
    States& st = stm_.states();
    st.gachaPoint(st.gachaPoint() + 1);
    int32_t sushi = gomi.sushiNo();
    if (st.log_sushiDelCnt && sushi >= 0 && static_cast<size_t>(sushi) < st.log_sushiDelCnt->size())
        (*st.log_sushiDelCnt)[static_cast<size_t>(sushi)] += 1;
    stm_.save();
    dispSaraNum();
    showRecordPlate();
    update();
    return true;
}

void Gomibako::play_loop()
{
    if (isMoving()) {
        bool toSecond = stat_ == STAT_P1toP2;
        double tx = toSecond ? stdX2_ : stdX_;
        double ty = toSecond ? stdY2_ : stdY_;
        double dx = tx - x;
        double dy = ty - y;
        // Each frame covers 30% of the way left: 100 units become 70, then 49.
        x += 0.3 * dx;
        y += 0.3 * dy;
        // Steps that shrink like this would not land exactly, so a gap under one unit, measured
        // before the step, snaps to the target and ends the move.
        if (dx * dx + dy * dy < 1) {
            x = tx;
            y = ty;
            stat_ = toSecond ? STAT_POSITION2 : STAT_POSITION1;
        }
    }
    if (stm_.gomiData) {
        bool unusable = false;
        switch (stm_.gomiData->type()) {
        case GomiData::TYPE_LANE:
            unusable = sushisAtLane_ &&
                       std::all_of(sushisAtLane_->begin(), sushisAtLane_->end(), [](int32_t s) { return s > 0; });
            break;
        case GomiData::TYPE_BASE:
            if (sushisAtBase_ && base_) {
                // Only cells open at the current count are looked at, and the minimum keeps the
                // range inside the list. One cell at state 0 or below is enough to keep the
                // record.
                int32_t used = std::min<int32_t>(base_->usedCells(), static_cast<int32_t>(sushisAtBase_->size()));
                unusable = std::none_of(sushisAtBase_->begin(), sushisAtBase_->begin() + used,
                                        [](int32_t st) { return st <= 0; });
            }
            break;
        case GomiData::TYPE_STOCK:
            unusable = plateStock_ && plateStock_->sushiNo() > 0;
            break;
        default:
            break;
        }
        if (unusable) {
            stm_.gomiData.reset();
            sushiPlate->_del();
        }
    }
    bool has = stm_.gomiData.has_value();
    cancel_btn->visible = has;
    sushi_mc->visible = has;
    // With no plate held, the black hole's animation is sent back to its first frame.
    if (!has && type_ == TYPE_BLACKHOLE && inner)
        inner->gotoAndStop(1);
}

void Gomibako::dispSaraNum()
{
    // The bubble belongs to position 1, so nothing shows during a move or at position 2.
    if (isMoving() || stat_ == STAT_POSITION2)
        return;
    sara_fukidashi->gotoAndPlay(2);
    sara_text->setText(std::to_string(stm_.states().gachaPoint()));
    update();
}

void Gomibako::update()
{
    if (type_ == TYPE_BAKETSU && indicator)
        indicator->visible = stm_.states().gachaPoint() >= Pro::GACHA_POINT_TANNI;
}

// Tests a circle around the bin's own x and y, so the point has to be in the same coordinates; the
// shape flag has no effect.
bool Gomibako::hitTestPoint(double px, double py, bool /*shapeFlag*/) const
{
    int64_t dx = static_cast<int32_t>(x - px);
    int64_t dy = static_cast<int32_t>(y - py);
    return dx * dx + dy * dy < int64_t(HIT_AREA_RADIUS) * HIT_AREA_RADIUS;
}

// Only sets the direction; play_loop does the travelling from wherever the bin is, so a move can
// be turned round halfway.
void Gomibako::moveToPosition2()
{
    stat_ = STAT_P1toP2;
    LaneSound::playSE(LaneSound::EFFECT_MOVE);
}

void Gomibako::moveToPosition1()
{
    stat_ = STAT_P2toP1;
    LaneSound::playSE(LaneSound::EFFECT_MOVE);
}

// Jumps there at once, without the sound or the frames of a move.
void Gomibako::setPosition2()
{
    x = stdX2_;
    y = stdY2_;
    stat_ = STAT_POSITION2;
}
