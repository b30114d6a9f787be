/*
 * Runs a prize machine: it picks the mode from the stored state, draws and books a prize, and
 * reveals it in a capsule animation. updateMode sets the mode and the machine shown; gacha pays,
 * books and saves before it starts the animation. The registered operations then bring out and
 * open the capsule, and call_end_gachaMC sends the prize's event and refreshes the mode. The
 * fields lastType_, lastSushiNo_ and lastTicketNo_ carry the result from the draw to the reveal.
 */
#include "game/gacha/GachaMachine.h"

#include "game/ScenePieces.h"
#include "lane/LaneSound.h"
#include "lane/pieces/PieceLibrary.h"
#include "platform/Bitmap.h"
#include "platform/BitmapData.h"
#include "platform/Clock.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/BitmapDataMaster.h"
#include "shell/Main.h"
#include "shell/MyFuncs.h"
#include "shell/MyUtil.h"
#include "state/Pro.h"
#include "state/StatesManager.h"

#include <algorithm>
#include <cmath>

namespace {
// A null list or an index outside it is ignored; the list is not grown.
void bump(IntVector& v, int32_t index, int32_t by)
{
    if (v && index >= 0 && index < static_cast<int32_t>(v->size()))
        (*v)[static_cast<size_t>(index)] += by;
}
} // namespace

GachaMachine::GachaMachine(StatesManager* stm) : stm_(stm)
{
    if (!stm_ && Main::getInstance())
        stm_ = Main::getInstance()->stm;
    ScenePieces::get().populate(*this, "GachaMachine");
    machine_normal = &rt::child<rt::MovieClip>(*this, "machine_normal");
    machine_premium = &rt::child<rt::MovieClip>(*this, "machine_premium");
    capsule_mc = &rt::child<rt::MovieClip>(*this, "capsule_mc");
    capsule = &rt::child<rt::MovieClip>(*this, "capsule_mc.capsule");
    hikari = &rt::child<rt::MovieClip>(*this, "capsule_mc.hikari");
    item_container = &rt::child<rt::Sprite>(*this, "capsule_mc.item_container");
    countdown = &rt::child<rt::MovieClip>(*this, "countdown");
    countdownText_ = &rt::child<rt::TextField>(*this, "countdown._in._text");
    normal_fukidashi = &rt::child<rt::MovieClip>(*this, "normal_fukidashi");
    fukidashiText_ = &rt::child<rt::TextField>(*this, "normal_fukidashi._in.num_text");
    tap_area = &rt::child(*this, "tap_area");
    time_gauge = &rt::child<rt::DisplayObjectContainer>(*this, "time_gauge");
    time_gauge_in = &rt::child(*this, "time_gauge._in");
    junbi_mc = &rt::child(*this, "junbi_mc");
    tap_mc = &rt::child<rt::MovieClip>(*this, "tap_mc");

    // The tap area is a button of its own, not the machine's hit area.
    rt::useTapAreaAsButton(*tap_area);
    capsule_mc->mouseEnabled = false;
    capsule_mc->mouseChildren = false;
    machine_normal->mouseChildren = false;
    machine_premium->mouseChildren = false;
    item_container->removeChildren();
    item = &item_container->addChild(std::make_unique<rt::Bitmap>());
    time_gauge->visible = false;
    junbi_mc->visible = false;

    registerOperation("call_extract_capsule", [this] { call_extract_capsule(); });
    registerOperation("call_open_capsule", [this] { call_open_capsule(); });
    registerOperation("call_end_gachaMC", [this] { call_end_gachaMC(); });
    // Every capsule comes out in one of its looks, drawn anew for each draw.
    capsule_mc->addFrameScript(2, [this] { capsule->gotoAndStop(MyUtil::xGetRandom(1, CAPSULE_LOOKS)); });
}

double GachaMachine::now() const { return Main::gameTime(); }

std::vector<double> GachaMachine::weightsOf(int32_t mode)
{
    // The position in this list is the prize type itself, so cutting it to three leaves types 0 to
    // 2 and does not renumber them.
    std::vector<double> w(Pro::GACHA_CHUSEN_TABLE.begin(), Pro::GACHA_CHUSEN_TABLE.end());
    // Premium draws give tickets only: the first three prize types.
    if (mode == MODE_PREMIUM)
        w.resize(3);
    return w;
}

void GachaMachine::showCountdown(int32_t n)
{
    countdown->visible = true;
    countdown->gotoAndPlay(2);
    countdownText_->setText(std::to_string(n));
    tap_mc->gotoAndPlay(2);
}

// Hides everything first, then shows what the state calls for. Remaining premium draws come before
// remaining MODE_REN draws, and points count only when neither is left.
void GachaMachine::updateMode()
{
    machine_normal->visible = false;
    machine_premium->visible = false;
    countdown->visible = false;
    time_gauge->visible = false;
    junbi_mc->visible = false;
    tap_mc->gotoAndStop(1);
    tap_mc->visible = false;
    normal_fukidashi->gotoAndStop(1);
    // Without a game state the normal machine is shown and the mode is left as it was.
    if (!stm_) {
        body_ = machine_normal;
        body_->visible = true;
        return;
    }
    const States& st = stm_->states();
    if (st.gachaPremiumNokori() > 0) {
        mode_ = MODE_PREMIUM;
        body_ = machine_premium;
        showCountdown(st.gachaPremiumNokori());
    } else if (st.gachaRenNokori() > 0) {
        mode_ = MODE_REN;
        body_ = machine_normal;
        showCountdown(st.gachaRenNokori());
    } else {
        mode_ = MODE_NORMAL;
        body_ = machine_normal;
        if (st.gachaPoint() >= Pro::GACHA_POINT_TANNI) {
            // Whole draws only: if a draw cost 100, 250 points would show 2.
            fukidashiText_->setText(std::to_string(st.gachaPoint() / Pro::GACHA_POINT_TANNI));
            normal_fukidashi->gotoAndPlay(2);
        } else if (now() - st.lastGachaRenTime() < Pro::GACHA_REN_BETWEEN_TIMES) {
            junbi_mc->visible = true;
        }
    }
    body_->visible = true;
}

// Call it after updateMode, with a game state present and a draw available in the current mode:
// the counters are lowered here without a test. It returns the prize type.
int32_t GachaMachine::gacha()
{
    stat_ = STAT_GACHA;
    States& st = stm_->states();
    // The draw is paid for and counted before the prize is chosen. Premium draws have their own
    // counter; the other two modes share the normal one.
    switch (mode_) {
    case MODE_PREMIUM:
        st.gachaPremiumNokori(st.gachaPremiumNokori() - 1);
        st.gachaPremiumCnt(st.gachaPremiumCnt() + 1);
        break;
    case MODE_REN:
        st.gachaRenNokori(st.gachaRenNokori() - 1);
        st.gachaNormalCnt(st.gachaNormalCnt() + 1);
        break;
    default:
        st.gachaPoint(st.gachaPoint() - Pro::GACHA_POINT_TANNI);
        st.gachaNormalCnt(st.gachaNormalCnt() + 1);
        break;
    }
    int32_t type = MyFuncs::getRandomIndex(weightsOf(mode_));
    lastType_ = type;
    switch (type) {
    case Pro::GACHA_TICKET_SHARI:
    case Pro::GACHA_TICKET_RARE_PLATE:
    case Pro::GACHA_TICKET_TICKET_FILL:
        // The type serves both as the index into ticketsNum and as the number of the ticket's
        // picture.
        lastTicketNo_ = type;
        bump(st.ticketsNum, type, 1);
        break;
    case Pro::GACHA_SUSHI: {
        int32_t newest = st.newestNetaNo();
        // Only the newest k numbers can come out. With five weights and newest 12, k is 5 and i
        // from 0 to 4 gives 8 to 12; with newest 3, k is 3 and the range is 1 to 3.
        int32_t k = std::min<int32_t>(static_cast<int32_t>(Pro::GACHA_SUSHI_WEIGHT_TABLE.size()), newest);
        std::vector<double> w(Pro::GACHA_SUSHI_WEIGHT_TABLE.begin(), Pro::GACHA_SUSHI_WEIGHT_TABLE.begin() + std::max(k, 0));
        // A negative index becomes 0, the oldest number in the range.
        int32_t i = std::max(MyFuncs::getRandomIndex(w), 0);
        lastSushiNo_ = newest - k + 1 + i;
        st.stockOnSushiNo(lastSushiNo_);
        break;
    }
    case Pro::GACHA_WASABI:
        st.wasabiBoostStock(st.wasabiBoostStock() + 1);
        st.log_wasabiCnt(st.log_wasabiCnt() + 1);
        break;
    default:
        break;
    }
    // The prize and the counters are on disk before any animation.
    stm_->save();

    body_->gotoAndPlay(2);
    LaneSound::playSE(SOUND_ID::SYSTEM_GACHA_HANDLE);
    countdown->visible = false;
    normal_fukidashi->gotoAndStop(1);
    tap_mc->gotoAndStop(1);
    tap_mc->visible = false;
    return type;
}

void GachaMachine::call_extract_capsule()
{
    // Playing from frame 2 also runs the script set in the constructor, which picks the capsule's
    // look.
    capsule_mc->gotoAndPlay(2);
    LaneSound::playSE(SOUND_ID::SYSTEM_GACHA_EXTRACT);
    BitmapDataMaster* pictures = PieceLibrary::pictures();
    std::shared_ptr<rt::BitmapData> bd;
    // The picture follows the result gacha stored, so nothing is drawn by lot again here. Without
    // a picture source the item is left empty at 0.
    if (pictures) {
        if (lastType_ == Pro::GACHA_SUSHI)
            bd = pictures->getSushiBd(lastSushiNo_);
        else if (lastType_ == Pro::GACHA_WASABI)
            bd = pictures->wasabi();
        else
            bd = pictures->getTicketBd(lastTicketNo_);
    }
    item->bitmapData = bd;
    item->smoothing = true;
    item->x = bd ? -bd->width() / 2.0 : 0;
    item->y = bd ? -bd->height() / 2.0 : 0;
}

void GachaMachine::call_open_capsule() { LaneSound::playSE(SOUND_ID::SYSTEM_GACHA_PON); }

void GachaMachine::call_end_gachaMC()
{
    // Set before the event, so that listeners find the machine no longer drawing.
    stat_ = STAT_STANDBY;
    // A listener may destroy the machine, so the reference is checked before updateMode touches
    // it.
    rt::WeakRef<GachaMachine> self(this);
    if (lastType_ == Pro::GACHA_SUSHI)
        dispatchEvent(EVENT_EXTRACTED_SUSHI);
    else if (lastType_ == Pro::GACHA_WASABI)
        dispatchEvent(EVENT_EXTRACTED_WASABI);
    else if (lastType_ >= 0)
        dispatchEvent(EVENT_EXTRACTED_TICKET);
    if (self)
        updateMode();
}

void GachaMachine::play_loop()
{
    int64_t t = static_cast<int64_t>(rt::clock().monotonicMs());
    // Lets a pass through about once a second, however often it is called: after one at 5000 ms, a
    // call at 6000 is skipped and one at 6001 runs. The first call always passes, as prevTimer_ is
    // still empty.
    if (prevTimer_ && t - 1000 <= *prevTimer_)
        return;
    prevTimer_ = t;
    if (mode_ != MODE_NORMAL || !stm_)
        return;
    // The wait is measured in game time, like the stored time it is compared with, and not on the
    // monotonic clock used above.
    double waited = now() - stm_->states().lastGachaRenTime();
    time_gauge->visible = false;
    if (waited < Pro::GACHA_REN_BETWEEN_TIMES) {
        // The bar shrinks as time passes: with a quarter of the wait over, three quarters of its
        // width remain.
        time_gauge_in->setWidth((Pro::GACHA_REN_BETWEEN_TIMES - waited) / Pro::GACHA_REN_BETWEEN_TIMES * TIME_GAUGE_WIDTH);
        time_gauge->visible = true;
        prevGachaRenWaitFlg_ = true;
    } else if (prevGachaRenWaitFlg_) {
        // The flag limits this to the first pass after a wait that was seen running.
        junbi_mc->visible = false;
        prevGachaRenWaitFlg_ = false;
    }
}
