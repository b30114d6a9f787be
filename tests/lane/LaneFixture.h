/*
 * Gives the lane, board and bin tests a scene to live in without the main game. FakeScene records
 * what the pieces ask of it in public fields and answers from flags that a test can flip.
 * SceneFixture builds the art, the factory, the owner sprite and the scene, and LaneFixture adds a
 * lane over a saved ring and passes its drags to the drag holder. Saved state goes in through
 * setLane or setBoard before the piece that reads it is built.
 */
#pragma once
#include "lane/IGameScene.h"
#include "SoundDoor.h"
#include "lane/Base.h"
#include "lane/Lane.h"
#include "lane/LaneSound.h"
#include "lane/pieces/LaneRotateContainer.h"
#include "lane/pieces/DragContainer.h"
#include "lane/pieces/MC_SUSHI_Container.h"
#include "lane/pieces/SushiPlate.h"
#include "platform/Sprite.h"
#include "lane/pieces/PieceArt.h"
#include "lane/pieces/PieceLibrary.h"
#include "platform/Tween.h"
#include "platform/symbols/SymbolLibrary.h"
#include "shell/BitmapDataMaster.h"
#include "shell/MCFactory.h"
#include "state/GameStateFixture.h"
#include "support/EndTest.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace lanetest {

// The main game scene as the lane, the board and the bin see it: records what they ask of it.
class FakeScene final : public IGameScene {
public:
    // The drag holder follows the stage pointer over `owner`.
    FakeScene(StatesManager& stm, MCFactory& factory, rt::Sprite& owner) : stm_(stm), factory_(factory)
    {
        // The owner sprite owns the holder and the scene keeps only a bare pointer, so the scene
        // must not use it once the owner is gone.
        dragContainer_ = &owner.addChild(std::make_unique<DragContainer>(owner, &stm));
    }

    StatesManager& stm() override { return stm_; }
    MCFactory& mcFactory() override { return factory_; }
    MyClickManager* myClickManager() override { return click; }

    void addMoney(double amount) override { money.push_back(amount); }
    void addExp(int32_t e) override { exp += e; }
    // The request is recorded even when feverAccepts is false, so a test can tell a refused
    // request from one never made.
    bool addFeverPoint(double points) override
    {
        feverAsked.push_back(points);
        return feverAccepts;
    }
    void checkSushiReleaseToDisp(int32_t n) override
    {
        released.push_back(n);
        // The newest number only ever rises: with 200 stored, a release of 7 is recorded but
        // leaves 200 in place.
        if (n > stm_.states().newestSushiNo())
            stm_.states().newestSushiNo(n);
    }
    void dispMergeCombo(double x, double y, int32_t combo) override
    {
        combos.push_back(combo);
        comboAt.push_back({x, y});
    }
    void startCoinEffect() override { ++coinEffects; }
    void displayIncome(double amount) override { incomes.push_back(amount); }
    void displayBairitsu(int32_t b) override { bairitsu.push_back(b); }
    void displayFeverBairitsu(int32_t b) override { feverBairitsu.push_back(b); }
    void startFeverCapture() override { ++feverCaptures; }
    void startExpGetEffect(rt::DisplayObject&) override { ++expEffects; }
    void updateProduceBoard(double amount) override { produce = amount; }
    void updateTuto() override { ++tutoCalls; }
    // Records sushi, plate and slot before anything else, because onLaneDrag reads them back as
    // the last entry. A refused drag is recorded too, but never reaches the callback.
    bool dragLane_start(int32_t sushiNo, int32_t plateNo, int32_t index, double, double) override
    {
        laneDrags.push_back({sushiNo, plateNo, index});
        if (!acceptDrag)
            return false;
        if (onLaneDrag)
            onLaneDrag();
        return true;
    }
    DragContainer& dragContainer() override { return *dragContainer_; }
    bool isDragOnGomibako() override { return onBin; }
    bool isDragOnPlateStock() override { return onStock; }
    rt::Point pointerPosition() override { return pointer; }
    // Unlike dragLane_start this only records the pick-up. The drag holder stays empty unless the
    // test puts a plate in it.
    bool dragBase_start(int32_t sushiNo, int32_t index) override
    {
        baseDrags.push_back({sushiNo, index});
        return acceptDrag;
    }
    bool canMouseEvent() override { return mouseEvent; }
    void bounceNetaBtn() override { ++bounces; }
    bool displayNeta(MC_SUSHI_Container& holder, int32_t n) override
    {
        netaFlights.push_back({holder.no(), n});
        return flightsFree;
    }
    void openShariRewardPop() override { ++rewardPops; }
    void openOhitsuUsePop() override { ++ohitsuPops; }

    std::vector<double> money, feverAsked, incomes;
    std::vector<int32_t> released, combos, bairitsu, feverBairitsu;
    std::vector<std::vector<int32_t>> laneDrags, baseDrags, netaFlights;
    std::vector<rt::Point> comboAt;
    int32_t exp = 0;
    int coinEffects = 0, feverCaptures = 0, expEffects = 0, tutoCalls = 0, bounces = 0, rewardPops = 0,
        ohitsuPops = 0;
    double produce = 0;
    bool feverAccepts = true, acceptDrag = true, onBin = false, onStock = false, mouseEvent = true,
         flightsFree = true;
    rt::Point pointer;
    std::function<void()> onLaneDrag;
    MyClickManager* click = nullptr;

private:
    StatesManager& stm_;
    MCFactory& factory_;
    DragContainer* dragContainer_;
};

class SceneFixture : public statetest::GameStateFixture {
protected:
    // The order follows what each step needs: the factory takes the bitmaps, and the scene takes
    // the factory and the owner sprite. The base SetUp comes first because the manager, the stage
    // and pro are used from here on.
    void SetUp() override
    {
        GameStateFixture::SetUp();
        start();
        st().tutoCount(127);
        PieceLibrary::registerWithShell();
        PieceArt::registerAll(rt::SymbolLibrary::instance(), *pro);
        bitmaps = std::make_unique<BitmapDataMaster>(*pro);
        factory = std::make_unique<MCFactory>(pro.get(), bitmaps.get());
        owner = &stage_->addChild(std::make_unique<rt::Sprite>());
        scene = std::make_unique<FakeScene>(*manager, *factory, *owner);
        door = std::make_unique<SoundDoor>();
    }
    // Undoes SetUp backwards. The scene holds references to the factory and the manager, so it
    // goes before either of them.
    void TearDown() override
    {
        door.reset();
        scene.reset();
        // The owner is still null if SetUp stopped before making it.
        if (owner)
            stage_->removeChild(*owner);
        factory.reset();
        bitmaps.reset();
        GameStateFixture::TearDown();
    }
    // Empties all 18 slots first, so nothing is left from an earlier call, then puts each listed
    // sushi on plate 0. Slots must lie in 0 to 17; if one is listed twice, the last entry wins.
    void setLane(const std::vector<std::pair<int32_t, int32_t>>& slots)
    {
        for (size_t i = 0; i < 18; ++i) {
            (*st().sushisAtLane)[i] = -1;
            (*st().platesAtLane)[i] = -1;
            (*st().platesRarePutTimeAtLane)[i] = 0;
        }
        for (auto [slot, no] : slots) {
            (*st().sushisAtLane)[static_cast<size_t>(slot)] = no;
            (*st().platesAtLane)[static_cast<size_t>(slot)] = 0;
        }
    }
    // The saved board: `cells` from cell 0 on (-1 empty, 0 rice, above 0 a sushi), the rest empty.
    void setBoard(const std::vector<int32_t>& cells)
    {
        // Entries past the eighteenth are ignored, and a shorter list leaves the remaining cells
        // at -1.
        for (size_t i = 0; i < 18; ++i)
            (*st().sushisAtBase)[i] = i < cells.size() ? cells[i] : -1;
    }
    // A board over the saved cells, set up and laid out for the rank as the scene does it.
    std::unique_ptr<Base> makeBoard()
    {
        auto b = std::make_unique<Base>(*manager);
        b->_init(*scene);
        b->updatePosition();
        return b;
    }
    // The finger on the stage at (x, y).
    void pointerTo(double x, double y)
    {
        // The position goes to two places: the fake scene answers pointerPosition from its own
        // field, while the stage gets a real event.
        scene->pointer = {x, y};
        // The first call presses and later ones slide. No release is ever queued here, so the
        // finger stays down until a test lifts it.
        stage_->queuePointer(stage_->pointerDown() ? rt::Stage::PointerAction::Move : rt::Stage::PointerAction::Down, x, y);
        stage_->runFrame();
    }
    // Moves the held plate's centre onto (x, y): the holder rides 35 above the finger.
    void holdDragAt(double x, double y)
    {
        // To centre the plate on (200, 300) the finger goes to (200, 335).
        pointerTo(x, y + 35);
        scene->dragContainer().play_loop();
        scene->dragContainer().play_loop();
    }
    void tick()
    {
        rt::TweenRunner::instance().step();
        // One tick is a frame at 24 frames a second, about 41.7 ms, so 24 ticks move the clock by
        // one second.
        clock.advance(1000.0 / 24);
    }

    std::unique_ptr<BitmapDataMaster> bitmaps;
    std::unique_ptr<MCFactory> factory;
    std::unique_ptr<FakeScene> scene;
    rt::Sprite* owner = nullptr;
    std::unique_ptr<SoundDoor> door;
    SoundDoor& sounds() { return *door; }
};

using Ring = std::map<int32_t, int32_t>;

// A lane built over the saved ring, set up in the fake scene; a held lane plate rides in the
// scene's drag holder as the main game scene puts it there.
class LaneFixture : public SceneFixture {
protected:
    void SetUp() override
    {
        SceneFixture::SetUp();
        // With the newest number at 200, the fake scene leaves it alone for any release up to 200.
        st().newestSushiNo(200);
    }
    // Keys are slots and values are sushi numbers. The ring is saved before the lane is
    // constructed, since the lane reads the saved state.
    Lane& build(const Ring& ring = {})
    {
        std::vector<std::pair<int32_t, int32_t>> slots(ring.begin(), ring.end());
        setLane(slots);
        lane = std::make_unique<Lane>();
        lane->_init(*scene);
        // Captures the fixture and not the lane, so after a second build the callback works on the
        // new lane.
        scene->onLaneDrag = [this] {
            // d holds sushi, plate and slot in that order, as dragLane_start stored them. The fake
            // drops the coordinates it is given, so the position is read from the slot itself.
            const std::vector<int32_t>& d = scene->laneDrags.back();
            rt::DisplayObject& slot = *lane->rotations[static_cast<size_t>(d[2])];
            scene->dragContainer()._set(factory->getSushiPlate(d[0], d[1]), static_cast<int32_t>(slot.x),
                                        static_cast<int32_t>(slot.y));
            lane->startCtrl();
        };
        return *lane;
    }
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) {
            lane->play_loop();
            tick();
        }
    }
    // Runs frames until the merge sequence is over.
    void settle(int maxFrames = 2000, std::source_location where = std::source_location::current())
    {
        // The check on i lets four frames pass before the first possible return, so a merge that
        // has not begun yet is not taken for a finished one.
        for (int i = 0; i < maxFrames; ++i) {
            frames(1);
            if (!lane->mergeData() && !lane->isMerging() && i > 2)
                return;
        }
        // Reports the caller's line, because the default argument for where is evaluated at the
        // call.
        nltest::endTest("the merge sequence never ended", where);
    }
    // Reads the live lane, while saved reads the stored state. Both leave out values of 0 and
    // below, so a test can compare the two maps directly.
    Ring ring() const
    {
        Ring r;
        for (int32_t i = 0; i < 18; ++i) {
            if (lane->sushiNos[i] > 0)
                r[i] = lane->sushiNos[i];
        }
        return r;
    }
    Ring saved() const
    {
        Ring r;
        for (size_t i = 0; i < 18; ++i) {
            if ((*manager->states().sushisAtLane)[i] > 0)
                r[static_cast<int32_t>(i)] = (*manager->states().sushisAtLane)[i];
        }
        return r;
    }
    int32_t delCnt(int32_t n) const { return (*manager->states().log_sushiDelCnt)[static_cast<size_t>(n)]; }
    // Keeps the ring from turning, so tests can put plates on known slots.
    void holdStill() { lane->mode = Lane::MODE_FEVER; }

    std::unique_ptr<Lane> lane;
};

} // namespace lanetest
