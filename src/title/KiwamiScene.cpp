/*
 * Runs the final mode: plates are dragged from the ring, and dropping the highest sushi on
 * ginshari clears the game. Listeners mostly just set flags, which play_loop consumes in a fixed
 * order: scene change, replay, running clear, drag, release, press. A clear is saved at once, then
 * merge_mc glides to ginshari, the white-out plays, and the end roll's completion leads to the
 * title. Once the saved mode is GAMEMODE_UNIVERSE the scene opens in MODE_AFTER, where ginshari
 * refuses every plate. mergeFlg and replayFlg keep plates from being handled while a clear or a
 * replay runs.
 */
#include "title/KiwamiScene.h"

#include "ads/AdManager.h"
#include "game/effects/KiwamiSushiEffectLayer.h"
#include "game/effects/KomeEffectLayer2.h"
#include "lane/pieces/DragContainer.h"
#include "lane/pieces/SushiNoPlate.h"
#include "lane/pieces/SushiPlate.h"
#include "platform/Clock.h"
#include "platform/Event.h"
#include "platform/Stage.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/ButtonManager.h"
#include "shell/MCFactory.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "shell/MyUtil.h"
#include "shell/SceneController.h"
#include "sound/SOUND_ID.h"
#include "sound/SoundMaster_capsule.h"
#include "state/Pro.h"
#include "state/StatesManager.h"
#include "title/EndRoll.h"
#include "title/EndSushi.h"
#include "title/KiwamiLane.h"
#include "title/TitleLibrary.h"
#include "title/UniversePanel.h"

#include <cmath>

namespace {
// Cuts toward zero, so 3.9 becomes 3 and -3.9 becomes -3.
int32_t whole(double v) { return static_cast<int32_t>(std::trunc(v)); }

// Gives -1 for an absent list, a negative index or one past the end, so callers need no check of
// their own.
int32_t darkmatterAt(const States& s, int32_t i)
{
    const IntVector& v = s.darkmatterSushiNo;
    return v && i >= 0 && static_cast<size_t>(i) < v->size() ? (*v)[static_cast<size_t>(i)] : -1;
}
} // namespace

KiwamiScene::KiwamiScene()
{
    TitleLibrary::get().populate(*this, "KiwamiScene");
    lane = &rt::child<KiwamiLane>(*this, "lane");
    ginshari = &rt::child<rt::MovieClip>(*this, "ginshari");
    ginshariGokou = &rt::child<rt::MovieClip>(*ginshari, "gokou");
    newYokoku_mc = &rt::child<rt::MovieClip>(*this, "newYokoku_mc");
    merge_mc = &rt::child(*this, "merge_mc");
    burst_eff1 = &rt::child<rt::MovieClip>(*this, "burst_eff1");
    whiteOut_mc = &rt::child<rt::MovieClip>(*this, "whiteOut_mc");
    whiteOut_mc2 = &rt::child<rt::MovieClip>(*this, "whiteOut_mc2");
    endRoll = &rt::child<EndRoll>(*this, "endRoll");
    hikarinowa = &rt::child<rt::MovieClip>(*this, "hikarinowa");
    hikarinowaIn = &rt::child<rt::MovieClip>(*hikarinowa, "_in");
    kiwami_btn = &rt::child(*this, "kiwami_btn");

    // The light ring's inner picture turns 0.1 degree every frame it plays; the star picture
    // turns back half a degree each time its clip comes round to frame 1.
    rt::DisplayObject* ring = &rt::child(*hikarinowaIn, "ring");
    hikarinowaIn->addFrameScript(2, [ring] { ring->rotation += 0.1; });
    if (auto* hoshi = rt::findChild<rt::MovieClip>(*this, "hoshi_mc")) {
        rt::DisplayObject* star = &rt::child(*hoshi, "_in");
        hoshi->addFrameScript(1, [star] { star->rotation -= 0.5; });
    }
    // The scene's own code never calls startEndRoll or startEndRoll_replay directly. They are
    // reached through these names, so renaming a string here cuts the link between the white-out
    // and the end roll.
    registerOperation("startEndRoll", [this] { startEndRoll(); });
    registerOperation("startEndRoll_replay", [this] { startEndRoll_replay(); });
    registerOperation("se_burst", [this] { playSE(SOUND_ID::EFFECT_BURST); });

    dragContainer = &addChild(std::make_unique<DragContainer>(*this, stm));
    for (uint32_t i = 0; i < Pro::DARKMATTER_NUM_MAX; ++i)
        endSushi.push_back(&rt::child<EndSushi>(*this, "end" + std::to_string(i)));
    const States* s = stm ? &stm->states() : nullptr;
    // Below 0 there is no past clear to show, and the loops up to this index in _start and _remove
    // then do nothing.
    DISP_SUSHI_NO_MAX = UniversePanel::lastShownIndex(s ? s->kiwamiClearCnt() : 0);
    // The row's caption stands only over a row that shows something.
    if (auto* caption = rt::findChild<rt::DisplayObject>(*this, "pastClears_text"))
        caption->visible = DISP_SUSHI_NO_MAX >= 0;
    if (s && static_cast<uint32_t>(s->gameMode()) == Pro::GAMEMODE_UNIVERSE) {
        mode = MODE_AFTER;
        setGinshariStat(GINSHARI_STAT_NONE);
        // This layer is made in this mode only, which is why play_loop tests the pointer before
        // using it.
        auto kome = std::make_unique<KomeEffectLayer2>();
        kome->_init();
        komeEffectLayer = &addChild(std::move(kome));
    } else {
        mode = MODE_BEFORE;
        setGinshariStat(GINSHARI_STAT_DEFAULT);
    }
    auto burst = std::make_unique<KiwamiSushiEffectLayer>();
    burst->_init();
    kiwamiSushiEffectLayer = &addChild(std::move(burst));
    // Each is raised to the top in turn, so whiteOut_mc2 ends highest, with whiteOut_mc and then
    // endRoll beneath it. All three cover the drag picture and effect layers added above.
    for (rt::DisplayObject* o : {static_cast<rt::DisplayObject*>(endRoll), static_cast<rt::DisplayObject*>(whiteOut_mc),
                                 static_cast<rt::DisplayObject*>(whiteOut_mc2)})
        setChildIndex(*o, numChildren() - 1);
    laneCenterPoint = {lane->x, lane->y};
}

// _remove sets the id to 0 after removing the listener, so this acts only when the scene goes away
// without _remove.
KiwamiScene::~KiwamiScene()
{
    if (pressListener_)
        removeEventListener(pressListener_);
}

const SceneClass& KiwamiScene::sceneClass()
{
    static const SceneClass c{"KiwamiScene", [] { return std::make_unique<KiwamiScene>(); }};
    return c;
}

// Falls back to the current stage while the scene is not on one, and to (0, 0) when there is no
// stage at all.
rt::Point KiwamiScene::pointer() const
{
    rt::Stage* s = stage() ? stage() : rt::Stage::current();
    return s ? globalToLocal(s->pointerPosition()) : rt::Point{};
}

void KiwamiScene::_start()
{
    if (main_ && main_->adManager)
        main_->adManager->setHouchiOn(false);
    if (myClickManager)
        myClickManager->addEventListenerUP(*this, [this](rt::Event&) { mouseUpFlg = true; });
    // NOTE: only a real press counts, and the pointer is remembered from where it is now, so
    // entering the scene never lifts a plate by itself.
    pressListener_ = addEventListener(rt::MouseEvent::MOUSE_DOWN, [this](rt::Event&) { pressed_ = true; }, *this);
    rt::Point p = pointer();
    prevMouseX = whole(p.x);
    prevMouseY = whole(p.y);
    if (buttonManager)
        buttonManager->regist(kiwami_btn, [this](rt::Event&) { kiwamiBtnFlg = true; }, "click", 0.9);
    // The ring needs this scene before it can lift a plate, and the end roll is set up before its
    // two listeners are added.
    lane->_init(*this);
    endRoll->_init();
    const States* s = stm ? &stm->states() : nullptr;
    for (int32_t i = 0; i <= DISP_SUSHI_NO_MAX; ++i) {
        EndSushi& e = *endSushi[static_cast<size_t>(i)];
        e._init(s ? darkmatterAt(*s, i) : -1);
        e._display();
        if (buttonManager)
            buttonManager->regist(&e, [this, i](rt::Event&) { onReplay(i); }, "click", 0.9, 0, i);
    }
    // The ids are kept so that _remove can take off exactly these two listeners.
    endRollListeners_.push_back(endRoll->addEventListener(EndRoll::EVENT_COMPLETE, [this](rt::Event&) { toTitle(); }, *this));
    endRollListeners_.push_back(endRoll->addEventListener(EndRoll::EVENT_CLOSE, [this](rt::Event&) { onEndRollClose(); }, *this));
    subscribe();
    if (soundMaster_capsule)
        soundMaster_capsule->playFadeBGM(SOUND_ID::BGM_KIWAMI, 1500);
    int32_t plates = 0;
    if (stm) {
        States& st = stm->states();
        st.log_kiwamiSceneInCnt(static_cast<double>(st.log_kiwamiSceneInCnt()) + 1);
        stm->save();
        if (st.sushisAtLane)
            for (int32_t no : *st.sushisAtLane)
                plates += no > 0;
    }
    // The light ring is as strong as the lane is full: with 9 plates and room for 18 the alpha is
    // 0.5. It is set once here and does not follow later changes. The cast keeps the division from
    // dropping the fraction.
    hikarinowa->alpha = static_cast<double>(plates) / Pro::SUSHI_LANE_NUM_MAX;
    hikarinowa->gotoAndPlay(2);
    if (main_ && main_->adManager)
        main_->adManager->showFooter();
}

// Compares squared distances, so no root is needed. The test is strict: a point exactly
// MERGE_RADIUS away is outside.
bool KiwamiScene::inMergeArea(const rt::DisplayObject& target, int32_t x, int32_t y) const
{
    int64_t dx = whole(target.x - x);
    int64_t dy = whole(target.y - y);
    return dx * dx + dy * dy < static_cast<int64_t>(MERGE_RADIUS) * MERGE_RADIUS;
}

void KiwamiScene::play_loop()
{
    // While this ad is up the whole frame is skipped, so the ring, the end roll and the per-second
    // save all stand still.
    if (main_ && main_->adManager && main_->adManager->_is_disp_interAdMC())
        return;
    // A press while the scene takes none (during a clear or a replay) is not kept for later.
    bool pressed = pressed_;
    pressed_ = false;

    uint32_t now = static_cast<uint32_t>(rt::getTimer());
    // The next interval counts from the frame that saved, not from a fixed grid: saving at 1040 ms
    // puts the next save after 2040 ms.
    if (now - prev_timer > 1000) {
        prev_timer = now;
        if (stm)
            stm->saveAndUpdatePerSecond();
    }
    lane->play_loop();
    endRoll->play_loop();
    if (komeEffectLayer) {
        komeEffectLayer->play_loop();
        // The wait between bursts varies. With a base of 100 and a draw of 8 the limit is 80: the
        // counter climbs for 80 frames and the next one starts the burst and draws a new limit.
        if (komeEffCnt < komeEffCntMaxRandom) {
            ++komeEffCnt;
        } else {
            komeEffectLayer->_start_random_radian(laneCenterPoint);
            komeEffCnt = 0;
            komeEffCntMaxRandom = static_cast<int32_t>(std::trunc(KOME_EFF_CNT_MAX * (MyUtil::xGetRandom(5, 13) / 10.0)));
        }
    }
    kiwamiSushiEffectLayer->play_loop();
    // Tested before the replay and clear branches, and the return keeps a plate from being lifted
    // in the frame that leaves the scene.
    if (kiwamiBtnFlg) {
        kiwamiBtnFlg = false;
        if (main_)
            toScene(main_->scenes.game);
        return;
    }
    // The ring, the end roll and the effects have already moved above, so a replay holds back only
    // the dragging below.
    if (replayFlg)
        return;
    if (mergeFlg) {
        if (ginshariStat == GINSHARI_STAT_MERGE) {
            // Each frame covers the fraction MERGE_MC_SPEED of what is left, so the clip slows as
            // it nears. At 0.2 a gap of 100 shrinks to 80, then 64. As it would hardly ever arrive
            // exactly, a gap under 1 unit counts as arrival.
            double dx = ginshari->x - merge_mc->x;
            double dy = ginshari->y - merge_mc->y;
            merge_mc->x += MERGE_MC_SPEED * dx;
            merge_mc->y += MERGE_MC_SPEED * dy;
            if (dx * dx + dy * dy < 1) {
                // Leaving GINSHARI_STAT_MERGE makes this run once. mergeFlg stays set, so dragging
                // remains blocked while the white-out plays.
                setGinshariStat(GINSHARI_STAT_BURST);
                whiteOut_mc->x = 0;
                whiteOut_mc->y = 0;
                whiteOut_mc->gotoAndPlay(2);
            }
        }
        return;
    }

    // Both are worked out afresh each frame from where the drag picture stands now, and are used
    // only if the release is handled in this same frame.
    bool mergeOnRelease = false;
    bool refuseOnRelease = false;
    if (dragContainer->isActive()) {
        // Moves the picture first, so that the area test sees this frame's position.
        dragContainer->play_loop();
        bool near = inMergeArea(*ginshari, whole(dragContainer->x), whole(dragContainer->y));
        if (mode == MODE_BEFORE) {
            if (near && dragSushiNo == Pro::MERGE_LV_MAX_KIWAMI) {
                setGinshariStat(GINSHARI_STAT_YOKOKU);
                mergeOnRelease = true;
            } else if (near) {
                refuseOnRelease = true;
            } else {
                // Runs on every frame of a drag away from ginshari. It costs nothing because
                // setGinshariStat ignores an unchanged state, and it takes back the preview before
                // a release there is handled.
                setGinshariStat(GINSHARI_STAT_DEFAULT);
            }
        } else {
            refuseOnRelease = near;
        }
    }

    rt::Point p = pointer();
    // A press that arrives together with a release is dropped. The release is handled first, so
    // lifting a plate afterwards would leave a drag whose release had already been used up.
    if (pressed && !mouseDownFlg && !mouseUpFlg)
        mouseDownFlg = true;
    prevMouseX = whole(p.x);
    prevMouseY = whole(p.y);

    // A release with nothing in hand only clears the flag. Otherwise the plate either starts the
    // clear or goes back to its slot, and a refusal adds its own sound and effect.
    if (mouseUpFlg) {
        mouseUpFlg = false;
        lane->mouseUp();
        if (dragContainer->isActive()) {
            if (mergeOnRelease) {
                startClear();
            } else if (refuseOnRelease) {
                playSE(SOUND_ID::EFFECT_KYOZETSU);
                kiwamiSushiEffectLayer->_start(laneCenterPoint, dragSushiNo);
                dragLane_end();
            } else {
                dragLane_end();
                playSE(SOUND_ID::SYSTEM_PUT_PLATE2);
            }
        }
    }
    if (mouseDownFlg) {
        mouseDownFlg = false;
        if (!dragContainer->isActive())
            lane->mouseDown();
    }
}

// Builds a second picture of the sushi for the pointer, without plate, number and gauge, while the
// ring keeps its own plate in the slot. The three drag fields outlive the drag, and startClear and
// the refusal effect read them. It returns true even if no picture could be made.
bool KiwamiScene::dragLane_start(int32_t sushiNo, int32_t plateNo, int32_t index, int32_t posX, int32_t posY)
{
    dragSushiNo = sushiNo;
    dragPlateNo = plateNo;
    dragIndex = index;
    std::unique_ptr<SushiPlate> plate;
    if (MCFactory* f = MCFactory::getInstance())
        plate = f->getSushiPlate(sushiNo, plateNo);
    if (plate) {
        for (rt::DisplayObject* part : {static_cast<rt::DisplayObject*>(plate->plate_mc),
                                        static_cast<rt::DisplayObject*>(plate->number_mc),
                                        static_cast<rt::DisplayObject*>(plate->time_gauge)})
            if (part)
                part->visible = false;
    }
    dragContainer->_set(std::move(plate), posX, posY);
    lane->startCtrl();
    playSE(SOUND_ID::SYSTEM_PICKUP);
    return true;
}

void KiwamiScene::dragLane_end()
{
    // Must come before resetCtrl, which clears the slot index that replacePlate works from.
    lane->replacePlate();
    dragContainer->_del();
    lane->resetCtrl();
}

void KiwamiScene::startClear()
{
    mergeFlg = true;
    // Set before kirokuKiwamiClear, which empties this slot in the state.
    mergeIndex = dragIndex;
    // The clear is recorded and saved before any animation, so closing the game during the end
    // roll does not lose it.
    kirokuKiwamiClear();
    setGinshariStat(GINSHARI_STAT_MERGE);
    // The merge clip takes over the drag picture's place before that picture is deleted, so the
    // sushi seems to glide on from where it was dropped.
    merge_mc->x = dragContainer->x;
    merge_mc->y = dragContainer->y;
    merge_mc->visible = true;
    // The plate is not put back and the ring stays stopped: the lane's copy never goes back over
    // the emptied save slot.
    dragContainer->_del();
    burst_eff1->gotoAndPlay(2);
    kiwami_btn->visible = false;
    if (soundMaster_capsule)
        soundMaster_capsule->stopFadeBGM(1500);
}

// Writes one clear into the game state: the drawn sushi, the count, the mode and the emptied lane
// slot, followed by a single save. The lane's own lists are left as they were.
void KiwamiScene::kirokuKiwamiClear()
{
    int32_t d = MyUtil::xGetRandom(Pro::MERGE_LV_MIN, Pro::MERGE_LV_MAX);
    if (stm) {
        States& s = stm->states();
        auto cnt = static_cast<uint32_t>(s.kiwamiClearCnt());
        // The old count picks the place, so the list works as a ring. With 10 places, clears 1 to
        // 10 fill 0 to 9 and the 11th overwrites place 0.
        if (s.darkmatterSushiNo && s.darkmatterSushiNo->size() >= Pro::DARKMATTER_NUM_MAX)
            (*s.darkmatterSushiNo)[cnt % Pro::DARKMATTER_NUM_MAX] = d;
        // Has to be tested before the count goes up, as only the first clear switches the title
        // design.
        if (s.kiwamiClearCnt() <= 0)
            s.titleDesign(2);
        s.kiwamiClearCnt(static_cast<double>(cnt) + 1);
        s.gameMode(Pro::GAMEMODE_UNIVERSE);
        if (mergeIndex >= 0 && mergeIndex < Pro::SUSHI_LANE_NUM_MAX) {
            auto i = static_cast<size_t>(mergeIndex);
            if (s.sushisAtLane && i < s.sushisAtLane->size())
                (*s.sushisAtLane)[i] = -1;
            if (s.platesAtLane && i < s.platesAtLane->size())
                (*s.platesAtLane)[i] = -1;
            if (s.platesRarePutTimeAtLane && i < s.platesRarePutTimeAtLane->size())
                (*s.platesRarePutTimeAtLane)[i] = 0;
        }
        if (s.log_sushiDelCnt && s.log_sushiDelCnt->size() > static_cast<size_t>(Pro::MERGE_LV_MAX_KIWAMI))
            ++(*s.log_sushiDelCnt)[static_cast<size_t>(Pro::MERGE_LV_MAX_KIWAMI)];
        stm->save();
    }
    // Outside the state check, so the end roll gets the drawn sushi even when nothing could be
    // recorded.
    endRoll->endSushi->_init(d);
}

void KiwamiScene::setGinshariStat(int32_t stat)
{
    // play_loop asks for the same state frame after frame during a drag; without this return the
    // clips would restart each time and never get past their opening frames.
    if (stat == ginshariStat)
        return;
    ginshariStat = stat;
    // Everything is hidden and rewound first, and each case turns on only what it needs.
    // GINSHARI_STAT_NONE has no case, so all of it stays hidden.
    ginshari->visible = false;
    ginshariGokou->gotoAndStop(1);
    newYokoku_mc->visible = false;
    newYokoku_mc->gotoAndStop(1);
    switch (stat) {
    case GINSHARI_STAT_DEFAULT:
        ginshari->visible = true;
        ginshariGokou->gotoAndPlay(2);
        break;
    case GINSHARI_STAT_YOKOKU:
        newYokoku_mc->gotoAndPlay(2);
        newYokoku_mc->visible = true;
        break;
    case GINSHARI_STAT_MERGE:
    // Both states look the same; they differ only in that play_loop moves merge_mc during the
    // first and not during the second.
    case GINSHARI_STAT_BURST:
        newYokoku_mc->visible = true;
        newYokoku_mc->gotoAndStop(YOKOKU_MERGE_FRAME);
        break;
    default:
        break;
    }
}

void KiwamiScene::startEndRoll()
{
    endRoll->x = 0;
    endRoll->y = 0;
    endRoll->start();
    setGinshariStat(GINSHARI_STAT_NONE);
}

// Differs from startEndRoll only in the true passed to start. replayFlg stays set until the roll
// reports EVENT_CLOSE.
void KiwamiScene::startEndRoll_replay()
{
    endRoll->x = 0;
    endRoll->y = 0;
    endRoll->start(true);
    setGinshariStat(GINSHARI_STAT_NONE);
}

void KiwamiScene::onReplay(int32_t k)
{
    // NOTE: a replay asked for while a clear or another replay runs is refused.
    if (removed() || mergeFlg || replayFlg || !stm)
        return;
    // The number is read from the state at the moment of the click, and the end roll must have it
    // before the white-out leads into the roll.
    endRoll->endSushi->_init(darkmatterAt(stm->states(), k));
    if (soundMaster_capsule)
        soundMaster_capsule->stopFadeBGM(1000);
    whiteOut_mc2->x = 0;
    whiteOut_mc2->y = 0;
    whiteOut_mc2->gotoAndPlay(2);
    replayFlg = true;
}

// Undoes what onReplay did: dragging works again, and the scene's music and the footer return.
void KiwamiScene::onEndRollClose()
{
    replayFlg = false;
    if (soundMaster_capsule)
        soundMaster_capsule->playFadeBGM(SOUND_ID::BGM_KIWAMI, 1000);
    if (main_ && main_->adManager)
        main_->adManager->showFooter();
}

void KiwamiScene::toTitle()
{
    if (main_)
        toScene(main_->scenes.title);
}

void KiwamiScene::_remove()
{
    // Frame calls stop first, so play_loop cannot run on a half-dismantled scene.
    removeFrameHandler();
    for (rt::ListenerId id : endRollListeners_)
        endRoll->removeEventListener(id);
    endRollListeners_.clear();
    if (pressListener_)
        removeEventListener(pressListener_);
    pressListener_ = 0;
    if (myClickManager)
        myClickManager->removeEventListener(*this);
    if (buttonManager)
        buttonManager->removeEventListenerMC(kiwami_btn);
    lane->_remove();
    endRoll->_remove();
    // The same range as in _start, so exactly the entries set up and registered there are
    // released.
    for (int32_t i = 0; i <= DISP_SUSHI_NO_MAX; ++i) {
        EndSushi* e = endSushi[static_cast<size_t>(i)];
        e->_remove();
        if (buttonManager)
            buttonManager->removeEventListenerMC(e);
    }
    hikarinowa->gotoAndStop(1);
    hikarinowaIn->gotoAndStop(1);
}
