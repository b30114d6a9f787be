/*
 * Runs the board as one state per cell (gridStats_) beside the list of saved cell values. Pointer
 * handlers leave a tap behind, play_loop acts on it, and updateTarget turns a cell's state into
 * what its rice and sushi pieces show. Falling and merging exist only as states, so the saved list
 * holds just empty, rice or a sushi number. _init has to follow the constructor before play_loop
 * does any work, because it brings the scene, the merge clips, the fall effect and the dispenser.
 */
#include "lane/Base.h"

#include "lane/IGameScene.h"
#include "lane/LaneSound.h"
#include "lane/YokokuMC.h"
#include "lane/pieces/DragContainer.h"
#include "lane/pieces/MC_SUSHI.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "lane/pieces/MergeMC.h"
#include "lane/pieces/PieceLibrary.h"
#include "lane/pieces/Shari.h"
#include "lane/pieces/ShariFallEffect.h"
#include "lane/pieces/ShariGauge.h"
#include "lane/pieces/ShariHoudaiEffect.h"
#include "lane/pieces/ShariMachinePanel.h"
#include "platform/TextField.h"
#include "platform/symbols/ChildLookup.h"
#include "platform/symbols/SymbolLibrary.h"
#include "platform/Clock.h"
#include "shell/MCFactory.h"
#include "shell/Main.h"
#include "shell/MyClickManager.h"
#include "shell/MyUtil.h"
#include "state/StatesManager.h"

#include <cmath>

namespace {
constexpr uint32_t TUTO_PUT0 = 1;
constexpr uint32_t TUTO_PUT1 = 2;
constexpr uint32_t TUTO_LANE = 16;
constexpr uint32_t TUTO_PUT2 = 32;
// All seven low bits set; updateTarget compares with exactly this value to leave the tutorial
// alone once it is done.
constexpr uint32_t TUTO_COMPLETE = 127;

// Gives the resting state of a saved value: -1 becomes NONE, 0 becomes SHARI and 7 becomes SUSHI.
// The falling and merging states never come from here.
int32_t stateOf(int32_t value)
{
    if (value < 0)
        return Base::GRID_STAT_NONE;
    return value == 0 ? Base::GRID_STAT_SHARI : Base::GRID_STAT_SUSHI;
}
} // namespace

Base::Base(StatesManager& stm, const std::string& symbol) : stm_(stm), gridStats_(GRID_NUM, GRID_STAT_NONE)
{
    PieceLibrary::get().populate(*this, symbol);
    haikei = &rt::child(*this, "haikei");
    _container = &rt::child<rt::Sprite>(*this, "_container");
    kiwami = &rt::child(*this, "kiwami");
    newYokoku_mc = &rt::child<NewYokokuMC>(*this, "newYokoku_mc");
    mergeYokoku_mc = &rt::child<MergeYokokuMC>(*this, "mergeYokoku_mc");
    shariMachine_panel = &rt::child<ShariMachinePanel>(*this, "shariMachine_panel");
    shariMachine_panel->setStatesManager(stm_);
    shari_gauge = &rt::child<ShariGauge>(*this, "shari_gauge");
    sharihoudai_mc = &rt::child<rt::Sprite>(*this, "sharihoudai_mc");
    time_text = &rt::child<rt::TextField>(*sharihoudai_mc, "time_text");
    // The drag area is the drawn background, in whole units.
    rt::Rectangle b = haikei->getBounds(this);
    // Both edges are cut to whole units before the width is taken, so the right edge stays whole
    // too: from -10.6 to 20.7 gives left -10 and width 30.
    dragArea_ = {std::trunc(b.x), std::trunc(b.y), std::trunc(b.right()) - std::trunc(b.x),
                 std::trunc(b.bottom()) - std::trunc(b.y)};

    States& st = stm_.states();
    if (!st.sushisAtBase)
        st.sushisAtBase = makeIntVector(GRID_NUM, -1);
    // A shorter saved list is filled up with empty cells, because the code below indexes it up to
    // GRID_NUM without checking its size.
    if (st.sushisAtBase->size() < GRID_NUM)
        st.sushisAtBase->resize(GRID_NUM, -1);
    // Cell values are written through this handle and then saved, so it has to stay the list the
    // states hold. Giving the states another list later would leave the board writing to the old
    // one.
    gridSushiNos_ = st.sushisAtBase;
    // States are rebuilt from the values alone, so a cell saved during a fall or a merge opens as
    // settled rice or sushi.
    for (int32_t i = 0; i < GRID_NUM; ++i)
        gridStats_[i] = stateOf((*gridSushiNos_)[i]);

    // The falling grains and the cells lie above the layout holder and below the previews.
    int at = getChildIndex(*newYokoku_mc);
    // Each insertion takes the next index, so the grain layer lies lowest, then all the rice, then
    // all the sushi, and the previews are pushed up above them.
    auto below = [&]<class T>(std::unique_ptr<T> o) -> T& { return addChildAt(std::move(o), at++); };
    houdaiLayer_ = &below(std::make_unique<rt::Sprite>());
    houdaiLayer_->mouseEnabled = false;
    houdaiLayer_->mouseChildren = false;
    for (int32_t i = 0; i < SHARIHOUDAI_EFFECT_NUM; ++i)
        houdaiEffects_.push_back(&houdaiLayer_->addChild(std::make_unique<ShariHoudaiEffect>()));
    for (int32_t i = 0; i < GRID_NUM; ++i)
        shari_.push_back(&below(std::make_unique<Shari>(i)));
    for (int32_t i = 0; i < GRID_NUM; ++i)
        sushi_.push_back(&below(std::make_unique<MC_SUSHI_Container>(i)));

    haikei->mouseEnabled = false;
    mergeLvMax_ = static_cast<int32_t>(Pro::getMergeLvMaxAtMode(static_cast<uint32_t>(st.gameMode())));
    sharihoudai_mc->visible = false;
    sharihoudai_mc->mouseEnabled = false;
    sharihoudai_mc->mouseChildren = false;
}

Base::~Base() = default;

void Base::_init(IGameScene& gameScene)
{
    scene_ = &gameScene;
    MCFactory* factory = &gameScene.mcFactory();
    // The function holds a bare pointer to the scene's factory, so the previews must not ask for
    // pictures once that factory is gone.
    auto pictures = [factory](int32_t n) -> std::unique_ptr<rt::DisplayObject> { return factory->getMC_SUSHI(n); };
    newYokoku_mc->setPictures(pictures);
    mergeYokoku_mc->setPictures(pictures);
    // The pool index is captured by value so that mergeClipComplete can tell the finishing clip
    // from another one on the same cell.
    for (int32_t p = 0; p < MERGE_MC_NUM; ++p) {
        auto clip = std::make_unique<MergeMC>([this, p](int32_t index) { mergeClipComplete(p, index); },
                                              [this](MergeMC& c) {
                                                  if (scene_)
                                                      scene_->startExpGetEffect(c);
                                              });
        mergeMCs_.push_back(&addChild(std::move(clip)));
    }
    fallEffect_ = &addChild(std::make_unique<ShariFallEffect>([this](int32_t index) { onFallEnd(index); }));
    // The merge clips and the fall effect were just added on top, so the panel is brought back in
    // front of them.
    setChildIndex(*shariMachine_panel, numChildren() - 1);
    // Host is a private base, so the conversion has to happen here, inside the class; make_unique
    // could not do it.
    ShariSetMachine::Host& host = *this;
    shariSetMachine_ = std::make_unique<ShariSetMachine>(host, stm_);

    if (MyClickManager* click = scene_->myClickManager()) {
        for (int32_t i = 0; i < GRID_NUM; ++i) {
            click->addEventListenerOver(*sushi_[i], [this, i](rt::Event&) { onSushiOver(i); });
            click->setKey(*sushi_[i], i);
            click->addEventListenerDown(*shari_[i], [this, i](rt::Event&) { onShariDown(i); });
            click->setKey(*shari_[i], i);
        }
        for (int32_t p = 0; p < MERGE_MC_NUM; ++p) {
            click->addEventListenerDown(*mergeMCs_[p], [this, p](rt::Event&) { onMergeMCDown(p); });
            click->setKey(*mergeMCs_[p], p);
        }
    }
    // This draws the restored cells and has to come after scene_ is set, since updateTarget gets
    // the sushi pictures from the scene's factory.
    update();
    for (MC_SUSHI_Container* holder : sushi_)
        holder->updateNumberDisplay(true);

    shariMachine_panel->addEventListener(ShariMachinePanel::EVENT_REWARD, [this](rt::Event&) {
        if (scene_)
            scene_->openShariRewardPop();
    }, *this);
    shariMachine_panel->addEventListener(ShariMachinePanel::EVENT_OHITSU_USE, [this](rt::Event&) {
        if (scene_)
            scene_->openOhitsuUsePop();
    }, *this);
    // The tap that ends the cool-down re-checks the dispenser at once, so the panel does not come
    // back for the second the once-a-second step would take.
    rt::WeakRef<Base> self(this);
    shariMachine_panel->on_cooldown_end = [self] {
        if (auto* b = self.get())
            b->shariSetMachine_->toActiveCheck(Main::gameTime());
    };
    shariMachine_panel->_init();
    updateShariGauge(stm_.states().shariMachineStockCnt(), shariSetMachine_->SHARI_STOCK_NUM());
    kiwami->visible = stm_.states().gameMode() != static_cast<int32_t>(Pro::GAMEMODE_NORMAL);
}

void Base::_remove()
{
    if (scene_ && scene_->myClickManager())
        scene_->myClickManager()->removeEventListenerAll(*this);
    if (shariMachine_panel)
        shariMachine_panel->_remove();
}

int32_t Base::gridSushiNo(int32_t index) const
{
    return index >= 0 && index < GRID_NUM ? (*gridSushiNos_)[index] : -1;
}

// Returns the count stored by the last updatePosition, or works it out from the rank while none is
// stored. A higher rank therefore opens no cells here until updatePosition runs again.
int32_t Base::usedCells() const
{
    if (usedCells_ > 0)
        return usedCells_;
    return std::clamp(stm_.pro.getRankShariNo(stm_.states().rank()), 0, GRID_NUM);
}

void Base::updatePosition()
{
    if (!scene_)
        return;
    // The clamp keeps the loop below inside the 18 pieces: a table value of 20 would become 18.
    int32_t n = std::clamp(stm_.pro.getRankShariNo(stm_.states().rank()), 0, GRID_NUM);
    usedCells_ = n;
    if (_container->numChildren() > 0)
        _container->removeChildAt(0);
    rt::DisplayObjectContainer* layout = nullptr;
    std::unique_ptr<rt::MovieClip> clip;
    try {
        clip = scene_->mcFactory().getShariPositionMC(n);
    } catch (const std::exception&) {
        // NOTE: the library has reported the missing layout; the cells keep their places.
    }
    // The clip joins the display tree before its markers are read, because localToGlobal goes
    // through the parents.
    if (clip)
        layout = &_container->addChildAt(std::move(clip), 0);
    for (int32_t i = 0; i < n && layout; ++i) {
        rt::DisplayObject* pos = layout->getChildByName("pos" + std::to_string(i));
        if (!pos)
            continue;
        // A marker's place is in the layout's own coordinates, so it passes through global space
        // into the board's. Rice and sushi of one cell get the same point, as either may replace
        // the other.
        rt::Point p = globalToLocal(pos->localToGlobal({0, 0}));
        shari_[i]->x = sushi_[i]->x = p.x;
        shari_[i]->y = sushi_[i]->y = p.y;
    }
    shariSetMachine_->_update(n);
}

void Base::update()
{
    for (int32_t i = 0; i < GRID_NUM; ++i)
        updateTarget(i);
}

// Redraws one cell from gridStats_, so the state has to be written before the call. For sushi it
// also moves the tutorial on.
void Base::updateTarget(int32_t index)
{
    if (index < 0 || index >= GRID_NUM)
        return;
    Shari& shari = *shari_[index];
    MC_SUSHI_Container& holder = *sushi_[index];
    switch (gridStats_[index]) {
    case GRID_STAT_NONE:
        shari._del();
        holder._del();
        break;
    case GRID_STAT_SHARI:
        shari._set();
        holder._del();
        break;
    // The holder is only hidden, since a merge clip plays in its place until
    // callback_merge_complete sets the cell back to sushi.
    case GRID_STAT_MERGE:
        holder.visible = false;
        break;
    case GRID_STAT_SUSHI: {
        shari._del();
        // A cell picked up for a drag keeps its value and its SUSHI state; only its holder is
        // switched off.
        if (index == selectGridIndex) {
            holder._off();
        } else if (scene_) {
            if (auto pic = scene_->mcFactory().getMC_SUSHI((*gridSushiNos_)[index])) {
                holder._set(std::move(pic), true);
                holder._on();
            }
        }
        States& st = stm_.states();
        uint32_t tuto = st.tutoCount();
        // One visit adds at most one bit: 1 first, then 2, then 32, and the last only once bit 16
        // is set. A count of 3 stays 3, while 19 becomes 51.
        if (tuto != TUTO_COMPLETE && scene_) {
            if ((tuto & TUTO_PUT0) == 0)
                tuto |= TUTO_PUT0;
            else if ((tuto & TUTO_PUT1) == 0)
                tuto |= TUTO_PUT1;
            else if ((tuto & TUTO_LANE) != 0 && (tuto & TUTO_PUT2) == 0)
                tuto |= TUTO_PUT2;
            st.tutoCount(tuto);
            stm_.save();
            scene_->updateTuto();
        }
        if (!holder.visible)
            gridStats_[index] = GRID_STAT_NONE;
        break;
    }
    // A falling cell ends up here and keeps its pieces as they are until the fall ends and its
    // state becomes rice.
    default:
        break;
    }
}

// Writes value and state together and saves, but draws nothing, so callers redraw the cell
// themselves. It always sets a resting state, which is why setShari and selectMerge assign their
// special state after this call.
void Base::setGridSushiNo(int32_t index, int32_t value)
{
    if (index < 0 || index >= GRID_NUM)
        return;
    gridStats_[index] = stateOf(value);
    (*gridSushiNos_)[index] = value;
    stm_.save();
}

// Takes a roll-over as a pick-up only for settled sushi and while no drag is active; without the
// drag check, a piece dragged across the board would pick up the sushi it passes.
void Base::onSushiOver(int32_t index)
{
    if (!scene_ || anyTapPending() || mode == MODE_FEVER || index < 0 || index >= GRID_NUM ||
        gridStats_[index] != GRID_STAT_SUSHI || !scene_->canMouseEvent() || scene_->dragContainer().isActive())
        return;
    tapSushi_ = true;
    tapGridIndex_ = index;
}

// Rice and sushi taps share tapGridIndex_, so a second tap is refused while one is waiting;
// otherwise it would change the cell of the first.
void Base::onShariDown(int32_t index)
{
    if (!scene_ || anyTapPending() || mode == MODE_FEVER || index < 0 || index >= GRID_NUM ||
        gridStats_[index] != GRID_STAT_SHARI || !scene_->canMouseEvent())
        return;
    tapShari_ = true;
    tapGridIndex_ = index;
}

void Base::onMergeMCDown(int32_t poolIndex)
{
    if (anyTapPending() || poolIndex < 0 || poolIndex >= static_cast<int32_t>(mergeMCs_.size()))
        return;
    tapMergeMC_ = poolIndex;
}

// The merge-clip tap comes first because it can turn into a sushi tap that the next block handles
// in the same frame.
void Base::play_loop()
{
    if (!scene_)
        return;
    if (tapMergeMC_ >= 0) {
        MergeMC& clip = *mergeMCs_[tapMergeMC_];
        tapMergeMC_ = -1;
        // Pressing a clip that has already merged ends it early and picks up the result. The block
        // below accepts the cell only if callback_merge_complete has put it back to SUSHI by then.
        if (clip.isActive() && clip.isMerged()) {
            int32_t cell = clip.index();
            clip._end();
            tapSushi_ = true;
            tapGridIndex_ = cell;
        }
    }
    if (tapSushi_) {
        tapSushi_ = false;
        int32_t i = tapGridIndex_;
        // The state is tested again because the cell may have changed between the tap and this
        // step.
        if (i >= 0 && i < GRID_NUM && gridStats_[i] == GRID_STAT_SUSHI) {
            // The index is set before updateTarget, which switches off the holder of the selected
            // cell only. If the scene refuses the drag, the selection is taken back and the cell
            // stays as drawn.
            selectGridIndex = i;
            if (scene_->dragBase_start((*gridSushiNos_)[i], i)) {
                updateTarget(i);
            } else {
                selectGridIndex = -1;
                tapGridIndex_ = -1;
            }
        }
    }
    if (tapShari_) {
        tapShari_ = false;
        int32_t i = tapGridIndex_;
        tapGridIndex_ = -1;
        if (i >= 0 && i < GRID_NUM && gridStats_[i] == GRID_STAT_SHARI)
            shariTap(i);
    }
    for (MergeMC* clip : mergeMCs_)
        clip->play_loop();
    shariMachine_panel->play_loop();
    updateShariMachieneDisplay();
    // Just one branch steps the dispenser in a frame; stepHoudai also holds it still while the
    // scene refuses mouse events.
    if (stm_.states().shariHoudaiFrameCnt() > 0) {
        stepHoudai();
    } else {
        shariSetMachine_->play_loop(false);
        sharihoudai_mc->visible = false;
    }
}

void Base::shariTap(int32_t i)
{
    States& st = stm_.states();
    LaneSound::playSE(LaneSound::SYSTEM_PUT);
    st.log_putNetaCnt(st.log_putNetaCnt() + 1);
    if (st.shariHoudaiFrameCnt() > 0)
        st.shariHoudaiNigiriCnt(st.shariHoudaiNigiriCnt() + 1);
    int32_t neta;
    // While the tairyou count lasts, each tap spends one and gives the same fixed topping, so a
    // count of 3 covers three taps. After that chusenNeta chooses.
    if (st.tairyouNokoriCnt() > 0) {
        st.tairyouNokoriCnt(st.tairyouNokoriCnt() - 1);
        neta = st.tairyouNetaNo();
    } else {
        neta = stm_.chusenNeta();
    }
    stm_.save();
    // The topping is stored and saved before its flight starts, so leaving the game during the
    // flight does not lose it.
    setGridSushiNo(i, neta);
    scene_->bounceNetaBtn();
    // NOTE: when no topping flight can start, nothing would ever redraw the cell: draw it now.
    if (!scene_->displayNeta(*sushi_[i], neta))
        updateTarget(i);
    dispatchEvent(EVENT_SHARI_TAP);
}

void Base::stepHoudai()
{
    States& st = stm_.states();
    // The countdown stands still while the scene refuses mouse events, so no time runs off when
    // the player cannot tap.
    if (scene_->canMouseEvent()) {
        st.shariHoudaiFrameCnt(st.shariHoudaiFrameCnt() - 1);
        shariSetMachine_->play_loop(true);
    }
    sharihoudai_mc->visible = true;
    // Division by 24 drops the remainder: 143 frames show 5 and 119 show 4.
    int32_t seconds = st.shariHoudaiFrameCnt() / 24;
    time_text->setText(std::to_string(seconds));
    // Colour, sound and save run only when the shown second changes. Saving on each frame would be
    // needless work, and this way at most about a second of countdown is lost.
    if (seconds != shariHoudaiNokoriSeconds_) {
        shariHoudaiNokoriSeconds_ = seconds;
        if (seconds <= 5) {
            LaneSound::playSE(LaneSound::EFFECT_PI);
            time_text->setColor(HOUDAI_COLORED_TEXT_COLOR);
        } else {
            time_text->setColor(HOUDAI_DEFAULT_TEXT_COLOR);
        }
        stm_.save();
    }
    // The break lets at most one idle grain start per frame, which spreads them out; with all 30
    // running, none starts.
    for (ShariHoudaiEffect* e : houdaiEffects_) {
        if (e->isActive())
            continue;
        e->x = MyUtil::xGetRandom(SHARIHOUDAI_EFFECT_AREA_LEFT, SHARIHOUDAI_EFFECT_AREA_RIGHT);
        e->y = MyUtil::xGetRandom(SHARIHOUDAI_EFFECT_AREA_TOP, SHARIHOUDAI_EFFECT_AREA_BOTTOM);
        e->start();
        break;
    }
}

// Chooses between panel and gauge each frame. Fever, or cooling during houdai, removes the panel
// and leaves the gauge as it is; cooling alone shows the panel and hides the gauge; otherwise the
// gauge shows. The isActive tests keep _set and _del from running again on every frame.
void Base::updateShariMachieneDisplay()
{
    bool cooling = shariSetMachine_ && !shariSetMachine_->isActive();
    bool houdai = stm_.states().shariHoudaiFrameCnt() > 0;
    if (mode == MODE_FEVER || (cooling && houdai)) {
        if (shariMachine_panel->isActive())
            shariMachine_panel->_del();
        return;
    }
    if (cooling) {
        if (!shariMachine_panel->isActive())
            shariMachine_panel->_set();
        if (shari_gauge->isActive())
            shari_gauge->_del();
        return;
    }
    if (shariMachine_panel->isActive())
        shariMachine_panel->_del();
    if (!shari_gauge->isActive())
        shari_gauge->_set();
}

void Base::updateShariGauge(int32_t stock, int32_t capacity)
{
    // A negative capacity becomes 0 here; cast directly, -1 would turn into 4294967295.
    shari_gauge->update(stock, capacity > 0 ? static_cast<uint32_t>(capacity) : 0u);
    shari_gauge->display();
}

// Forgets the selection without redrawing its cell, so anything that still needs selectGridIndex
// has to run first. A waiting merge-clip tap is kept.
void Base::resetCtrl()
{
    tapSushi_ = false;
    tapShari_ = false;
    tapGridIndex_ = -1;
    selectGridIndex = -1;
    newYokoku_mc->_del();
    mergeYokoku_mc->_del();
}

void Base::delSelectTarget()
{
    int32_t i = selectGridIndex;
    if (i < 0 || i >= GRID_NUM)
        return;
    setGridSushiNo(i, -1);
    updateTarget(i);
}

// Raises the value by one and saves, or returns false at mergeLvMax_: with a limit of 96, 95
// becomes 96 and 96 stays. The holder is hidden in both cases, and the state is left alone.
bool Base::lvupSushi(int32_t index)
{
    if (index < 0 || index >= GRID_NUM)
        return false;
    sushi_[index]->visible = false;
    int32_t n = (*gridSushiNos_)[index];
    if (n >= mergeLvMax_)
        return false;
    (*gridSushiNos_)[index] = n + 1;
    stm_.save();
    return true;
}

void Base::selectMerge(int32_t index)
{
    if (index < 0 || index >= GRID_NUM)
        return;
    int32_t m = (*gridSushiNos_)[index];
    // This empties the cell the dragged piece came from, and has to precede resetCtrl, which
    // clears the index it uses.
    delSelectTarget();
    resetCtrl();
    sushi_[index]->visible = false;
    MergeMC* clip = nullptr;
    for (MergeMC* c : mergeMCs_) {
        if (!c->isActive()) {
            clip = c;
            break;
        }
    }
    // With every clip busy, the one with the highest frame count is ended and reused, and a tie
    // goes to the later one: counts 4, 9, 9, 2, 1 pick the third.
    if (!clip) {
        for (MergeMC* c : mergeMCs_) {
            if (!clip || c->frameCnt() >= clip->frameCnt())
                clip = c;
        }
        clip->_end();
    }
    clip->x = sushi_[index]->x;
    clip->y = sushi_[index]->y;
    clip->_start(index, m);
    setGridSushiNo(index, m);
    // Set after setGridSushiNo, which has just made the state SUSHI.
    gridStats_[index] = GRID_STAT_MERGE;
    updateTarget(index);
    newYokoku_mc->_del();
    mergeYokoku_mc->_del();
}

void Base::mergeClipComplete(int32_t poolIndex, int32_t index)
{
    // NOTE: while a later merge still runs on the same cell, that one completes it.
    for (int32_t q = 0; q < static_cast<int32_t>(mergeMCs_.size()); ++q) {
        if (q != poolIndex && mergeMCs_[q]->isActive() && mergeMCs_[q]->index() == index)
            return;
    }
    callback_merge_complete(index);
}

void Base::callback_merge_complete(int32_t index)
{
    // The state test drops a late or repeated call, so a cell that was emptied or refilled
    // meanwhile is not turned into sushi.
    if (index < 0 || index >= GRID_NUM || gridStats_[index] != GRID_STAT_MERGE)
        return;
    gridStats_[index] = GRID_STAT_SUSHI;
    updateTarget(index);
}

// Measures from the pointer, not from the dragged piece, and returns the first match in index
// order rather than the nearest. Cells still merging count too, and the drag's own cell is
// skipped.
MC_SUSHI_Container* Base::getMergeTarget(int32_t sushiNo, const rt::DisplayObject& /*dragHolder*/) const
{
    if (!scene_)
        return nullptr;
    rt::Point p = globalToLocal(scene_->pointerPosition());
    for (int32_t i = 0; i < GRID_NUM; ++i) {
        if (i == selectGridIndex || (*gridSushiNos_)[i] != sushiNo)
            continue;
        if (gridStats_[i] != GRID_STAT_SUSHI && gridStats_[i] != GRID_STAT_MERGE)
            continue;
        int64_t dx = static_cast<int32_t>(sushi_[i]->x - p.x);
        int64_t dy = static_cast<int32_t>(sushi_[i]->y - p.y);
        // Comparing squares avoids a root, and the edge itself misses: offsets 42 and 56 give
        // 4900, equal to 70 squared, so no hit.
        if (dx * dx + dy * dy < int64_t(MERGE_RADIUS) * MERGE_RADIUS)
            return sushi_[i];
    }
    return nullptr;
}

void Base::displayMergeTarget(int32_t index)
{
    bool valid = index >= 0 && index < GRID_NUM;
    int32_t n = valid ? (*gridSushiNos_)[index] : 0;
    int32_t next = valid ? n + 1 : 0;
    // An index outside the grid gives next 0, so it gets past this test and reaches the clearing
    // below.
    if (next > mergeLvMax_)
        return;
    if (!valid) {
        if (newYokoku_mc->isActive())
            LaneSound::stopSE(LaneSound::EFFECT_SHINE);
        newYokoku_mc->_del();
        mergeYokoku_mc->_del();
        return;
    }
    // The preview depends on the result of the merge: with 5 as the newest sushi, merging two 5s
    // makes a new 6, while merging two 4s makes a known 5.
    bool isNew = stm_.states().newestSushiNo() < next;
    YokokuMC& preview = isNew ? static_cast<YokokuMC&>(*newYokoku_mc) : *mergeYokoku_mc;
    int32_t x = static_cast<int32_t>(sushi_[index]->x);
    int32_t y = static_cast<int32_t>(sushi_[index]->y);
    bool moved = static_cast<int32_t>(preview.x) != x || static_cast<int32_t>(preview.y) != y;
    preview.x = sushi_[index]->x;
    preview.y = sushi_[index]->y;
    // Repeated calls for the same cell let the running preview go on; it restarts, with its sound,
    // only at another place or when inactive.
    if (moved || !preview.isActive()) {
        preview._set(n);
        LaneSound::playSE(isNew ? LaneSound::EFFECT_SHINE : LaneSound::SYSTEM_PICKUP);
    }
}

// Tests the centre of the piece's bounds in board coordinates, with all four edges counted as
// inside.
bool Base::isInDragArea(const rt::DisplayObject& dragHolder) const
{
    rt::Rectangle b = dragHolder.getBounds(this);
    int32_t cx = static_cast<int32_t>(b.x + b.width / 2);
    int32_t cy = static_cast<int32_t>(b.y + b.height / 2);
    return dragArea_.left() <= cx && cx <= dragArea_.right() && dragArea_.top() <= cy && cy <= dragArea_.bottom();
}

// Falling (-2), empty (-1) and rice (0) cells can take a piece back; sushi and merging cells
// cannot.
bool Base::canGomiBack(int32_t index) const
{
    return index >= 0 && index < GRID_NUM && gridStats_[index] < GRID_STAT_SUSHI;
}

int32_t Base::getCanGomiBackGridIndex() const
{
    for (int32_t i = 0; i < usedCells(); ++i) {
        if (gridStats_[i] < GRID_STAT_SUSHI)
            return i;
    }
    return -1;
}

Shari* Base::getShari(int32_t index) const { return index >= 0 && index < GRID_NUM ? shari_[index] : nullptr; }

MC_SUSHI_Container* Base::getSushi(int32_t index) const
{
    return index >= 0 && index < GRID_NUM ? sushi_[index] : nullptr;
}

bool Base::setShari(int32_t index)
{
    if (mode == MODE_FEVER || index < 0 || index >= GRID_NUM || !fallEffect_)
        return false;
    // There is a single fall effect, so a fall still running is cut short and its cell becomes
    // rice at once. Its value was saved as 0 when the fall began, so only the state is missing.
    if (fallEffect_->isActive()) {
        int32_t prev = fallEffect_->index();
        if (prev >= 0 && prev < GRID_NUM &&
            (gridStats_[prev] == GRID_STAT_NONE || gridStats_[prev] == GRID_STAT_SHARI_FALL)) {
            gridStats_[prev] = GRID_STAT_SHARI;
            updateTarget(prev);
        }
        fallEffect_->end();
    }
    setGridSushiNo(index, 0);
    gridStats_[index] = GRID_STAT_SHARI_FALL;
    fallEffect_->x = shari_[index]->x;
    fallEffect_->y = shari_[index]->y;
    fallEffect_->start(index);
    updateTarget(index);
    LaneSound::playSE(LaneSound::SYSTEM_FALL_SHARI);
    return true;
}

void Base::onFallEnd(int32_t index)
{
    if (index < 0 || index >= GRID_NUM)
        return;
    // A cell that received something else during the fall keeps it; canGomiBack, for one, allows a
    // falling cell.
    if (gridStats_[index] == GRID_STAT_NONE || gridStats_[index] == GRID_STAT_SHARI_FALL) {
        gridStats_[index] = GRID_STAT_SHARI;
        updateTarget(index);
    }
}
