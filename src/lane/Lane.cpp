/*
 * Runs the sushi belt: parallel arrays hold each slot's sushi, plate and put time, and the slot
 * clips in `rotations` are drawn from them. _init() loads the arrays from the saved state and
 * builds the managers, so it must come before the first step. Each play_loop() advances effects
 * and merges, expires rare plates, handles drags and then turns the ring as the mode asks. The
 * ring calls back to pay income and to report speed changes. Adding, filling and expiring plates
 * changes the arrays first, then saves them and redraws the slots.
 */
#include "lane/Lane.h"

#include "lane/HibanaEffLayer.h"
#include "lane/IGameScene.h"
#include "lane/KyuinManager.h"
#include "lane/LaneSound.h"
#include "lane/MergeManager.h"
#include "lane/RotateManager.h"
#include "lane/SortManager.h"
#include "lane/YokokuMC.h"
#include "lane/pieces/DragContainer.h"
#include "lane/pieces/LaneFireEffect.h"
#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "lane/pieces/LaneSwapMC.h"
#include "lane/pieces/MergeMC.h"
#include "lane/pieces/PieceLibrary.h"
#include "lane/pieces/SushiPlate.h"
#include "lane/pieces/Tachometer.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/MCFactory.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "state/StatesManager.h"

#include <algorithm>

namespace {
constexpr uint32_t TUTO_LANE = 16;
constexpr uint32_t TUTO_LANE2 = 64;
constexpr uint32_t TUTO_COMPLETE = 127;
constexpr int32_t HAIKEI_TYPE_DEFAULT = 0;
constexpr int32_t HAIKEI_TYPE_NUM = 5;

// The order matters: onSpeedEvent() turns UP1 to UP3 into 1 to 3 sparks by adding one to the
// value.
enum SpeedEvent { UP1, UP2, UP3, LV_MAX, LV_OVER, LV_DOWN };

void playFrom(rt::MovieClip* clip, int frame)
{
    if (!clip)
        return;
    clip->visible = true;
    clip->gotoAndPlay(frame);
}

// A clip without the label is left as it is, so looks that lack the animation are allowed.
void playLabel(rt::MovieClip* clip, const char* label)
{
    if (clip && clip->hasLabel(label))
        clip->gotoAndPlay(label);
}

void stopOnFirst(rt::MovieClip* clip)
{
    if (!clip)
        return;
    clip->gotoAndStop(1);
    clip->visible = false;
}
} // namespace

Lane::Lane(const std::string& symbol)
    : sushiNos(ROTATIONS_NUM_MAX, -1), plateNos(ROTATIONS_NUM_MAX, -1), platesRarePutTimes(ROTATIONS_NUM_MAX, 0),
      sushiNosVisibleFlgs(ROTATIONS_NUM_MAX, true)
{
    PieceLibrary::get().populate(*this, symbol);
    haikei = &rt::child<rt::MovieClip>(*this, "haikei");
    haikei2 = &rt::child<rt::MovieClip>(*this, "haikei2");
    kankin_markar = &rt::child<rt::MovieClip>(*this, "kankin_markar");
    rotate_eff = &rt::child<rt::MovieClip>(*this, "rotate_eff");
    wasabifire_eff = &rt::child<rt::MovieClip>(*this, "wasabifire_eff");
    fillStart_mc = &rt::child<rt::MovieClip>(*this, "fillStart_mc");
    rarePlateStart_mc = &rt::child<rt::MovieClip>(*this, "rarePlateStart_mc");
    tachometer = &rt::child<Tachometer>(*this, "tachometer");
    hibanaEff_layer = &rt::child<HibanaEffLayer>(*this, "hibanaEff_layer");
    fire_eff = &rt::child<LaneFireEffect>(*this, "fire_eff");
    newYokoku_mc = &rt::child<NewYokokuMC>(*this, "newYokoku_mc");
    stopOnFirst(rotate_eff);

    // The plates and their helpers lie above the belt and below the preview and the effects.
    int at = getChildIndex(*newYokoku_mc);
    // Each new child goes one place above the one before it, and `at` moves up with it, so
    // creation order is drawing order and all of them stay below the preview.
    auto below = [&]<class T>(std::unique_ptr<T> o) -> T& { return addChildAt(std::move(o), at++); };
    for (int32_t i = 0; i < ROTATIONS_NUM_MAX; ++i)
        rotations.push_back(&below(std::make_unique<LaneRotateContainer>(i)));
    mergeMC = &below(std::make_unique<MergeMC>([this](int32_t index) { call_merge_complete(index); },
                                               [this](MergeMC& clip) { call_merge(clip); }));
    kyuinMC = &below(std::make_unique<LaneRotateContainer>(-1));
    moveMC = &below(std::make_unique<rt::Sprite>());
    for (int32_t i = 0; i < ROTATIONS_NUM_MAX; ++i)
        laneSwapMCs.push_back(&below(std::make_unique<LaneSwapMC>()));
    putMC = &below(std::make_unique<LaneRotateContainer>(-1));
    putMC->_del();
    kyuinMC->_del();
    reparent(*hibanaEff_layer);
}

Lane::~Lane() = default;

void Lane::_init(IGameScene& gameScene)
{
    scene_ = &gameScene;
    stm_ = &gameScene.stm();
    MCFactory* factory = &gameScene.mcFactory();
    // The pointer is captured by value because the callback outlives this method's local variable.
    newYokoku_mc->setPictures([factory](int32_t n) -> std::unique_ptr<rt::DisplayObject> {
        return factory->getMC_SUSHI(n);
    });
    States& st = stm_->states();
    // The slot count stays that of the target: missing saved entries become -1, which means empty,
    // and surplus ones are ignored.
    auto copyInts = [](const IntVector& from, std::vector<int32_t>& to) {
        for (size_t i = 0; i < to.size(); ++i)
            to[i] = from && i < from->size() ? (*from)[i] : -1;
    };
    copyInts(st.sushisAtLane, sushiNos);
    copyInts(st.platesAtLane, plateNos);
    for (size_t i = 0; i < platesRarePutTimes.size(); ++i) {
        const NumberVector& t = st.platesRarePutTimeAtLane;
        platesRarePutTimes[i] = t && i < t->size() ? (*t)[i] : 0;
    }
    recountPlateNum();

    sortManager_ = std::make_unique<SortManager>(
        SortManager::Slots{sushiNos, plateNos, platesRarePutTimes, sushiNosVisibleFlgs}, rotations, laneSwapMCs,
        moveMC, [this] { update(); });
    mergeManager_ = std::make_unique<MergeManager>(static_cast<uint32_t>(st.gameMode()));
    kyuinManager_ = std::make_unique<KyuinManager>(*kyuinMC);
    std::vector<rt::DisplayObject*> slots(rotations.begin(), rotations.end());
    rotateManager = std::make_unique<RotateManager>(slots, std::vector<rt::DisplayObject*>{haikei});

    rotateManager->registCallFunction_kankin([this](int32_t i) { call_rotate_kankin(i); });
    rotateManager->_start();
    const std::pair<const std::string*, int32_t> events[] = {
        {&RotateManager::EVENT_SPEED_LV_UP1, UP1}, {&RotateManager::EVENT_SPEED_LV_UP2, UP2},
        {&RotateManager::EVENT_SPEED_LV_UP3, UP3}, {&RotateManager::EVENT_SPEED_LV_MAX, LV_MAX},
        {&RotateManager::EVENT_SPEED_LV_OVER, LV_OVER}, {&RotateManager::EVENT_SPEED_LV_DOWN, LV_DOWN}};
    // The returned ids are kept so that _remove() can take exactly these listeners off again.
    for (auto [type, kind] : events) {
        int32_t k = kind;
        speedListeners_.push_back(
            rotateManager->addEventListener(*type, [this, k](rt::Event&) { onSpeedEvent(k); }, *this));
    }
    if (tachometer)
        tachometer->_init(RotateManager::MANUAL_SPEED_MAX);

    // The first update() comes after the managers are built, because updateTarget() uses the sort
    // and suction managers without a null check.
    mergeCheckFlg = true;
    update();

    // The default number 0 blends normally and 1 to 4 multiply; a number outside that range leaves
    // the blend mode unchanged.
    int32_t haikeiNo = st.settingHaikeiNo();
    if (haikei2 && haikeiNo >= HAIKEI_TYPE_DEFAULT && haikeiNo < HAIKEI_TYPE_NUM)
        haikei2->blendMode = haikeiNo == HAIKEI_TYPE_DEFAULT ? rt::BlendMode::Normal : rt::BlendMode::Multiply;
}

// Detaches the pointer and speed listeners before the managers are told to stop. The null checks
// let it run even if _init() never did.
void Lane::_remove()
{
    if (scene_ && scene_->myClickManager())
        scene_->myClickManager()->removeEventListenerAll(*this);
    if (rotateManager) {
        for (uint64_t id : speedListeners_)
            rotateManager->removeEventListener(id);
        rotateManager->_remove();
    }
    speedListeners_.clear();
    if (kyuinManager_)
        kyuinManager_->_remove();
    if (mergeManager_)
        mergeManager_->_remove();
    if (sortManager_)
        sortManager_->_remove();
}

void Lane::_delete()
{
    if (kyuinManager_)
        kyuinManager_->_delete();
    if (mergeManager_)
        mergeManager_->_delete();
    if (sortManager_)
        sortManager_->_delete();
    if (rotateManager)
        rotateManager->_delete();
}

double Lane::now() const { return Main::gameTime(); }

// A slot counts as taken only when its sushi number is above 0, so both 0 and -1 are empty. The
// fever drive gets this count.
void Lane::recountPlateNum()
{
    plateNum = static_cast<int32_t>(std::count_if(sushiNos.begin(), sushiNos.end(), [](int32_t s) { return s > 0; }));
}

// Returns null before _init(). The index is not checked here, so callers pass one inside the ring.
std::unique_ptr<rt::DisplayObject> Lane::newPlate(int32_t index) const
{
    if (!scene_)
        return nullptr;
    return scene_->mcFactory().getSushiPlate(sushiNos[index], plateNos[index]);
}

// Null for an index outside the ring and for a slot whose clip holds no SushiPlate, so callers
// must test the result.
SushiPlate* Lane::plateAt(int32_t index) const
{
    if (index < 0 || index >= ROTATIONS_NUM_MAX || !rotations[index])
        return nullptr;
    return dynamic_cast<SushiPlate*>(rotations[index]->mc());
}

// If no plate can be made, the slot keeps its former picture.
void Lane::setSlotPicture(int32_t index)
{
    if (auto plate = newPlate(index))
        rotations[index]->_set(std::move(plate));
}

void Lane::play_loop()
{
    if (!scene_ || !rotateManager)
        return;
    mergeMC->play_loop();
    kyuinManager_->play_loop();
    // The index is cleared before the call, so one arrival is handled once and a value stored
    // during the call is not lost.
    if (pendingArrival_ >= 0) {
        // A suction that could not start arrives at once.
        int32_t target = pendingArrival_;
        pendingArrival_ = -1;
        call_endKyuin(*rotations[target]);
    }
    sortManager_->play_loop();
    hibanaEff_layer->play_loop();
    if (fire_eff)
        fire_eff->play_loop();

    // Done before the drag branches, so that rare time keeps running out while a plate is held.
    checkRarePlates();
    // Starts from zero each step, so power from an earlier swipe is not applied again by drive().
    swipePower_ = 0;
    if (mode == MODE_FEVER && mouseMovingFlg_)
        swipe();

    DragContainer& dc = scene_->dragContainer();
    if (dc.isActive() && dc.dragging()) {
        // Dragging a plate off the lane ends the step here: the merge check and the ring drive
        // below are skipped while it is held. A plate brought from elsewhere goes on, so the ring
        // keeps turning under it.
        if (isDragging_) {
            followLaneDrag();
            return;
        }
        followPutDrag();
    } else if (!isDragging_) {
        // With no drag running nothing is selected, and updateTarget() goes back to drawing that
        // slot normally.
        selectRotationsIndex = -1;
    }

    moveMarkers();
    mergeCheck();
    drive();
    rotateManager->update();
}

// Keeps the preview, the put marker and the merge clip on their slots, which move with the ring. A
// negative index means there is no slot to follow.
void Lane::moveMarkers()
{
    if (newYokokuTargetIndex_ >= 0 && newYokoku_mc->isActive()) {
        newYokoku_mc->x = rotations[newYokokuTargetIndex_]->x;
        newYokoku_mc->y = rotations[newYokokuTargetIndex_]->y;
    }
    if (newPutTargetIndex_ >= 0) {
        putMC->x = rotations[newPutTargetIndex_]->x;
        putMC->y = rotations[newPutTargetIndex_]->y;
    }
    if (mergeMC->isActive() && mergingIndex_ >= 0) {
        mergeMC->x = rotations[mergingIndex_]->x;
        mergeMC->y = rotations[mergingIndex_]->y;
    }
}

void Lane::drive()
{
    switch (mode) {
    case MODE_NORMAL:
        if (!isDragging_)
            rotateManager->play_loop_auto();
        break;
    case MODE_FEVER:
        rotateManager->play_loop_manual(swipePower_, plateNum);
        if (tachometer)
            tachometer->_update(rotateManager->manualSpeed(), tachometerOverFlg);
        break;
    case MODE_BOOST:
        // The power is used up by one step: the value set by startBoost() acts on the first step,
        // and later ones pass 0 unless it is set again.
        rotateManager->play_loop_boost(boostPower);
        boostPower = 0;
        // The mode goes back without updateMode(), so no end labels are played; boost started
        // none, as updateMode() has no branch for it.
        if (++boostTimeCnt >= BOOST_TIME_FRAMES) {
            boostTimeCnt = 0;
            mode = MODE_NORMAL;
        }
        break;
    default:
        break;
    }
}

void Lane::startBoost()
{
    mode = MODE_BOOST;
    boostPower = BOOST_POWER_MAX;
    boostTimeCnt = 0;
    playFrom(wasabifire_eff, 2);
    updateMode();
}

// Plays the transition into the mode already stored in `mode`, so set that first. Fever clears the
// manual speed and the over-rev mark left from an earlier run; normal also ends the fire and the
// rotation effect.
void Lane::updateMode()
{
    if (mode == MODE_FEVER) {
        playLabel(haikei, "FRAME_START");
        playLabel(haikei2, "FRAME_START");
        playLabel(kankin_markar, "FRAME_START");
        rotateManager->reset_manual();
        tachometerOverFlg = false;
    } else if (mode == MODE_NORMAL) {
        playLabel(haikei, "FRAME_END");
        playLabel(haikei2, "FRAME_END");
        playLabel(kankin_markar, "FRAME_END");
        if (tachometer)
            tachometer->_del();
        if (fire_eff)
            fire_eff->_end();
        stopOnFirst(rotate_eff);
    }
}

// Pays for the plate in the given slot. In fever the speed level sets the factor and the plate's
// own value is ignored; in the other modes the plate's value is the factor. A sushi producing 100
// on a plate worth 3 pays 300 in normal mode. Empty slots pay nothing, and neither does the ring
// during a lane drag.
void Lane::call_rotate_kankin(int32_t index)
{
    if (index < 0 || index >= ROTATIONS_NUM_MAX || sushiNos[index] <= 0 || isDragging_)
        return;
    const Pro& pro = stm_->pro;
    double produce = pro.getLvProduce(sushiNos[index]);
    if (mode == MODE_FEVER) {
        // The level indexes the factor table, so it is clamped to the table's level range first.
        int32_t lv = std::clamp(rotateManager->manualSpeedLv(), 0, RotateManager::MANUAL_SPEED_LV_MAX);
        int32_t bairitsu = Pro::FEVER_SPEED_BAIRITSU[static_cast<size_t>(lv)];
        double amount = produce * bairitsu;
        // A refused fever point ends the payment before any coin or income effect is shown.
        if (!scene_->addFeverPoint(amount))
            return;
        scene_->startCoinEffect();
        scene_->displayIncome(amount);
        if (bairitsu > 1)
            scene_->displayFeverBairitsu(bairitsu);
        return;
    }
    double bairitsu = pro.getPlateValue(plateNos[index]);
    double amount = produce * bairitsu;
    scene_->startCoinEffect();
    scene_->addMoney(amount);
    scene_->displayIncome(amount);
    if (bairitsu > 1) {
        LaneSound::playSE(LaneSound::SYSTEM_GETCOIN2);
        scene_->displayBairitsu(static_cast<int32_t>(bairitsu));
    }
}

void Lane::onSpeedEvent(int32_t kind)
{
    switch (kind) {
    case UP1:
    case UP2:
    case UP3:
        hibanaEff_layer->display(static_cast<uint32_t>(kind + 1));
        LaneSound::playSE(LaneSound::EFFECT_SPEEDUP);
        scene_->startFeverCapture();
        break;
    case LV_MAX:
        // From here a spark is added every fourth step until LV_OVER or LV_DOWN stops the loop.
        hibanaEff_layer->displayLoop();
        LaneSound::playSE(LaneSound::EFFECT_SPEEDUP);
        scene_->startFeverCapture();
        break;
    case LV_OVER:
        // The steady loop gives way to a single burst of five sparks.
        hibanaEff_layer->displayLoopStop();
        hibanaEff_layer->display(5);
        tachometerOverFlg = true;
        if (fire_eff)
            fire_eff->_start();
        playFrom(rotate_eff, 2);
        LaneSound::playSE(LaneSound::EFFECT_OVERREV);
        scene_->startFeverCapture();
        break;
    case LV_DOWN: {
        hibanaEff_layer->displayLoopStop();
        tachometerOverFlg = false;
        // _end() is called for its effect as well as its result: the extra sparks and the stop of
        // the rotation effect follow only if it returns true.
        bool burning = fire_eff && fire_eff->_end();
        if (burning) {
            hibanaEff_layer->display(2);
            stopOnFirst(rotate_eff);
        }
        break;
    }
    default:
        break;
    }
}

bool Lane::canAddPlate(int32_t index) const
{
    return !isDragging_ && index >= 0 && index < ROTATIONS_NUM_MAX && sushiNos[index] <= 0;
}

// Asks about the slot now at the entry. It is refused while a put is already aimed at it, even
// though its sushi number still says empty.
bool Lane::canAddPlate_stock() const
{
    if (!rotateManager)
        return false;
    int32_t enter = rotateManager->getEnterIndex();
    if (newPutTargetIndex_ >= 0 && newPutTargetIndex_ == enter)
        return false;
    return canAddPlate(enter);
}

// Puts a plate on a slot, saves and asks for a merge check. With posIndex -1 the entry slot is
// used, and it must be empty and not the counting slot of a merge step. An explicit index is not
// tested for a plate and overwrites what is there, so callers check with canAddPlate() first.
bool Lane::addPlate(int32_t sushiNo, int32_t plateNo, int32_t posIndex, double lastPlateRarePutTime)
{
    if (!scene_ || posIndex < -1 || posIndex >= ROTATIONS_NUM_MAX)
        return false;
    if (posIndex < 0) {
        posIndex = rotateManager->getEnterIndex();
        if (sushiNos[posIndex] > 0 || (mergeData_ && mergeData_->countIndex() == posIndex))
            return false;
    }
    const double t = now();
    sushiNos[posIndex] = sushiNo;
    plateNos[posIndex] = plateNo;
    // A plain plate stores 0. A rare plate that brings a put time keeps it, so its time goes on
    // instead of restarting: put at 5000 and moved at 8000, it has used 3000 ms. A time of 0 means
    // none was given and starts the clock now.
    double put = 0;
    if (plateNo > 0) {
        put = lastPlateRarePutTime != 0 ? lastPlateRarePutTime : t;
        // NOTE: a put time ahead of the clock (the clock was set back) counts as now.
        if (put > t)
            put = t;
    }
    platesRarePutTimes[posIndex] = put;
    recountPlateNum();
    sushiNosVisibleFlgs[posIndex] = true;
    setSlotPicture(posIndex);
    rotations[posIndex]->_on();
    saveSushiLane();
    mergeCheckFlg = true;
    mergeCheckUpdateFlg_ = true;
    scene_->updateProduceBoard(stm_->getProduces());
    LaneSound::playSE(LaneSound::SYSTEM_PUT_PLATE);

    States& st = stm_->states();
    uint32_t tuto = st.tutoCount();
    // Each plate put sets at most one tutorial bit, 16 before 64, so a count of 0 becomes 16 and
    // then 80. With both set, the count is written back unchanged until it reaches 127.
    if (tuto != TUTO_COMPLETE) {
        if ((tuto & TUTO_LANE) == 0)
            tuto |= TUTO_LANE;
        else if ((tuto & TUTO_LANE2) == 0)
            tuto |= TUTO_LANE2;
        st.tutoCount(tuto);
        stm_->save();
        scene_->updateTuto();
    }
    return true;
}

// Gives the lowest empty slot, or -1 when the lane is full.
int32_t Lane::getDeactiveIndex() const
{
    for (int32_t i = 0; i < ROTATIONS_NUM_MAX; ++i) {
        if (sushiNos[i] <= 0)
            return i;
    }
    return -1;
}

void Lane::saveSushiLane()
{
    if (!stm_)
        return;
    States& st = stm_->states();
    // Contents are assigned into the existing list instead of swapping the list itself, so
    // pointers to it stay valid. A list is created only when there is none.
    auto store = [](IntVector& to, const std::vector<int32_t>& from) {
        if (!to)
            to = makeIntVector(from.size(), -1);
        *to = from;
    };
    store(st.platesAtLane, plateNos);
    store(st.sushisAtLane, sushiNos);
    if (!st.platesRarePutTimeAtLane)
        st.platesRarePutTimeAtLane = makeNumberVector(platesRarePutTimes.size(), 0);
    *st.platesRarePutTimeAtLane = platesRarePutTimes;
    stm_->save();
}

void Lane::checkRarePlates()
{
    const double t = now();
    bool ended = false;
    // NOTE: driven by the working plate numbers, so that a slot emptied or moved since the
    // last save is never "expired" into a plate.
    for (int32_t i = 0; i < ROTATIONS_NUM_MAX; ++i) {
        if (plateNos[i] <= 0)
            continue;
        // A put time ahead of the clock would leave more than RARE_MS, so it is pulled back to
        // now.
        if (platesRarePutTimes[i] > t)
            platesRarePutTimes[i] = t;
        double remaining = RARE_MS - (t - platesRarePutTimes[i]);
        // At exactly RARE_MS the remainder is 0 and the plate turns plain; the sushi on it stays.
        if (remaining <= 0) {
            plateNos[i] = 0;
            platesRarePutTimes[i] = 0;
            ended = true;
        } else if (SushiPlate* plate = plateAt(i)) {
            plate->dispTimeLimit(remaining, RARE_MS);
        }
    }
    // One save and one redraw serve all plates that ended in this step.
    if (ended) {
        saveSushiLane();
        update();
    }
}

// Makes each plate rare with full time from now, including those already rare. A plate number of
// -1 marks an empty slot and is skipped, while 0 is a plain plate.
void Lane::toAllRarePlate()
{
    const double t = now();
    for (int32_t i = 0; i < ROTATIONS_NUM_MAX; ++i) {
        if (plateNos[i] >= 0) {
            plateNos[i] = 1;
            platesRarePutTimes[i] = t;
        }
    }
    saveSushiLane();
    update();
}

void Lane::fillRandom()
{
    const int32_t rows = stm_->pro.SUSHINETA_NUM();
    for (int32_t i = 0; i < ROTATIONS_NUM_MAX; ++i) {
        // Besides empty slots, a number beyond the sushi table is replaced too; valid sushi keep
        // their plates.
        if (sushiNos[i] <= 0 || sushiNos[i] > rows) {
            sushiNos[i] = stm_->chusenNeta();
            plateNos[i] = 0;
        }
    }
    plateNum = ROTATIONS_NUM_MAX;
    saveSushiLane();
    mergeCheckFlg = true;
    // The slot a put was aimed at is now filled, so the aim is dropped.
    newPutTargetIndex_ = -1;
    scene_->updateProduceBoard(stm_->getProduces());
    LaneSound::playSE(LaneSound::SYSTEM_PUT_PLATE);
    update();
}

void Lane::update()
{
    if (!scene_)
        return;
    for (int32_t i = 0; i < ROTATIONS_NUM_MAX; ++i)
        updateTarget(i);
    // The limits come after the slots are redrawn, because a redraw may have placed new plate
    // pictures that do not show them yet. The put time is clamped without being stored, and plates
    // at or past their end are left to checkRarePlates().
    const double t = now();
    for (int32_t i = 0; i < ROTATIONS_NUM_MAX; ++i) {
        if (plateNos[i] <= 0)
            continue;
        double remaining = RARE_MS - (t - std::min(platesRarePutTimes[i], t));
        if (SushiPlate* plate = plateAt(i); plate && remaining > 0)
            plate->dispTimeLimit(remaining, RARE_MS);
    }
    scene_->updateProduceBoard(stm_->getProduces());
    if (mergeCheckFlg && !mergeCheckUpdateFlg_)
        mergeCheckUpdateFlg_ = true;
}

// Redraws one slot from the arrays. The cases run from special to general, and the first match
// returns: empty, swapping, merging, sorting, held over the bin or the stock, then the normal
// drawing. Moving a case down could replace a picture that a running animation still needs.
void Lane::updateTarget(int32_t index)
{
    if (index < 0 || index >= ROTATIONS_NUM_MAX || !scene_)
        return;
    LaneRotateContainer& c = *rotations[index];
    if (sushiNos[index] <= 0) {
        c._del();
        return;
    }
    const std::vector<int32_t>& swapping = sortManager_->getSwappingIndexs();
    if (std::find(swapping.begin(), swapping.end(), index) != swapping.end()) {
        if (sushiNosVisibleFlgs[index]) {
            setSlotPicture(index);
            c._on();
        } else {
            c._del();
        }
        return;
    }
    // While the suction or the merge clip runs, the two slots of the step keep their present
    // pictures; only their visibility is set.
    bool stepSlot = mergeData_ && (index == mergeData_->countIndex() || index == mergeData_->nextIndex());
    if (stepSlot && kyuinManager_->isKyuin()) {
        c._on();
        return;
    }
    if (stepSlot && mergeMC->isActive()) {
        c.visible = sushiNosVisibleFlgs[index];
        return;
    }
    if (sortManager_->isMoving() && (index == selectRotationsIndex || index == sortManager_->prevIndex())) {
        c.visible = sushiNosVisibleFlgs[index];
        return;
    }
    // The held plate is cleared from view only; its numbers stay in the arrays.
    if (index == selectRotationsIndex && (onGomibakoFlg_ || onPlateStockFlg_)) {
        c._del();
        return;
    }
    setSlotPicture(index);
    // The slot of the held plate is switched off rather than emptied, and its sushi number is used
    // to look for a merge preview.
    if (index == selectRotationsIndex) {
        c._off();
        checkMergeYokoku(index, sushiNos[index]);
    } else {
        c._on();
    }
}
